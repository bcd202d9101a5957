#pragma once
// The outcome of a load or show, and the pair a show answers with.

#include <string>

namespace Ambrix {

enum class AdResult : int {
    NotConfigured = 0,
    NotInitialized = 1,
    NotLoaded = 2,
    Canceled = 3,
    Completed = 4,
    Capped = 5,
    Failed = 6,
    // Declared for other networks; nothing in this SDK produces them.
    OtherFailed = 7,
    Start = 8,
    NetworkError = 9,
    NoFill = 10,
    LoadFailed = 11,
    InvalidUnitId = 12,
    NoInternet = 13,
    NotShow = 14,
};

/// The enumerator's name ("Completed"); a value outside the enumeration prints as its number.
std::string ToString(AdResult result);
/// The name used in show reports ("completed"); empty for the values that have none (7 to 14).
std::string ReportName(AdResult result);

/// What a show answers: the outcome and a message ("No ads", "Capped", the network's text...).
struct ShowResult {
    AdResult result = AdResult::NotConfigured;
    std::string message;

    bool operator==(const ShowResult&) const = default;
};

}  // namespace Ambrix
