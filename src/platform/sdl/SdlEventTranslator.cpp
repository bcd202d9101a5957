/*
 * Translates one SDL event at a time, appending the result to the caller's PlatformEvents. Mouse
 * and finger input pass through two held flags, which decide who owns the pointer, and then
 * through EmitPointer, which also refreshes the pointer state in the output. Controller buttons
 * and the left stick come out as key events. Translate returns false, with nothing appended, for
 * input that is ignored.
 */
#include "platform/sdl/SdlEventTranslator.h"

#include <SDL.h>

namespace engine {

// Callers change m_mouseDown or m_fingerDown before calling this, because pointerDown is taken
// from those flags. The position and source are remembered so that CancelPointer can release the
// pointer where it was last seen.
void SdlEventTranslator::EmitPointer(PlatformEvents& out, PlatformEventType type, Vector2 position,
                                     PointerSource source, uint32_t timestampMs) {
    m_position = position;
    m_source = source;
    PlatformEvent e;
    e.type = type;
    e.position = position;
    e.source = source;
    e.timestampMs = timestampMs;
    out.events.push_back(e);
    out.pointerPosition = position;
    out.pointerDown = PointerHeld();
}

Vector2 SdlEventTranslator::MousePosition(int x, int y) const {
    const Vector2 p{float(x), float(y)};
    return m_window ? m_window->MouseToDesign(p) : p;
}

Vector2 SdlEventTranslator::FingerPosition(float x, float y) const {
    // Without a window mapping the 0..1 position is scaled by the design size: (0.5, 0.25) in 1920
    // x 1080 becomes (960, 270).
    return m_window ? m_window->FingerToDesign({x, y}) : Vector2{x * m_design.x, y * m_design.y};
}

void SdlEventTranslator::CancelPointer(PlatformEvents& out, uint32_t timestampMs) {
    if (!PointerHeld()) return;
    // Cleared before emitting, so the output reports the pointer as up. The real release that may
    // follow finds no held press and is dropped, which keeps it to one PointerUp per press.
    m_mouseDown = m_fingerDown = false;
    EmitPointer(out, PlatformEventType::PointerUp, m_position, m_source, timestampMs);
    out.events.back().cancelled = true;
}

int SdlEventTranslator::PadButtonKey(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return SDLK_SPACE;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return SDLK_q;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return SDLK_e;
        case SDL_CONTROLLER_BUTTON_X: return SDLK_1;
        case SDL_CONTROLLER_BUTTON_Y: return SDLK_2;
        case SDL_CONTROLLER_BUTTON_B: return SDLK_3;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return SDLK_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return SDLK_RIGHT;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK: return SDLK_ESCAPE;
        // 0 tells Translate to ignore the button; it is not passed on as a key.
        default: return 0;
    }
}

