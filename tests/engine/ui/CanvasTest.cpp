/*
 * Builds small UI trees under a canvas and checks the draw commands they produce: order, position,
 * size, colour and text. Elements are placed in canvas pixels with the origin in the centre and y
 * up, while the draw list uses screen pixels with y down, so on the 1920 x 1080 screen (100, 50)
 * becomes (1060, 490). Tests change a component, render again and compare, because a draw list
 * holds the state from the moment it was made. The last tests cover nested canvases and the
 * registry behind Canvas::All().
 */
#include "engine/ui/Canvas.h"

#include "UiTestSupport.h"

#include <cmath>
#include <limits>

namespace engine::uitest {
namespace {

using CanvasTest = UiTest;

// Copies each text out of the list, so the result outlives a temporary Render().
std::vector<std::string> TextsInOrder(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawCommand& cmd : list.Commands())
        if (cmd.kind == DrawKind::Text) out.emplace_back(list.TextOf(cmd.text));
    return out;
}

// Returns pointers into the list's commands; keep the list in a variable when they are used beyond
// one expression.
std::vector<const SpriteDraw*> Sprites(const DrawList& list) {
    std::vector<const SpriteDraw*> out;
    for (const DrawCommand& cmd : list.Commands())
        if (cmd.kind == DrawKind::Sprite) out.push_back(&cmd.sprite);
    return out;
}

TEST_F(CanvasTest, DrawsDepthFirstInSiblingOrderSkippingHiddenParts) {
    auto label = [&](const std::string& name, Transform* parent) {
        GameObject* go = Element(name, {0, 0}, {200, 50}, parent);
        go->AddComponent<Text>().SetText(name);
        return go;
    };
    GameObject* a = label("a", nullptr);
    label("a1", &a->transform());
    GameObject* a2 = label("a2", &a->transform());
    label("a2x", &a2->transform());
    GameObject* b = label("b", nullptr);
    label("b1", &b->transform());
    GameObject* c = label("c", nullptr);
    GameObject* d = label("d", nullptr);

    EXPECT_EQ(TextsInOrder(Render()), (std::vector<std::string>{"a", "a1", "a2", "a2x", "b", "b1", "c", "d"}));

    b->SetActive(false);                               // an inactive subtree
    c->GetComponent<Text>()->SetEnabled(false);        // a disabled graphic
    d->AddComponent<CanvasGroup>().SetAlpha(0);        // a fully transparent group
    a2->transform().SetAsFirstSibling();               // sibling order is draw order
    // b takes b1 out with it, and a2 carries a2x along when it moves ahead of a1.
    EXPECT_EQ(TextsInOrder(Render()), (std::vector<std::string>{"a", "a2", "a2x", "a1"}));

    canvas->gameObject().SetActive(false);
    EXPECT_TRUE(Canvas::All().empty());
    EXPECT_FALSE(canvas->visible());
}

// Group alphas multiply from the outside in: 0.5 * 0.5 = 0.25, and with the image's own 0.8 the
// drawn alpha is 0.2. With the inner group disabled it is 0.5 * 0.8 = 0.4.
TEST_F(CanvasTest, CanvasGroupAlphaMultipliesDownTheSubtree) {
    GameObject* outer = Element("outer", {0, 0}, {400, 400});
    GameObject* inner = Element("inner", {0, 0}, {200, 200}, &outer->transform());
    GameObject* leaf = Element("leaf", {0, 0}, {100, 100}, &inner->transform());
    Sprite sprite = MakeSprite("dot", 10, 10);
    Image& image = leaf->AddComponent<Image>();
    image.SetSprite(&sprite);
    image.SetColor({1, 1, 1, 0.8f});
    outer->AddComponent<CanvasGroup>().SetAlpha(0.5f);
    CanvasGroup& innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup.SetAlpha(0.5f);

    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(*leaf), 0.25f);
    DrawList list = Render();
    ASSERT_EQ(Sprites(list).size(), 1u);
    EXPECT_NEAR(Sprites(list)[0]->tint.a, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(image.color().a, 0.8f);  // the graphic's own colour is untouched

    innerGroup.SetEnabled(false);  // a disabled group has no say
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaFor(*leaf), 0.5f);
    EXPECT_NEAR(Sprites(Render())[0]->tint.a, 0.4f, 1e-6f);

