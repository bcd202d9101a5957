#pragma once
// "Scenes/AdSandbox": the advertisement test scene. It shows the stand-in network's banner, an
// interstitial as soon as one loads and, a few seconds after it, a rewarded advertisement (see
// AdSandboxDirector), so `reefshot --headless --scene Scenes/AdSandbox --seconds 3 --shot
// out.png` captures the interstitial on screen.

namespace Ambrix {

inline constexpr const char* kAdSandboxScene = "Scenes/AdSandbox";

/// Registers the scene builder under kAdSandboxScene. Idempotent.
void RegisterAdSandboxScene();

}  // namespace Ambrix
