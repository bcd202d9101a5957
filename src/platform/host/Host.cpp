/*
 * Carries the game through one run, with a window or headless: start, frame loop, final picture,
 * shutdown. A frame opens the input, delivers what the script has due, adds platform events if
 * there is a window, steps the engine and then saves the pictures the script asked for. Signals,
 * close requests and fatal errors do not break into a frame; the loops look for them at fixed
 * points. Start builds the clock, paths, storage, engine and systems before the first scene,
 * because later parts use earlier ones, and Shutdown copes with a Start that stopped halfway.
 */
#include "platform/host/Host.h"

#include "engine/app/Application.h"
#include "engine/app/Input.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/InputScriptPlayer.h"
#include "engine/app/Log.h"
#include "engine/app/Screen.h"
#include "engine/async/TaskScheduler.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/ContactSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/sdl/PlatformEvents.h"
#include "platform/sdl/WindowPlacement.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace engine {

// Static because a signal handler has no Host to reach, and atomic because the signal can arrive
// in the middle of other code.
std::atomic<bool> Host::s_quit{false};

namespace {
// Sets the flag and nothing more, so the frame under way finishes and Shutdown runs in the
// ordinary way.
extern "C" void OnQuitSignal(int) { Host::RequestQuit(); }
}  // namespace

// Exists for windowed runs alone: a null m_window is how the render hook and RunLoop recognise a
// headless one. The event buffer is kept here and cleared for reuse on each pass of the loop.
struct Host::Window {
    std::unique_ptr<SdlWindow> window;
    PlatformEvents events;
};

Host::Host(HostOptions options) : m_options(std::move(options)) {}

// Covers a caller who used Start without Run; after Run this second call returns at once.
Host::~Host() { Shutdown(); }

void Host::RequestQuit() { s_quit.store(true); }

// A fatal error ends the loops just as a quit does, but Run then returns 1 and Shutdown skips the
// game's pause and quit callbacks.
bool Host::FatalReported() { return !Application::FatalError().empty(); }
bool Host::QuitRequested() { return s_quit.load() || FatalReported(); }

double Host::simulatedSeconds() const { return m_engine ? m_engine->time().unscaledTime : 0; }

// Without a clock option the current time source stays as it is. Otherwise the old source is kept
// so that Shutdown can put it back, which the headless source needs because it captures this Host.
void Host::InstallClock() {
    if (!m_options.clock) return;
    const WallClock::TimePoint start = *m_options.clock;
    m_previousClock = WallClock::CurrentSource();
    if (m_options.headless) {
        // Game time, not the machine's: a headless run is as fast as it can be, and its dates
        // must come out the same every time.
        WallClock::SetSource([this, start] {
            // With no engine, as during most of Start, the clock stands at its start time.
            const double seconds = m_engine ? m_engine->time().unscaledTime : 0.0;
            // To the microsecond: 120 summed steps of 1/60 are 2 s, not the 1.999999999 they add up to.
            return start + std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(seconds));
        });
    } else {
        // The steady clock ignores changes to the machine's date, and this time runs on even while
        // the game is held.
        const auto began = std::chrono::steady_clock::now();
        WallClock::SetSource([start, began] {
            const auto elapsed = std::chrono::steady_clock::now() - began;
            return start + std::chrono::duration_cast<WallClock::TimePoint::duration>(elapsed);
        });
    }
    m_clockInstalled = true;
}

