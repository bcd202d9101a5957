/*
 * Answers platform requests without a device: the asynchronous ones return finished tasks with
 * fixed results, and only the screen size is computed, from the engine's current screen values.
 */
#include "sdk/PlatformEditor.h"

#include "engine/app/Screen.h"

#include <climits>
#include <cmath>

namespace Ambrix {

namespace {

int RoundHalfToEven(double value) {
    if (!std::isfinite(value)) return 0;
    // Halving first picks the even neighbour: 2.5 gives 2 * round(1.25) = 2, and 3.5 gives 2 *
    // round(1.75) = 4. Plain std::round would turn 2.5 into 3.
    double rounded = value - std::floor(value) == 0.5 ? 2.0 * std::round(value / 2.0) : std::round(value);
    // Converting a double outside int's range is undefined behaviour, so the value is clamped
    // before the cast.
    if (rounded > INT_MAX) return INT_MAX;
    if (rounded < INT_MIN) return INT_MIN;
    return static_cast<int>(rounded);
}

}  // namespace

engine::Task<TrackingAuthorizationStatus> PlatformEditor::RequestTrackingAuthorization() {
    return engine::Task<TrackingAuthorizationStatus>::FromResult(TrackingAuthorizationStatus::Authorized);
}

std::pair<int, int> PlatformEditor::PointsOf(int widthPixels, int heightPixels, float dpi) {
    // At 326 dpi the scale is 2, so 1170 pixels give 585 points. A zero, negative or non-finite
    // dpi also uses 2.
    const double scale = dpi > 0.0f && std::isfinite(dpi) ? static_cast<double>(dpi) / 163.0 : 2.0;
    return {RoundHalfToEven(widthPixels / scale), RoundHalfToEven(heightPixels / scale)};
}

std::pair<int, int> PlatformEditor::GetScreenSizePt() {
    return PointsOf(engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi());
}

engine::Task<std::string> PlatformEditor::GetAdvertisingId() {
    return engine::Task<std::string>::FromResult(std::string());
}

engine::Task<std::string> PlatformEditor::FetchSocket(const std::string&, int, const std::string&) {
    return engine::Task<std::string>::FromResult(std::string());
}

engine::Task<bool> PlatformEditor::TestConnection(const std::string&, float) {
    return engine::Task<bool>::FromResult(true);
}

}  // namespace Ambrix