    // Alpha is held within 0 to 1. NaN has to be caught on its own, since every ordering
    // comparison with it is false and a plain clamp would let it through.
    innerGroup.SetAlpha(3);
    EXPECT_FLOAT_EQ(innerGroup.alpha(), 1);
    innerGroup.SetAlpha(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(innerGroup.alpha(), 0);
}

TEST_F(CanvasTest, ImageLandsOnItsDesignPixels) {
    Sprite sprite = MakeSprite("panel", 64, 64);
    GameObject* go = Element("panel", {100, 50}, {200, 100});
    Image& image = go->AddComponent<Image>();
    image.SetSprite(&sprite);
    image.SetColor(Color::Hex(0xff8000));
    auto& rt = *RectTransform::Of(*go);
    // Changing the pivot leaves the anchor point at (100, 50) and moves the rect around it. Pivot
    // y = 1 means the top here but becomes 0 in the draw command, where y runs down.
    rt.SetPivot({0, 1});  // top-left pivot: the rect hangs below and right of (100, 50)

    DrawList list = Render();
    ASSERT_EQ(Sprites(list).size(), 1u);
    const SpriteDraw& d = *Sprites(list)[0];
    EXPECT_EQ(d.sprite, &sprite);
    ExpectNear(d.position, Design({100, 50}), 1e-2f);
    ExpectNear(d.size, {200, 100}, 1e-2f);
    ExpectNear(d.pivot, {0, 0});  // top-left on screen too
    EXPECT_NEAR(d.rotation, 0, 1e-4f);
    EXPECT_EQ(d.tint, Color::Hex(0xff8000));
    EXPECT_EQ(d.fill, FillMethod::None);

    rt.SetLocalRotation(30);
    rt.SetLocalScale({2, 2, 1});
    // Scale goes into the drawn size, 200 x 100 times 2, while rotation is handed over as an
    // angle.
    DrawList turnedList = Render();
    const SpriteDraw& turned = *Sprites(turnedList)[0];
    EXPECT_NEAR(turned.rotation, 30, 1e-3f);
    ExpectNear(turned.size, {400, 200}, 1e-2f);

    image.SetSprite(nullptr);  // no art: a solid rectangle of the colour
    rt.SetLocalRotation(0);
    rt.SetLocalScale({1, 1, 1});
    DrawList plain = Render();
    ASSERT_EQ(plain.Size(), 1u);
    ASSERT_EQ(plain.Commands()[0].kind, DrawKind::Shape);
    const Rect& box = plain.Commands()[0].shape.rect;
    EXPECT_NEAR(box.x, 1060, 1e-2f);
    EXPECT_NEAR(box.y, 490, 1e-2f);
    EXPECT_NEAR(box.width, 200, 1e-2f);
    EXPECT_NEAR(box.height, 100, 1e-2f);
}

struct FillCase {
    float requested;
    float stored;
};

class ImageFillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

// Infinity counts as too large and gives 1; NaN has no order and must end as 0, not reach the draw
// list.
TEST_P(ImageFillTest, FillAmountIsClampedToZeroToOne) {
    Image& image = Element("bar", {0, 0}, {100, 10})->AddComponent<Image>();
    image.SetFillAmount(GetParam().requested);
    EXPECT_FLOAT_EQ(image.fillAmount(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Amounts, ImageFillTest,
                         ::testing::Values(FillCase{-1, 0}, FillCase{2, 1}, FillCase{0, 0}, FillCase{1, 1},
                                           FillCase{0.25f, 0.25f},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0},
                                           FillCase{std::numeric_limits<float>::infinity(), 1}));

TEST_F(CanvasTest, FilledImageHandsItsCutToTheDrawList) {
    Sprite sprite = MakeSprite("dial", 64, 64);
    Image& image = Element("dial", {0, 0}, {64, 64})->AddComponent<Image>();
    image.SetSprite(&sprite);
    // The amount is stored even while the image type ignores it, so 0.3 takes effect once the type
    // becomes Filled.
    image.SetFillAmount(0.3f);
    EXPECT_EQ(Sprites(Render())[0]->fill, FillMethod::None);  // a simple image ignores the amount

    image.SetType(Image::Type::Filled);
    image.SetFillMethod(FillMethod::Radial360);
    image.SetFillOrigin(FillOrigin::Top);
    image.SetFillClockwise(false);
    image.SetGrey(true);
    DrawList filled = Render();
    const SpriteDraw& d = *Sprites(filled)[0];
    EXPECT_EQ(d.fill, FillMethod::Radial360);
    EXPECT_EQ(d.fillOrigin, FillOrigin::Top);
    EXPECT_FALSE(d.fillClockwise);
    EXPECT_FLOAT_EQ(d.fillAmount, 0.3f);
    EXPECT_TRUE(d.grey);

    // An empty fill records no command at all.
    image.SetFillAmount(0);
    EXPECT_TRUE(Sprites(Render()).empty());

    // Without art, a horizontal bar from the right is a shorter box at the right end.
    image.SetSprite(nullptr);
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillOrigin(FillOrigin::Right);
    image.SetFillAmount(0.25f);
    DrawList list = Render();
    ASSERT_EQ(list.Size(), 1u);
    // The 64 px rect ends at 960 + 32 = 992. A quarter of it is 16 px, so the box starts at 976.
    const Rect& box = list.Commands()[0].shape.rect;
    EXPECT_NEAR(box.x, 960 + 32 - 16, 1e-2f);
    EXPECT_NEAR(box.width, 16, 1e-2f);
}

// Stretched anchors make the size the parent's plus an offset, 1920 + 100 by 1080 + 100 at first.
// The native size must come out as the total: merely storing 64 x 32 as the offset would give 1984
// x 1112. Twice the pixels per unit halves the result to 32 x 16.
TEST_F(CanvasTest, NativeSizeFollowsTheSpritePixels) {
    Sprite sharp = MakeSprite("gun", 64, 32);
    Sprite dense = MakeSprite("gun@2x", 64, 32, 2 * Sprite::kDefaultPixelsPerUnit);
    GameObject* go = GameObject::CreateWith<RectTransform>("gun", &canvas->transform());
    RectTransform::Of(*go)->SetAnchors({0, 0}, {1, 1});  // even when stretched
    Image& image = go->AddComponent<Image>();

    image.SetNativeSize();  // no sprite: nothing changes
    ExpectNear(RectTransform::Of(*go)->size(), {1920 + 100, 1080 + 100});

    image.SetSprite(&sharp);
    image.SetNativeSize();
    ExpectNear(RectTransform::Of(*go)->size(), {64, 32});
    image.SetSprite(&dense);
    image.SetNativeSize();
    ExpectNear(RectTransform::Of(*go)->size(), {32, 16});
}

// The scale of 1.5 travels beside the font size, which stays 40, but is already applied to the box
// (300 x 60 becomes 450 x 90), the outline (2 becomes 3) and the shadow offset. The offset's y
// also changes sign for the screen. The text's alpha of 0.5 multiplies into both effects, so the
// shadow's 0.5 becomes 0.25.
TEST_F(CanvasTest, TextPassesStyleEffectsAndMarkupThrough) {
    GameObject* go = Element("gold", {0, 100}, {300, 60});
    Text& text = go->AddComponent<Text>();
    text.SetText("<sprite index=0>X25");
    text.SetFontSize(40);
    text.SetAlignment(TextAnchor::LowerRight);
    text.SetBold(true);
    text.SetOutline(2, Color::Black());
    text.SetShadow({3, -3}, {0, 0, 0, 0.5f});
    text.SetColor({1, 1, 0, 0.5f});
    RectTransform::Of(*go)->SetLocalScale({1.5f, 1.5f, 1});  // a punch tween mid-way

    DrawList list = Render();
    ASSERT_EQ(list.Size(), 1u);
    const TextDraw& d = list.Commands()[0].text;
    EXPECT_EQ(list.TextOf(d), "<sprite index=0>X25");
    EXPECT_FLOAT_EQ(d.style.fontSize, 40);
    EXPECT_TRUE(d.style.bold);
    EXPECT_EQ(d.style.align, TextAlign::Right);
    EXPECT_EQ(d.style.valign, TextVAlign::Bottom);
    EXPECT_NEAR(d.scale, 1.5f, 1e-4f);
    EXPECT_NEAR(d.box.width, 450, 1e-2f);
    EXPECT_NEAR(d.box.height, 90, 1e-2f);
    ExpectNear(d.box.center(), Design({0, 100}), 1e-2f);
    EXPECT_NEAR(d.outlineWidth, 3, 1e-4f);
    EXPECT_NEAR(d.outlineColor.a, 0.5f, 1e-6f);  // effects fade with the text
    ExpectNear(d.shadowOffset, {4.5f, 4.5f}, 1e-4f);  // down-right on screen
    EXPECT_NEAR(d.shadowColor.a, 0.25f, 1e-6f);

    // Empty text must leave no command behind.
    text.SetText("");
    EXPECT_TRUE(Render().Empty());
}

TEST_F(CanvasTest, TextAlignmentCoversAllNinePositions) {
    Text& text = Element("t", {0, 0}, {10, 10})->AddComponent<Text>();
    const TextAlign h[] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    const TextVAlign v[] = {TextVAlign::Top, TextVAlign::Middle, TextVAlign::Bottom};
    // Relies on TextAnchor being numbered row by row from the upper left: 5 gives column 5 % 3 = 2
    // and row 5 / 3 = 1, so right and middle.
    for (int i = 0; i < 9; ++i) {
        text.SetAlignment(static_cast<TextAnchor>(i));
        EXPECT_EQ(text.style().align, h[i % 3]) << i;
        EXPECT_EQ(text.style().valign, v[i / 3]) << i;
    }
    LogCapture log;
    // A size of 0 is not stored; the text reads 36 and a warning is logged.
    text.SetFontSize(0);
    EXPECT_FLOAT_EQ(text.fontSize(), 36);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "font size"));
}

