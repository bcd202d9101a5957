#pragma once
// The book of the player's gold: every credit and debit, tallied by account. The game scene
// controller posts each change of the gold it makes (MainManager::UpdateGoldText, and the
// difference SetGoldTotal finds after a component changed the record directly), so over any
// stretch of play credits() - debits() equals the change of the record's gold.
//
// One ledger lives for the run (Run()); it keeps counting across scene loads and is cleared only
// by Clear() (tests, a new run in the same process). Main-thread only.

#include <climits>
#include <map>
#include <string>
#include <string_view>

namespace reef {

/// The accounts gold is posted under.
namespace GoldAccount {
/// Credits.
inline constexpr std::string_view kCatch = "catch";           ///< a caught fish paid out
inline constexpr std::string_view kCoinRegen = "coin_regen";  ///< coin regeneration's coin (and relic bonus)
inline constexpr std::string_view kOffline = "offline";       ///< coin regeneration's pay-out for the time away
inline constexpr std::string_view kOffer = "offer";           ///< the not-enough-gold offer's advertisement
inline constexpr std::string_view kTutorial = "tutorial";     ///< the tutorial's gold grant
inline constexpr std::string_view kReward = "reward";         ///< gifts
inline constexpr std::string_view kWaveReward = "wave_reward";  ///< the reward of a cleared wave
inline constexpr std::string_view kTreasure = "treasure";     ///< a chest of the treasure pick
inline constexpr std::string_view kWheel = "wheel";           ///< a prize of the lucky wheel
inline constexpr std::string_view kGoldenTime = "golden_time";  ///< the doubled half of a catch in golden time
inline constexpr std::string_view kTask = "task";             ///< a finished pair of tasks
inline constexpr std::string_view kShop = "shop";             ///< the shop's gold by advertisement
inline constexpr std::string_view kExpeditionReward = "expedition_reward";  ///< a relic upgrade's reward
/// Debits.
inline constexpr std::string_view kShot = "shot";        ///< a cannon shot
inline constexpr std::string_view kUpgrade = "upgrade";  ///< a cannon upgrade or unlock in the shop
inline constexpr std::string_view kRelicUpgrade = "relic_upgrade";  ///< an expedition relic upgrade
/// Either way.
inline constexpr std::string_view kRecord = "record";  ///< a component changed the record itself
inline constexpr std::string_view kOther = "other";    ///< a change no account above names
}  // namespace GoldAccount

class GoldLedger {
public:
    /// Posts `amount` under `account`: a positive amount is a credit, a negative one a debit of
    /// its magnitude; 0 posts nothing.
    void Post(std::string_view account, long long amount);

    /// Sum of every credit, and of every debit (as a positive number).
    long long credits() const { return m_credits; }
    long long debits() const { return m_debits; }
    /// credits() - debits(). Every sum stops at the top of long long instead of wrapping.
    long long net() const {
        long long difference = 0;
        if (__builtin_sub_overflow(m_credits, m_debits, &difference)) return m_credits > m_debits ? LLONG_MAX : LLONG_MIN;
        return difference;
    }
    /// Credits by account, and debits by account (positive), in account order.
    const std::map<std::string, long long, std::less<>>& sources() const { return m_sources; }
    const std::map<std::string, long long, std::less<>>& sinks() const { return m_sinks; }
    /// Credits (or debits) posted under `account`; 0 for an account never posted.
    long long Credited(std::string_view account) const;
    long long Debited(std::string_view account) const;
    /// Postings made (credits and debits).
    long long postings() const { return m_postings; }

    /// Forgets everything.
    void Clear();

    /// The run's ledger.
    static GoldLedger& Run();

private:
    long long m_credits = 0;
    long long m_debits = 0;
    long long m_postings = 0;
    std::map<std::string, long long, std::less<>> m_sources;
    std::map<std::string, long long, std::less<>> m_sinks;
};

}  // namespace reef
