// The desktop controls in the running game: real SDL key and game-controller events through the
// window's translator, and hold to fire and target lock played from input scripts.

#include "GameSceneFixture.h"

#include "cannon/GunController.h"
#include "cannon/ItemController.h"
#include "data/GameData.h"
#include "engine/app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "fish/FishController.h"
#include "fish/FishPool.h"
#include "platform/sdl/PlatformEvents.h"
#include "platform/sdl/SdlEventTranslator.h"
#include "shell/PlayControls.h"
#include "shell/PlaySettings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

namespace {

using reef::GunController;
using reef::ServiceManager;

// Fills in just the event type and key code; the rest stays zero. The scene tests pass the result
// through Send and the bindings test hands it straight to a translator.
SDL_Event Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}
// SDL stores the button as a Uint8 in the event, hence the cast from the enum.
SDL_Event Pad(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}
// Negative values lean left and positive ones right, within the Sint16 range. A stick has no
// release event of its own, so a value near 0 plays that part.
SDL_Event Stick(Sint16 x) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = x;
    return e;
}

// Starts the game scene with chosen settings and plays it either through SDL events or through an
// input script. StartGame writes the store, brings up the host and runs one further second; Send
// and Press then feed single frames through the translator. A test that starts the game twice has
// to drop the host, reset Application, call NewProcess and remove m_dir, or the second run would
// inherit state from the first.
class PlayControlsTest : public GameSceneFixture {
protected:
    /// A returning player's game with `settings` stored before the run starts.
    GunController& StartGame(bool holdToFire = false, bool targetLock = false,
                             std::optional<engine::InputScript> script = std::nullopt, bool battery = false) {
        // The folder must exist before the database file can be created in it.
        std::filesystem::create_directories(m_dir);
        engine::PlayerPrefs::Open((m_dir / "prefs.sqlite").string());
        // These setters come after Open, so that the choices are in the store when the host starts
        // and reads it.
        reef::PlaySettings::SetHoldToFire(holdToFire);
        reef::PlaySettings::SetTargetLock(targetLock);
        reef::PlaySettings::SetBatteryMode(battery);
        // A player past the tutorial, with gold and items to play with.
        engine::PlayerPrefs::SetInt("GamePlayedCount", 1);
        engine::PlayerPrefs::SetString("IsLoadOldData", "True");
        engine::PlayerPrefs::SetString("IsDoneTutorial", "True");
        engine::PlayerPrefs::SetInt("TutorialState", 13);
        engine::PlayerPrefs::SetInt("Level", 1);
        engine::PlayerPrefs::SetInt("CurrentGold", 500);
        // Three of each item, so using one lowers a count without emptying the stock.
        for (const char* item : {"CurrentBomb", "CurrentBait", "CurrentShockGun"}) engine::PlayerPrefs::SetInt(item, 3);
        engine::PlayerPrefs::Save();
        // Saved and closed here because the host opens the same file for itself.
        engine::PlayerPrefs::Close();
        engine::HostOptions o = Options();
        if (script) o.input = *script;
        m_host = std::make_unique<engine::Host>(o);
        m_host->Start(scenes::kMainGameScene);
        // Stops after 300 frames if the controller never appears. The EXPECT that follows reports
        // that case, as ASSERT cannot be used in a function that returns a reference.
        for (int i = 0; i < 300 && !Controller(); ++i) m_host->StepFrame();
        EXPECT_NE(Controller(), nullptr);
        ServiceManager::GetService<reef::GameData>()->isNoAd = true;
        // A settling second before the test takes its first counts. The scripts' presses come at 2
        // seconds, leaving time to read the state before them.
        Run(1.0);
        return *ServiceManager::GetService<GunController>();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) m_host->StepFrame();
    }
    /// One frame with `event` arriving through the window's translator.
    void Send(const SDL_Event& event) {
        engine::PlatformEvents events;
        // The one translator is kept between calls, so it remembers which way the stick leans and
        // can emit the release when the stick returns to the middle.
        m_translator.Translate(event, events);
        m_host->StepFrameWith(events);
    }
    /// A press and, a frame later, its release.
    void Press(SDL_Event down, SDL_Event up) {
        // Two Sends make two frames, so the game sees the button held for a frame before it goes
        // up.
        Send(down);
        Send(up);
    }
    // Searches the canvases for the bomb's button and passes over the tutorial's own copy. The
    // result is null when there is none, so callers check it before use.
    static reef::ItemController* Bomb() {
        for (engine::Canvas* canvas : engine::Canvas::All())
            for (auto* item : canvas->gameObject().GetComponentsInChildren<reef::ItemController>())
                if (item->item == reef::Item::Bomb && !item->isTutorial) return item;
        return nullptr;
    }
    // Turns script text into an InputScript by way of a temporary file, so the real loader parses
    // it. Each line holds a time in seconds, an action and a point. The process id in the name
    // keeps test processes running side by side off each other's file.
    static engine::InputScript Script(const std::string& text) {
        const auto path = std::filesystem::temp_directory_path() / ("reefshot-controls-" + std::to_string(::getpid()) + ".txt");
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the loader opens it.
        std::ofstream(path) << text;
        engine::InputScriptLoad load = engine::LoadInputScript(path.string());
        std::filesystem::remove(path);
        EXPECT_TRUE(load.ok) << load.error;
        return load.script;
    }

    engine::SdlEventTranslator m_translator{{1920, 1080}};
};

