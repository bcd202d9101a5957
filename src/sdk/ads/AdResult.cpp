/*
 * Converts ad results to text by using the enum's number as an index into a name table.
 */
#include "sdk/ads/AdResult.h"

#include <array>
#include <string_view>

namespace Ambrix {

namespace {
// The order must follow the enum's numbers, since position is the sole link between them.
constexpr std::array<std::string_view, 15> kNames = {
    "NotConfigured", "NotInitialized", "NotLoaded", "Canceled",   "Completed",     "Capped",     "Failed", "OtherFailed",
    "Start",         "NetworkError",   "NoFill",    "LoadFailed", "InvalidUnitId", "NoInternet", "NotShow"};
constexpr std::array<std::string_view, 7> kReportNames = {"not_configured", "not_initialized", "not_loaded", "canceled",
                                                          "completed",      "capped",          "failed"};
}  // namespace

std::string ToString(AdResult result) {
    auto index = static_cast<int>(result);
    // A number outside the table is returned as digits, so 15 gives "15".
    if (index < 0 || index >= static_cast<int>(kNames.size())) return std::to_string(index);
    return std::string(kNames[static_cast<size_t>(index)]);
}

std::string ReportName(AdResult result) {
    auto index = static_cast<int>(result);
    // Results from 7 up, such as OtherFailed, have no report name and give an empty string.
    if (index < 0 || index >= static_cast<int>(kReportNames.size())) return {};
    return std::string(kReportNames[static_cast<size_t>(index)]);
}

}  // namespace Ambrix
