/*
 * Feeds pointer input to the event system and checks which object receives it, in what order and
 * until when. Most tests call PointerDown, PointerMove and PointerUp directly; one goes through
 * Input and Engine::Step to check the place of input within a frame. Small recording components
 * append "event:object" to a shared log, so one comparison covers both the receivers and their
 * order. The system keeps state between calls (pressed, dragged and hovered object), so the
 * sequence of calls is part of each case. The last tests cover its lifetime across scenes and
 * engines.
 */
#include "engine/ui/EventSystem.h"

#include "UiTestSupport.h"

#include "engine/core/Scene.h"

namespace engine::uitest {
namespace {

using Log_ = std::vector<std::string>;

/// Writes "event:object" for every pointer event it gets and keeps the last event's data.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    explicit Recorder(Log_& log) : m_log(&log) {}
    void OnPointerDown(PointerEventData& d) override { Add("down", d); }
    void OnPointerUp(PointerEventData& d) override { Add("up", d); }
    void OnPointerClick(PointerEventData& d) override { Add("click", d); }
    void OnBeginDrag(PointerEventData& d) override { Add("begin", d); }
    void OnDrag(PointerEventData& d) override { Add("drag", d); }
    void OnEndDrag(PointerEventData& d) override { Add("end", d); }
    void OnPointerEnter(PointerEventData& d) override { Add("enter", d); }
    void OnPointerExit(PointerEventData& d) override { Add("exit", d); }
    PointerEventData last;

private:
    // Copies the event data, because the tests read it after the call has returned and the system
    // has moved on.
    void Add(const char* what, PointerEventData& d) {
        m_log->push_back(std::string(what) + ":" + gameObject().name());
        last = d;
    }
    Log_* m_log;
};

/// Only takes drags, like a scrolling list.
class DragOnly : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    // With no press or click interface on this component, a press stays with the button inside it
    // and just the drag comes here.
    explicit DragOnly(Log_& log) : m_log(&log) {}
    void OnBeginDrag(PointerEventData&) override { m_log->push_back("begin:" + gameObject().name()); }
    void OnDrag(PointerEventData&) override { m_log->push_back("drag:" + gameObject().name()); }
    void OnEndDrag(PointerEventData&) override { m_log->push_back("end:" + gameObject().name()); }

private:
    Log_* m_log;
};

class EventSystemTest : public UiTest {
protected:
    GameObject* Target(const std::string& name, Vector2 center, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = Element(name, center, size, parent);
        // The image is what the raycast hits; without a graphic the object would be passed over.
        go->AddComponent<Image>();
        return go;
    }
    Log_ log;
};

// under spans -200 to 200 and over spans x 0 to 200, so (100, 0) lies in both and (-100, 150) in
// under alone. The second half removes candidates one by one, each time expecting the next one
// below.
TEST_F(EventSystemTest, TopMostTargetWinsWithinACanvas) {
    GameObject* under = Target("under", {0, 0}, {400, 400});
    GameObject* over = Target("over", {100, 0}, {200, 200});
    GameObject* child = Target("child", {-150, 0}, {50, 50}, &under->transform());
    EXPECT_EQ(events->Raycast(Design({100, 0})), over);     // the later sibling is drawn on top
    EXPECT_EQ(events->Raycast(Design({-150, 0})), child);   // children are drawn over their parent
    EXPECT_EQ(events->Raycast(Design({-100, 150})), under);
    EXPECT_EQ(events->Raycast(Design({0, 300})), nullptr);

    over->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(events->Raycast(Design({100, 0})), under);
    // Switched back on so that the group alone explains the next miss.
    over->GetComponent<Image>()->SetRaycastTarget(true);
    over->AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    EXPECT_EQ(events->Raycast(Design({100, 0})), under);
    child->SetActive(false);
    EXPECT_EQ(events->Raycast(Design({-150, 0})), under);
    under->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(events->Raycast(Design({-150, 0})), nullptr);
}

