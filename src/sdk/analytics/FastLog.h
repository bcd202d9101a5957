#pragma once
// Straight-to-console logging for the SDK's prefixed messages. Long texts are split into
// entries of at most 900 UTF-16 units, as the device console truncates longer lines.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Ambrix {

class FastLog {
public:
    /// Longest entry, in UTF-16 units.
    static constexpr std::size_t MaxEntryUnits = 900;

    /// Writes `message` as one information-level line, unsplit.
    static void Debug(std::string_view message);
    /// Writes `message` at information level, split into entries (see Split).
    static void Info(std::string_view message);
    /// Writes `message` at warning level, split into entries.
    static void Warn(std::string_view message);
    /// Writes `message` at error level, split into entries.
    static void Error(std::string_view message);

    /// The entries a text is written as: pieces of MaxEntryUnits UTF-16 units and the rest (one
    /// empty entry for an empty text). A character outside the basic plane is never cut: when
    /// its two units straddle a boundary it starts the next entry. Bytes that are not UTF-8
    /// count one unit each.
    static std::vector<std::string_view> Split(std::string_view text);
    /// `text` with every '{' and '}' doubled, for the console's formatted write.
    static std::string EscapeBraces(std::string_view text);
};

}  // namespace Ambrix
