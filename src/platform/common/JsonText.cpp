/*
 * Appends JSON strings and numbers to the end of a caller's buffer, leaving what is already there.
 * Strings are copied in runs, with an escape, a checked UTF-8 sequence or a replacement character
 * between the runs. Numbers go through fmt, with extra care that a double stays recognisable as
 * one.
 */
#include "platform/common/JsonText.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

namespace engine::standin::common {
namespace {

// Length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    // Bytes 0x80 to 0xC1 cannot lead: they are continuation bytes or would start an overlong form
    // of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of plain printable ASCII go in one append.
        std::size_t run = i;
        while (run < text.size()) {
            const auto c = static_cast<unsigned char>(text[run]);
            if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
            ++run;
        }
        out.append(text.data() + i, run - i);
        i = run;
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8Length(text, i);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                // Only the one bad byte is skipped, so what follows is still read: 0xC3 followed
                // by 'A' gives U+FFFD and then A.
                ++i;
            } else {
                out.append(text.data() + i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: fmt::format_to(std::back_inserter(out), "\\u{:04x}", c);
        }
        ++i;
    }
    out += '"';
}

void AppendJsonNumber(std::string& out, std::int64_t value) { fmt::format_to(std::back_inserter(out), "{}", value); }

void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    const std::size_t start = out.size();
    fmt::format_to(std::back_inserter(out), "{}", value);
    // The search begins at start because earlier text in the buffer may hold a point or an e. For
    // 2.0, fmt writes "2" and the suffix makes it "2.0"; 1.5 and 1e+20 stay as they are.
    if (out.find_first_of(".eEn", start) == std::string::npos) out += ".0";
}

}  // namespace engine::standin::common