void Host::Start(const std::string& firstScene) {
    // The flag outlives a Host, so a quit left from an earlier run in the same process would end
    // this one before its first frame.
    s_quit.store(false);
    // Before anything reads a date (the save store's open, the player record's load).
    InstallClock();
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);

    if (m_options.headless) {
        // Never rely on SDL falling back to an offscreen driver: say so before SDL_Init.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The last argument replaces a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (m_options.headless ? 0 : SDL_INIT_AUDIO)) != 0)
        throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    // Set after SDL_Init has succeeded, so a failed start does not lead Shutdown to call SDL_Quit.
    m_sdlStarted = true;

    Application::ConfigurePaths(m_options.dataDir, m_options.assetsDir);
    Application::CreatePathFolders();
    Log::OpenFile((std::filesystem::path(Application::statePath()) / "reefshot.log").string());
    Log::SetConsoleLevel(LogLevel::Warning);  // the terminal shows problems; the log file has everything
    if (!std::filesystem::is_directory(Application::assetsPath()))
        throw std::runtime_error("the assets folder is missing: " + Application::assetsPath());
    if (m_options.headless) Application::SetUrlOpener([](const std::string& url) {
        Log::Info("headless run: not opening {}", url);
        return true;
    });

    PlayerPrefs::Open((std::filesystem::path(Application::persistentDataPath()) / "prefs.sqlite").string());
    AudioDevice::Open(m_options.headless);
    AudioDevice::SetMasterMute(m_options.mute);
    // Seeded before the scene loads, so random draws made while it loads follow from the seed too.
    Random::Shared().Seed(m_options.seed);

    m_engine = std::make_unique<Engine>();
    m_render = std::make_unique<RenderSystem>(Application::assetsPath());
    m_render->MakeCurrent();
    m_frame = std::make_unique<DrawList>();
    InstallSystems();

    if (!m_options.headless) {
        m_window = std::make_unique<Window>();
        WindowOptions wo;
        // The window opens where the player left it; --fullscreen still wins.
        if (const auto placed = ReadWindowPlacement(PlacementPath())) {
            wo.width = placed->width;
            wo.height = placed->height;
            wo.position = Vector2(static_cast<float>(placed->x), static_cast<float>(placed->y));
            wo.fullscreen = placed->fullscreen;
        }
        wo.fullscreen = wo.fullscreen || m_options.fullscreen;
        m_window->window = std::make_unique<SdlWindow>(wo, m_render->sprites(), m_render->fonts());
    }

    if (m_options.input) m_script = std::make_unique<InputScriptPlayer>(*m_options.input);
    if (!m_options.recordPath.empty()) {
        m_recorder = std::make_unique<InputRecorder>();
        // Without a clock option the header takes the present date. The scene is stored as given
        // in the options, so it is empty when firstScene is used.
        RecordingHeader header{m_options.seed, m_options.clock.value_or(WallClock::Now()), m_options.language,
                               m_options.recordAds, m_options.scene};
        const std::string error = m_recorder->Open(m_options.recordPath, header);
        if (!error.empty()) throw std::runtime_error(error);
    }

    // Runs with all systems up but no scene loaded. The scene lookup comes after it, so a scene
    // registered in this callback is still found.
    if (onConfigured) onConfigured();

    const std::string scene = m_options.scene.empty() ? firstScene : m_options.scene;
    if (!Engine::HasScene(scene)) throw std::runtime_error("no scene is registered at '" + scene + "'");
    m_engine->LoadSceneNow(scene);
    // Set once the scene has loaded; if anything above throws, Shutdown sends no pause or quit to
    // a game that never began.
    m_started = true;
    if (onStarted) onStarted();
}

void Host::InstallSystems() {
    m_tasks = std::make_unique<TaskScheduler>();
    TaskScheduler::SetCurrent(m_tasks.get());
    // The hook below keeps this raw pointer, which holds because Shutdown destroys the engine
    // before the scheduler.
    TaskScheduler* tasks = m_tasks.get();
    EventSystem::Install(*m_engine);
    TweenManager::Install(*m_engine);
    m_engine->AddPhaseHook(FramePhase::Tasks, [tasks] {
        // The time is set first, so tasks that wait are judged by this frame's time and not the
        // last one's.
        tasks->SetTime(Time::unscaledTimeAsDouble());
        tasks->RunPending();
    });
    ContactSystem::Install(*m_engine);
    // The window is tested when the hook runs, not here, because Start creates it after installing
    // the systems.
    m_engine->AddPhaseHook(FramePhase::Render, [this] {
        if (!m_window) return;  // headless frames draw nothing unless a picture is asked for
        m_render->BuildFrame(*m_frame);
        m_window->window->Render(*m_frame, m_render->background);
        m_window->window->Present();
    });
}

void Host::PauseApplication(bool paused) {
    // Losing focus and being minimised can arrive together. The second is dropped here, so the
    // game hears of one pause, and the first of FocusGained or Restored ends it.
    if (m_paused == paused) return;
    m_paused = paused;
    m_engine->BroadcastApplicationPause(paused);
}

