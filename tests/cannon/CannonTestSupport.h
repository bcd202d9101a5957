#pragma once
// The cannon's part of a game scene on a bare engine, for one test: a temporary store, the
// shipped configuration tables, a registered player record, a game scene controller (whose
// start-up wait is skipped), the cannon's objects as the scene builder makes them, a camera, a
// HUD canvas, contacts, tweens and the event system, and analytics events recorded in order.
// Time runs in fixed 60 Hz frames; the pointer is fed through engine::Input as the backend does.

#include "cannon/BulletController.h"
#include "cannon/CannonLinks.h"
#include "cannon/CannonSceneSetup.h"
#include "cannon/GunController.h"
#include "cannon/GunManager.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/app/AppTestSupport.h"
#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/app/Log.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "fish/ContactLayers.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/AnyValue.h"
#include "sdk/analytics/DefaultFirebaseAnalytics.h"
#include "sdk/analytics/IAnalyticsManager.h"
#include "shell/GameVariables.h"
#include "shell/Localize.h"
#include "shell/MainManager.h"
#include "shell/ServiceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace reef::cannontest {

inline constexpr double kFrame = 1.0 / 60.0;

/// One reported analytics event: its name and its parameters as "key=value" texts.
struct Reported {
    std::string name;
    std::vector<std::string> parameters;
    bool Has(const std::string& parameter) const {
        for (const std::string& p : parameters)
            if (p == parameter) return true;
        return false;
    }
};

/// The analytics manager under the game's events: keeps every event in order.
class RecordingAnalytics : public Ambrix::IAnalyticsManager {
public:
    using IAnalyticsManager::LogEvent;

    engine::Task<void> Initialize(float) override { return engine::Task<void>::CompletedTask(); }
    void PushScreen(const std::string&) override {}
    bool PopScreen() override { return false; }
    void PushParameter(const std::string&, Ambrix::AnyValue) override {}
    bool PopParameter(const std::string&) override { return false; }
    void LogEvent(const std::string& name) override { events.push_back({name, {}}); }
    void LogEvent(const std::string& name, Ambrix::ParameterMap& parameters) override {
        Reported r{name, {}};
        for (const auto& [key, value] : parameters) r.parameters.push_back(key + "=" + value.ToDisplayString());
        events.push_back(r);
    }
    void LogEvent(const Ambrix::IAnalyticsEvent& e) override { events.push_back({e.Name(), {}}); }
    void PushGameLevel(std::int32_t, const std::string&) override {}
    void PopGameLevel(bool) override {}
    void LogAdRevenue(Ambrix::AdNetwork, const std::string&, double, const std::string&, Ambrix::AdFormat,
                      const std::string&) override {}
    void LogEarnResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                         const std::string&, const std::string&, const std::string&) override {}
    void LogSpendResource(const std::string&, std::int32_t, const std::string&, std::int32_t, std::int32_t,
                          const std::string&, const std::string&, const std::string&) override {}

    /// The events named `name`, in order.
    std::vector<Reported> Named(const std::string& name) const {
        std::vector<Reported> out;
        for (const Reported& r : events)
            if (r.name == name) out.push_back(r);
        return out;
    }

    std::vector<Reported> events;
};

/// Records the tags of the triggers that touch its object (a fish's collider stands in).
class TouchRecorder : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override { tags.push_back(other.tag()); }
    std::vector<std::string> tags;
};

class CannonFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_tmp / "data");
        engine::Application::ConfigurePaths(m_tmp / "data", std::string(REEFSHOT_BUILD_DIR) + "/assets");
        ASSERT_TRUE(engine::PlayerPrefs::Open(PrefsFile()));
        ResetProcessState();
        m_render.MakeCurrent();
        engine::Random::Shared().Seed(7);

        engine::TaskScheduler* tasks = &m_tasks;
        m_engine.AddPhaseHook(engine::FramePhase::Tasks, [tasks] {
            tasks->SetTime(engine::Time::unscaledTimeAsDouble());
            tasks->RunPending();
        });
        engine::EventSystem::Install(m_engine);
        engine::TweenManager::Install(m_engine);
        engine::ContactSystem::Install(m_engine);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->AddComponent<engine::Camera>();

        analytics = std::make_shared<RecordingAnalytics>();
        gameAnalytics = std::make_shared<Ambrix::DefaultFirebaseAnalytics>(analytics);
        Ambrix::ServiceLocator::Instance().Provide(gameAnalytics);
        config = std::make_unique<FirebaseRemoteConfigManager>();
        config->configAd = {};
        ServiceManager::AddService<GameData>(&data);
        ServiceManager::AddService<FirebaseRemoteConfigManager>(config.get());
        // A returning player past the tutorial unless a test says otherwise.
        data.game_played_count = 1;
        data.level = 3;
        data.isDoneTutorial = true;
        data.tutorial_state = 13;
    }

    void TearDown() override {
        // A scene that works as built logs no errors (missing art, templates, collaborators).
        for (const engine::LogEntry& e : m_log.Entries())
            if (e.level == engine::LogLevel::Error) ADD_FAILURE() << "error logged: " << e.text;
        for (engine::GameObject* root : std::vector<engine::GameObject*>(m_engine.activeScene().rootObjects()))
            engine::GameObject::Destroy(root);
        for (engine::GameObject* root : std::vector<engine::GameObject*>(m_engine.persistentScene().rootObjects()))
            engine::GameObject::Destroy(root);
        m_engine.Step(kFrame);
        engine::PlayerPrefs::Close();
        engine::Application::Reset();
        ResetProcessState();
    }

    static void ResetProcessState() {
        ServiceManager::SetServices({});
        GameVariables::Reset();
        GameData::Links() = {};
        MainManager::Links() = {};
        Localize::Links() = {};
        CannonLinks::Get() = {};
        engine::Input::Reset();
    }

    /// Registers a placeholder under T, for hooks that only need a T to be present while T's
    /// class is not in the tree yet; the hooks under test never touch the object.
    template <class T>
    static void RegisterPlaceholder() {
        static char token;
        ServiceManager::AddService<T>(reinterpret_cast<T*>(&token));
    }

    /// The first bullet out of the pool, or null.
    BulletController* BulletOut() const {
        for (const auto& b : gun->Bullets)
            if (b.Get() && !b->GetBoolReady()) return b.Get();
        return nullptr;
    }

    std::string PrefsFile() const { return m_tmp / "data/prefs.sqlite"; }

    /// The scene controller (registered at once) and the cannon's objects; nothing has started
    /// until the first Step.
    void BuildScene() {
        MainManager::Links().startup = []() -> engine::Task<void> { co_return; };
        engine::GameObject* go = engine::GameObject::Create("MainManager");
        main = &go->AddComponent<MainManager>();
        canvas = &engine::Canvas::Create("HUD", 100);
        world = engine::GameObject::Create("World");
        scene = BuildCannon(&world->transform(), &canvas->transform());
        gun = scene.gun;
        for (engine::Button* b : scene.changeGunButtons) {
            main->AllButtons.push_back(b);
            main->ChangeGunButtons.push_back(b);
        }
    }

    /// Builds the scene and runs it until the cannon has started and its change animation ended.
    void StartScene() {
        BuildScene();
        Run(0.5);
    }

    void Run(double seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }
    void Frame() {
        engine::Input::BeginFrame();
        m_engine.Step(kFrame);
    }

    static engine::Vector2 ScreenOf(engine::Vector2 worldPoint) {
        return engine::Camera::main()->WorldToScreen({worldPoint.x, worldPoint.y, 0});
    }
    /// Presses and releases the pointer over `worldPoint` (one frame each).
    void Tap(engine::Vector2 worldPoint) {
        const engine::Vector2 at = ScreenOf(worldPoint);
        engine::Input::BeginFrame();
        engine::Input::PointerDown(at);
        m_engine.Step(kFrame);
        engine::Input::BeginFrame();
        engine::Input::PointerUp(at);
        m_engine.Step(kFrame);
    }

    /// A stand-in fish: a trigger on the fish layer at `at` that records what touches it.
    TouchRecorder& Fish(engine::Vector2 at, float radius = 0.3f) {
        engine::GameObject* go = engine::GameObject::Create("Fish");
        go->transform().SetPosition({at.x, at.y, 0});
        auto& collider = go->AddComponent<engine::CircleCollider2D>();
        collider.SetRadius(radius);
        collider.SetLayer(ContactLayers::kFish);
        collider.SetMask(ContactLayers::kFishMask);
        return go->AddComponent<TouchRecorder>();
    }

    /// Bullets out of the pool now.
    int BulletsOut() const {
        int out = 0;
        for (const auto& b : gun->Bullets)
            if (b.Get() && !b->GetBoolReady()) ++out;
        return out;
    }
    int Shots() const { return gameAnalytics->GunValue()[static_cast<size_t>(gun->gunLevel - 1)][1]; }

    engine::test::TempFolder m_tmp;
    engine::RenderSystem m_render{std::string(REEFSHOT_BUILD_DIR) + "/assets"};
    engine::ScopedTaskScheduler m_tasks;
    engine::Engine m_engine;
    engine::LogCapture m_log;

    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<Ambrix::DefaultFirebaseAnalytics> gameAnalytics;
    std::unique_ptr<FirebaseRemoteConfigManager> config;
    GameData data;
    MainManager* main = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::GameObject* world = nullptr;
    CannonScene scene;
    GunController* gun = nullptr;
};

}  // namespace reef::cannontest