// The canvas order decides first, then creation for equal orders. The overlay wins with a set
// order of -5 because its mode puts it above the others. With overlay and sameOrder out, base at
// 10 still beats popup at 0.
TEST_F(EventSystemTest, TopMostTargetWinsAcrossCanvases) {
    int base = 0, popup = 0, later = 0, overlay = 0;
    canvas->SetSortingOrder(10);
    MakeButton("base", {0, 0}, {300, 300}, base);
    Canvas& popupCanvas = Canvas::Create("Popup", 0);  // created later but sorted below
    MakeButton("popup", {0, 0}, {300, 300}, popup, &popupCanvas.transform());
    Tap({0, 0});
    EXPECT_EQ(base, 1);
    EXPECT_EQ(popup, 0);

    Canvas& sameOrder = Canvas::Create("SameOrder", 10);  // equal order: the later canvas is drawn on top
    MakeButton("later", {0, 0}, {300, 300}, later, &sameOrder.transform());
    Tap({0, 0});
    EXPECT_EQ(later, 1);
    EXPECT_EQ(base, 1);

    Canvas& fade = Canvas::Create("Fade", -5);
    fade.SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
    MakeButton("overlay", {0, 0}, {300, 300}, overlay, &fade.transform());
    Tap({0, 0});
    EXPECT_EQ(overlay, 1);

    fade.gameObject().SetActive(false);  // an inactive canvas takes nothing
    sameOrder.SetEnabled(false);
    Tap({0, 0});
    EXPECT_EQ(base, 2);
}

// A drag starts once the pointer has gone far enough from the press: 5 px is too little, 30 px is
// enough. From then on the item gets the drags wherever the pointer is, and the button under the
// release gets no click.
TEST_F(EventSystemTest, DragStaysWithTheObjectThatBeganIt) {
    GameObject* item = Target("item", {-300, 0}, {100, 100});
    Recorder& rec = item->AddComponent<Recorder>(log);
    int fieldClicks = 0;
    MakeButton("field", {300, 0}, {300, 300}, fieldClicks);

    events->PointerDown(Design({-300, 0}));
    EXPECT_EQ(rec.last.pointerPress, item);
    EXPECT_EQ(rec.last.pointerDrag, item);
    events->PointerMove(Design({-295, 0}));  // under the threshold: no drag yet
    EXPECT_EQ(log, (Log_{"enter:item", "down:item"}));

    events->PointerMove(Design({-270, 0}));
    EXPECT_EQ(events->draggedObject(), item);
    events->PointerMove(Design({300, 0}));  // over another button: still the item's drag
    EXPECT_TRUE(rec.last.dragging);
    ExpectNear(rec.last.delta, {570, 0});
    // 108 screen pixels make one world unit here, so 570 px is about 5.28 units.
    ExpectNear(rec.last.worldDelta, {570.f / 108.f, 0}, 1e-4f);
    ExpectNear(rec.last.position, Design({300, 0}));
    ExpectNear(rec.last.worldPosition, {300.f / 108.f, 0}, 1e-4f);
    ExpectNear(rec.last.pressPosition, Design({-300, 0}));
    // The release is 10 px away from the last move, so one more drag comes before up and end.
    // Screen y runs down, which is why deltaYUp() turns the -10 into 10.
    events->PointerUp(Design({300, 10}));

    EXPECT_EQ(log, (Log_{"enter:item", "down:item", "begin:item", "drag:item", "exit:item", "drag:item",
                         "drag:item", "up:item", "end:item"}));
    ExpectNear(rec.last.deltaYUp(), {0, 10});
    EXPECT_EQ(fieldClicks, 0);
    EXPECT_EQ(events->draggedObject(), nullptr);
}

