/*
 * Sizes an anchored adaptive banner by converting the screen from pixels to dp and fitting the
 * height to the width and the screen.
 */
#include "platform/admob/AdSize.h"

#include "platform/admob/AdNetwork.h"

#include "engine/app/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine::standin::admob {

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) {
    float scale = AdNetwork::Shared().DeviceScale();
    int screenWidthDp = static_cast<int>(std::floor(Screen::width() / scale));
    int screenHeightDp = static_cast<int>(std::floor(Screen::height() / scale));
    int width = widthDp == kFullWidth ? screenWidthDp : std::clamp(widthDp, 1, screenWidthDp);
    // Wider banners get taller creatives, as phone and tablet banners do.
    int height = width < 468 ? 50 : (width < 728 ? 60 : 90);
    // The floor is applied last and beats the 15% cap: a screen 200 dp high caps at 30, yet gives
    // 32.
    height = std::max(32, std::min(height, static_cast<int>(screenHeightDp * 0.15f)));
    return {width, height};
}

}  // namespace engine::standin::admob
