/*
 * Sends pointer events to buttons and checks when a click counts, what is drawn and how listeners
 * run. A typical test places a button in canvas pixels, passes down, move and up positions through
 * Design() to the shared event system, then reads the click counter, the button's state or the
 * draw list from Render(). Two suites take their cases from tables: pointer paths, and ways of
 * locking a button.
 */
#include "engine/ui/Button.h"

#include "UiTestSupport.h"

#include <functional>
#include <stdexcept>

namespace engine::uitest {
namespace {

using ButtonTest = UiTest;

// Two buttons side by side: A at (-200, 0), B at (200, 0), each 200 x 100 canvas px.
struct ClickCase {
    const char* name;
    // Must not be empty, since the test takes front() and back(). With two points there is no move
    // in between, so the release itself carries the pointer to its last place.
    std::vector<Vector2> path;  // down at the first point, moves through the middle, up at the last
    int clicksA;
    int clicksB;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class ClickRouteTest : public UiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRouteTest, ClicksOnlyWhenReleasedOverThePressedButton) {
    const ClickCase& c = GetParam();
    int a = 0, b = 0;
    MakeButton("A", {-200, 0}, {200, 100}, a);
    MakeButton("B", {200, 0}, {200, 100}, b);

    events->PointerDown(Design(c.path.front()));
    for (size_t i = 1; i + 1 < c.path.size(); ++i) events->PointerMove(Design(c.path[i]));
    events->PointerUp(Design(c.path.back()));

    EXPECT_EQ(a, c.clicksA);
    EXPECT_EQ(b, c.clicksB);
    EXPECT_FALSE(events->pointerHeld());
}

// A covers x -300 to -100 and y -50 to 50. PressAOffAndBack ends at (-150, 10), inside A, so
// leaving on the way does not cost the click. SlideWithinA travels 160 px, but nothing here takes
// drags, so it stays a tap. The names become test names and must be unique, without spaces or
// dashes.
INSTANTIATE_TEST_SUITE_P(
    Paths, ClickRouteTest,
    ::testing::Values(ClickCase{"TapA", {{-200, 0}, {-200, 0}}, 1, 0},
                      ClickCase{"PressAReleaseB", {{-200, 0}, {200, 0}}, 0, 0},
                      ClickCase{"PressAOffAndBack", {{-200, 0}, {0, 300}, {200, 0}, {-150, 10}}, 1, 0},
                      ClickCase{"PressEmptyReleaseA", {{0, 300}, {-200, 0}}, 0, 0},
                      ClickCase{"SlideWithinA", {{-280, 0}, {-120, 0}, {-120, 30}}, 1, 0},
                      ClickCase{"ReleaseNearEdgeOfA", {{-200, 0}, {-101, 49}}, 1, 0}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

struct LockCase {
    const char* name;
    std::function<void(Button&, GameObject& panel)> lock;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LockedButtonTest : public UiTest, public ::testing::WithParamInterface<LockCase> {};

// Both buttons cover (0, 0), with the locked one on top. If it let the tap through, the one behind
// would count a click.
TEST_P(LockedButtonTest, DoesNotClickAndStillCatchesThePointer) {
    int behind = 0, clicks = 0;
    MakeButton("behind", {0, 0}, {400, 400}, behind);
    GameObject* panel = Element("panel", {0, 0}, {300, 300});
    Button& button = MakeButton("button", {0, 0}, {200, 100}, clicks, &panel->transform());
    GetParam().lock(button, *panel);

    Tap({0, 0});

    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(behind, 0);  // a locked button is not a hole in the UI
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_EQ(button.currentState(), Button::State::Disabled);
    EXPECT_TRUE(events->IsPointerOverUI());
}

// The group case locks the panel, not the button, so it passes when the button takes its parent's
// group into account.
INSTANTIATE_TEST_SUITE_P(
    Locks, LockedButtonTest,
    ::testing::Values(LockCase{"OwnFlag", [](Button& b, GameObject&) { b.SetInteractable(false); }},
                      LockCase{"GroupNotInteractable",
                               [](Button&, GameObject& p) { p.AddComponent<CanvasGroup>().SetInteractable(false); }},
                      LockCase{"ComponentDisabled", [](Button& b, GameObject&) { b.SetEnabled(false); }}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, LockingDuringThePressCancelsTheClick) {
    int clicks = 0;
    Button& button = MakeButton("b", {0, 0}, {200, 100}, clicks);
    events->PointerDown(Design({0, 0}));
    EXPECT_EQ(button.currentState(), Button::State::Pressed);
    button.SetInteractable(false);
    events->PointerUp(Design({0, 0}));
    EXPECT_EQ(clicks, 0);

    // Unlocking does not revive the cancelled press; the count reaches 1 through a full new tap.
    button.SetInteractable(true);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.currentState(), Button::State::Normal);
}

TEST_F(ButtonTest, ListenersRunInOrderAndAFailingOneIsLogged) {
    GameObject* go = Element("b", {0, 0}, {200, 100});
    go->AddComponent<Image>();
    Button& button = go->AddComponent<Button>();
    std::vector<int> order;
    button.onClick().AddListener([&] { order.push_back(1); });
    button.onClick().AddListener([&] {
        order.push_back(2);
        button.onClick().RemoveAllListeners();  // takes effect from the next click
        throw std::runtime_error("no gold table");
    });
    // Still runs in this click although the second listener clears the list and then throws: a
    // click works through the listeners it started with.
    UiEvent::ListenerId third = button.onClick().AddListener([&] { order.push_back(3); });
    EXPECT_EQ(button.onClick().AddListener(nullptr), 0u);
    LogCapture log;

    Tap({0, 0});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no gold table"));
    EXPECT_EQ(button.onClick().listenerCount(), 0);

    // Needs a fresh id: if it took over the third one's, the removal below would drop it and 4
    // would be missing.
    button.onClick().AddListener([&] { order.push_back(4); });
    button.onClick().RemoveListener(third);  // unknown by now: ignored
    button.Click();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

// The pointers lead into the list's commands, so the list must outlive them. In a one-line check
// the temporary list lasts until the comparison is done.
std::vector<const SpriteDraw*> Sprites(const DrawList& list) {
    std::vector<const SpriteDraw*> out;
    for (const DrawCommand& cmd : list.Commands())
        if (cmd.kind == DrawKind::Sprite) out.push_back(&cmd.sprite);
    return out;
}

// The state's tint is multiplied in when drawing, not written to the image, so a fade can keep
// changing the colour meanwhile. Alpha multiplies too: the disabled look has 0.5 * disabled.a, and
// the pressed check expects an opaque pressed colour.
TEST_F(ButtonTest, ColourTintFollowsTheStateWithoutTouchingTheColour) {
    Sprite art = MakeSprite("btn", 10, 10);
    int clicks = 0;
    Button& button = MakeButton("b", {0, 0}, {200, 100}, clicks);
    Image& image = *button.GetComponent<Image>();
    image.SetSprite(&art);
    image.SetColor({1, 1, 1, 0.5f});  // a fade in progress

    EXPECT_EQ(Sprites(Render())[0]->tint, (Color{1, 1, 1, 0.5f}));
    events->PointerDown(Design({0, 0}));
    Color pressed = button.colors().pressed;
    EXPECT_EQ(Sprites(Render())[0]->tint, (Color{pressed.r, pressed.g, pressed.b, 0.5f}));
    events->PointerMove(Design({0, 400}));  // held but off the button: not pressed-looking
    EXPECT_EQ(Sprites(Render())[0]->tint, (Color{1, 1, 1, 0.5f}));
    events->PointerUp(Design({0, 400}));

    button.SetInteractable(false);
    Color disabled = button.colors().disabled;
    EXPECT_EQ(Sprites(Render())[0]->tint, (Color{disabled.r, disabled.g, disabled.b, 0.5f * disabled.a}));
    EXPECT_EQ(image.color(), (Color{1, 1, 1, 0.5f}));

    button.SetTransition(Button::Transition::None);  // switching off clears the tint
    EXPECT_EQ(Sprites(Render())[0]->tint, (Color{1, 1, 1, 0.5f}));
}

TEST_F(ButtonTest, SpriteSwapShowsPressedAndDisabledArt) {
    Sprite normal = MakeSprite("normal", 10, 10), pressed = MakeSprite("pressed", 10, 10),
           disabled = MakeSprite("disabled", 10, 10);
    int clicks = 0;
    Button& button = MakeButton("b", {0, 0}, {200, 100}, clicks);
    Image& image = *button.GetComponent<Image>();
    image.SetSprite(&normal);
    button.SetTransition(Button::Transition::SpriteSwap);
    button.SetSpriteState({&pressed, &disabled});

    EXPECT_EQ(Sprites(Render())[0]->sprite, &normal);
    events->PointerDown(Design({0, 0}));
    EXPECT_EQ(Sprites(Render())[0]->sprite, &pressed);
    events->PointerUp(Design({0, 0}));
    EXPECT_EQ(Sprites(Render())[0]->sprite, &normal);
    button.SetInteractable(false);
    EXPECT_EQ(Sprites(Render())[0]->sprite, &disabled);
    EXPECT_EQ(image.sprite(), &normal);  // the game's own choice of sprite is kept
}

// At scale k the button is drawn 200k x 100k about its centre (100, 0), and the icon's centre
// moves from x = 150 to 100 + 50k. The sibling drawn afterwards shows that the shrink ends with
// the button's subtree.
TEST_F(ButtonTest, PressFeedbackShrinksTheDrawingOnly) {
    Sprite art = MakeSprite("btn", 10, 10);
    int clicks = 0;
    Button& button = MakeButton("b", {100, 0}, {200, 100}, clicks);
    button.GetComponent<Image>()->SetSprite(&art);
    GameObject* icon = Element("icon", {50, 0}, {40, 40}, &button.transform());
    icon->AddComponent<Image>().SetSprite(&art);
    Element("next", {-300, 0}, {60, 60})->AddComponent<Image>().SetSprite(&art);  // a sibling drawn after it
    auto& rt = *RectTransform::Of(button.gameObject());

    events->PointerDown(Design({100, 0}));
    DrawList held = Render();
    auto sprites = Sprites(held);
    ASSERT_EQ(sprites.size(), 3u);
    float k = Button::kDefaultPressScale;
    ExpectNear(sprites[0]->size, Vector2{200, 100} * k, 1e-2f);
    ExpectNear(sprites[0]->position, Design({100, 0}), 1e-2f);
    ExpectNear(sprites[1]->size, Vector2{40, 40} * k, 1e-2f);  // the whole subtree shrinks about the button
    ExpectNear(sprites[1]->position, Design({100 + 50 * k, 0}), 1e-2f);
    ExpectNear(sprites[2]->size, {60, 60}, 1e-2f);  // outside the button: untouched
    ExpectNear(sprites[2]->position, Design({-300, 0}), 1e-2f);
    ExpectNear(rt.localScale(), {1, 1});  // layout, tweens and hit tests never see it
    // The layout rect runs from x = 0 to 200, so 198 still hits, though the drawn edge at 100 +
    // 100k falls short of it when k is under 0.98.
    EXPECT_EQ(events->Raycast(Design({198, 0})), &button.gameObject());
    events->PointerUp(Design({100, 0}));
    EXPECT_EQ(clicks, 1);

    button.SetPressScale(1);
    events->PointerDown(Design({100, 0}));
    ExpectNear(Sprites(Render())[0]->size, {200, 100}, 1e-2f);
}

}  // namespace
}  // namespace engine::uitest