TEST_F(EventSystemTest, ADragTakenByAnAncestorCancelsTheButtonClick) {
    GameObject* list = Target("list", {0, 0}, {600, 400});
    list->AddComponent<DragOnly>(log);
    int clicks = 0;
    Button& button = MakeButton("entry", {0, 0}, {200, 100}, clicks, &list->transform());

    events->PointerDown(Design({0, 0}));
    events->PointerMove(Design({0, 4}));
    events->PointerUp(Design({0, 4}));
    EXPECT_EQ(clicks, 1);  // a wobble under the threshold is still a tap
    EXPECT_TRUE(log.empty());

    events->PointerDown(Design({0, 0}));
    events->PointerMove(Design({0, 30}));
    // (0, 30) is still inside the button, whose half height is 50, so it is the drag that ended
    // the pressed look, not leaving the button.
    EXPECT_EQ(button.currentState(), Button::State::Normal);  // the press was handed over
    events->PointerMove(Design({0, 0}));
    events->PointerUp(Design({0, 0}));
    EXPECT_EQ(clicks, 1);
    // The release is where the last move was, so it adds no third drag.
    EXPECT_EQ(log, (Log_{"begin:list", "drag:list", "drag:list", "end:list"}));
}

// An object counts as hovered while the pointer is over it or a descendant, so going onto the
// label sends a no exit. Coming straight from b, the exit goes first, then the label enters before
// its parent.
TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchy) {
    GameObject* a = Target("a", {-200, 0}, {200, 200});
    a->AddComponent<Recorder>(log);
    GameObject* label = Target("label", {0, 50}, {100, 40}, &a->transform());
    label->AddComponent<Recorder>(log);
    GameObject* b = Target("b", {200, 0}, {200, 200});
    b->AddComponent<Recorder>(log);

    events->PointerMove(Design({-200, -50}));  // a, outside its label
    events->PointerMove(Design({-200, 50}));   // onto the label: still inside a
    events->PointerMove(Design({-200, -50}));
    events->PointerMove(Design({0, 300}));     // empty space
    events->PointerMove(Design({200, 0}));
    events->PointerMove(Design({-200, 50}));   // straight from b onto the label
    EXPECT_EQ(events->hoveredObject(), label);

    EXPECT_EQ(log, (Log_{"enter:a", "enter:label", "exit:label", "exit:a", "enter:b", "exit:b", "enter:label",
                         "enter:a"}));
}

TEST_F(EventSystemTest, PointerOverUiAnswersForThePointerNow) {
    int clicks = 0;
    EXPECT_FALSE(events->IsPointerOverUI());  // no pointer seen yet
    Button& button = MakeButton("b", {0, 0}, {200, 100}, clicks);
    Image& decoration = *Target("decor", {400, 0}, {200, 100})->GetComponent<Image>();
    decoration.SetRaycastTarget(false);

    events->PointerMove(Design({0, 0}));
    EXPECT_TRUE(events->IsPointerOverUI());
    events->PointerMove(Design({0, 300}));
    EXPECT_FALSE(events->IsPointerOverUI());
    events->PointerMove(Design({400, 0}));
    EXPECT_FALSE(events->IsPointerOverUI());

    events->PointerDown(Design({0, 0}));
    EXPECT_TRUE(events->IsPointerOverUI());
    // The answer must come from a new raycast: the pointer has not moved, so a result kept from
    // the press would still say true.
    button.gameObject().SetActive(false);  // a button hidden by the press handler: nothing is there now
    EXPECT_FALSE(events->IsPointerOverUI());
}

/// Logs its Update, to show where in the frame the pointer is handled.
class FrameProbe : public Component {
public:
    explicit FrameProbe(Log_& log) : m_log(&log) {}
    void Update() override { m_log->push_back(EventSystem::Current()->IsPointerOverUI() ? "update:over" : "update"); }

private:
    Log_* m_log;
};

