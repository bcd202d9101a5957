#pragma once
// A game field for one test: a fresh engine with tweens and trigger contacts, the shipped sprites,
// a registered player record and configuration (with small fixed fish tables), the fish
// templates, a seeded random source and fish hooks that write down every call. Frames are fixed
// steps of 1/60 s.

#include "data/DataTestSupport.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "fish/ContactLayers.h"
#include "fish/FishController.h"
#include "fish/FishLinks.h"
#include "fish/FishPool.h"
#include "fish/FishSceneSetup.h"
#include "shell/GameVariables.h"
#include "shell/ServiceManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace reef::test {

inline constexpr double kFrame = 1.0 / 60.0;

/// Every call the fish made through their hooks, in order, as "name(args)".
struct HookLog {
    std::vector<std::string> calls;
    /// Calls whose name is `name`.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls)
            if (c.rfind(name + "(", 0) == 0) ++n;
        return n;
    }
    bool Has(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
    void Clear() { calls.clear(); }
};

class FishFieldTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        engine::Random::Shared().Seed(20261223);
        Render().MakeCurrent();
        NewEngine();

        m_record = std::make_unique<GameData>();
        m_record->tutorial_state = 13;
        m_record->isDoneTutorial = true;
        m_record->level = 1;
        ServiceManager::AddService<GameData>(m_record.get());
        m_config = std::make_unique<FirebaseRemoteConfigManager>();
        UseSmallTables();
        ServiceManager::AddService<FirebaseRemoteConfigManager>(m_config.get());

        GameVariables::Reset();
        RegisterFishTemplates();
        Links() = {};
        InstallRecorders();
    }

    void TearDown() override {
        m_engine.reset();
        m_config.reset();
        m_record.reset();
        Links() = FishLinks::Defaults();
        GameWorldTest::TearDown();
    }

    /// One renderer for the whole test program: the shipped sprites decode once.
    static engine::RenderSystem& Render() {
        static engine::RenderSystem render{REEFSHOT_BUILD_DIR "/assets"};
        return render;
    }

    /// Fish table: kinds 0..13 pay 10 x (kind + 1) gold, 50 hit points; every kind a weight of 10;
    /// swarms of 2; population 4. One level entry with the same weights.
    void UseSmallTables() {
        Fishes& fish = m_config->configFish;
        fish.goldEachFish.clear();
        fish.healthPoint.assign(14, 50);
        for (int k = 0; k < 14; ++k) fish.goldEachFish.push_back(10 * (k + 1));
        fish.weight.assign(14, 10);
        fish.maxCount.assign(14, 2);
        fish.minCount.assign(14, 1);
        fish.canBeBaited.assign(14, "1");
        fish.isBomb.assign(14, "1");
        fish.isBomb[13] = "0";
        fish.isShocked.assign(14, "1");
        fish.population = 4;
        fish.IsTutorialEnabled = 1;
        Levels entry;
        entry.level = 1;
        entry.weight = fish.weight;
        entry.maxCount = fish.maxCount;
        entry.minCount = fish.minCount;
        m_config->configLevel.levels = {entry};
        m_config->configExpedition.isExpeditionEnabled = 1;
        m_config->configExpedition.hunter_bonus = {0, 10, 15, 30};
        m_config->configExpedition.mystic_bonus = {0, 1, 2, 4};
        m_config->configWave.gift_enabled = 1;
        m_config->configAd.interstitial_change_stage = 1;
    }

    void InstallRecorders() {
        FishLinks& l = Links();
        auto log = [this](std::string call) { hooks.calls.push_back(std::move(call)); };
        l.updateGoldText = [log](int a) { log("updateGoldText(" + std::to_string(a) + ")"); };
        l.goldFlyPosition = [this]() -> std::optional<engine::Vector3> { return goldAt; };
        l.onCheckLevelStage = [log](int a) { log("onCheckLevelStage(" + std::to_string(a) + ")"); };
        l.onCheckBarPower = [log] { log("onCheckBarPower()"); };
        l.onChangeStage = [log] { log("onChangeStage()"); };
        l.disableAllButton = [log](bool d) { log(std::string("disableAllButton(") + (d ? "true" : "false") + ")"); };
        l.onWaveUI = [log] { log("onWaveUI()"); };
        l.updateSharkCount = [log](int n) { log("updateSharkCount(" + std::to_string(n) + ")"); };
        l.onBonusSharkUI = [log] { log("onBonusSharkUI()"); };
        l.updateMermaidCount = [log](int n) { log("updateMermaidCount(" + std::to_string(n) + ")"); };
        l.onBonusMermaidUI = [log] { log("onBonusMermaidUI()"); };
        l.onBonusMarlinUI = [log] { log("onBonusMarlinUI()"); };
        l.isPlayMarlin = [this] { return playMarlin; };
        l.gunDamage = [this] { return gunDamage; };
        l.isHaveBonus = [this] { return goldenTime; };
        l.setGunDisabled = [log](bool d) { log(std::string("setGunDisabled(") + (d ? "true" : "false") + ")"); };
        l.updateCountTask = [log](int id) { log("updateCountTask(" + std::to_string(id) + ")"); };
        l.showCatchGold = [log](engine::Vector3, int gold) { log("showCatchGold(" + std::to_string(gold) + ")"); };
        l.playSound = [log](const std::string& name) { log("playSound(" + name + ")"); };
        l.startCountDown = [log] { log("startCountDown()"); };
        l.stopCountDown = [log] { log("stopCountDown()"); };
        l.popupCoin = [log] { log("popupCoin()"); };
        l.updateFishValue = [log](int k, int v) {
            log("updateFishValue(" + std::to_string(k) + "," + std::to_string(v) + ")");
        };
        l.updateFishCount = [log](int k, int n) {
            log("updateFishCount(" + std::to_string(k) + "," + std::to_string(n) + ")");
        };
        l.showInterstitial = [this, log](const std::string& placement, std::function<void()> closed,
                                         std::function<void()> error) {
            log("showInterstitial(" + placement + ")");
            adClosed = std::move(closed);
            adError = std::move(error);
        };
    }

    /// Ends the running engine (its scene goes with it) and starts a fresh one.
    void NewEngine() {
        m_engine.reset();
        m_engine = std::make_unique<engine::Engine>();
        engine::TweenManager::Install(*m_engine);
        m_contacts = &engine::ContactSystem::Install(*m_engine);
    }

    /// Runs `n` frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_engine->Step(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    /// A new fish of `kind` from its template, set up with the small tables and left where it
    /// was made (no path), at `at`.
    FishController& MakeFish(int kind, engine::Vector3 at = {}) {
        engine::GameObject* object = m_engine->Instantiate(FishPool::FishTemplatePath(kind));
        auto* fish = object->GetComponent<FishController>();
        fish->SetUpFish(50, 10 * (kind + 1), true, kind, 0.1f, false, kind != 13, true, false, {});
        object->transform().SetPosition(at);
        return *fish;
    }

    /// A tagged trigger on the fish-effects layer, at `at`, active from the next contact step.
    engine::GameObject& Effect(const std::string& tag, engine::Vector3 at, float radius = 0.3f,
                               engine::Transform* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create(tag, parent);
        object->SetTag(tag);
        object->transform().SetPosition(at);
        auto& c = object->AddComponent<engine::CircleCollider2D>();
        c.SetRadius(radius);
        c.SetLayer(ContactLayers::kFishEffects);
        c.SetMask(ContactLayers::kFishEffectsMask);
        return *object;
    }

    /// Sets the three relic levels in the record (stored, so GetExpeditionLevel reads them).
    void SetRelics(int hunter, int ancient, int mystic) {
        m_record->hunterLevel = hunter;
        m_record->ancientLevel = ancient;
        m_record->mysticLevel = mystic;
        engine::PlayerPrefs::SetInt("HunterLevel", hunter);
    }

    std::unique_ptr<engine::Engine> m_engine;
    engine::ContactSystem* m_contacts = nullptr;
    std::unique_ptr<GameData> m_record;
    std::unique_ptr<FirebaseRemoteConfigManager> m_config;

    HookLog hooks;
    engine::Vector3 goldAt{-6, 4.5f, 0};
    float gunDamage = 50;
    bool goldenTime = false;
    bool playMarlin = false;
    std::function<void()> adClosed;
    std::function<void()> adError;
};

}  // namespace reef::test