bool SdlEventTranslator::Translate(const SDL_Event& event, PlatformEvents& out) {
    // For events that carry nothing but a type and a time. It returns true so that a case can
    // return its result directly.
    auto simple = [&](PlatformEventType type) {
        PlatformEvent e;
        e.type = type;
        e.timestampMs = event.common.timestamp;
        out.events.push_back(e);
        return true;
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return false;
            const Vector2 p = MousePosition(b.x, b.y);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                // A press while a finger or the mouse already holds the pointer is refused, so the
                // first one keeps it.
                if (PointerHeld()) return false;
                m_mouseDown = true;
                EmitPointer(out, PlatformEventType::PointerDown, p, PointerSource::Mouse, b.timestamp);
            } else {
                // Drops a release whose press was refused above or has already been cancelled.
                if (!m_mouseDown) return false;
                m_mouseDown = false;
                EmitPointer(out, PlatformEventType::PointerUp, p, PointerSource::Mouse, b.timestamp);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            // While a finger is down, mouse movement would pull the shared pointer away from it.
            // With no finger down, moves pass whether or not the button is held, so hovering is
            // reported.
            if (m.which == SDL_TOUCH_MOUSEID || m_fingerDown) return false;
            EmitPointer(out, PlatformEventType::PointerMove, MousePosition(m.x, m.y), PointerSource::Mouse,
                        m.timestamp);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) return false;
            const Vector2 p = FingerPosition(f.x, f.y);
            if (event.type == SDL_FINGERDOWN) {
                if (PointerHeld()) return false;
                m_fingerDown = true;
                // Remembered because later motion and release events from other fingers must not
                // move or end this press.
                m_finger = f.fingerId;
                EmitPointer(out, PlatformEventType::PointerDown, p, PointerSource::Touch, f.timestamp);
                return true;
            }
            // Also drops the rest of a touch that CancelPointer ended: the finger may still be on
            // the glass, but it no longer owns the pointer.
            if (!m_fingerDown || f.fingerId != m_finger) return false;
            if (event.type == SDL_FINGERUP) {
                m_fingerDown = false;
                EmitPointer(out, PlatformEventType::PointerUp, p, PointerSource::Touch, f.timestamp);
            } else {
                EmitPointer(out, PlatformEventType::PointerMove, p, PointerSource::Touch, f.timestamp);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            PlatformEvent e;
            e.type = event.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
            // The keycode follows the keyboard layout, unlike a scancode, and is of the same kind
            // as the SDLK_ values from PadButtonKey.
            e.key = event.key.keysym.sym;
            e.repeat = event.key.repeat != 0;
            e.timestampMs = event.key.timestamp;
            out.events.push_back(e);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int key = PadButtonKey(event.cbutton.button);
            if (key == 0) return false;
            PlatformEvent e;
            e.type = event.type == SDL_CONTROLLERBUTTONDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
            e.key = key;
            e.timestampMs = event.cbutton.timestamp;
            out.events.push_back(e);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (event.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return false;
            // The stick is two arrow keys: pushed past the dead zone one goes down, back inside it
            // goes up, so a held stick turns the cannon as a held key does.
            const int value = event.caxis.value;
            // The limits themselves count as pushed: -12000 gives -1, 11999 gives 0 and 12000
            // gives 1.
            const int direction = value <= -kStickDeadZone ? -1 : value >= kStickDeadZone ? 1 : 0;
            // The axis reports many values while the stick moves; only a change of direction
            // becomes key events, so a held stick sends no repeats.
            if (direction == m_stick) return false;
            auto key = [&](PlatformEventType type, int code) {
                PlatformEvent e;
                e.type = type;
                e.key = code;
                e.timestampMs = event.caxis.timestamp;
                out.events.push_back(e);
            };
            // The old arrow is released before the new one is pressed. A jump from -20000 to 15000
            // in one event gives Left up, then Right down, so the stick never holds both.
            if (m_stick != 0) key(PlatformEventType::KeyUp, m_stick < 0 ? SDLK_LEFT : SDLK_RIGHT);
            if (direction != 0) key(PlatformEventType::KeyDown, direction < 0 ? SDLK_LEFT : SDLK_RIGHT);
            m_stick = direction;
            return true;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Cancelled first, so the PointerUp reaches the consumer before FocusLost. If
                    // a minimise follows, its own CancelPointer finds nothing held and adds no
                    // second release.
                    CancelPointer(out, event.window.timestamp);
                    return simple(PlatformEventType::FocusLost);
                case SDL_WINDOWEVENT_FOCUS_GAINED: return simple(PlatformEventType::FocusGained);
                case SDL_WINDOWEVENT_MINIMIZED:
                    CancelPointer(out, event.window.timestamp);
                    return simple(PlatformEventType::Minimized);
                case SDL_WINDOWEVENT_RESTORED: return simple(PlatformEventType::Restored);
                // SDL sends this for size changes made by the user and by the program alike.
                // SDL_WINDOWEVENT_RESIZED falls to the default, so one resize is not reported
                // twice.
                case SDL_WINDOWEVENT_SIZE_CHANGED: return simple(PlatformEventType::Resized);
                case SDL_WINDOWEVENT_CLOSE:
                    // SDL normally follows the closing of the last window with SDL_QUIT, so two
                    // CloseRequested events can arrive for one close; the flag is simply set
                    // again.
                    out.closeRequested = true;
                    return simple(PlatformEventType::CloseRequested);
                default: return false;
            }
        case SDL_APP_WILLENTERBACKGROUND:
            // Going to the background ends a touch in the same way as losing focus, and is
            // reported as Minimized so that consumers handle phone and desktop alike.
            CancelPointer(out, event.common.timestamp);
            return simple(PlatformEventType::Minimized);
        case SDL_APP_DIDENTERFOREGROUND: return simple(PlatformEventType::Restored);
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: return simple(PlatformEventType::RenderReset);
        case SDL_QUIT:
            out.closeRequested = true;
            return simple(PlatformEventType::CloseRequested);
        default: return false;
    }
}

}  // namespace engine
