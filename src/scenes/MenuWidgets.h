#pragma once
// Small builders the loading and menu scenes share: rect-transformed elements, pictures, bold
// outlined labels (plain or following the language), buttons with their press feedback, and the
// glossy framed panel with its ribbon title and close button. The palette is the game scene's.

#include "scenes/UiBuild.h"
#include "engine/core/Math.h"
#include "shell/ButtonUI.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

namespace scenes::menu {

inline constexpr engine::Color kInk = engine::Color::Hex(0x06233d);
inline constexpr engine::Color kGoldText = engine::Color::Hex(0xffe27a);
inline constexpr engine::Color kShellText = engine::Color::Hex(0xc9f6ff);
inline constexpr engine::Color kTitleText = engine::Color::Hex(0xfff6dc);
inline constexpr engine::Color kBodyText = engine::Color::Hex(0xe6f7ff);

using scenes::Element;
using scenes::SpriteNamed;
using scenes::Stretch;
engine::Image& AddImage(engine::GameObject& go, const char* sprite, bool catchesPointer = false);
engine::Text& AddLabel(engine::GameObject& go, std::string text, float size, engine::Color color, float outline = 3);
/// A label showing its English or Vietnamese text that follows a language switch.
engine::Text& AddLocalizedLabel(engine::GameObject& go, const char* english, const char* vietnamese, float size,
                                engine::Color color, float outline = 3);
/// A button on `go` with the given press feedback (the draw-only shrink is left off then).
engine::Button& AddButton(engine::GameObject& go, std::function<void()> onClick,
                          reef::ButtonUI::Feedback feedback = reef::ButtonUI::Feedback::MainButton);
/// A round icon button with a caption under it.
engine::Button& RoundButton(engine::Transform& parent, const std::string& name, const char* sprite,
                            engine::Vector2 anchor, engine::Vector2 position, float size, std::function<void()> onClick,
                            const char* english = nullptr, const char* vietnamese = nullptr);
/// A wide button with a caption.
engine::Button& WideButton(engine::Transform& parent, const std::string& name, const char* sprite,
                           engine::Vector2 position, engine::Vector2 size, const char* english, const char* vietnamese,
                           float fontSize, std::function<void()> onClick);

struct PanelParts {
    engine::GameObject* root = nullptr;
    engine::Transform* content = nullptr;
};
/// A framed panel (large 1100x760 or small 760x480) with its title and, given `onClose`, a close
/// button in the corner.
PanelParts FramedPanel(engine::Transform& parent, const std::string& name, bool large, const char* english,
                       const char* vietnamese, std::function<void()> onClose);

}  // namespace scenes::menu
