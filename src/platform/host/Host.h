#pragma once
// The frame driver: brings the engine up (paths, log, preferences, audio, systems), runs frames
// in a window or headless on a fixed step, and takes everything down in the one order that
// keeps saves safe: OnApplicationPause(true), OnApplicationQuit, preferences committed.

#include "platform/host/HostOptions.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class RenderSystem;
class TaskScheduler;
class TweenManager;
struct PlatformEvents;
class ContactSystem;
class EventSystem;
class DrawList;
class InputRecorder;
class InputScriptPlayer;

class Host {
public:
    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Brings everything up and loads `firstScene` (or the --scene one). Throws on a fatal
    /// start-up error (no display for a window, a missing required asset).
    void Start(const std::string& firstScene);
    /// Runs frames until the time limit, a quit request or a closed window. Returns the exit code.
    int RunLoop();
    /// Pause, quit, save and close. Safe to call twice.
    void Shutdown();

    /// Start + RunLoop + Shutdown, with fatal errors turned into one line on stderr and exit 1.
    int Run(const std::string& firstScene);

    /// One headless frame of the fixed step (tests), with its scripted input and pictures.
    void StepFrame();
    /// The same with the platform's `events` delivered as the window's loop delivers them (tests
    /// of what real key, gamepad and pointer events do).
    void StepFrameWith(const PlatformEvents& events);
    /// Hands the platform's events to Input and the application (pause, quit).
    void Deliver(const PlatformEvents& events);
    /// False while the application is paused (hidden, unfocused) and may not run in the
    /// background: frames then step nothing.
    bool Stepping() const;
    /// Where the window's placement is kept (config folder).
    static std::string PlacementPath();
    /// How often a held game looks at the window's events, in milliseconds.
    static constexpr unsigned kHeldPollMs = 50;
    /// True once the input script's 'end' line has been played.
    bool ScriptEnded() const { return m_scriptEnded; }
    /// Asks the loop to end after the current frame (signals, the game's own quit).
    static void RequestQuit();
    static bool QuitRequested();
    /// True once Application::ReportFatalError was called: the run ends after that frame with
    /// exit status 1, no pause or quit saves, and the pending preference writes dropped.
    static bool FatalReported();

    /// Called once the folders, settings and engine are up, before the first scene loads; a
    /// throw here is a fatal start-up error.
    std::function<void()> onConfigured;
    /// Called once after the first scene is loaded, and at the end with the exit code.
    std::function<void()> onStarted;
    std::function<void()> onShutdown;

    Engine& engine() { return *m_engine; }
    RenderSystem& renderer() { return *m_render; }
    const HostOptions& options() const { return m_options; }
    double simulatedSeconds() const;
    /// Renders the current frame offscreen to `path` at the --shot size. False when it failed.
    bool SaveShot(const std::string& path);

private:
    void InstallSystems();
    void ShowFatal(const std::string& message);
    void PauseApplication(bool paused);
    int RunWindowed();
    int RunHeadless();
    void InstallClock();
    /// Before a frame whose time will be `frameTime`: stamps the recording, plays the script.
    void BeginScriptedFrame(double frameTime);
    /// After the frame: the script's pictures and its end.
    void EndScriptedFrame();

    HostOptions m_options;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<RenderSystem> m_render;
    std::unique_ptr<TaskScheduler> m_tasks;
    std::unique_ptr<DrawList> m_frame;
    struct Window;
    std::unique_ptr<Window> m_window;
    bool m_started = false;
    bool m_shutDown = false;
    bool m_paused = false;
    bool m_sdlStarted = false;
    bool m_clockInstalled = false;
    std::function<WallClock::TimePoint()> m_previousClock;
    std::unique_ptr<InputScriptPlayer> m_script;
    std::unique_ptr<InputRecorder> m_recorder;
    std::vector<std::string> m_dueShots;
    bool m_scriptEnded = false;
    bool m_shotFailed = false;

    static std::atomic<bool> s_quit;
};

}  // namespace engine
