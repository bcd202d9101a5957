#pragma once
// The mark on a member of an analytics event object that makes it an event parameter.

#include <optional>
#include <string>

namespace Ambrix {

struct AnalyticsParameterAttribute {
    /// The parameter's key; absent means the member's own name.
    std::optional<std::string> Name;
};

}  // namespace Ambrix
