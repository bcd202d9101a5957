#pragma once
// The fish table ("Data/fish_config_v2"); every array has one entry per fish kind 0 to 13.

#include <string>
#include <vector>

namespace reef {

struct Fishes {
    /// Fish kinds, and so the entries every per-kind array needs (also those of the level table).
    static constexpr int kKinds = 14;
    /// Gold paid per kind.
    std::vector<int> goldEachFish;
    /// Hit points per kind.
    std::vector<int> healthPoint;
    /// Spawn weight per kind (replaced by the level table's).
    std::vector<int> weight;
    /// "0" false, any other text true (FirebaseRemoteConfigManager::GetBoolArray).
    std::vector<std::string> canBeBaited;
    /// The same encoding: the kind is killed by a bomb.
    std::vector<std::string> isBomb;
    /// The same encoding: the kind is stunned by the shock gun.
    std::vector<std::string> isShocked;
    /// Swarm size bounds per kind.
    std::vector<int> maxCount;
    std::vector<int> minCount;
    /// Base number of fish on the field.
    int population = 0;
    /// The tutorial runs (1).
    int IsTutorialEnabled = 0;
    /// Not read by the game.
    int IsForceUpdateEnabled = 0;
    /// Seconds before the OK button of the tutorial's reward dialogs shows.
    float DelayOkButton = 0.0f;
    /// That delay applies (1).
    int DelayOkButtonEnabled = 0;
};

}  // namespace reef
