#pragma once
// The settings panel's controls part: the hold-to-fire and target-lock switches (a tick that
// lights when on) and the list of keys and gamepad buttons.

namespace engine {
class Transform;
}

namespace scenes::menu {

/// Builds the part in the settings panel's `content`, its top at `top` (content pixels).
void BuildControlSettings(engine::Transform& content, float top);

}  // namespace scenes::menu
