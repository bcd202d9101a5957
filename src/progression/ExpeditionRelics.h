#pragma once
// The three expedition relics as plain records, and the rules every expedition piece shares:
// what an upgrade needs (readiness), what it costs and what it pays, and when the fish collection
// is complete. The screen (ExpeditionManager) and the readiness dot (ExpeditionCheck) both ask
// these records, so the two can never disagree.
//
// Each record starts from its built-in tables and takes the configuration's arrays in place of
// them. An array shorter than the relic's levels would make an upgrade read past its end, so such
// an array is refused with a warning and the built-in table stays. In every requirement and
// reward table entry L+1 belongs to the upgrade from level L to L+1; entry 0 is never a
// requirement. Levels are clamped to 0..HighestLevel when set, so a damaged save never indexes
// outside a table.

#include <array>
#include <string>
#include <vector>

namespace reef {

class GameData;
struct ExpeditionConfig;

/// The relics by their index in the player record (GetExpeditionLevel / SetExpeditionLevel).
inline constexpr int kHunterCrestRelic = 0;
inline constexpr int kAncientCopperRelic = 1;
inline constexpr int kMysticLureRelic = 2;
inline constexpr int kRelicCount = 3;

/// A collection counter is full at this many catches; the collection is complete when all 14 are.
inline constexpr int kCollectionTarget = 10;
/// True when `collection` has 14 entries and every one is at least kCollectionTarget (an empty or
/// short collection is not complete).
bool IsCollectionComplete(const std::vector<int>& collection);

/// The reward kinds of the reward dialog.
enum RewardKind : int { kRewardBombs = 0, kRewardGold = 1, kRewardShells = 2 };

/// A reward an upgrade pays: its kind and amount, and whether the upgrade opens the reward dialog.
struct RelicReward {
    int kind = kRewardBombs;
    int amount = 0;
    bool opensDialog = false;
};

/// What the readiness rules read of the player.
struct Wallet {
    int gold = 0;
    int shells = 0;
    /// The stage level (at least 1).
    int stage = 1;
    /// The coin-regeneration limit.
    int coinLimit = 0;
    int ancientFish = 0;
    /// The three Mystic Lure counters: sharks, mermaids, marlins.
    std::array<int, 3> mysticFish{};
    bool collectionComplete = false;

    /// The wallet of `record` now.
    static Wallet Of(GameData& record);
};

class HunterCrest {
public:
    static constexpr int HighestLevel = 3;
    int Level = 0;
    std::vector<int> GoldCost{0, 1000, 3000, 5000};
    std::vector<int> ShellCost{0, 0, 30, 50};
    std::vector<int> StageLevelCost{0, 0, 20, 25};
    /// Only decides whether the catches row shows; the collection rule is what counts.
    std::vector<int> FishTotalCost{0, 0, 0, 10};
    /// Built in; the fish pool reads its own copy from the configuration.
    std::vector<int> Bonus{0, 10, 15, 30};
    std::vector<int> BonusDisplay{0, 30, 50, 100};
    std::vector<int> Reward{0, 1, 2500, 40};

    HunterCrest() = default;
    explicit HunterCrest(const ExpeditionConfig& config);

    void SetLevel(int level);
    bool AtHighest() const { return Level >= HighestLevel; }
    /// Gold, shells and stage for the next level; at level 2 also the complete collection.
    bool Ready(const Wallet& wallet) const;
    /// Kind = the old level, amount = Reward[L+1]; the dialog opens whatever the amount.
    RelicReward UpgradeReward() const;
    int NextGold() const;
    int NextShells() const;
};

class AncientCopper {
public:
    static constexpr int HighestLevel = 5;
    /// The fish picture of its catches row (the marlin's place among the mystic pictures + 1).
    static constexpr int FishID = 14;
    int Level = 0;
    std::vector<int> GoldCost{0, 1000, 2000, 3000, 4000, 5000};
    std::vector<int> ShellCost{0, 0, 20, 30, 40, 50};
    std::vector<int> CoinRegenCost{0, 0, 0, 250, 300, 500};
    std::vector<int> FishTotalCost{0, 0, 0, 0, 0, 5};
    /// Gold coin regeneration pays per interval, by level (coin regeneration reads it).
    std::vector<int> Bonus{1, 2, 3, 5, 5, 10};
    /// Seconds between those payments, by level.
    std::vector<int> Bonus_Limit_second{10, 10, 10, 10, 5, 5};
    /// Always built in: the configuration's ancient_reward is not read.
    std::vector<int> Reward{0, 1, 1, 2500, 4400, 35};

    AncientCopper() = default;
    explicit AncientCopper(const ExpeditionConfig& config);

    void SetLevel(int level);
    bool AtHighest() const { return Level >= HighestLevel; }
    /// Gold, shells, coin limit and marlins (counted at level 4) for the next level.
    bool Ready(const Wallet& wallet) const;
    /// Kind by the old level (0-1 bombs, 2-3 gold, 4 shells); a 0 entry opens no dialog.
    RelicReward UpgradeReward() const;
    int NextGold() const;
    int NextShells() const;
};

class MysticLure {
public:
    static constexpr int HighestLevel = 3;
    /// The shark, the mermaid and the marlin.
    static constexpr std::array<int, 3> FishID{9, 12, 13};
    int Level = 0;
    std::vector<int> GoldCost{0, 1000, 3000, 0};
    std::vector<int> ShellCost{0, 0, 30, 50};
    std::vector<int> FishTotal{0, 0, 0, 10};
    /// Built in; the fish pool reads its own copy from the configuration.
    std::vector<int> Bonus{0, 1, 2, 4};
    std::vector<int> BonusDisplay{0, 100, 200, 400};
    std::vector<int> Reward{0, 1, 1750, 40};

    MysticLure() = default;
    explicit MysticLure(const ExpeditionConfig& config);

    void SetLevel(int level);
    bool AtHighest() const { return Level >= HighestLevel; }
    /// Levels 0-1: gold and shells. Level 2: shells and each mystic counter at FishTotal[3], no gold.
    bool Ready(const Wallet& wallet) const;
    /// Kind = the old level; a 0 entry opens no dialog.
    RelicReward UpgradeReward() const;
    int NextGold() const;
    int NextShells() const;
};

/// The stage levels at which the tabs of the Hunter Crest, the Ancient Copper and the Mystic Lure
/// open.
inline constexpr std::array<int, 3> LimitLevel{7, 9, 11};

/// The tier (1..3) of a relic's emblem background at `level`, 0 at level 0 (grey). The Hunter
/// Crest and the Mystic Lure take tier = level; the Ancient Copper tier 1 at 1-2, 2 at 3, 3 at 4-5.
int EmblemTier(int relic, int level);

/// The digits the reward dialog shows for `amount` of `kind`, and in which group: the group is
/// the number of digit places (0 = no group shown). Bombs: one place, or two showing the first
/// two digits. Gold: four or five places for four- or five-digit amounts, none otherwise.
/// Shells: three places for three digits, two (a leading zero for one digit) for fewer, none for
/// more. Other kinds: none.
struct RewardDigits {
    int group = 0;
    std::string digits;
};
RewardDigits DigitsFor(int kind, int amount);

}  // namespace reef
