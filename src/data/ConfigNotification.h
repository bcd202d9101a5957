#pragma once
// The local notification switches ("Data/notification_config").

namespace reef {

struct ConfigNotification {
    /// Online-gift notification (tested for 1).
    int notification_online_gift = 0;
    /// Timed-gift notification.
    int notification_login_gift = 0;
    /// Coin-regeneration notification.
    int notification_regen_coin = 0;
    /// Come-back reminder.
    int notification_offline_reminder = 0;
    /// Hours until the reminder and between reminders (integer part used).
    float notification_offline_start_timer = 0.0f;
    /// Not read by the game.
    float notification_online_loop_timer = 0.0f;
};

}  // namespace reef