// One device's events for the same set of actions, so a single test body can play both. The bool
// tells a press from a release. The left release is separate because a stick is let go by
// returning to 0, and the gamepad's `left` ignores its argument.
struct Device {
    const char* name;
    std::function<SDL_Event(bool)> fire, next, previous, bomb, pause, left;
    std::function<SDL_Event()> leftRelease;
};

TEST_F(PlayControlsTest, KeysAndGamepadButtonsPlayTheGame) {
    const Device devices[] = {
        {"keyboard", [](bool d) { return Key(SDLK_SPACE, d); }, [](bool d) { return Key(SDLK_e, d); },
         [](bool d) { return Key(SDLK_q, d); }, [](bool d) { return Key(SDLK_1, d); },
         [](bool d) { return Key(SDLK_ESCAPE, d); }, [](bool d) { return Key(SDLK_LEFT, d); },
         [] { return Key(SDLK_LEFT, false); }},
        {"gamepad", [](bool d) { return Pad(SDL_CONTROLLER_BUTTON_A, d); },
         [](bool d) { return Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, d); },
         [](bool d) { return Pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, d); },
         [](bool d) { return Pad(SDL_CONTROLLER_BUTTON_X, d); },
         [](bool d) { return Pad(SDL_CONTROLLER_BUTTON_START, d); }, [](bool) { return Stick(-30000); },
         [] { return Stick(0); }},
    };
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        // Both devices start from an empty folder and fresh services, so the gold, items and
        // cannon level match for each.
        NewProcess();
        std::filesystem::remove_all(m_dir);
        GunController& gun = StartGame();
        reef::MainManager& main = *Controller();
        auto* controls = engine::GameObject::Find("PlayControls")->GetComponent<reef::PlayControls>();

        // Aim: held left turns the cannon left of straight up, and stops when let go.
        Send(device.left(true));
        // The key or stick stays held over these frames, since no release has been sent yet.
        Run(0.25);
        Send(device.leftRelease());
        const float aim = controls->AimAngle();
        // Angles grow towards the left with 90 straight up, so this asks for a turn of more than
        // ten degrees.
        EXPECT_GT(aim, 100.0f);
        // More frames after the release: a direction still held would keep changing the angle.
        Run(0.2);
        EXPECT_FLOAT_EQ(controls->AimAngle(), aim);

        // Fire: one shot, paid for.
        const long long shots = reef::PlayReport::Run().TotalShots();
        const int gold = main.TotalGold;
        Press(device.fire(true), device.fire(false));
        EXPECT_EQ(reef::PlayReport::Run().TotalShots(), shots + 1);
        // The cost is read while the cannon that fired is still selected; the steps below change
        // the level.
        EXPECT_EQ(main.TotalGold, gold - gun.ShotCost());

        // Cannons: next, then previous brings the first back.
        const int level = gun.GetGunLevel();
        Press(device.next(true), device.next(false));
        // Lets the change of cannon finish before the level is read and the next change is asked
        // for.
        Run(0.5);
        EXPECT_EQ(gun.GetGunLevel(), level + 1);
        Press(device.previous(true), device.previous(false));
        Run(0.5);
        EXPECT_EQ(gun.GetGunLevel(), level);

        // Items: the bomb goes off where the cannon points.
        reef::ItemController* bomb = Bomb();
        ASSERT_NE(bomb, nullptr);
        const int bombs = bomb->Count();
        Press(device.bomb(true), device.bomb(false));
        EXPECT_EQ(bomb->Count(), bombs - 1);
        // Checked right after the press, while the effect is still going.
        EXPECT_TRUE(bomb->EffectRunning());

        // Escape: pauses, then closes the pause panel; the keys wait while it is open.
        Press(device.pause(true), device.pause(false));
        // Gives the panel time to open before its state is read, and again further down for
        // closing.
        Run(0.4);
        ASSERT_TRUE(main.MenuUI->activeSelf());
        Press(device.fire(true), device.fire(false));
        // The total is still the one shot fired earlier, so this press added nothing.
        EXPECT_EQ(reef::PlayReport::Run().TotalShots(), shots + 1) << "no shot under the pause panel";
        Press(device.pause(true), device.pause(false));
        Run(0.4);
        EXPECT_FALSE(main.MenuUI->activeSelf());
        // The host is destroyed first, then the static Application state that outlives it, so the
        // next device begins without either.
        m_host.reset();
        engine::Application::Reset();
    }
}

