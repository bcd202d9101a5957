/*
 * Checks how anchors, pivot, size delta and anchored position turn into a local position, a size
 * and world corners. A table of cases covers one child in a 400 x 200 parent; the later tests
 * follow nested elements, canvas children, direct moves, reparenting, edge offsets and hit
 * testing. Elements hang, directly or through a parent, from the canvas that the fixture builds,
 * so positions are in canvas pixels unless a test scales them to world units. Several tests change
 * an ancestor and then read a child without touching it, which requires the child's layout to
 * follow by itself.
 */
#include "engine/ui/RectTransform.h"

#include "UiTestSupport.h"

#include <cmath>

namespace engine::uitest {
namespace {

struct LayoutCase {
    const char* name;
    // The parent's pivot is the origin of the child's local space, so the same anchors give
    // another expectedLocal when it changes.
    Vector2 parentPivot;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // expectedLocal is where the child's pivot lands in the parent's space. expectedSize is the
    // anchor span times 400 x 200, plus sizeDelta.
    Vector2 expectedLocal, expectedSize;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class AnchorLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// The parent is 400 x 200; every case is one way a designer places an element in it.
TEST_P(AnchorLayoutTest, PlacesTheElementInItsParentRect) {
    const LayoutCase& c = GetParam();
    GameObject* parent = Element("parent", {0, 0}, {400, 200});
    // With pivot (0, 0) the parent's rect runs 0..400 by 0..200 in its own space, rather than
    // -200..200 by -100..100.
    RectTransform::Of(*parent)->SetPivot(c.parentPivot);
    GameObject* child = GameObject::CreateWith<RectTransform>("child", &parent->transform());
    auto& rt = *RectTransform::Of(*child);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.anchoredPosition);

