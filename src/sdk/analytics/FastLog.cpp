/*
 * Writes messages to the engine log, cutting long ones into entries first. The cut walks the UTF-8
 * text character by character, counting UTF-16 units while slicing at byte offsets, so no entry
 * ends inside a well-formed character. Each entry then has its braces doubled and goes through a
 * format call that makes them single again. Info, Warn and Error take this path; Debug bypasses
 * it.
 */
#include "sdk/analytics/FastLog.h"

#include "engine/app/Log.h"

#include <fmt/format.h>

namespace Ambrix {

namespace {

// Length in bytes and in UTF-16 units of the UTF-8 character at `text[i]`; a byte that does not
// start a well-formed character counts as one byte and one unit.
void MeasureCharacter(std::string_view text, std::size_t i, std::size_t& bytes, std::size_t& units) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
        length = 2;
    }
    // A sequence that runs past the end or lacks a continuation byte (10xxxxxx) falls back to one
    // byte, so the walk keeps moving and never reads beyond the text.
    if (length > 1) {
        if (i + length > text.size()) {
            length = 1;
        } else {
            for (std::size_t k = 1; k < length; ++k) {
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                    length = 1;
                    break;
                }
            }
        }
    }
    bytes = length;
    // Four-byte characters lie outside the basic plane and take a surrogate pair in UTF-16.
    units = length == 4 ? 2 : 1;
}

void WriteSplit(engine::LogLevel level, std::string_view message) {
    for (std::string_view entry : FastLog::Split(message)) {
        // The console's formatted write reads the doubled braces back as single ones.
        engine::Log::Write(level, fmt::format(fmt::runtime(FastLog::EscapeBraces(entry))));
    }
}

}  // namespace

// The entries are views into `text`, so its storage must stay alive while they are used.
std::vector<std::string_view> FastLog::Split(std::string_view text) {
    std::vector<std::string_view> entries;
    std::size_t start = 0;
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t bytes = 0;
        std::size_t charUnits = 0;
        MeasureCharacter(text, i, bytes, charUnits);
        // The entry closes before the character that would overflow it: at 899 units, a two-unit
        // character starts the next entry and leaves this one at 899.
        if (units + charUnits > MaxEntryUnits) {
            entries.push_back(text.substr(start, i - start));
            start = i;
            units = 0;
        }
        units += charUnits;
        i += bytes;
    }
    entries.push_back(text.substr(start));
    return entries;
}

std::string FastLog::EscapeBraces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '{' || c == '}') out += c;
    }
    return out;
}

void FastLog::Debug(std::string_view message) {
    engine::Log::Write(engine::LogLevel::Info, message);
}

void FastLog::Info(std::string_view message) {
    WriteSplit(engine::LogLevel::Info, message);
}

void FastLog::Warn(std::string_view message) {
    WriteSplit(engine::LogLevel::Warning, message);
}

void FastLog::Error(std::string_view message) {
    WriteSplit(engine::LogLevel::Error, message);
}

}  // namespace Ambrix
