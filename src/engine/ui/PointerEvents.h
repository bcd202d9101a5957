#pragma once
// The pointer events the EventSystem delivers, and the handler interfaces a component implements
// to receive them. An event goes to the handlers on the object under the pointer, or on its
// nearest ancestor that has one; drag events keep going to the object that began the drag.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// The pointer as one event sees it. Object pointers are valid for the duration of the call.
struct PointerEventData {
    Vector2 position;                  ///< design pixels, origin top-left, y down
    Vector2 worldPosition;             ///< world units, through the canvas camera view
    Vector2 delta;                     ///< design pixels moved since the previous pointer event (y down)
    Vector2 worldDelta;                ///< the same movement in world units (y up)
    Vector2 pressPosition;             ///< design pixels where the pointer went down
    GameObject* pointerPress = nullptr;     ///< the object that took the press (gets release and click)
    GameObject* rawPointerPress = nullptr;  ///< the raycast target under the press
    GameObject* pointerDrag = nullptr;      ///< the object that takes drag events
    GameObject* pointerEnter = nullptr;     ///< the raycast target under the pointer now
    bool dragging = false;             ///< a drag has begun and not yet ended
    bool eligibleForClick = false;     ///< a release over pointerPress would click

    /// `delta` with y up: canvas-pixel orientation (divide by the canvas scale factor for canvas units).
    Vector2 deltaYUp() const { return {delta.x, -delta.y}; }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// The pointer went down over this object.
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// The pointer that went down over this object was released (anywhere).
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// The pointer went down and came up over this object, without a drag taking it away.
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// The pointer pressed over this object moved past the drag threshold.
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// The dragging pointer moved (wherever it is now).
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// The dragging pointer was released.
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    /// The pointer came over this object or one of its children.
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    /// The pointer left this object and its children.
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

}  // namespace engine
