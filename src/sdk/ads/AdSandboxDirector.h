#pragma once
// The script of the advertisement test scene: it builds an AdMob-backed ads manager over the
// stand-in network, shows the banner, then an interstitial as soon as one has loaded and, a few
// seconds after it closed, a rewarded advertisement, writing each outcome on screen. It also
// plays the viewer: once a shown advertisement may be closed (a rewarded one: once it has paid)
// it taps the close button a moment later.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/async/Task.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace Ambrix {

class IAdsManager;

class AdSandboxDirector : public engine::Component {
public:
    /// Seconds between the interstitial's end and the rewarded show.
    static constexpr float kPauseBetweenShows = 2.0f;
    /// Seconds the simulated viewer waits before closing an advertisement it may close.
    static constexpr float kViewerDelay = 1.0f;

    /// The label the outcomes are written to.
    void SetStatusText(engine::Text* text) { m_status = text; }
    /// The lines written so far.
    const std::vector<std::string>& lines() const { return m_lines; }
    const std::shared_ptr<IAdsManager>& adsManager() const { return m_manager; }

    void Start() override;
    void OnDestroy() override;

private:
    static engine::Task<void> Script(engine::Ref<AdSandboxDirector> self);
    static engine::Task<void> Viewer(engine::Ref<AdSandboxDirector> self);
    void Line(std::string text);

    engine::Text* m_status = nullptr;
    std::vector<std::string> m_lines;
    std::shared_ptr<IAdsManager> m_manager;
};

}  // namespace Ambrix
