#pragma once
// What a stand-in banner draws: a strip with the game's house banner (title, a short line and
// the advertisement badge) on an overlay canvas of its own, placed in screen pixels.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace engine::standin::admob {

class BannerView;

class BannerStrip : public Component {
public:
    /// Builds the strip of `banner` (shown) on a new overlay canvas.
    static BannerStrip& Create(BannerView& banner);

    /// Puts the strip on `screenRect` (design pixels, origin top-left, y down).
    void Place(Rect screenRect, bool testAd);
    /// The strip's rectangle as last placed.
    Rect placedRect() const { return m_rect; }
    Text* label() const { return m_label; }

private:
    GameObject* m_strip = nullptr;
    GameObject* m_testBadge = nullptr;
    Text* m_label = nullptr;
    Text* m_title = nullptr;
    Rect m_rect;
};

}  // namespace engine::standin::admob
