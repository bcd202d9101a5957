/*
 * Turns key=value text and settings.json values into ad network settings, with one set of rules
 * for both sources. Parse and FromSettings each hand a key and its value text to Apply, which
 * checks the value and answers with an empty string or a reason. Parse is all or nothing: one bad
 * part discards the whole text. FromSettings drops just the bad value and goes on. Reasons are
 * sentence endings such as "is not a number", because the callers print them after the quoted part
 * or setting name.
 */
#include "platform/admob/AdNetworkSettings.h"

#include "engine/app/Log.h"
#include "engine/app/Settings.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <set>

namespace engine::standin::admob {

namespace {

// FromSettings looks up only the keys listed here, and the unknown-key message lists them, while
// Parse goes straight to the branches of Apply. A new key therefore needs both an entry here and a
// branch there.
constexpr std::array<std::string_view, 11> kKeys = {"fill",   "latency",   "error",   "close",
                                                    "reward", "rewardlag", "autoclose", "refresh",
                                                    "scale",  "seed",      "device"};

struct NamedError {
    std::string_view name;
    int code;
    std::string_view message;
};
// The error codes and messages of the device SDK's load errors.
constexpr std::array<NamedError, 4> kErrors = {{
    {"internal", 0, "Internal error."},
    {"invalid", 1, "Invalid request."},
    {"network", 2, "Network error."},
    {"nofill", 3, "No fill."},
}};

// Strips spaces and tabs only; a line break stays and counts as part of the text. The result is a
// view into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string KnownKeys() {
    std::string out;
    for (std::string_view k : kKeys) {
        if (!out.empty()) out += ", ";
        out += k;
    }
    return out;
}

/// A finite number that fills the whole text, or the reason it is not one.
std::string ReadNumber(std::string_view value, double& out) {
    if (value.empty()) return "has no value";
    // std::from_chars takes no leading plus, so "+0.5" is read as "0.5". A lone "+" becomes empty
    // here and is then refused by the parse.
    if (value.front() == '+') value.remove_prefix(1);
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, out);
    // The end check refuses trailing characters: "5s" stops at the "s". from_chars also reads
    // "inf" and "nan", which isfinite turns away, so the range comparisons in ReadRange never meet
    // a NaN.
    if (ec != std::errc() || ptr != end || !std::isfinite(out)) return "is not a number";
    return {};
}

// Both bounds are inclusive. `out` is written only once the value has passed, so callers can hand
// in a settings field directly and a refusal leaves it as it was.
std::string ReadRange(std::string_view value, double lo, double hi, double& out) {
    double v = 0;
    if (std::string why = ReadNumber(value, v); !why.empty()) return why;
    if (v < lo || v > hi) {
        // An infinite upper bound means there is no limit, so the message names just the lower
        // one: refresh=-1 gives "must be 0 or more".
        if (std::isinf(hi)) return fmt::format("must be {} or more", lo);
        return fmt::format("must be between {} and {}", lo, hi);
    }
    out = v;
    return {};
}

}  // namespace

// Keys are matched exactly, case included, and neither argument is trimmed here; callers do that
// first. A refused value changes no field.
std::string AdNetworkSettings::Apply(std::string_view key, std::string_view value) {
    constexpr double kInf = INFINITY;
    if (key == "fill") return ReadRange(value, 0, 1, fillRate);
    if (key == "latency") return ReadRange(value, 0, 60, latencySeconds);
    if (key == "close") return ReadRange(value, 0, 60, closeDelaySeconds);
    if (key == "reward") return ReadRange(value, 0, 600, rewardSeconds);
    if (key == "rewardlag") return ReadRange(value, 0, 60, rewardLagSeconds);
    if (key == "refresh") return ReadRange(value, 0, kInf, bannerRefreshSeconds);
    if (key == "scale") {
        double v = 0;
        if (std::string why = ReadRange(value, 0.5, 8, v); !why.empty()) return why;
        deviceScale = v;
        return {};
    }
    if (key == "autoclose") {
        // Never closing is stored as -1 but can only be asked for by word, since a negative number
        // falls outside the 0 to 600 range below.
        if (value == "off" || value == "never") {
            autoCloseSeconds = -1;
            return {};
        }
        return ReadRange(value, 0, 600, autoCloseSeconds);
    }
    if (key == "seed") {
        if (value.empty()) return "has no value";
        uint64_t v = 0;
        const char* end = value.data() + value.size();
        // Parsing into an unsigned 64-bit integer refuses any sign, and a value too large for it
        // comes back as an error rather than wrapping. "3.5" stops at the point and fails the end
        // check.
        auto [ptr, ec] = std::from_chars(value.data(), end, v);
        if (ec != std::errc() || ptr != end) return "is not a whole number of 0 or more";
        seed = v;
        return {};
    }
    if (key == "error") {
        // Code and message are set together from one row, so a load error can't pair one error's
        // code with another's text.
        for (const NamedError& e : kErrors) {
            if (value == e.name) {
                errorCode = e.code;
                errorMessage = std::string(e.message);
                return {};
            }
        }
        return "is not one of nofill, network, internal, invalid";
    }
    if (key == "device") {
        if (value.empty()) return "has no value";
        deviceId = std::string(value);
        return {};
    }
    return fmt::format("is not a setting (known: {})", KnownKeys());
}

