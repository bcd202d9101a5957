/*
 * Turns conversion-data text into a record in two steps: the whole text is parsed under a depth
 * limit, then five members are copied out by key. The parser failures caught here leave as
 * std::invalid_argument, the same type the member readers throw, so a caller can handle a bad
 * record in one place.
 */
#include "sdk/analytics/AdCampaignData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Ambrix::AdCampaigns {
namespace {

// Attribution records are flat; anything deeper is not one.
constexpr int kMaxDepth = 16;

// Thrown out of the parser callback to stop at once; returning false there would only discard the
// value and parse on.
struct TooDeep {};

void ReadText(const nlohmann::json& record, const char* key, std::string& field) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return;
    if (it->is_string()) {
        field = it->get<std::string>();
    } else if (it->is_number() || it->is_boolean()) {
        // Gives 123 as "123" and true as "true". Strings take the branch above because dump would
        // wrap them in quotes.
        field = it->dump();
    } else {
        throw std::invalid_argument(fmt::format("\"{}\" holds a JSON {}, not a text", key, it->type_name()));
    }
}

void ReadFlag(const nlohmann::json& record, const char* key, bool& field) {
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return;
    if (it->is_boolean()) {
        field = it->get<bool>();
        return;
    }
    if (it->is_string()) {
        const std::string text = it->get<std::string>();
        // Only these exact spellings count: "TRUE", "1" and the number 1 all end at the throw
        // below.
        if (text == "true" || text == "True") {
            field = true;
            return;
        }
        if (text == "false" || text == "False") {
            field = false;
            return;
        }
    }
    throw std::invalid_argument(fmt::format("\"{}\" holds {}, not a flag", key, it->dump()));
}

}  // namespace

AdCampaignData AdCampaignData::FromJson(const std::string& text) {
    nlohmann::json record;
    try {
        record = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            // The outermost object opens at depth 0 and its members report 1, so a flat record
            // stays far below the limit; depth 17 is the first to throw.
            if (depth > kMaxDepth) throw TooDeep{};
            return true;
        });
    } catch (const nlohmann::json::parse_error& e) {
        throw std::invalid_argument(fmt::format("conversion data does not parse at byte {}: {}", e.byte, e.what()));
    } catch (const TooDeep&) {
        throw std::invalid_argument(fmt::format("conversion data nests deeper than {} levels", kMaxDepth));
    } catch (const nlohmann::json::out_of_range&) {
        throw std::invalid_argument("conversion data holds a number too large to read");
    }
    // Needed because find on an array or a scalar just reports nothing found, so "[1]" would
    // otherwise yield a record of initial values.
    if (!record.is_object())
        throw std::invalid_argument(fmt::format("conversion data is a JSON {}, not an object", record.type_name()));
    AdCampaignData data;
    ReadText(record, "media_source", data.MediaSource);
    ReadText(record, "campaign", data.Campaign);
    ReadText(record, "campaign_id", data.CampaignId);
    ReadFlag(record, "is_first_launch", data.IsFirstLaunch);
    ReadText(record, "af_status", data.AfStatus);
    return data;
}

}  // namespace Ambrix::AdCampaigns
