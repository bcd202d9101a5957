#pragma once
// What a run did, for `--report json`: shots by cannon, catches by fish kind, lasers fired and
// waves completed, tallied as they happen by the game scene (the controller counts shots, lasers
// and waves; the fish layer's catch hook counts catches), and the gold ledger's totals.
//
// One tally lives for the run (Run()), across scene loads; Clear() starts it again (tests).
// Main-thread only.

#include <map>
#include <string>
#include <string_view>

namespace reef {

class GoldLedger;

class PlayReport {
public:
    /// One shot of cannon `cannon` (1 to 9).
    void CountShot(int cannon);
    /// `count` catches of fish kind `kind` (0 to 13).
    void CountCatch(int kind, int count = 1);
    /// The laser gun fired.
    void CountLaser() { ++m_lasers; }
    /// A wave was completed (its wave change began).
    void CountWave() { ++m_waves; }
    /// One use of the item named `item` ("bomb", "bait", "shock_gun").
    void CountItem(std::string_view item) { ++m_items[std::string(item)]; }
    /// A bonus round opened (BonusRound's names).
    void CountBonusRound(const std::string& round) { ++m_bonusRounds[round]; }
    /// `count` tasks were completed and paid (a pair counts 2).
    void CountTasksCompleted(int count) { m_tasksCompleted += count; }

    const std::map<int, long long>& shots() const { return m_shots; }
    const std::map<int, long long>& catches() const { return m_catches; }
    long long lasers() const { return m_lasers; }
    long long waves() const { return m_waves; }
    long long tasksCompleted() const { return m_tasksCompleted; }
    /// Uses by item name.
    const std::map<std::string, long long, std::less<>>& items() const { return m_items; }
    const std::map<std::string, long long>& bonusRounds() const { return m_bonusRounds; }
    /// Every shot, of every cannon; every catch, of every kind.
    long long TotalShots() const;
    long long TotalCatches() const;

    /// Forgets everything.
    void Clear();

    /// The values the report states at the end of a run besides the tallies.
    struct Ending {
        /// Simulated seconds the run lasted.
        double seconds = 0;
        /// The player's gold and level at exit.
        long long gold = 0;
        int level = 1;
        /// The expedition relics' levels at exit: Hunter Crest, Ancient Copper, Mystic Lure.
        int relics[3] = {0, 0, 0};
    };
    /// One JSON object on one line: "seconds", "shots" (cannon number -> shots), "catches" (fish
    /// kind -> catches), "gold_earned", "gold_spent", "gold_sources", "gold_sinks" (account ->
    /// gold), "gold", "level", "waves", "lasers", "items" (item -> uses; "bomb", "bait" and
    /// "shock_gun" always there), "bonus_rounds" (round -> rounds opened), "relics" (relic ->
    /// level), "tasks_completed" (tasks completed and paid). Keys of the tallies are in numeric
    /// order, rounds in name order.
    std::string ToJson(const Ending& ending, const GoldLedger& ledger) const;

    /// The run's tally.
    static PlayReport& Run();
    /// The run's report: Run()'s tallies, GoldLedger::Run(), and the gold and level of the
    /// registered player record (0 and 1 without one).
    static std::string RunReportJson(double seconds);

private:
    std::map<int, long long> m_shots;
    std::map<int, long long> m_catches;
    long long m_lasers = 0;
    long long m_waves = 0;
    long long m_tasksCompleted = 0;
    std::map<std::string, long long, std::less<>> m_items;
    std::map<std::string, long long> m_bonusRounds;
};

/// The names of the bonus rounds in the play report.
namespace BonusRound {
inline constexpr const char* kTreasurePick = "treasure_pick";
inline constexpr const char* kLuckyWheel = "lucky_wheel";
inline constexpr const char* kGoldenTime = "golden_time";
}  // namespace BonusRound

}  // namespace reef