// Pointer events are handled before Update in the same step, so a probe's Update already sees
// their effect. A press and release queued within one frame must both be delivered, or quick taps
// would be lost.
TEST_F(EventSystemTest, InputIsReadEachFrameBeforeUpdate) {
    int counted = 0;
    Button& button = MakeButton("b", {0, 0}, {200, 100}, counted);
    // Drops the counting listener that MakeButton added, so that clicks show up in the log between
    // the updates.
    button.onClick().RemoveAllListeners();
    button.onClick().AddListener([&] { log.push_back("click"); });
    GameObject::Create("probe")->AddComponent<FrameProbe>(log);

    Input::BeginFrame();
    Input::PointerDown(Design({0, 0}));
    engine.Step(1.0 / 60);
    Input::BeginFrame();
    Input::PointerUp(Design({0, 0}));
    engine.Step(1.0 / 60);
    EXPECT_EQ(log, (Log_{"update:over", "click", "update:over"}));

    log.clear();
    Input::BeginFrame();
    Input::PointerDown(Design({0, 10}));  // down and up inside one frame
    Input::PointerUp(Design({0, 10}));
    engine.Step(1.0 / 60);
    EXPECT_EQ(log, (Log_{"click", "update:over"}));

    log.clear();
    Input::BeginFrame();
    Input::PointerMove(Design({0, 300}));
    engine.Step(1.0 / 60);
    EXPECT_EQ(log, (Log_{"update"}));

    // A pointer the input forgets mid-press (a scene load resets it) ends the press without a click.
    Input::BeginFrame();
    Input::PointerDown(Design({0, 0}));
    engine.Step(1.0 / 60);
    // Drops the pointer with no release event; the system has to notice this in the next step, or
    // the press would be held for good.
    Input::Reset();
    engine.Step(1.0 / 60);
    EXPECT_FALSE(events->pointerHeld());
    EXPECT_EQ(log, (Log_{"update", "update:over", "update"}));  // the reset pointer sits at (0, 0) design px
}

// Destroy() takes effect in the step. The later 50 px move and the release would otherwise send
// drag, up and click to an object that is gone, so the log must stop at the press.
TEST_F(EventSystemTest, APressedObjectDestroyedMidPressGetsNothingMore) {
    GameObject* item = Target("item", {0, 0}, {200, 200});
    item->AddComponent<Recorder>(log);
    events->PointerDown(Design({0, 0}));
    GameObject::Destroy(item);
    engine.Step(1.0 / 60);
    events->PointerMove(Design({0, 50}));
    events->PointerUp(Design({0, 50}));
    EXPECT_EQ(log, (Log_{"enter:item", "down:item"}));
    EXPECT_EQ(events->pressedObject(), nullptr);
}

// A second Install() returns the existing system. It lives in the persistent scene, so replacing
// the loaded scene does not take it away.
TEST_F(EventSystemTest, OneSystemPerEngineKeptAcrossSceneLoads) {
    EXPECT_EQ(EventSystem::Current(), events);
    EXPECT_EQ(&EventSystem::Install(engine), events);
    EXPECT_EQ(&events->gameObject().scene(), &engine.persistentScene());
    Engine::RegisterScene("Scenes/UiTestEmpty", [](Scene&) {});
    engine.LoadSceneNow("Scenes/UiTestEmpty");
    EXPECT_EQ(EventSystem::Current(), events);
}

// Uses plain engines of its own instead of the fixture, because the engine has to end in the
// middle of the test. Current() must not keep pointing at a system that went with it.
TEST(EventSystemLifetimeTest, EndsWithItsEngine) {
    {
        Engine engine;
        EventSystem& system = EventSystem::Install(engine);
        EXPECT_EQ(EventSystem::Current(), &system);
        engine.Step(1.0 / 60);
    }
    EXPECT_EQ(EventSystem::Current(), nullptr);
    Engine next;
    EventSystem& fresh = EventSystem::Install(next);
    EXPECT_EQ(EventSystem::Current(), &fresh);
    // Current() is cleared right away, before the step that carries out the destruction.
    GameObject::Destroy(&fresh.gameObject());
    EXPECT_EQ(EventSystem::Current(), nullptr);
    next.Step(1.0 / 60);  // the frame hook of the destroyed system does nothing
}

}  // namespace
}  // namespace engine::uitest