    ExpectNear(rt.localPosition(), c.expectedLocal);
    ExpectNear(rt.size(), c.expectedSize);
    Rect r = rt.rect();
    // The rect is measured from the element's own pivot: pivot (1, 1) and size 50 x 50 start it at
    // (-50, -50).
    ExpectNear({r.x, r.y}, {-c.pivot.x * c.expectedSize.x, -c.pivot.y * c.expectedSize.y});
    ExpectNear(rt.anchoredPosition(), c.anchoredPosition);
}

// The local position is a reference point plus anchoredPosition. The reference lies between the
// two anchors at the fraction given by the pivot. LeftColumn: x anchors are both 0, so x is -200 +
// 8 = -192; y anchors span 0..1 with pivot 0.5, so y is 0. Its size is 0 + 80 by 200 - 10.
INSTANTIATE_TEST_SUITE_P(
    Anchors, AnchorLayoutTest,
    ::testing::Values(
        LayoutCase{"Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {10, 20}, {100, 50}},
        LayoutCase{"StretchAll", {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {400, 200}},
        LayoutCase{"StretchInset", {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {0, 0}, {380, 160}},
        LayoutCase{"StretchFromCorner", {0.5f, 0.5f}, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {-200, -100}, {400, 200}},
        LayoutCase{"TopRight", {0.5f, 0.5f}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, {190, 90}, {50, 50}},
        LayoutCase{"BottomLeft", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {5, 5}, {30, 30}, {-195, -95}, {30, 30}},
        LayoutCase{"TopBar", {0.5f, 0.5f}, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {0, 100}, {400, 60}},
        LayoutCase{"LeftColumn", {0.5f, 0.5f}, {0, 0}, {0, 1}, {0, 0.5f}, {8, 0}, {80, -10}, {-192, 0}, {80, 190}},
        LayoutCase{"CentreInCornerPivotedParent", {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 0}, {20, 20}, {210, 100}, {20, 20}},
        LayoutCase{"TopRightInCornerPivotedParent", {0, 0}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20}, {400, 200}, {20, 20}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, NestedElementsFollowWhenAnAncestorIsResized) {
    GameObject* panel = Element("panel", {0, 0}, {400, 200});
    GameObject* body = GameObject::CreateWith<RectTransform>("body", &panel->transform());
    auto& bodyRt = *RectTransform::Of(*body);
    bodyRt.SetAnchors({0, 0}, {1, 1});
    bodyRt.SetSizeDelta({-20, -20});  // 10 px margin all round
    GameObject* badge = GameObject::CreateWith<RectTransform>("badge", &body->transform());
    auto& badgeRt = *RectTransform::Of(*badge);
    badgeRt.SetAnchors({1, 1}, {1, 1});
    badgeRt.SetPivot({1, 1});
    badgeRt.SetSizeDelta({30, 30});
    // The body is 380 x 180 and centred, so its top-right corner is (190, 90), and the badge's
    // pivot sits right on it.
    ExpectNear(badgeRt.localPosition(), {190, 90});

    RectTransform::Of(*panel)->SetSizeDelta({600, 300});

    // 600 - 20 and 300 - 20; half of that is the badge's new corner, although neither body nor
    // badge was written to.
    ExpectNear(bodyRt.size(), {580, 280});
    ExpectNear(badgeRt.localPosition(), {290, 140});
    // In world units the badge's top-right corner sits 10 canvas px inside the panel's.
    float unit = 10.f / 1080.f;
    // Index 2 is the top-right corner. The canvas is 1080 pixels high over 10 world units, hence
    // the factor.
    ExpectNear(badgeRt.GetWorldCorners()[2], Vector2{290 * unit, 140 * unit}, 1e-4f);

    // Moving the panel's pivot shifts its rect, and the children with it.
    RectTransform::Of(*panel)->SetPivot({0, 0});
    // The panel's rect now runs 0..600 by 0..300, so the inset corner is (590, 290). Going through
    // the panel's own transform keeps the check independent of where the panel itself ends up.
    ExpectNear(badgeRt.position(), RectTransform::Of(*panel)->TransformPoint({590, 290, 0}), 1e-4f);
}

TEST_F(RectTransformTest, CanvasChildWorldPositionIsInWorldUnits) {
    GameObject* counter = GameObject::CreateWith<RectTransform>("gold", &canvas->transform());
    auto& rt = *RectTransform::Of(*counter);
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetPivot({1, 1});
    rt.SetAnchoredPosition({-20, -20});
    float unit = 10.f / 1080.f;
    // The default canvas is 1920 x 1080, so its top-right anchor is (960, 540) from the centre;
    // (940, 520) pixels come to about (8.70, 4.81) units.
    ExpectNear(rt.position(), {(960 - 20) * unit, (540 - 20) * unit}, 1e-4f);

    GameObject* full = GameObject::CreateWith<RectTransform>("full", &canvas->transform());
    auto& fullRt = *RectTransform::Of(*full);
    fullRt.SetAnchors({0, 0}, {1, 1});
    fullRt.SetSizeDelta({0, 0});
    auto corners = fullRt.GetWorldCorners();
    ExpectNear(corners[0], {-1920.f / 216.f, -5}, 1e-4f);  // the camera's visible area, 17.78 x 10
    ExpectNear(corners[2], {1920.f / 216.f, 5}, 1e-4f);

    // The camera view maps that world point back onto the right design pixel.
    ExpectNear(CameraView{}.WorldToDesign(rt.position()), {1900, 20}, 1e-2f);
}

TEST_F(RectTransformTest, LocalPositionSetDirectlyBecomesTheAnchoredPosition) {
    GameObject* parent = Element("parent", {0, 0}, {400, 200});
    GameObject* child = GameObject::CreateWith<RectTransform>("child", &parent->transform());
    auto& rt = *RectTransform::Of(*child);
    rt.SetAnchors({1, 0}, {1, 0});  // bottom-right anchor: reference point (200, -100)

    rt.SetLocalPosition({150, -60, 0});  // what a local-move tween does
    // Anchored position is local position minus the reference: 150 - 200 and -60 + 100.
    ExpectNear(rt.anchoredPosition(), {-50, 40});

    rt.SetPosition(parent->transform().TransformPoint({100, 0, 0}));  // and a world move
    ExpectNear(rt.anchoredPosition(), {-100, 100});

    // The moved element stays put relative to its anchor when the parent grows.
    RectTransform::Of(*parent)->SetSizeDelta({600, 200});
    // At width 600 the bottom-right reference moves to (300, -100); adding the kept (-100, 100)
    // gives (200, 0).
    ExpectNear(rt.localPosition(), {200, 0});
    ExpectNear(rt.anchoredPosition(), {-100, 100});
}

TEST_F(RectTransformTest, ReparentingKeepsWorldPlacementOrLayoutValues) {
    GameObject* left = Element("left", {-300, 0}, {200, 200});
    GameObject* right = Element("right", {300, 0}, {400, 400});
    GameObject* item = GameObject::CreateWith<RectTransform>("item", &left->transform());
    auto& rt = *RectTransform::Of(*item);
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetAnchoredPosition({-10, -10});
    // Taken before the move, as the later comparison needs the placement under the old parent.
    Vector3 world = rt.position();

    rt.SetParent(&right->transform(), true);
    ExpectNear(rt.position(), world, 1e-4f);
    // The tolerance is in pixels here: at 108 pixels per unit, 1e-2 is about the 1e-4 units
    // allowed above.
    ExpectNear(rt.anchoredPosition(), {-710, -110}, 1e-2f);  // canvas (-210, 90) from right's corner (500, 200)

    rt.SetParent(&left->transform(), false);  // layout values kept: back in left's corner
    // Keeping layout values also keeps the (-710, -110) from the first move, so a known offset is
    // set before the next one.
    rt.SetAnchoredPosition({-10, -10});
    rt.SetParent(&right->transform(), false);
    ExpectNear(rt.anchoredPosition(), {-10, -10});
    ExpectNear(rt.localPosition(), {190, 190});
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndOffsets) {
    GameObject* parent = Element("parent", {0, 0}, {400, 200});
    GameObject* child = GameObject::CreateWith<RectTransform>("child", &parent->transform());
    auto& rt = *RectTransform::Of(*child);
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});

    rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    // The anchors already span 400, so a width of 100 needs a delta of 100 - 400 = -300. The
    // vertical delta must stay as it was.
    ExpectNear(rt.sizeDelta(), {-300, 0});
    ExpectNear(rt.size(), {100, 200});

    rt.SetSizeDelta({0, 0});
    rt.SetOffsetMin({10, 20});
    // Each offset moves its own corner and must leave the other in place, which the read-backs
    // below confirm. Width is 400 - 10 - 30, height 200 - 20 - 40.
    rt.SetOffsetMax({-30, -40});
    ExpectNear(rt.size(), {360, 140});
    ExpectNear(rt.localPosition(), {-10, -10});  // the box spans x -190..170 and y -80..60
    ExpectNear(rt.offsetMin(), {10, 20});
    ExpectNear(rt.offsetMax(), {-30, -40});
}

TEST_F(RectTransformTest, ContainmentRespectsRotationAndScale) {
    GameObject* bar = Element("bar", {0, 0}, {200, 20});
    auto& rt = *RectTransform::Of(*bar);
    // ContainsWorldPoint takes world units, so canvas pixels go through the canvas transform
    // first.
    auto worldOf = [&](Vector2 canvasPx) { return Vector2(canvas->transform().TransformPoint(canvasPx)); };
    EXPECT_TRUE(rt.ContainsWorldPoint(worldOf({90, 0})));
    EXPECT_FALSE(rt.ContainsWorldPoint(worldOf({0, 80})));

    // A quarter turn swaps the half extents from 100 x 10 to 10 x 100, so both answers flip.
    rt.SetLocalRotation(90);
    EXPECT_FALSE(rt.ContainsWorldPoint(worldOf({90, 0})));
    EXPECT_TRUE(rt.ContainsWorldPoint(worldOf({0, 80})));

    rt.SetLocalScale({1, 3, 1});  // the local y axis (now world -x) is three times longer
    // Half the thickness is now 10 * 3 = 30, which takes in 25; unscaled, the point would miss.
    EXPECT_TRUE(rt.ContainsWorldPoint(worldOf({-25, 0})));
    // A zero scale cannot be inverted, so even the element's own centre must count as outside.
    rt.SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rt.ContainsWorldPoint(worldOf({0, 0})));
}

}  // namespace
}  // namespace engine::uitest