TEST_F(PlayControlsTest, EscapeClosesTheGuideOverThePausePanelFirst) {
    StartGame();
    reef::MainManager& main = *Controller();
    Press(Key(SDLK_ESCAPE, true), Key(SDLK_ESCAPE, false));
    Run(0.4);
    ASSERT_TRUE(main.MenuUI->activeSelf());
    // Clicks the button object directly, so no pointer position is involved in opening the guide.
    main.MenuUI->transform().Find("Content/Guide")->gameObject().GetComponent<engine::Button>()->Click();
    Run(0.1);
    engine::GameObject* guide = engine::GameObject::Find("FishGuide");
    ASSERT_TRUE(guide && guide->activeSelf());
    Press(Key(SDLK_ESCAPE, true), Key(SDLK_ESCAPE, false));
    // No extra time is run here: the two frames of the press are enough to hide the guide.
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_TRUE(main.MenuUI->activeSelf()) << "one Escape closes one panel";
}

TEST_F(PlayControlsTest, HoldToFireKeepsFiringAtTheIntervalOnlyWhenTurnedOn) {
    // The pointer is held for two seconds over open water below the HUD.
    const std::string script = "2 down 640 300\n4 up 640 300\n";
    // The same press is played with the setting off and on, so the difference in shots comes from
    // the setting alone.
    for (bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "hold to fire on" : "hold to fire off");
        NewProcess();
        std::filesystem::remove_all(m_dir);
        GunController& gun = StartGame(hold, false, Script(script));
        EXPECT_EQ(gun.holdToFire, hold);
        // Read before the script's press at 2 seconds. The 3.5 seconds that follow carry the run
        // past the release at 4.
        const long long before = reef::PlayReport::Run().TotalShots();
        Run(3.5);
        const long long shots = reef::PlayReport::Run().TotalShots() - before;
        if (hold) {
            // Two seconds at one shot per interval, give or take the bullets still out.
            EXPECT_GT(shots, 10);
            // The rate is the interval in seconds between shots. With an interval of 0.1, two
            // seconds give 20, and one more is allowed for the shot on the press itself.
            EXPECT_LE(shots, static_cast<long long>(2.0 / GunController::kFireRate) + 1);
        } else {
            // With the setting off, a long hold counts as a single tap.
            EXPECT_EQ(shots, 1);
        }
        m_host.reset();
        engine::Application::Reset();
    }
}

