/*
 * Turns pointer input into enter, exit, press, drag and click calls on UI objects. Once per frame
 * ProcessInput polls the mouse and calls PointerDown, PointerMove or PointerUp. Each of these
 * first calls Track, which updates the position and raycasts the canvases from the top, and then
 * HandleEnterExit, so hover is up to date before any press or drag event. The pressed, dragged and
 * hovered objects are held as references and read with Live, since a handler may destroy them
 * between events.
 */
#include "engine/ui/EventSystem.h"

#include "engine/app/Input.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace engine {

namespace {

EventSystem* s_current = nullptr;

template <class Handler>
std::vector<Handler*> HandlersOn(const GameObject& go) {
    // Collected into a list first, so a handler that adds or removes components does not disturb
    // the loop that calls them.
    std::vector<Handler*> out;
    for (const auto& c : go.components())
        if (auto* h = c->template As<Handler>(); h && c->IsAlive() && c->isActiveAndEnabled()) out.push_back(h);
    return out;
}

/// The object at or above `start` with an active handler of this kind, or null.
template <class Handler>
GameObject* HandlerObject(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (!HandlersOn<Handler>(t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

/// Calls `method` on every active handler on `target` (only that object). A handler that
/// throws is logged, and the rest still run.
template <class Handler>
void Send(GameObject* target, void (Handler::*method)(PointerEventData&), PointerEventData& data, const char* what) {
    if (!target) return;
    for (Handler* h : HandlersOn<Handler>(*target)) {
        auto* comp = dynamic_cast<Component*>(h);
        if (!comp || !comp->IsAlive()) continue;  // an earlier handler destroyed it
        Engine::SafeCall(what, *comp, [&] { (h->*method)(data); });
    }
}

bool IsAncestorOrSelf(const GameObject& ancestor, const GameObject& object) {
    return object.transform().IsChildOf(ancestor.transform());
}

}  // namespace

EventSystem::EventSystem() {
    // A second system does not displace a live one; Install sets s_current itself.
    if (!s_current || !s_current->IsAlive()) s_current = this;
}

EventSystem::~EventSystem() {
    if (s_current == this) s_current = nullptr;
}

EventSystem& EventSystem::Install(Engine& engine) {
    assert(Engine::TryCurrent() == &engine && "EventSystem::Install on an engine that is not current");
    // Returning the existing system also keeps a repeated call from adding a second input hook.
    if (EventSystem* existing = Current()) return *existing;
    GameObject* go = GameObject::Create("EventSystem");
    EventSystem& system = go->AddComponent<EventSystem>();
    s_current = &system;
    GameObject::DontDestroyOnLoad(go);
    // Without this, the first frame could take the resting mouse position for a move.
    system.m_lastInputPosition = Input::mousePosition();
    // The hook outlives a destroyed event system; the life token tells it to stop.
    std::weak_ptr<const bool> life = system.LifeToken();
    EventSystem* target = &system;
    engine.AddPhaseHook(FramePhase::BeforeUpdate, [life, target] {
        // The token is checked first because target may already be freed, and only then may
        // IsAlive be called on it.
        if (!life.expired() && target->IsAlive()) target->ProcessInput();
    });
    return system;
}

EventSystem* EventSystem::Current() { return s_current && s_current->IsAlive() ? s_current : nullptr; }

// ---- raycasts ------------------------------------------------------------------------------

EventSystem::Hit EventSystem::RaycastHit(Vector2 designPx) const {
    std::vector<Canvas*> canvases = Canvas::All();
    // Top-most first: higher sorting order, then the canvas drawn later (created later).
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        // Creation indices differ between canvases, so no two compare equal and the order is fully
        // determined.
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
        return a->creationIndex() > b->creationIndex();
    });
    // Each canvas converts the point with its own camera view, so one design pixel may be a
    // different world point on each.
    for (const Canvas* canvas : canvases)
        if (GameObject* hit = canvas->Raycast(canvas->cameraView().DesignToWorld(designPx))) return {hit, canvas};
    // On a miss the top canvas is still returned, which gives Track a view for its world
    // coordinates.
    return {nullptr, canvases.empty() ? nullptr : canvases.front()};
}

GameObject* EventSystem::Raycast(Vector2 designPx) const { return RaycastHit(designPx).object; }

// Casts again at the last known position, so the answer can change when the UI moves under a
// resting pointer.
bool EventSystem::IsPointerOverUI() const { return m_hasPointer && Raycast(m_position) != nullptr; }

// ---- pointer -------------------------------------------------------------------------------

EventSystem::Hit EventSystem::Track(Vector2 designPx) {
    // Must be taken before m_position is overwritten. The first position ever seen has nothing to
    // differ from and gives zero.
    m_delta = m_hasPointer ? designPx - m_position : Vector2{};
    m_position = designPx;
    m_hasPointer = true;
    Hit hit = RaycastHit(designPx);
    CameraView view = hit.canvas ? hit.canvas->cameraView() : CameraView{};
    m_worldPosition = view.DesignToWorld(designPx);
    // Design y points down and world y up, hence the sign change. At 108 pixels per unit, a move
    // of (54, 27) becomes (0.5, -0.25).
    m_worldDelta = Vector2{m_delta.x, -m_delta.y} / view.PixelsPerUnit();
    return hit;
}

// Refills the one shared event object from the current state. It is called anew for each Send, so
// a handler sees what earlier ones changed in the system, while its own writes to these fields are
// overwritten next time.
PointerEventData& EventSystem::Data() {
    PointerEventData& d = m_data;
    d.position = m_position;
    d.worldPosition = m_worldPosition;
    d.delta = m_delta;
    d.worldDelta = m_worldDelta;
    d.pressPosition = m_pressPosition;
    d.pointerPress = m_press.Live();
    d.rawPointerPress = m_rawPress.Live();
    d.pointerDrag = m_drag.Live();
    d.pointerEnter = m_hover.Live();
    d.dragging = m_dragging;
    d.eligibleForClick = m_eligibleForClick;
    return d;
}

void EventSystem::HandleEnterExit(GameObject* target) {
    GameObject* old = m_hover.Live();
    if (old == target) return;
    // Objects above both the old and the new target stay entered: the pointer moved within them.
    GameObject* common = nullptr;
    // Finds the nearest ancestor that holds both targets. Moving from a label to an icon in the
    // same panel exits the label and enters the icon; the panel and everything above it hear
    // nothing.
    if (old && target)
        for (Transform* t = &old->transform(); t && !common; t = t->parent())
            if (IsAncestorOrSelf(t->gameObject(), *target)) common = &t->gameObject();
    if (old) {
        std::vector<GameObject*> leaving;
        for (Transform* t = &old->transform(); t && &t->gameObject() != common; t = t->parent())
            leaving.push_back(&t->gameObject());
        for (GameObject* go : leaving) Send<IPointerExitHandler>(go, &IPointerExitHandler::OnPointerExit, Data(), "OnPointerExit");
    }
    // Changed between the two rounds, so exit handlers see the old object in pointerEnter and
    // enter handlers the new one.
    m_hover = target;
    if (target) {
        std::vector<GameObject*> entering;
        for (Transform* t = &target->transform(); t && &t->gameObject() != common; t = t->parent())
            entering.push_back(&t->gameObject());
        for (GameObject* go : entering)
            Send<IPointerEnterHandler>(go, &IPointerEnterHandler::OnPointerEnter, Data(), "OnPointerEnter");
    }
}

void EventSystem::PointerDown(Vector2 designPx) {
    if (m_held) PointerUp(m_position);  // a release we never saw: end the old press first
    Hit hit = Track(designPx);
    // Enter is sent before down, so a Button already knows the pointer is inside when the press
    // reaches it.
    HandleEnterExit(hit.object);
    m_held = true;
    m_dragging = false;
    m_eligibleForClick = true;
    m_pressPosition = designPx;
    m_rawPress = hit.object;
    // The drag handler is chosen at press time and stays the same wherever the pointer goes.
    m_drag = HandlerObject<IDragHandler>(hit.object);
    GameObject* press = HandlerObject<IPointerDownHandler>(hit.object);
    if (press) {
        // Set before the call, so that OnPointerDown sees its own object in pointerPress.
        m_press = press;
        Send<IPointerDownHandler>(press, &IPointerDownHandler::OnPointerDown, Data(), "OnPointerDown");
    } else {
        // Nothing wants the press itself, but a click handler still gets its click on release.
        m_press = HandlerObject<IPointerClickHandler>(hit.object);
    }
}

void EventSystem::PointerMove(Vector2 designPx) {
    Hit hit = Track(designPx);
    HandleEnterExit(hit.object);
    if (m_held) ProcessDrag();
}

void EventSystem::ProcessDrag() {
    GameObject* drag = m_drag.Live();
    if (!drag) return;
    // Measured from the press point, and only until the drag starts. With a threshold of 10, a
    // press at (100, 100) moved to (106, 108) is exactly 10 away and starts it.
    if (!m_dragging && Vector2::Distance(m_position, m_pressPosition) >= m_dragThreshold) {
        // Sent while m_dragging is still false, so OnBeginDrag sees dragging as false.
        Send<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag, Data(), "OnBeginDrag");
        m_dragging = true;
    }
    if (!m_dragging) return;
    // A drag taken by another object (a list under a button) cancels the press: no click.
    if (m_press.Get() != drag) {
        GameObject* press = m_press.Live();
        if (press) Send<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, Data(), "OnPointerUp");
        m_eligibleForClick = false;
        m_press.Reset();
        m_rawPress.Reset();
    }
    // Read again because OnBeginDrag or OnPointerUp may have destroyed the object.
    if (GameObject* still = m_drag.Live()) Send<IDragHandler>(still, &IDragHandler::OnDrag, Data(), "OnDrag");
}

