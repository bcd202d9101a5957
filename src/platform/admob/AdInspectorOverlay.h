#pragma once
// The stand-in network's inspector screen: what the network has done so far (start, requests,
// fills, impressions, revenue) and whether this device gets test advertisements, with a close
// button. It sits above the advertisement overlay.

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace engine::standin::admob {

class AdNetwork;

class AdInspectorOverlay : public Component {
public:
    /// Builds the screen (hidden) for `network` on a new overlay canvas.
    static AdInspectorOverlay& Create(AdNetwork& network);

    /// Fills in the figures and shows the screen.
    void Present();
    void Hide();
    /// Forgets the network (it is going away).
    void Unbind() { m_network = nullptr; }

    Text* reportText() const { return m_report; }
    Button* closeButton() const { return m_close; }

    void LateUpdate() override;

private:
    void Fill();

    AdNetwork* m_network = nullptr;
    Text* m_report = nullptr;
    Button* m_close = nullptr;
};

}  // namespace engine::standin::admob
