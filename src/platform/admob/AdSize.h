#pragma once
// Banner sizes and placements, in density-independent units (dp) as the device SDK measures
// them; the network's device scale turns them into screen pixels.

namespace engine::standin::admob {

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// The screen orientation an app-open advertisement is requested for.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

struct AdSize {
    /// Width meaning "the full width of the screen".
    static constexpr int kFullWidth = -1;

    int width = 320;   ///< dp
    int height = 50;   ///< dp

    /// The standard banner, 320 x 50.
    static AdSize Banner() { return {320, 50}; }
    /// The medium rectangle, 300 x 250.
    static AdSize MediumRectangle() { return {300, 250}; }
    /// The anchored adaptive banner for the current orientation at `widthDp` (kFullWidth: the
    /// screen width): as wide as asked, and a height the network picks for that width, between
    /// 32 dp and 90 dp and at most 15% of the screen height.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp);

    bool operator==(const AdSize&) const = default;
};

}  // namespace engine::standin::admob
