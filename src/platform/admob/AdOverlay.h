#pragma once
// The full-screen house advertisement the stand-in network puts up for every show: a dimmed
// backdrop that takes every touch, a panel for the game with its title, a tagline and a
// count-down, a progress bar for rewarded advertisements and a close button that appears when
// the advertisement may be closed. It lives on its own overlay canvas (kept across scene loads)
// and is hidden between shows. Its buttons act through the network that made it.

#include "platform/admob/AdKind.h"

#include "engine/core/Component.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace engine::standin::admob {

class AdNetwork;

class AdOverlay : public Component {
public:
    /// Builds the overlay (hidden) for `network` on a new overlay canvas.
    static AdOverlay& Create(AdNetwork& network);

    /// Shows the look of `kind`; `testAd` adds the test-advertisement badge.
    void Present(AdKind kind, bool testAd);
    /// Takes the overlay off the screen.
    void Hide();
    /// Brings the count-down, progress and close button up to date with the network's show.
    void Refresh();
    /// Forgets the network (it is going away); the buttons then do nothing.
    void Unbind() { m_network = nullptr; }

    Canvas* canvas() const { return m_canvas; }
    Button* closeButton() const { return m_close; }
    Text* titleText() const { return m_title; }
    Text* taglineText() const { return m_tagline; }
    Text* countdownText() const { return m_countdown; }
    Image* progressFill() const { return m_progressFill; }
    GameObject* testBadge() const { return m_testBadge; }

    void LateUpdate() override;

private:
    void Build();

    AdNetwork* m_network = nullptr;
    AdKind m_kind = AdKind::Interstitial;
    Canvas* m_canvas = nullptr;
    Button* m_close = nullptr;
    Text* m_title = nullptr;
    Text* m_tagline = nullptr;
    Text* m_countdown = nullptr;
    GameObject* m_progressBar = nullptr;
    Image* m_progressFill = nullptr;
    GameObject* m_testBadge = nullptr;
    int m_shownSeconds = -1;  ///< the whole seconds last written to the count-down
};

}  // namespace engine::standin::admob