TEST_F(PlayControlsTest, DraggingAnItemAcrossTheWaterFiresNoHeldShots) {
    // A bomb dragged slowly from its slot on the right edge towards the middle, then dropped.
    std::string script = "2 down 1218 363\n";
    // Twenty moves of 25 units, one every 0.1 seconds: the first reaches x 1193 at 2.1 and the
    // last x 718 at 4.0, where the release follows.
    for (int i = 1; i <= 20; ++i) script += std::to_string(2 + 0.1 * i) + " move " + std::to_string(1218 - 25 * i) + " 363\n";
    script += "4.1 up 718 363\n";
    GunController& gun = StartGame(true, false, Script(script));
    // Makes sure the setting took effect, as otherwise a count of zero would say nothing about the
    // drag.
    ASSERT_TRUE(gun.holdToFire);
    const long long before = reef::PlayReport::Run().TotalShots();
    Run(3.5);
    EXPECT_EQ(reef::PlayReport::Run().TotalShots() - before, 0) << "the drag is the item's, not the cannon's";
}

// Works because a seeded run repeats itself: the first run shows where a fish is at the moment the
// lock is due, and the second presses on that point. Both runs must start from the same store and
// settings, or the fish would be elsewhere.
TEST_F(PlayControlsTest, ALongPressOnAFishLocksTheCannonOnItUntilItIsCaught) {
    // Find where a fish will be: a first run without input, then the same seeded run pressing there.
    constexpr double kPressAt = 2.0;
    // The moment a press begun at 2 seconds has lasted long enough to lock, plus 0.05 seconds, or
    // three frames, of margin.
    const double lockedBy = kPressAt + GunController::kLockPressSeconds + 0.05;
    // Captures `this` and not the host, so the same lambda drives the second run after m_host has
    // been replaced.
    auto runUntil = [this](double time) {
        while (m_host->engine().time().unscaledTime < time) m_host->StepFrame();
    };
    StartGame(false, true);
    runUntil(lockedBy);
    // The sturdiest fish in the middle of the field: the press's own shot will hardly catch it.
    std::string name;
    engine::Vector2 at;
    float health = 0;
    for (const auto& ref : ServiceManager::GetService<reef::FishPool>()->fishControllers) {
        reef::FishController* fish = ref.Get();
        // A reference may be empty, and the pool can also hold fish that are dead or not in the
        // scene.
        if (!fish || fish->isDead || !fish->gameObject().activeInHierarchy()) continue;
        const engine::Vector2 p = engine::Camera::main()->WorldToScreen(fish->transform().position());
        // The bounds are in 1920 x 1080 coordinates and keep the point clear of the edges. Health
        // starts at 0 and must be exceeded, so of two equally sturdy fish the first one found
        // stays.
        if (p.x > 300 && p.x < 1620 && p.y > 250 && p.y < 800 && fish->Health > health) {
            name = fish->gameObject().name();
            at = p;
            health = fish->Health;
        }
    }
    ASSERT_FALSE(name.empty()) << "no fish in the middle of the field";
    // Name, position and health were copied out above because the fish itself goes away with this
    // host.
    m_host.reset();
    engine::Application::Reset();
    NewProcess();
    std::filesystem::remove_all(m_dir);

    // The script is in 1280 x 720 screen coordinates; the game's are 1920 x 1080.
    const std::string point = std::to_string(static_cast<int>(at.x * 2 / 3)) + " " + std::to_string(static_cast<int>(at.y * 2 / 3));
    // The press lasts from 2 to 2.6 seconds, and that has to be longer than kLockPressSeconds for
    // the lock to happen.
    GunController& gun = StartGame(false, true, Script("2 down " + point + "\n2.6 up " + point + "\n"));
    // Two frames beyond the first run's moment, so the lock has been made by the time it is read.
    runUntil(lockedBy + 2.0 / 60.0);
    reef::FishController* locked = gun.LockedFish();
    ASSERT_NE(locked, nullptr) << "the long press locked nothing";
    // The cannon follows the fish as it swims.
    runUntil(lockedBy + 0.2);
    ASSERT_EQ(gun.LockedFish(), locked);
    // Uses the fish's position now, not the pressed point, so a cannon that stayed aimed at the
    // press would drift off as the fish swims.
    const float facing = GunController::AimAngle(gun.AimOrigin(), locked->transform().position());
    ASSERT_NE(gun.GunHeadImage.Get(), nullptr);
    // At rotation 0 the cannon image points up, hence the added 90. The remainder folds the
    // difference into -180 to 180, so 359 degrees against 1 counts as 2 apart and not 358.
    EXPECT_NEAR(std::remainder(gun.GunHeadImage->transform().rotation() + 90 - facing, 360.0f), 0.0f, 3.0f);

    // Calls the death directly instead of shooting, then steps a frame so the cannon can notice
    // it.
    locked->OnDie();
    m_host->StepFrame();
    EXPECT_EQ(gun.LockedFish(), nullptr) << "a caught fish lets the cannon go";
}

