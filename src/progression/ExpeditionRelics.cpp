/*
 * Holds the upgrade rules of the three relics as table lookups on the current level. A record is
 * built from the configuration, given its level with SetLevel, and then asked with a Wallet
 * whether the next upgrade is ready, what it costs and what it pays. These answers all read entry
 * Level + 1, so cost and reward must be fetched before the new level is set. The emblem tier and
 * reward digit helpers at the end keep no state.
 */
#include "progression/ExpeditionRelics.h"

#include "data/ExpeditionConfig.h"
#include "data/GameData.h"
#include "engine/app/Log.h"

#include <algorithm>
#include <string_view>

namespace reef {
namespace {

// Takes `source` in place of `table` when it covers every level; else keeps the built-in table
// (silently for a member the configuration leaves out, with a warning for a short one).
void Take(std::vector<int>& table, const std::vector<int>& source, std::string_view name) {
    if (source.empty()) return;
    if (source.size() >= table.size()) {
        // Only as many entries as the built-in table has are copied, so its length never changes:
        // a six-entry array for a four-entry table gives its first four.
        table.assign(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(table.size()));
        return;
    }
    engine::Log::Warning("expedition_config: {} has {} entries, {} needed; the built-in table is used", name,
                         source.size(), table.size());
}

// A level of 7 with a highest of 3 is read as 3, and -1 as 0, each with a warning.
int Clamped(int level, int highest, std::string_view relic) {
    if (level >= 0 && level <= highest) return level;
    engine::Log::Warning("{} level {} is outside 0..{}; read as {}", relic, level, highest,
                         std::clamp(level, 0, highest));
    return std::clamp(level, 0, highest);
}

// An index outside the table gives 0. At the highest level, Level + 1 is one past the last entry,
// so costs and rewards read 0 there.
int At(const std::vector<int>& table, int index) {
    return index >= 0 && index < static_cast<int>(table.size()) ? table[static_cast<size_t>(index)] : 0;
}

}  // namespace

bool IsCollectionComplete(const std::vector<int>& collection) {
    // The size test must come first, because the range below runs kFishKinds entries from the
    // start. Entries beyond those are ignored.
    if (collection.size() < static_cast<size_t>(GameData::kFishKinds)) return false;
    return std::all_of(collection.begin(), collection.begin() + GameData::kFishKinds,
                       [](int count) { return count >= kCollectionTarget; });
}

// The wallet is a copy of the figures at this moment; after gold or shells are spent a new one
// must be taken.
Wallet Wallet::Of(GameData& record) {
    Wallet w;
    w.gold = record.current_gold;
    w.shells = record.current_shell;
    w.stage = record.GetLevelStage();
    w.coinLimit = record.GetCurrentCoinRegenValue();
    w.ancientFish = record.ancientFishTotal;
    for (int i = 0; i < 3; ++i) w.mysticFish[static_cast<size_t>(i)] = record.GetMysticFishProgress(i);
    w.collectionComplete = IsCollectionComplete(record.expedition_collection);
    return w;
}

// ---- Hunter Crest ------------------------------------------------------------------------------

HunterCrest::HunterCrest(const ExpeditionConfig& c) {
    // The member initializers have already filled the tables when this body runs, which gives Take
    // both its fallback and the length it checks against.
    Take(GoldCost, c.hunter_coin_requirement, "hunter_coin_requirement");
    Take(ShellCost, c.hunter_shell_requirement, "hunter_shell_requirement");
    Take(StageLevelCost, c.hunter_level_requirement, "hunter_level_requirement");
    Take(FishTotalCost, c.hunter_total_fish_requirement, "hunter_total_fish_requirement");
    Take(BonusDisplay, c.hunter_bonus_display, "hunter_bonus_display");
    Take(Reward, c.hunter_reward, "hunter_reward");
}

void HunterCrest::SetLevel(int level) { Level = Clamped(level, HighestLevel, "Hunter Crest"); }

bool HunterCrest::Ready(const Wallet& w) const {
    // Past the top the costs read 0 and would look affordable, so this test has to precede the
    // lookups.
    if (AtHighest()) return false;
    const int next = Level + 1;
    if (w.gold < At(GoldCost, next) || w.shells < At(ShellCost, next) || w.stage < At(StageLevelCost, next)) return false;
    // Level 3 has already returned, so the collection is asked for at level 2 alone. FishTotalCost
    // plays no part here.
    return Level < 2 || w.collectionComplete;
}

// Levels 0, 1 and 2 line up with bombs, gold and shells: with the built-in table, level 1 pays
// 2500 gold. Ask only below the highest level, as 3 matches no reward kind.
RelicReward HunterCrest::UpgradeReward() const { return {Level, At(Reward, Level + 1), true}; }
int HunterCrest::NextGold() const { return At(GoldCost, Level + 1); }
int HunterCrest::NextShells() const { return At(ShellCost, Level + 1); }

// ---- Ancient Copper ----------------------------------------------------------------------------

AncientCopper::AncientCopper(const ExpeditionConfig& c) {
    Take(GoldCost, c.ancient_coin_requirement, "ancient_coin_requirement");
    Take(ShellCost, c.ancient_shell_requirement, "ancient_shell_requirement");
    Take(CoinRegenCost, c.ancient_coin_regen_requirement, "ancient_coin_regen_requirement");
    Take(FishTotalCost, c.ancient_total_fish_requirement, "ancient_total_fish_requirement");
    Take(Bonus, c.ancient_bonus, "ancient_bonus");
    Take(Bonus_Limit_second, c.ancient_bonus_limit_second, "ancient_bonus_limit_second");
}

void AncientCopper::SetLevel(int level) { Level = Clamped(level, HighestLevel, "Ancient Copper"); }

bool AncientCopper::Ready(const Wallet& w) const {
    if (AtHighest()) return false;
    const int next = Level + 1;
    // A requirement that does not apply is a 0 entry, which a count of 0 already meets. With the
    // built-in tables, level 4 needs 5000 gold, 50 shells, a coin limit of 500 and 5 marlins.
    return w.gold >= At(GoldCost, next) && w.shells >= At(ShellCost, next) && w.coinLimit >= At(CoinRegenCost, next) &&
           w.ancientFish >= At(FishTotalCost, next);
}

RelicReward AncientCopper::UpgradeReward() const {
    const int amount = At(Reward, Level + 1);
    // Level 3 gives gold and reads entry 4, so 4400; level 4 gives 35 shells.
    const int kind = Level >= 4 ? kRewardShells : (Level >= 2 ? kRewardGold : kRewardBombs);
    return {kind, amount, amount > 0};
}
int AncientCopper::NextGold() const { return At(GoldCost, Level + 1); }
int AncientCopper::NextShells() const { return At(ShellCost, Level + 1); }

// ---- Mystic Lure -------------------------------------------------------------------------------

MysticLure::MysticLure(const ExpeditionConfig& c) {
    Take(GoldCost, c.mystic_coin_requirement, "mystic_coin_requirement");
    Take(ShellCost, c.mystic_shell_requirement, "mystic_shell_requirement");
    Take(FishTotal, c.mystic_total_fish_requirement, "mystic_total_fish_requirement");
    Take(BonusDisplay, c.mystic_bonus_display, "mystic_bonus_display");
    Take(Reward, c.mystic_reward, "mystic_reward");
}

void MysticLure::SetLevel(int level) { Level = Clamped(level, HighestLevel, "Mystic Lure"); }

bool MysticLure::Ready(const Wallet& w) const {
    if (AtHighest()) return false;
    const int next = Level + 1;
    if (Level < 2) return w.gold >= At(GoldCost, next) && w.shells >= At(ShellCost, next);
    // Level is 2 here, so HighestLevel is the next level. With the built-in need of 10, counters
    // of 10, 10 and 9 are not enough.
    const int need = At(FishTotal, HighestLevel);
    return w.shells >= At(ShellCost, HighestLevel) &&
           std::all_of(w.mysticFish.begin(), w.mysticFish.end(), [need](int n) { return n >= need; });
}

RelicReward MysticLure::UpgradeReward() const {
    // At level 2 this reads entry 3, 40 shells in the built-in table.
    const int amount = At(Reward, Level + 1);
    return {Level, amount, amount > 0};
}
// From level 2 the upgrade takes no gold, whatever the table says.
int MysticLure::NextGold() const { return Level >= 2 ? 0 : At(GoldCost, Level + 1); }
int MysticLure::NextShells() const { return At(ShellCost, Level + 1); }

// ---- shared pieces -----------------------------------------------------------------------------

int EmblemTier(int relic, int level) {
    if (level <= 0) return 0;
    if (relic == kAncientCopperRelic) return level <= 2 ? 1 : (level == 3 ? 2 : 3);
    // The cap holds any higher level at the third tier.
    return std::min(level, 3);
}

RewardDigits DigitsFor(int kind, int amount) {
    // A minus sign would otherwise be counted as a digit place.
    if (amount < 0) return {};
    const std::string text = std::to_string(amount);
    const size_t n = text.size();
    switch (kind) {
        // Two places are the most for bombs, so 125 shows as "12"; only the picture is cut, not
        // the amount paid.
        case kRewardBombs: return n == 1 ? RewardDigits{1, text} : RewardDigits{2, text.substr(0, 2)};
        case kRewardGold: return (n == 4 || n == 5) ? RewardDigits{static_cast<int>(n), text} : RewardDigits{};
        case kRewardShells:
            if (n == 3) return {3, text};
            // 7 becomes "07" and 35 stays "35", both in the two-place group.
            if (n < 3) return {2, n == 1 ? "0" + text : text};
            return {};
        default: return {};
    }
}

}  // namespace reef
