/*
 * Writes the save store out as a JSON file and takes such a file back in. Export fills a ".part"
 * file and renames it over the target only after the write succeeded. Import checks the file's
 * size, reads it into memory and hands the text to ImportSaveText, which parses it and gathers
 * converted, checked values in a list. Only when that list is complete is the store cleared,
 * refilled and saved, so a bad key returns before the store is touched.
 */
#include "data/SaveTransfer.h"

#include "data/SaveTable.h"
#include "engine/storage/PrefsStore.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <limits>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace reef {
namespace {

/// A save is a few hundred keys; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

}  // namespace

std::string ExportSave(const engine::PrefsStore& store, const std::string& path) {
    const std::filesystem::path target(path);
    std::filesystem::path temporary = target;
    // The suffix is appended to the whole name, "a.json" becoming "a.json.part", which keeps the
    // file in the target's folder, so the rename does not have to cross file systems.
    temporary += ".part";
    {
        // The block around the stream closes it before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return fmt::format("{}: cannot write there", path);
        out << store.ToJson() << "\n";
        // Pushes buffered bytes out now, so that a full disk shows in the stream's state; an error
        // met only in the destructor would go unnoticed.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return fmt::format("{}: the write failed", path);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return fmt::format("{}: {}", path, ec.message());
    }
    return {};
}

std::string ImportSave(engine::PrefsStore& store, const std::string& path) {
    std::error_code ec;
    // Asked before anything is read, so an oversized file never reaches memory. A missing path
    // fails here too, through ec.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return fmt::format("{}: {}", path, ec.message());
    if (size > kMaxFileBytes) return fmt::format("{}: {} bytes is too large for a save", path, size);
    std::ifstream in(path, std::ios::binary);
    if (!in) return fmt::format("{}: cannot read it", path);
    std::stringstream text;
    text << in.rdbuf();
    return ImportSaveText(store, text.str(), path);
}

std::string ImportSaveText(engine::PrefsStore& store, std::string_view text, const std::string& path) {
    // Values are plain numbers and texts: a nested value is refused at its key, and never built.
    std::string nestedKey;
    std::string lastKey;
    const auto callback = [&](int depth, nlohmann::ordered_json::parse_event_t event, nlohmann::ordered_json& parsed) {
        // In {"a":{"b":1}} the key "a" arrives at depth 1 and is remembered; "b" arrives at depth
        // 2, so nestedKey becomes "a" and the false result drops the inner part. Only the first
        // such key is kept. An empty {} or [] raises no event below depth 1 and is refused later,
        // by the type tests in the loop.
        if (depth == 1 && event == nlohmann::ordered_json::parse_event_t::key) lastKey = parsed.get<std::string>();
        if (depth > 1 && nestedKey.empty()) nestedKey = lastKey;
        return depth <= 1;
    };
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text, callback);
    } catch (const nlohmann::json::parse_error& e) {
        return fmt::format("{}: not a save file (byte {}: not JSON)", path, e.byte);
    } catch (const nlohmann::json::out_of_range&) {
        return fmt::format("{}: not a save file (a number too large to read)", path);
    }
    if (!json.is_object()) return fmt::format("{}: not a save file (expected one JSON object of keys)", path);
    if (!nestedKey.empty()) return fmt::format("{}: key \"{}\": should be a single value", path, nestedKey);

    std::vector<std::pair<std::string, engine::PrefValue>> values;
    values.reserve(json.size());
    for (const auto& [key, value] : json.items()) {
        engine::PrefValue stored;
        // Tested as unsigned first: 18446744073709551615 read as a long long would become -1 and
        // slip through the range test below.
        if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
            return fmt::format("{}: key \"{}\": {} does not fit a whole number", path, key, value.dump());
        } else if (value.is_number_integer()) {
            const long long n = value.get<long long>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                return fmt::format("{}: key \"{}\": {} does not fit a whole number", path, key, n);
            stored = static_cast<int>(n);
        } else if (value.is_number_float()) {
            // Checked as a double first: a value beyond float's range cannot be converted.
            const double d = value.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
                return fmt::format("{}: key \"{}\": {} is out of range", path, key, value.dump());
            stored = static_cast<float>(d);
        } else if (value.is_string()) {
            stored = value.get<std::string>();
        } else {
            return fmt::format("{}: key \"{}\": should be a number or a text", path, key);
        }
        // A number in a float key keeps the float kind, whether written 1 or 1.0.
        const std::optional<SaveRule> rule = SaveRuleFor(key);
        // Only this direction is converted: 3.0 at an Int key stays a float and is refused as the
        // wrong kind.
        if (rule && rule->kind == SaveKind::Float)
            if (const int* i = std::get_if<int>(&stored)) stored = static_cast<float>(*i);
        // Must follow the conversion above, since it judges the value exactly as it will be
        // stored.
        if (std::string problem = SaveValueProblem(key, stored); !problem.empty())
            return fmt::format("{}: key \"{}\": {}", path, key, problem);
        values.emplace_back(key, std::move(stored));
    }

    // Everything passed: the store becomes the file, in one commit.
    store.DeleteAll();
    // Each value was built above as an int, a float or a string, so the last branch can take the
    // string without a test. Keys the file lacks stay deleted.
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
        else store.SetString(key, std::get<std::string>(value));
    }
    if (!store.Save()) return fmt::format("{}: the save store could not be written; it is unchanged", path);
    return {};
}

}  // namespace reef
