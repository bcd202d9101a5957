#pragma once
// Writing JSON text straight into a buffer, for event lines on the frame loop: building a JSON
// document first costs several times more than the event itself.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::standin::common {

/// Appends `text` as a JSON string: quoted, with quotes, backslashes and control characters
/// escaped; bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view text);
/// Appends an integer.
void AppendJsonNumber(std::string& out, std::int64_t value);
/// Appends a floating-point number that reads back as one ("2.0", not "2"); null when not finite.
void AppendJsonNumber(std::string& out, double value);

}  // namespace engine::standin::common
