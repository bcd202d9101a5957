#pragma once
// The loading scene's controller. Waking starts the start-up sequence (ServiceManager::Initialize,
// its first run: the registry is empty here); the scene start fills the loading bar from 0 to 1
// over Duration seconds. When the bar is full and the sequence has finished, the cover (Shadow)
// fades to opaque over kCoverFade seconds and the menu scene is loaded.
//
// The bar holds at full while the sequence is still running, so the menu never reads a record
// that has not been loaded. A sequence that throws ends the run as a fatal start-up error (one
// line, nothing saved) and the menu is never entered. Main-thread only.

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace reef {

class LoadingManager : public engine::Component {
public:
    /// The scene the loading scene leads to.
    static constexpr const char* kMenuScene = "Scenes/MenuGame";
    /// Seconds the cover takes to become opaque before the menu loads.
    static constexpr float kCoverFade = 1.0f;
    /// Seconds each tip of the tip line stays.
    static constexpr float kTipPeriod = 2.5f;

    /// The start-up sequence run at wake; empty runs ServiceManager::Initialize() (tests replace it).
    static std::function<engine::Task<void>()>& Startup();

    // ---- scene fields -------------------------------------------------------------------------
    /// The loading bar (a filled picture).
    engine::Ref<engine::Image> LoadingPercent;
    /// Seconds the bar takes to fill.
    float Duration = 3.0f;
    /// The full-screen cover, transparent until the scene is left.
    engine::Ref<engine::Image> Shadow;
    /// The tip line and its tips (English, Vietnamese), shown in turn; optional.
    engine::Ref<engine::Text> TipText;
    std::vector<std::pair<std::string, std::string>> Tips;

    void Awake() override;
    void Start() override;

    /// The bar's value (0..1).
    float Progress() const { return m_progress; }
    /// The start-up sequence has finished without an error.
    bool IsStartupDone() const { return m_startupDone; }
    /// The cover has begun to fade in; the menu load follows.
    bool IsLeaving() const { return m_leaving; }

private:
    engine::Task<void> RunStartup();
    void ShowProgress(float value);
    void ShowTip();
    /// Leaves when the bar is full and the start-up has finished (whichever comes last).
    void TryLeave();
    void LoadMenu();

    engine::Task<void> m_startup;
    float m_progress = 0;
    bool m_barFull = false;
    bool m_startupDone = false;
    bool m_leaving = false;
    size_t m_tip = 0;
};

}  // namespace reef
