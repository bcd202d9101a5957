#pragma once
// Turns the configuration texts under "Data/" into their table records. A text is one JSON
// object whose member names are the record's field names, exactly. A member present in the text
// replaces the record's value; a missing member (or a null) keeps it; a member the record does
// not have is ignored. Integers must be whole numbers within 32 bits; floats are read as 32-bit.
//
// Every fault throws ConfigError with one line naming the resource and the position: the line
// and column of a syntax error, or the member (and element) whose value does not fit.
//
// Arrays that the game indexes by a level, a fish kind or a cannon must be long enough for every
// index it uses (CheckLengths, part of Load): a member given with fewer entries is a fault of the
// shipped text, reported before anything indexes it. A member that is absent keeps the record's
// value (the consumer's built-in table).

#include "data/AdConfig.h"
#include "data/ConfigError.h"
#include "data/ConfigMission.h"
#include "data/ConfigNotification.h"
#include "data/ConfigShop.h"
#include "data/ConfigWeapon.h"
#include "data/DialogConfig.h"
#include "data/ExpeditionConfig.h"
#include "data/Fishes.h"
#include "data/GiftConfig.h"
#include "data/LevelConfig.h"
#include "data/OnlineGiftConfig.h"
#include "data/WaveConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace reef {

class ConfigReader {
public:
    /// Texts nested deeper than this are refused (a table is two or three levels deep).
    static constexpr int kMaxDepth = 32;

    /// The text of `resource` through engine::Resources; throws ConfigError when it is missing.
    static std::string LoadText(std::string_view resource);
    /// Parses `text` as a JSON object; throws ConfigError naming `resource` and the line and
    /// column of the fault when it does not parse or is not an object.
    static nlohmann::json ParseObject(std::string_view resource, std::string_view text);

    /// Fills `record` from the object `json` of `resource` (see the top of this file).
    static void Read(std::string_view resource, const nlohmann::json& json, AdConfig& record);
    static void Read(std::string_view resource, const nlohmann::json& json, Fishes& record);
    static void Read(std::string_view resource, const nlohmann::json& json, LevelConfig& record);
    static void Read(std::string_view resource, const nlohmann::json& json, ConfigMission& record);
    static void Read(std::string_view resource, const nlohmann::json& json, ConfigShop& record);
    static void Read(std::string_view resource, const nlohmann::json& json, ConfigWeapon& record);
    static void Read(std::string_view resource, const nlohmann::json& json, GiftConfig& record);
    static void Read(std::string_view resource, const nlohmann::json& json, OnlineGiftConfig& record);
    static void Read(std::string_view resource, const nlohmann::json& json, ConfigNotification& record);
    static void Read(std::string_view resource, const nlohmann::json& json, WaveConfig& record);
    static void Read(std::string_view resource, const nlohmann::json& json, DialogConfig& record);
    static void Read(std::string_view resource, const nlohmann::json& json, ExpeditionConfig& record);

    /// A record of type T from the text of `resource`: ParseObject, then Read into a fresh record.
    template <class T>
    static T Parse(std::string_view resource, std::string_view text);

    /// One array member that is indexed: at least `entries` entries, for `indexedBy` (as the
    /// error line words it, e.g. "relic levels 0 to 3").
    struct LengthRule {
        const char* member;
        std::size_t entries;
        const char* indexedBy;
    };
    /// The rules of the table record T (empty for a table without indexed arrays).
    template <class T>
    static const std::vector<LengthRule>& LengthRules();
    /// Throws ConfigError naming `resource` and the member when an array member of `json` that
    /// the rules of T name has fewer entries than they need (the level table's entries are
    /// checked one by one).
    template <class T>
    static void CheckLengths(std::string_view resource, const nlohmann::json& json);
    /// What the configuration manager reads a table with: Parse, then CheckLengths.
    template <class T>
    static T Load(std::string_view resource, std::string_view text);
};

}  // namespace reef
