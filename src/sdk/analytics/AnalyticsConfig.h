#pragma once
// The fixed texts that the game passes as parameter values of its analytics events (see
// IFirebaseAnalytics). Item names ("fire_bomb", ...) are not here: they are the item code's own
// texts.

namespace Ambrix {

struct AnalyticsConfig {
    // Category: the scene or dialog an event comes from.
    static constexpr const char* SCENE_GAME = "scene_game";
    static constexpr const char* SCENE_HOME = "scene_home";
    static constexpr const char* DIALOG_SHOP = "dialog_shop";
    static constexpr const char* DIALOG_PAUSE = "dialog_pause";
    static constexpr const char* DIALOG_MISSION = "dialog_mission";
    static constexpr const char* DIALOG_SPIN = "dialog_spin";
    static constexpr const char* DIALOG_TREASURE = "dialog_treasure";
    static constexpr const char* DIALOG_SHARK = "dialog_shark";
    static constexpr const char* DIALOG_DIARY = "dialog_diary";
    static constexpr const char* DIALOG_RATE = "dialog_rate";
    static constexpr const char* DIALOG_VIPMEMBER = "dialog_vipmember";
    static constexpr const char* DIALOG_COIN_REGEN = "dialog_coin_regen";
    static constexpr const char* DIALOG_TUTORIAL = "dialog_tutorial";
    static constexpr const char* DIALOG_GIFT = "dialog_gift";
    static constexpr const char* DIALOG_ONLINE_GIFT = "dialog_online_gift";
    static constexpr const char* DIALOG_WAVE = "dialog_wave";
    static constexpr const char* DIALOG_NOT_ENOUGH_GOLD = "dialog_not_enough_gold";
    static constexpr const char* DIALOG_NOT_ENOUGH_ITEM = "dialog_not_enough_item";
    static constexpr const char* DIALOG_EXPEDITION = "dialog_expedition";

    // Sink type: what a spend is paid with.
    static constexpr const char* SINK_COIN = "sink_coin";
    static constexpr const char* SINK_ITEM = "sink_item";
    static constexpr const char* SINK_SHELL = "sink_shell";

    // Source type: what a gain is paid in.
    static constexpr const char* SOURCE_COIN = "source_coin";
    static constexpr const char* SOURCE_ITEM = "source_item";
    static constexpr const char* SOURCE_SHELL = "source_shell";

    // Reward name.
    static constexpr const char* REWARD_COIN = "reward_coin";
    static constexpr const char* REWARD_ITEM = "reward_item";
    static constexpr const char* REWARD_SHELL = "reward_shell";

    // Reward result.
    static constexpr const char* REWARD_CLAIM = "reward_claim";
    static constexpr const char* GIFT_CLAIM = "gift_claim";
    static constexpr const char* REWARD_CLAIM_TUTORIAL = "reward_claim_tutorial";

    // Item result.
    static constexpr const char* ITEM_BUY_DONE = "item_buy_done";
    static constexpr const char* ITEM_REWARDED = "item_rewarded";
    static constexpr const char* ITEM_USED = "item_used";

    // Upgrade result.
    static constexpr const char* UPGRADE_BUY_DONE = "upgrade_buy_done";

    // Play result.
    static constexpr const char* PLAY_START = "start";
    static constexpr const char* PLAY_QUIT = "quit";

    // Ad format.
    static constexpr const char* AD_FORMAT_INTERSTITIAL = "interstitial";
    static constexpr const char* AD_FORMAT_REWARDED = "rewarded";

    // Ad result.
    static constexpr const char* AD_START = "ad_start";
    static constexpr const char* AD_NOT_LOADED = "ad_not_loaded";
    static constexpr const char* AD_NO_INTERNET = "ad_no_internet";
    static constexpr const char* AD_DONE = "ad_done";
    static constexpr const char* AD_CANCEL = "ad_cancel";
    static constexpr const char* AD_NOT_INITIALIZED = "ad_not_initialized";
    static constexpr const char* AD_ERROR = "ad_error";

    // Rating result.
    static constexpr const char* FIVE_STAR = "five_star";
    static constexpr const char* BELOW_FIVE_STAR = "below_five_star";
};

}  // namespace Ambrix
