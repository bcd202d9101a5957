/*
 * Gathers pointer and key events into one static state that code can poll, and passes accepted
 * events to an optional listener. Held flags last until the release, while the "this frame" flags
 * last until the next BeginFrame. BeginFrame must therefore run before a frame's events are fed
 * in; run after them, it would wipe presses before they could be polled.
 */
#include "engine/app/Input.h"

#include <unordered_set>

namespace engine {
namespace {

struct InputState {
    Vector2 position;
    bool held = false;
    bool downThisFrame = false;
    bool upThisFrame = false;
    std::unordered_set<int> keysHeld;
    std::unordered_set<int> keysDownThisFrame;
};

InputState& State() {
    static InputState state;
    return state;
}

std::function<void(const InputEvent&)>& Listener() {
    static std::function<void(const InputEvent&)> listener;
    return listener;
}

// Callers update the state first, so a listener that polls Input sees the event already applied.
void Tell(InputEvent::Type type, Vector2 position, int key = 0) {
    if (const auto& listener = Listener()) listener(InputEvent{type, position, key});
}

}  // namespace

void Input::BeginFrame() {
    InputState& s = State();
    s.downThisFrame = false;
    s.upThisFrame = false;
    s.keysDownThisFrame.clear();
}

void Input::PointerDown(Vector2 position) {
    InputState& s = State();
    s.position = position;
    s.held = true;
    s.downThisFrame = true;
    Tell(InputEvent::Type::PointerDown, position);
}

void Input::PointerUp(Vector2 position) {
    InputState& s = State();
    s.position = position;
    if (!s.held) return;  // a release we never saw pressed (focus came back mid-press) is no click
    s.held = false;
    s.upThisFrame = true;
    Tell(InputEvent::Type::PointerUp, position);
}

void Input::PointerMove(Vector2 position) {
    State().position = position;
    Tell(InputEvent::Type::PointerMove, position);
}

void Input::KeyDown(int keycode) {
    InputState& s = State();
    // Key repeat sends further downs for a held key; insert reports the key as present, and only
    // the first press counts.
    if (!s.keysHeld.insert(keycode).second) return;
    s.keysDownThisFrame.insert(keycode);
    Tell(InputEvent::Type::KeyDown, {}, keycode);
}

void Input::KeyUp(int keycode) {
    // A release of a key not held erases nothing and is not passed on.
    if (State().keysHeld.erase(keycode) > 0) Tell(InputEvent::Type::KeyUp, {}, keycode);
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && State().downThisFrame; }

bool Input::GetMouseButtonUp(int button) { return button == 0 && State().upThisFrame; }

bool Input::GetMouseButton(int button) { return button == 0 && State().held; }

Vector2 Input::mousePosition() { return State().position; }

int Input::touchCount() {
    const InputState& s = State();
    // A press and release within one frame leaves held false, yet the two frame flags still make
    // it count as one touch.
    return s.held || s.downThisFrame || s.upThisFrame ? 1 : 0;
}

bool Input::anyKeyDown() {
    const InputState& s = State();
    // A pointer press counts as a key here.
    return s.downThisFrame || !s.keysDownThisFrame.empty();
}

bool Input::GetKeyDown(int keycode) { return State().keysDownThisFrame.count(keycode) > 0; }

bool Input::GetKey(int keycode) { return State().keysHeld.count(keycode) > 0; }

// The listener lives in its own static and stays installed.
void Input::Reset() { State() = InputState{}; }

void Input::SetListener(std::function<void(const InputEvent&)> listener) { Listener() = std::move(listener); }

}  // namespace engine