// Takes the time the coming frame will have, and must run before the engine steps. Pictures wait
// in m_dueShots because they should show the frame after its step. A script's end sets a flag, so
// the current frame is still completed.
void Host::BeginScriptedFrame(double frameTime) {
    if (m_recorder) m_recorder->SetFrameTime(frameTime);
    if (!m_script) return;
    InputScriptPlayer::AfterFrame after = m_script->Deliver(frameTime);
    m_dueShots = std::move(after.shots);
    if (after.end) m_scriptEnded = true;
}

void Host::EndScriptedFrame() {
    for (const std::string& path : m_dueShots) {
        // A failed picture does not stop the run or the remaining pictures; it turns Run's result
        // into 1.
        if (SaveShot(path)) continue;
        std::fprintf(stderr, "reefshot: the script's picture %s could not be written\n", path.c_str());
        m_shotFailed = true;
    }
    m_dueShots.clear();
}

void Host::StepFrame() {
    Input::BeginFrame();
    // The same sum Step makes, so the script sees the very time the frame will have.
    BeginScriptedFrame(m_engine->time().unscaledTime + m_options.fixedStep);
    m_engine->Step(m_options.fixedStep);
    EndScriptedFrame();
}

void Host::Deliver(const PlatformEvents& events) {
    for (const PlatformEvent& e : events.events) {
        switch (e.type) {
            case PlatformEventType::PointerDown: Input::PointerDown(e.position); break;
            case PlatformEventType::PointerMove: Input::PointerMove(e.position); break;
            case PlatformEventType::PointerUp: Input::PointerUp(e.position); break;
            case PlatformEventType::KeyDown:
                // Repeats from a key held down are dropped, so holding it counts as one press.
                if (!e.repeat) Input::KeyDown(e.key);
                break;
            case PlatformEventType::KeyUp: Input::KeyUp(e.key); break;
            case PlatformEventType::FocusLost:
            case PlatformEventType::Minimized: PauseApplication(true); break;
            case PlatformEventType::FocusGained:
            case PlatformEventType::Restored: PauseApplication(false); break;
            case PlatformEventType::CloseRequested: RequestQuit(); break;
            default: break;
        }
    }
}

// Like StepFrame, but with platform events from the caller, delivered after the script's input.
// While the game is held the engine does not step, so its time stands still and the next call
// computes the same frame time.
void Host::StepFrameWith(const PlatformEvents& events) {
    Input::BeginFrame();
    BeginScriptedFrame(m_engine->time().unscaledTime + m_options.fixedStep);
    Deliver(events);
    if (Stepping()) m_engine->Step(m_options.fixedStep);
    EndScriptedFrame();
}

std::string Host::PlacementPath() { return (std::filesystem::path(Application::configPath()) / "window.json").string(); }

bool Host::Stepping() const { return !m_paused || Application::runInBackground(); }

int Host::RunHeadless() {
    // Frames are counted, not accumulated, so a run of S seconds is exactly S * 60 frames.
    long long frames = m_options.seconds < 0 ? -1 : static_cast<long long>(m_options.seconds / m_options.fixedStep + 0.5);
    for (long long i = 0; frames < 0 || i < frames; ++i) {
        if (QuitRequested() || m_scriptEnded) break;
        StepFrame();
    }
    return 0;
}

