/*
 * Converts the stored text of a configuration value to bool, integer or double at each read. Both
 * numeric readers share ParseWhole, which accepts the text only when all of it is used. A value
 * with a static source returns false or zero before any parsing, so an unset key logs no warning.
 */
#include "platform/firebase/ConfigValue.h"

#include "engine/app/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace engine::standin::firebase {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Needed around from_chars, which takes neither leading blanks nor a plus sign. " +5 " gives 5,
// while "12abc" fails because parsing stops at the a, and a number too large for T fails with an
// error code.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ConfigValue::BooleanValue() const {
    if (m_source == ValueSource::StaticValue) return false;
    std::string lower(Trimmed(m_text));
    // Works on a copy, so the warning below still shows the text as stored.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (lower == yes) return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (lower == no) return false;
    Log::Warning("remote config value \"{}\" of \"{}\" is not a boolean; reading false", m_text, m_key);
    return false;
}

std::int64_t ConfigValue::LongValue() const {
    if (m_source == ValueSource::StaticValue) return 0;
    std::int64_t value = 0;
    if (ParseWhole(m_text, value)) return value;
    Log::Warning("remote config value \"{}\" of \"{}\" is not an integer; reading 0", m_text, m_key);
    return 0;
}

double ConfigValue::DoubleValue() const {
    if (m_source == ValueSource::StaticValue) return 0.0;
    double value = 0.0;
    if (ParseWhole(m_text, value)) return value;
    Log::Warning("remote config value \"{}\" of \"{}\" is not a number; reading 0", m_text, m_key);
    return 0.0;
}

}  // namespace engine::standin::firebase
