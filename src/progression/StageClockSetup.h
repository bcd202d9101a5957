#pragma once
// The scene-builder side of the stage clock: the hunter crest component with its clock (the
// clock icon as its background and the "mm:ss" text with an outline beside it), as a scene
// editor would lay it out in the HUD.

namespace engine {
class Transform;
}

namespace reef {

/// Object names the builder gives, for the scene and for lookups.
inline constexpr const char* kHunterCrestObject = "HunterCrest";
inline constexpr const char* kStageClockObject = "StageClock";
inline constexpr const char* kStageClockTextObject = "StageClockText";

/// Builds, under `hudCanvas` (the HUD canvas's transform, or any UI object under it; must not be
/// null), the HunterCrest object with its HunterCrestAnimation and the stage clock at the top of
/// the HUD right of the level bar, showing a full stage. Its objects wake together when the
/// outermost wake batch closes (at once when none is open).
void BuildStageClock(engine::Transform* hudCanvas);

}  // namespace reef