int Host::RunWindowed() {
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double limit = m_options.seconds;
    while (!QuitRequested() && !m_scriptEnded) {
        Input::BeginFrame();
        Uint64 now = SDL_GetPerformanceCounter();
        // After a stall of 3 s the game moves on by 0.25 s and the rest is dropped, since `last`
        // is set to now either way. Time spent held is not made up later for the same reason.
        const double step = std::min(static_cast<double>(now - last) / static_cast<double>(frequency), 0.25);
        last = now;
        BeginScriptedFrame(m_engine->time().unscaledTime + step);
        m_window->events.Clear();
        m_window->window->PollEvents(m_window->events);
        Deliver(m_window->events);
        if (m_window->events.closeRequested) RequestQuit();
        // Checked again after the events, so a close request ends the run without stepping one
        // more frame.
        if (QuitRequested()) break;
        if (!Stepping()) {
            // Hidden or unfocused with the game held: nothing runs, not even its clocks.
            SDL_Delay(kHeldPollMs);
            continue;
        }

        m_engine->Step(step);
        EndScriptedFrame();
        // The limit is measured in game time, so stalls cut short by the cap do not count in full.
        // A negative limit means none.
        if (limit >= 0 && m_engine->time().unscaledTime >= limit) break;

        int fps = Application::targetFrameRate();
        if (fps > 0) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            double budget = 1.0 / fps;
            // Leaves the last 2 ms unslept, as SDL_Delay may wake late. At 60 fps the budget is
            // about 16.7 ms: after 10 ms of work it sleeps 6 ms, after 15 ms not at all.
            if (spent < budget - 0.002) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    return 0;
}

int Host::RunLoop() { return m_window ? RunWindowed() : RunHeadless(); }

// Builds the frame afresh and draws it on a target of its own, so it works without a window and
// the picture's size does not depend on one. It refills the same m_frame the window uses.
bool Host::SaveShot(const std::string& path) {
    OffscreenTarget target(m_render->sprites(), m_render->fonts(), m_options.shotWidth, m_options.shotHeight);
    m_render->BuildFrame(*m_frame);
    target.Render(*m_frame, m_render->background);
    return target.SavePng(path);
}

void Host::Shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    // Read once, as it decides both whether the game gets its callbacks and how the preferences
    // are closed.
    const bool fatal = FatalReported();
    // Must come before the engine is destroyed, because simulatedSeconds() would then return 0.
    if (m_recorder && !m_recorder->Finish(simulatedSeconds()))
        std::fprintf(stderr, "reefshot: the recording %s could not be written completely\n", m_options.recordPath.c_str());
    m_recorder.reset();
    m_script.reset();
    if (m_engine && m_started && !fatal) {
        // A desktop app has no background state before it quits: every way out pauses first,
        // so what the game saves on pause is saved on every way out.
        m_paused = false;
        // Clearing m_paused first gets this past the check for an unchanged state, so a game that
        // was already paused is told again.
        PauseApplication(true);
        m_engine->BroadcastApplicationQuit();
        if (onShutdown) onShutdown();
    }
    // Tear the scenes down (OnDisable/OnDestroy may still write preferences), then commit.
    m_engine.reset();
    // The placement has to be read while the window still exists. The window in turn goes before
    // m_render, whose sprites and fonts it was given.
    if (m_window && m_window->window) WriteWindowPlacement(PlacementPath(), m_window->window->Placement());
    m_window.reset();
    m_tasks.reset();  // clears itself as the current scheduler after its teardown
    m_render.reset();
    if (PlayerPrefs::IsOpen()) {
        if (fatal)
            PlayerPrefs::CloseDiscarding();
        else
            PlayerPrefs::Close();
    }
    AudioDevice::Close();
    Log::Flush();
    if (m_sdlStarted) SDL_Quit();
    m_sdlStarted = false;
    if (m_clockInstalled) WallClock::SetSource(std::move(m_previousClock));  // a test's fake clock, say
    m_clockInstalled = false;
}

void Host::ShowFatal(const std::string& message) {
    // One line on the terminal; the log file gets it too (console echo is below Debug level).
    Log::Debug("fatal: {}", message);
    std::fprintf(stderr, "reefshot: %s\n", message.c_str());
    // A player who started the game from a desktop never sees stderr.
    if (!m_options.headless)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Reefshot", message.c_str(),
                                 m_window ? m_window->window->Native() : nullptr);
}

// Turns the outcome into an exit code: 1 for an exception, a fatal error or a picture that could
// not be saved, else 0. The final picture and the error box come before Shutdown, since they use
// the renderer and the window it destroys.
int Host::Run(const std::string& firstScene) {
    int code = 0;
    try {
        Start(firstScene);
        code = RunLoop();
        if (FatalReported()) {
            ShowFatal(Application::FatalError());
            code = 1;
        } else if (!m_options.shotPath.empty() && !SaveShot(m_options.shotPath)) {
            code = 1;
        } else if (m_shotFailed) {
            code = 1;
        }
    } catch (const std::exception& e) {
        ShowFatal(e.what());
        code = 1;
    }
    Shutdown();
    return code;
}

}  // namespace engine
