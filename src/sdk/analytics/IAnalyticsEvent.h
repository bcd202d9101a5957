#pragma once
// An event object: a name plus the members marked as parameters. C++ has no reflection, so an
// event type lists its marked public members itself, in declaration order, with their current
// values; the analytics manager turns that list into the event's parameter map.

#include "sdk/analytics/AnalyticsParameterAttribute.h"
#include "sdk/analytics/AnyValue.h"

#include <string>
#include <vector>

namespace Ambrix {

/// One marked member of an event object.
struct AnalyticsEventMember {
    std::string memberName;                 ///< the member's own name
    AnalyticsParameterAttribute attribute;  ///< its mark, with the optional parameter name
    AnyValue value;                         ///< its value at the time of the call
};

class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;
    /// The event's name.
    virtual std::string Name() const = 0;
    /// Every marked public member, in declaration order, with its current value.
    virtual std::vector<AnalyticsEventMember> MarkedMembers() const = 0;
};

}  // namespace Ambrix