AdNetworkSettings::ParseResult AdNetworkSettings::Parse(std::string_view text, const AdNetworkSettings& base) {
    ParseResult result;
    result.settings = base;
    AdNetworkSettings work = base;
    // std::less<> lets the set be searched with a string_view without building a string for each
    // lookup.
    std::set<std::string, std::less<>> seen;
    auto refuse = [&](std::string message) {
        result.ok = false;
        result.error = std::move(message);
        result.settings = base;
        return result;
    };
    // Blank text is accepted as "no changes" and has to be caught before the loop, which would
    // refuse it as an empty first part.
    if (Trim(text).empty()) return result;

    size_t start = 0;
    int index = 0;
    // Using <= gives a trailing comma its own empty part: in "fill=1," the comma is at 6, start
    // becomes 7, equal to the size, and part 2 is refused as empty.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view part = Trim(text.substr(start, comma - start));
        ++index;
        if (part.empty()) return refuse(fmt::format("ad settings: part {} is empty (expected key=value)", index));
        // Splits at the first '=', so a value may itself contain one: "device=a=b" gives the value
        // "a=b". A comma can't appear in a value, as it ends the part.
        size_t eq = part.find('=');
        if (eq == std::string_view::npos)
            return refuse(fmt::format("ad settings: \"{}\" is not of the form key=value", part));
        std::string_view key = Trim(part.substr(0, eq));
        std::string_view value = Trim(part.substr(eq + 1));
        if (key.empty()) return refuse(fmt::format("ad settings: \"{}\" has no key", part));
        if (seen.contains(key)) return refuse(fmt::format("ad settings: \"{}\" is given more than once", key));
        seen.emplace(key);
        if (std::string why = work.Apply(key, value); !why.empty())
            return refuse(fmt::format("ad settings: \"{}\" {}", part, why));
        start = comma + 1;
        if (comma == text.size()) break;
    }
    result.settings = std::move(work);
    return result;
}

AdNetworkSettings::ParseResult AdNetworkSettings::Parse(std::string_view text) {
    return Parse(text, AdNetworkSettings{});
}

namespace {
// The settings are read by the network and again by the program's start; a bad one is told of
// once per run, not once per reading.
void WarnOnce(const std::string& text) {
    // Keyed by the full message, so a setting that later fails for a different reason is still
    // reported.
    static std::set<std::string> told;
    if (told.insert(text).second) Log::Warning("{}", text);
}
}  // namespace

AdNetworkSettings AdNetworkSettings::FromSettings() {
    AdNetworkSettings out;
    // Each key is read once and on its own, so a bad value costs only that setting and the others
    // still apply.
    for (std::string_view key : kKeys) {
        std::string name = "ads_" + std::string(key);
        if (!Settings::Has(name)) continue;
        nlohmann::json value = Settings::Get<nlohmann::json>(name, nlohmann::json());
        std::string text;
        if (value.is_string()) {
            // Numbers are turned back into text so that they pass through the same checks in Apply
            // as command-line values. Other JSON types, such as true, null or a list, are refused
            // below.
            text = value.get<std::string>();
        } else if (value.is_number_unsigned() || value.is_number_integer()) {
            text = value.dump();
        } else if (value.is_number_float()) {
            text = fmt::format("{}", value.get<double>());
        } else {
            WarnOnce(fmt::format("setting \"{}\" must be a number or a text; using its default", name));
            continue;
        }
        AdNetworkSettings trial = out;
        if (std::string why = trial.Apply(key, Trim(text)); !why.empty()) {
            WarnOnce(fmt::format("setting \"{}\" {}; using its default", name, why));
            continue;
        }
        out = std::move(trial);
    }
    return out;
}

}  // namespace engine::standin::admob
