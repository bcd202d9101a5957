#pragma once
// The scene-builder side of the hunter crest component, as a scene editor would lay it out in the
// HUD: the stage clock (the clock icon, or the hunter clock plate, as its background and the
// "mm:ss" text with an outline beside it), the crest show (the crest on its medallion, the
// Mystic Lure's panel, the markers of their paths and the crest's resting place) and the hunter
// theme (the gilded top band and six ornaments, hidden until the Hunter Crest is owned).

namespace engine {
class Transform;
}

namespace reef {

/// Object names the builder gives, for the scene and for lookups.
inline constexpr const char* kHunterCrestObject = "HunterCrest";
inline constexpr const char* kStageClockObject = "StageClock";
inline constexpr const char* kStageClockTextObject = "StageClockText";

/// Builds, under `hudCanvas` (the HUD canvas's transform, or any UI object under it; must not be
/// null), the HunterCrest object with its HunterCrestAnimation, the stage clock at the top of
/// the HUD right of the level bar (showing a full stage), the crest show and the hunter theme.
/// Its objects wake together when the outermost wake batch closes (at once when none is open).
void BuildStageClock(engine::Transform* hudCanvas);

}  // namespace reef