TEST_F(PlayControlsTest, BatteryModeHalvesTheFrameRateThinsTheParticlesAndHoldsTheGameWhileHidden) {
    // What one run measured, copied out so the two runs can be compared after their hosts are
    // gone.
    struct Seen {
        int frameRate;
        float bubbles;
        double hiddenSeconds;
    };
    // Plays the same steps from a clean folder with battery mode on or off, and tears the run down
    // before returning.
    auto run = [this](bool battery) {
        NewProcess();
        std::filesystem::remove_all(m_dir);
        StartGame(false, false, std::nullopt, battery);
        Seen seen{engine::Application::targetFrameRate(), 0, 0};
        // Sums the emission rates of the scene's emitters; `true` includes inactive objects, so
        // the total does not depend on what is showing at that moment.
        for (engine::GameObject* root : engine::Engine::Current().activeScene().rootObjects())
            for (auto* emitter : root->GetComponentsInChildren<engine::ParticleEmitter>(true))
                seen.bubbles += emitter->settings().rateOverTime;
        // A second with the window unfocused, then back.
        engine::PlatformEvents lost, none, gained;
        // One event object serves for both lists, because push_back stores a copy before the type
        // is changed.
        engine::PlatformEvent event;
        event.type = engine::PlatformEventType::FocusLost;
        lost.events.push_back(event);
        event.type = engine::PlatformEventType::FocusGained;
        gained.events.push_back(event);
        // Taken before the frame that loses focus, so in battery mode that frame must not advance
        // the clock either.
        const double before = engine::Time::timeAsDouble();
        m_host->StepFrameWith(lost);
        for (int i = 0; i < 60; ++i) m_host->StepFrameWith(none);
        seen.hiddenSeconds = engine::Time::timeAsDouble() - before;
        m_host->StepFrameWith(gained);
        // Read after the frame that brings the focus back, so it is the following frame that has
        // to move the clock.
        const double back = engine::Time::timeAsDouble();
        m_host->StepFrameWith(none);
        EXPECT_GT(engine::Time::timeAsDouble(), back) << "the game runs again once the window is back";
        m_host.reset();
        engine::Application::Reset();
        return seen;
    };
    const Seen normal = run(false), battery = run(true);
    EXPECT_EQ(normal.frameRate, reef::PlaySettings::kFrameRate);
    EXPECT_EQ(battery.frameRate, reef::PlaySettings::kBatteryFrameRate);
    // With no emission at all, the scaled comparison below would hold as 0 against 0.
    ASSERT_GT(normal.bubbles, 0.0f);
    EXPECT_NEAR(battery.bubbles, normal.bubbles * reef::PlaySettings::kBatteryParticles, 1e-3f);
    // Sixty-one frames pass between the two readings, a little over a second at 60 frames per
    // second, so 0.9 leaves some slack.
    EXPECT_GT(normal.hiddenSeconds, 0.9) << "without battery mode the game runs on behind other windows";
    EXPECT_EQ(battery.hiddenSeconds, 0.0) << "in battery mode no clock runs while the window is hidden";
}

