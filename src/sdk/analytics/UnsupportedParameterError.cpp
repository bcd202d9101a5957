/*
 * Formats the four names into one message for std::invalid_argument; only that text is kept, so a
 * catcher cannot read the key or type back separately.
 */
#include "sdk/analytics/UnsupportedParameterError.h"

#include <fmt/format.h>

namespace Ambrix {

UnsupportedParameterError::UnsupportedParameterError(const std::string& backend, const std::string& eventName,
                                                     const std::string& key, const std::string& typeName)
    : std::invalid_argument(fmt::format("{} cannot send event \"{}\": parameter \"{}\" holds an unsupported value ({})",
                                        backend, eventName, key, typeName)) {}

}  // namespace Ambrix
