#pragma once
// Routes the pointer to the UI. Once per frame, before Update, it reads engine::Input (design
// pixels), finds the top-most raycast target across the canvases (higher sorting order first,
// then the later-drawn canvas), and sends press, release, click, drag and enter/exit events to
// the handler interfaces of PointerEvents.h on the hit object or its nearest ancestor that
// handles them. A drag stays with the object that began it until the pointer is released.
//
// One per engine: `Install` puts it on a kept object of the engine and hooks the frame. Tests
// and tools may also feed it directly with PointerDown/Move/Up, which act at once.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;

class EventSystem : public Component {
public:
    /// Distance in design pixels the pointer must move from its press before a drag begins.
    static constexpr float kDefaultDragThreshold = 10;

    EventSystem();
    ~EventSystem() override;

    /// Creates the engine's event system (a kept object named "EventSystem") and hooks it into
    /// the frame before Update; a second call returns the one already installed. `engine` must
    /// be the current engine.
    static EventSystem& Install(Engine& engine);
    /// The live event system, or null when none is installed.
    static EventSystem* Current();

    /// The pointer went down at `designPx` (origin top-left, y down).
    void PointerDown(Vector2 designPx);
    /// The pointer moved to `designPx`, held or not.
    void PointerMove(Vector2 designPx);
    /// The pointer was released at `designPx`; ignored when it is not down.
    void PointerUp(Vector2 designPx);
    /// Reads this frame's pointer from engine::Input and acts on it (the frame hook calls it).
    void ProcessInput();

    /// True when the pointer is over a raycast target now.
    bool IsPointerOverUI() const;
    /// The top-most raycast target at `designPx`, or null.
    GameObject* Raycast(Vector2 designPx) const;

    float dragThreshold() const { return m_dragThreshold; }
    /// Negative values count as 0.
    void SetDragThreshold(float designPx) { m_dragThreshold = designPx > 0 ? designPx : 0; }
    /// True between a press and its release.
    bool pointerHeld() const { return m_held; }
    /// The last known pointer position in design pixels.
    Vector2 pointerPosition() const { return m_position; }
    /// The object taking the current press, the current drag, and the one under the pointer.
    GameObject* pressedObject() const { return m_press.Live(); }
    GameObject* draggedObject() const { return m_dragging ? m_drag.Live() : nullptr; }
    GameObject* hoveredObject() const { return m_hover.Live(); }

private:
    struct Hit {
        GameObject* object = nullptr;
        const Canvas* canvas = nullptr;
    };
    Hit RaycastHit(Vector2 designPx) const;
    /// Moves the pointer to `designPx` and returns what is under it, filling the event data.
    Hit Track(Vector2 designPx);
    void HandleEnterExit(GameObject* target);
    void ProcessDrag();
    PointerEventData& Data();

    float m_dragThreshold = kDefaultDragThreshold;
    bool m_hasPointer = false;
    Vector2 m_position{};
    Vector2 m_lastInputPosition{};
    bool m_held = false;
    bool m_heldFromInput = false;
    bool m_dragging = false;
    bool m_eligibleForClick = false;
    Vector2 m_pressPosition{};
    Vector2 m_delta{};
    Vector2 m_worldPosition{};
    Vector2 m_worldDelta{};
    Ref<GameObject> m_press;
    Ref<GameObject> m_rawPress;
    Ref<GameObject> m_drag;
    Ref<GameObject> m_hover;
    PointerEventData m_data;
};

}  // namespace engine