void EventSystem::PointerUp(Vector2 designPx) {
    if (!m_held) return;
    // Worked out before Track replaces m_position, after which the two would always match.
    bool moved = !m_hasPointer || designPx != m_position;
    Hit hit = Track(designPx);
    HandleEnterExit(hit.object);
    if (moved) ProcessDrag();  // the last stretch of a drag arrives before its end

    // Read after ProcessDrag, which may just have cancelled the press.
    GameObject* press = m_press.Live();
    if (press) Send<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, Data(), "OnPointerUp");
    // The handler is looked up from whatever is under the release, so pressing a button's label
    // and releasing on its icon still clicks the button.
    GameObject* clickTarget = HandlerObject<IPointerClickHandler>(hit.object);
    if (press && press == clickTarget && m_eligibleForClick)
        Send<IPointerClickHandler>(press, &IPointerClickHandler::OnPointerClick, Data(), "OnPointerClick");
    m_eligibleForClick = false;
    m_press.Reset();
    m_rawPress.Reset();
    // The press is already cleared here but m_dragging is not, so OnEndDrag sees dragging as true
    // and pointerPress as null.
    if (m_dragging)
        if (GameObject* drag = m_drag.Live()) Send<IEndDragHandler>(drag, &IEndDragHandler::OnEndDrag, Data(), "OnEndDrag");
    m_dragging = false;
    m_drag.Reset();
    m_held = false;
    m_heldFromInput = false;
}

void EventSystem::ProcessInput() {
    if (!isActiveAndEnabled()) return;
    Vector2 position = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        PointerDown(position);
        // Must follow PointerDown, which may first end an old press through PointerUp and clear
        // this flag. It marks the press as coming from the polled mouse, so a press started by
        // calling PointerDown directly is not ended below.
        m_heldFromInput = true;
    } else if (position != m_lastInputPosition) {
        PointerMove(position);
    }
    // Tested separately from the press above, so a press and release within one frame still make a
    // click.
    if (Input::GetMouseButtonUp(0)) {
        if (m_heldFromInput) PointerUp(position);
    } else if (m_heldFromInput && !Input::GetMouseButton(0)) {
        PointerUp(position);  // the input forgot the pointer (a reset): end the press
    }
    m_lastInputPosition = position;
}

}  // namespace engine
