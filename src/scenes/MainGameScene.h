#pragma once
// "Scenes/MainGame": the game scene as a scene editor would hold it — the underwater background
// with its wave-change wipe, the heads-up display (gold and shell counters with their floating
// "won" texts, level and power bars, stage clock, shop, missions, VIP, pause, sound and language
// buttons), the HUD panels (shop, missions, VIP, pause menu) behind one dimming layer, the
// parents the bonus screens, rating prompt, wave reward and dialogs are created under, the pool
// of floating gold texts, and the scene's music — all wired into the scene's MainManager.
//
// The templates the controller creates from are registered here as plain framed panels with a
// title and a way out; the components that own those screens register their full templates
// under the same paths, which replaces these (a later registration wins). The bonus rounds'
// templates come from BonusSceneSetup.h.

namespace scenes {

inline constexpr const char* kMainGameScene = "Scenes/MainGame";

/// Template paths the game scene's controller creates from.
inline constexpr const char* kFloatingGoldTextTemplate = "Templates/FloatingGoldText";
inline constexpr const char* kBonusSharkTemplate = "Templates/BonusSharkUI";
inline constexpr const char* kBonusMermaidTemplate = "Templates/BonusMermaidUI";
inline constexpr const char* kBonusMarlinTemplate = "Templates/BonusMarlinUI";
inline constexpr const char* kWaveRewardTemplate = "Templates/WaveUI";
inline constexpr const char* kRatingAppTemplate = "Templates/RatingApp";
inline constexpr const char* kNoVideoDialogTemplate = "Templates/NoVideoDialog";
inline constexpr const char* kExpeditionTemplate = "Templates/Expedition";

/// Registers the scene and its templates.
void RegisterMainGameScene();

}  // namespace scenes
