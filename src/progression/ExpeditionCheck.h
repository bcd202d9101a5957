#pragma once
// The readiness dot on an expedition button: while some relic upgrade is ready, the dot blinks
// (its visibility toggles every kBlinkPeriod seconds of game time, a 0.6 s period); otherwise
// it is hidden. Nothing is ever ready at stage level 6 or below; the Ancient Copper counts from
// stage 9 and the Mystic Lure from stage 11, as their tabs open. The rules are the relic records'
// (ExpeditionRelics.h), built from the configuration, so the dot and the screen agree.
// Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace reef {

class GameData;
struct ExpeditionConfig;

class ExpeditionCheck : public engine::Component {
public:
    static constexpr float kFirstCheck = 0.01f;
    static constexpr float kBlinkPeriod = 0.3f;
    /// Up to this stage level nothing is ready.
    static constexpr int kLastClosedStage = 6;
    static constexpr const char* kCheckKey = "ExpeditionReady";

    /// Whether some relic of `record` may be upgraded now, by `config`'s tables.
    static bool CheckReady(GameData& record, const ExpeditionConfig& config);
    /// Whether the fish collection of `record` is complete.
    static bool CheckCollectionDone(const GameData& record);

    /// The dot.
    engine::Ref<engine::GameObject> Dot;

    void Start() override;
    /// One step: toggles the dot while ready, hides it otherwise.
    void ExpeditionReady();
    /// CheckReady with the registered record and configuration (false without them).
    bool CheckReady() const;
    /// The dot's visibility toggles (called by ExpeditionReady while ready).
    void DoBlink();
};

}  // namespace reef