// Needs no running game: SDL events go straight into a translator and the key events that come out
// are compared.
TEST(PadBindingsTest, EveryButtonStandsForItsKeyAndTheStickForTheArrows) {
    struct Case {
        SDL_GameControllerButton button;
        SDL_Keycode key;
    };
    for (Case c : {Case{SDL_CONTROLLER_BUTTON_A, SDLK_SPACE}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDLK_q},
                   {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDLK_e}, {SDL_CONTROLLER_BUTTON_X, SDLK_1},
                   {SDL_CONTROLLER_BUTTON_Y, SDLK_2}, {SDL_CONTROLLER_BUTTON_B, SDLK_3},
                   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDLK_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDLK_RIGHT},
                   {SDL_CONTROLLER_BUTTON_START, SDLK_ESCAPE}, {SDL_CONTROLLER_BUTTON_BACK, SDLK_ESCAPE}}) {
        // A new translator and list for each button, so nothing held or collected carries over
        // from the previous pair.
        engine::SdlEventTranslator translator;
        engine::PlatformEvents out;
        ASSERT_TRUE(translator.Translate(Pad(c.button, true), out));
        ASSERT_TRUE(translator.Translate(Pad(c.button, false), out));
        // Translate appends to the list and does not clear it, so both events are present in the
        // order they were sent.
        ASSERT_EQ(out.events.size(), 2u);
        EXPECT_EQ(out.events[0].type, engine::PlatformEventType::KeyDown);
        EXPECT_EQ(out.events[0].key, c.key);
        EXPECT_EQ(out.events[1].type, engine::PlatformEventType::KeyUp);
    }
    // The stick: each lean past the dead zone is one press, back to the middle its release, and a
    // swing from left to right releases the one before pressing the other.
    engine::SdlEventTranslator translator;
    engine::PlatformEvents out;
    // Step by step: -5000 is inside the dead zone, -20000 presses left, -32000 adds nothing as
    // left is already held, 20000 releases left and presses right, and 0 releases right. That
    // makes four events from five readings.
    for (Sint16 x : {Sint16{-5000}, Sint16{-20000}, Sint16{-32000}, Sint16{20000}, Sint16{0}}) translator.Translate(Stick(x), out);
    ASSERT_EQ(out.events.size(), 4u);
    EXPECT_EQ(out.events[0].type, engine::PlatformEventType::KeyDown);
    EXPECT_EQ(out.events[0].key, SDLK_LEFT);
    EXPECT_EQ(out.events[1].type, engine::PlatformEventType::KeyUp);
    EXPECT_EQ(out.events[1].key, SDLK_LEFT);
    EXPECT_EQ(out.events[2].key, SDLK_RIGHT);
    EXPECT_EQ(out.events[3].type, engine::PlatformEventType::KeyUp);
    EXPECT_EQ(out.events[3].key, SDLK_RIGHT);
}

}  // namespace
