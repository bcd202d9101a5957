#pragma once
// The scene-builder side of the wave reward and the VIP screen, as a scene editor would hold
// them: the wave reward template (WaveManager: dimmed field, panel with the wave medal and its
// digits, the milestone bubble, the plain and the doubled choice with the advertisement icon),
// and the VIP screen's content (VipUIManager: crown, the booster's three items, the claim button
// and the recharge count-down) inside the scene's VIP panel. Both in English and Vietnamese.

namespace engine {
class Transform;
}

namespace reef {
class MainManager;
}

namespace scenes {

/// Registers the wave reward template under the game scene's WaveUI path (replacing the plain
/// one) and builds the VIP screen into `vipContent`, the content area of `main`'s VipUI panel.
void BuildWaveAndVipScreens(reef::MainManager& main, engine::Transform& vipContent);

}  // namespace scenes
