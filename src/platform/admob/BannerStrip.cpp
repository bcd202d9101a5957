/*
 * Builds a banner's strip once as a small tree of UI elements, then moves and resizes that tree on
 * each placement. Create wires taps back to the banner, and Place derives font sizes and padding
 * from the strip's height, so one tree can serve banners of different sizes. The strip's size in
 * Create is a starting value that Place replaces.
 */
#include "platform/admob/BannerStrip.h"

#include "platform/admob/AdNetwork.h"
#include "platform/admob/BannerView.h"
#include "platform/admob/OverlayWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::standin::admob {

BannerStrip& BannerStrip::Create(BannerView& banner) {
    Canvas& canvas = widgets::OverlayCanvas("StandinBanner", AdNetwork::kBannerSortingOrder);
    BannerStrip& strip = canvas.gameObject().AddComponent<BannerStrip>();
    GameObject& body = widgets::Element(canvas.transform(), "Strip", {0, 0}, {320, 50});
    RectTransform& rt = *RectTransform::Of(body);
    rt.SetPivot({0, 1});  // placed by its top-left corner, like the device SDK's banners
    widgets::Picture(body, "", Color::Hex(0x0b4a66));
    Button& button = body.AddComponent<Button>();
    button.SetTransition(Button::Transition::None);
    button.SetPressScale(1);
    // The listener holds a plain reference, so the strip must not outlive its banner;
    // BannerView::Destroy, which the banner's destructor also runs, removes it.
    button.onClick().AddListener([&banner] { banner.Click(); });
    strip.m_strip = &body;

    GameObject& edge = *GameObject::CreateWith<RectTransform>("Edge", &body.transform());
    RectTransform& edgeRt = *RectTransform::Of(edge);
    // Anchored to both top corners, so the edge follows the strip's width without any work in
    // Place.
    edgeRt.SetAnchors({0, 1}, {1, 1});
    edgeRt.SetPivot({0.5f, 1});
    edgeRt.SetSizeDelta({0, 4});
    edgeRt.SetAnchoredPosition({0, 0});
    widgets::Picture(edge, "", Color::Hex(0xffc93c)).SetRaycastTarget(false);

    GameObject& title = widgets::Stretch(body.transform(), "Title");
    strip.m_title = &widgets::Label(title, "REEFSHOT", 40, Color::Hex(0xffc93c), true, TextAnchor::MiddleLeft);
    GameObject& line = widgets::Stretch(body.transform(), "Line");
    strip.m_label = &widgets::Label(line, "Big catches await!", 28,
                                    Color::Hex(0xe8f7ff), false, TextAnchor::MiddleRight);

    strip.m_testBadge = &widgets::Element(body.transform(), "TestBadge", {0, 0}, {110, 30});
    widgets::Picture(*strip.m_testBadge, "", Color::Hex(0xff5d73)).SetRaycastTarget(false);
    GameObject& testText = widgets::Stretch(strip.m_testBadge->transform(), "Label");
    widgets::Label(testText, "Test Ad", 20, Color::White(), true);
    return strip;
}

void BannerStrip::Place(Rect screenRect, bool testAd) {
    m_rect = screenRect;
    RectTransform& rt = *RectTransform::Of(*m_strip);
    // Canvas pixels run from the centre, y up; the screen's from the top-left, y down.
    rt.SetSizeDelta({screenRect.width, screenRect.height});
    // The canvas origin is its centre, so screen point (0, 0) becomes minus half the reference
    // width and plus half the reference height.
    rt.SetAnchoredPosition({screenRect.x - Canvas::kReferenceWidth / 2, Canvas::kReferenceHeight / 2 - screenRect.y});
    float h = screenRect.height;
    float pad = std::max(8.f, h * 0.2f);
    m_title->SetFontSize(std::max(12.f, h * 0.42f));
    m_label->SetFontSize(std::max(10.f, h * 0.26f));
    for (Text* t : {m_title, m_label}) {
        RectTransform& box = *RectTransform::Of(t->gameObject());
        box.SetOffsetMin({pad, 0});
        box.SetOffsetMax({-pad, 0});
    }
    m_testBadge->SetActive(testAd);
    RectTransform& badge = *RectTransform::Of(*m_testBadge);
    // Puts the badge's centre 18 below the strip's top; the badge is 30 high, so 3 remain above
    // it.
    badge.SetAnchoredPosition({0, h / 2 - 18});
}

}  // namespace engine::standin::admob
