/*
 * Tallies what happens in a run and writes it as JSON together with the gold ledger's totals and
 * the player's state at the end. The counting methods add to maps and counters, RunReportJson()
 * fills an Ending from the registered record, and ToJson() combines them without changing the
 * tallies. The JSON type keeps insertion order, so the order of statements in ToJson() is the
 * order of the printed fields.
 */
#include "shell/PlayReport.h"

#include "data/GameData.h"
#include "shell/GoldLedger.h"
#include "shell/ServiceManager.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace reef {
namespace {

nlohmann::ordered_json Tally(const std::map<int, long long>& counts) {
    // Starting from an explicit object makes an empty tally print as {} and not as null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // JSON keys must be strings, but the map is walked by its integer keys, so 2 comes before 10.
    for (const auto& [key, count] : counts) out[std::to_string(key)] = count;
    return out;
}

nlohmann::ordered_json Accounts(const std::map<std::string, long long, std::less<>>& accounts) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [account, amount] : accounts) out[account] = amount;
    return out;
}

}  // namespace

void PlayReport::CountShot(int cannon) { ++m_shots[cannon]; }

void PlayReport::CountCatch(int kind, int count) {
    // The guard also keeps a zero count from creating an entry for a kind that was never caught.
    if (count > 0) m_catches[kind] += count;
}

long long PlayReport::TotalShots() const {
    long long total = 0;
    for (const auto& [cannon, count] : m_shots) total += count;
    return total;
}

long long PlayReport::TotalCatches() const {
    long long total = 0;
    for (const auto& [kind, count] : m_catches) total += count;
    return total;
}

// Assigning a fresh report resets every field, including ones added later.
void PlayReport::Clear() { *this = PlayReport{}; }

std::string PlayReport::ToJson(const Ending& ending, const GoldLedger& ledger) const {
    nlohmann::ordered_json report;
    // Whole milliseconds: a run of whole frames prints the same text on every machine.
    report["seconds"] = std::round(ending.seconds * 1000.0) / 1000.0;
    report["shots"] = Tally(m_shots);
    report["catches"] = Tally(m_catches);
    report["gold_earned"] = ledger.credits();
    report["gold_spent"] = ledger.debits();
    report["gold_sources"] = Accounts(ledger.sources());
    report["gold_sinks"] = Accounts(ledger.sinks());
    report["gold"] = ending.gold;
    report["level"] = ending.level;
    report["waves"] = m_waves;
    report["lasers"] = m_lasers;
    nlohmann::ordered_json items = nlohmann::ordered_json::object();
    // The zeros go in first, which fixes the order of these three and keeps unused ones in the
    // report; the loop below then overwrites those that were used.
    for (const char* name : {"bomb", "bait", "shock_gun"}) items[name] = 0;
    for (const auto& [name, uses] : m_items) items[name] = uses;
    report["items"] = items;
    nlohmann::ordered_json rounds = nlohmann::ordered_json::object();
    for (const auto& [round, count] : m_bonusRounds) rounds[round] = count;
    report["bonus_rounds"] = rounds;
    // The indexes must match the order in which RunReportJson() fills the relics.
    report["relics"] = {{"hunter_crest", ending.relics[0]},
                        {"ancient_copper", ending.relics[1]},
                        {"mystic_lure", ending.relics[2]}};
    report["tasks_completed"] = m_tasksCompleted;
    // Without an indent argument dump() puts everything on one line.
    return report.dump();
}

PlayReport& PlayReport::Run() {
    static PlayReport report;
    return report;
}

std::string PlayReport::RunReportJson(double seconds) {
    // Without a record the defaults stay: gold 0, level 1 and relics at 0.
    Ending ending;
    ending.seconds = seconds;
    if (ServiceManager::ServiceAvailable<GameData>())
        if (GameData* record = ServiceManager::GetService<GameData>()) {
            ending.gold = record->current_gold;
            ending.level = record->GetLevelStage();
            ending.relics[0] = record->hunterLevel;
            ending.relics[1] = record->ancientLevel;
            ending.relics[2] = record->mysticLevel;
        }
    return Run().ToJson(ending, GoldLedger::Run());
}

}  // namespace reef