// The outer canvas stops at the nested one and leaves its subtree out, so content is not drawn
// twice. Each canvas is therefore rendered into its own list here.
TEST_F(CanvasTest, NestedCanvasIsItsOwnLayer) {
    Element("back", {0, 0}, {10, 10})->AddComponent<Text>().SetText("back");
    GameObject* popupObject = Element("popup", {0, 0}, {400, 400});
    Canvas& popup = popupObject->AddComponent<Canvas>();
    popup.SetSortingOrder(5);
    Element("inside", {0, 0}, {10, 10}, &popupObject->transform())->AddComponent<Text>().SetText("inside");

    EXPECT_FALSE(popup.isRootCanvas());
    ExpectNear(RectTransform::Of(*popupObject)->size(), {400, 400});  // laid out like any element
    DrawList outer, inner;
    canvas->Render(outer, CameraView{});
    popup.Render(inner, CameraView{});
    EXPECT_EQ(TextsInOrder(outer), std::vector<std::string>{"back"});
    EXPECT_EQ(TextsInOrder(inner), std::vector<std::string>{"inside"});
}

TEST_F(CanvasTest, RegistryOrderModesAndScale) {
    Canvas& second = Canvas::Create("Second", 3);
    Canvas& overlay = Canvas::Create("Transition", 2);
    overlay.SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(Canvas::All(), (std::vector<Canvas*>{canvas, &second, &overlay}));
    // Overlay mode lifts the effective order above a million, over ordinary canvases, while the
    // order that was set stays readable as 2.
    EXPECT_GT(overlay.sortingOrder(), 1'000'000);
    EXPECT_EQ(overlay.baseSortingOrder(), 2);

    second.SetEnabled(false);
    EXPECT_EQ(Canvas::All(), (std::vector<Canvas*>{canvas, &overlay}));
    // Destruction itself waits for the frame step, but the canvas must leave the registry at once,
    // so that nobody walking the list meets a dying one. The check after Step() shows that the
    // real removal changes nothing more.
    GameObject::Destroy(&overlay.gameObject());
    EXPECT_EQ(Canvas::All(), std::vector<Canvas*>{canvas});  // gone as soon as destruction is asked
    engine.Step(1.0 / 60);
    EXPECT_EQ(Canvas::All(), std::vector<Canvas*>{canvas});

    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    Screen::SetSize(1280, 720);
    // Both sides shrink by the same ratio, 1280 / 1920 = 720 / 1080, so the factor is about 0.667.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 720.f / 1080.f);

    CameraView moved;
    moved.center = {3, -1};
    // The canvas moves with the camera's centre, which keeps it in front of the view.
    canvas->SetCameraView(moved);
    ExpectNear(canvas->transform().position(), {3, -1});
}

}  // namespace
}  // namespace engine::uitest
