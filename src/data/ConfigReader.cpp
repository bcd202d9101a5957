/*
 * Turns the JSON text of a configuration table into a typed record and throws a ConfigError at the
 * first fault. Load parses the text once, has the Read overload of the record copy and check each
 * member through MemberReader, then compares array lengths in the same JSON with the LengthRules
 * of the type. Parse takes the first two steps and skips the lengths. A member that is absent or
 * null leaves the record's default in place, and it is not a fault. The templates are defined
 * here, so a new table needs a Read overload, a Parse instantiation and a REEF_CONFIG_TABLE line
 * before other files can link to it.
 */
#include "data/ConfigReader.h"

#include "engine/app/Resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace reef {
namespace {

using nlohmann::json;

// A short, readable form of a value for error lines.
std::string Describe(const json& value) {
    // A dump of more than 40 bytes keeps its first 37 and gains three dots, so a long array still
    // fits the one-line message.
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    // The JSON type comes first, so 31 reads "number 31" and a quoted 31 reads "string" followed
    // by the quoted text.
    return fmt::format("{} {}", value.type_name(), text);
}

// The range a number of a table must lie in, both ends included.
struct Range {
    // The bounds are 64 bits wide, so a 32-bit value is widened for the comparison and nothing
    // wraps.
    std::int64_t low;
    std::int64_t high;
};
// Bounds for members stored as float; the float is widened to double when compared.
struct FloatRange {
    double low;
    double high;
};

// Every number a table holds has its range here, one block per table, beside the readers below.
// A shipped table outside them ends the start with one line naming the table, the member, the
// value and the range. The bounds keep every sum the game forms from them (a gift chain, a task
// budget at the highest level, a coin ceiling after every upgrade) inside 32 bits.
constexpr std::int64_t kMaxAmount = 100'000'000;  // gold, hit points, prices, rewards
// Fourteen fish kinds at this bound add up to 14,000,000, well inside 32 bits.
constexpr std::int64_t kMaxWeight = 1'000'000;
constexpr std::int64_t kMaxSwarm = 30;            // fish of one swarm
constexpr std::int64_t kMaxPopulation = 100;      // base fish on the field
// A 2 is refused at the start instead of being taken for on or off.
constexpr Range kSwitch{0, 1};                    // tested for 1
constexpr FloatRange kDelaySeconds{0, 600};
// Both ends count, so 24 is accepted as well as 0.
constexpr FloatRange kHourOfDay{0, 24};
constexpr FloatRange kHours{0, 24 * 366};         // a year at most
// Each table has one unnamed struct with a single constant object, so short names such as weight
// or count can repeat between tables with different bounds.
struct {
    Range goldEachFish{0, kMaxAmount};
    Range healthPoint{0, kMaxAmount};
    Range weight{0, kMaxWeight};
    Range count{0, kMaxSwarm};
    Range population{0, kMaxPopulation};
} constexpr kFishRanges;
// Applies to the members of a single entry of "levels", not to the list as a whole.
struct {
    Range level{0, 9999};
    Range weight{0, kMaxWeight};
    Range count{0, kMaxSwarm};
} constexpr kLevelRanges;
// The two integer ranges are applied to every entry of a price or stat list; the laser share is a
// single number, where 1 means that one unit fills the bar.
struct {
    Range price{0, kMaxAmount};
    Range stat{0, kMaxAmount};
    FloatRange laserPerUnit{0, 1};  // share of the laser bar one unit fills
} constexpr kWeaponRanges;
struct {
    Range plugin{0, 1000};  // an identifier, not read by the game
} constexpr kAdRanges;
struct {
    // budget = base + level x per level, rewards grow every five or ten levels; levels end at 9999.
    Range baseDifficulty{0, 1'000'000};
    // At the highest level the budget is 1,000,000 + 9999 × 100,000 = 1,000,900,000, under the
    // 32-bit limit of 2,147,483,647. Raise either bound only after redoing this sum.
    Range difficultyPerLevel{0, 100'000};
    // At level 9999 the five-level factor is 1 + 1999 = 2000, so the largest coin reward is
    // 200,000,000.
    Range rewardCoins{0, 100'000};
    Range rewardShells{0, 100'000};
} constexpr kMissionRanges;
struct {
    // ceiling = base + per upgrade x upgrades, and the stored upgrades end at 10,000.
    Range baseCoinRegenLimit{0, 1'000'000};
    // The highest ceiling is 1,000,000 + 10,000 × 10,000 = 101,000,000.
    Range coinRegenPerUpgrade{0, 10'000};
    Range boosterPrice{0, kMaxAmount};
} constexpr kShopRanges;
struct {
    // The chain pays starting + per time x index for up to 20 gifts.
    Range giftNumber{0, 20};
    // Used for the starting gold and the step alike. Even index 20 gives 100,000,000 + 20 ×
    // 100,000,000 = 2,100,000,000, which just fits in 32 bits, so this bound has almost no room to
    // grow.
    Range gold{0, kMaxAmount};
} constexpr kGiftRanges;
struct {
    // Hours outside 0 to 24 are read as 6 by the online gift itself, so any finite hour is taken.
    FloatRange resetTime{-1e9, 1e9};
} constexpr kOnlineGiftRanges;
struct {
    Range giftSmallAmount{0, 1'000'000};
    Range increasePer3Waves{0, 100'000};
} constexpr kWaveRanges;
struct {
    Range bonusPercent{0, 10'000};
    Range display{0, 1'000'000};
    Range amount{0, kMaxAmount};  // rewards and requirements
    Range level{0, 9999};
    // Starts at 1 where the other ranges start at 0 or below, because zero seconds per coin would
    // describe no usable rate.
    Range bonusLimitSecond{1, 3600};  // seconds per coin of the regeneration
} constexpr kExpeditionRanges;

// Reads the members of one JSON object of one resource, naming the member on every fault.
class MemberReader {
public:
    // Keeps a view of the resource name and a reference to the object, copying neither, so both
    // must outlive the reader. An empty path stands for the top level of the text; a nested reader
    // gets the place of its object, such as "levels"[2].
    MemberReader(std::string_view resource, const json& object, std::string path = {})
        : m_resource(resource), m_object(object), m_path(std::move(path)) {}

    // The value passes ToInt and then InRange before it is assigned, so a refused number never
    // reaches the record.
    void Field(const char* name, int& out, Range range) const {
        if (const json* v = Find(name)) out = InRange(ToInt(*v, Where(name)), range, Where(name), *v);
    }
    // Ints replaces the list first and the entries are checked afterwards, so on a range fault the
    // list already holds the refused values. That does no harm while the caller drops the record
    // when the exception passes, as Parse and Load do. The second Find keeps defaults from being
    // checked when the member is absent.
    void Field(const char* name, std::vector<int>& out, Range range) const {
        Ints(name, out);
        if (const json* v = Find(name))
            for (size_t i = 0; i < out.size(); ++i) InRange(out[i], range, fmt::format("{}[{}]", Where(name), i), (*v)[i]);
    }
    void Field(const char* name, float& out, FloatRange range) const {
        if (const json* v = Find(name)) {
            out = ToFloat(*v, Where(name));
            // A NaN would pass both comparisons, but ToFloat has already refused anything that is
            // not finite.
            if (out < range.low || out > range.high) {
                // The rule needs a named string because Fail takes a plain character pointer,
                // which must stay valid until the message is built.
                const std::string rule = fmt::format("must be from {} to {}", range.low, range.high);
                Fail(Where(name), rule.c_str(), *v);
            }
        }
    }

private:
    // Converts a whole array or nothing: the entries gather in a local list that replaces the old
    // one only after the last has converted. The text's array is not merged with the default, so
    // two entries in the text give a list of two, and an empty array gives an empty list.
    void Ints(const char* name, std::vector<int>& out) const {
        const json* v = Find(name);
        if (!v) return;
        const std::string where = Where(name);
        RequireArray(*v, where);
        std::vector<int> values;
        values.reserve(v->size());
        // A null entry is a fault here, unlike a null member, since ToInt accepts numbers alone.
        for (size_t i = 0; i < v->size(); ++i) values.push_back(ToInt((*v)[i], fmt::format("{}[{}]", where, i)));
        out = std::move(values);
    }

public:
    // The overload for text lists takes no range; an entry is checked only for its type, by
    // ToText.
    void Field(const char* name, std::vector<std::string>& out) const {
        const json* v = Find(name);
        if (!v) return;
        const std::string where = Where(name);
        RequireArray(*v, where);
        std::vector<std::string> values;
        values.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) values.push_back(ToText((*v)[i], fmt::format("{}[{}]", where, i)));
        out = std::move(values);
    }
    // Reads a list of objects by giving each its own MemberReader, which brings the integer checks
    // and the naming of faults down to the nested members.
    void Field(const char* name, std::vector<Levels>& out) const {
        const json* v = Find(name);
        if (!v) return;
        const std::string where = Where(name);
        RequireArray(*v, where);
        // Entries start as default Levels, so a member missing from one object keeps its default
        // there and takes nothing from the entry before it.
        std::vector<Levels> values(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string at = fmt::format("{}[{}]", where, i);
            const json& entry = (*v)[i];
            // A null in the list ends up here too; it does not count as an absent level.
            if (!entry.is_object()) Fail(at, "must be an object", entry);
            // With this path a bad fourth weight in the third level is reported as
            // "levels"[2]."weight"[3].
            MemberReader r(m_resource, entry, at);
            r.Field("level", values[i].level, kLevelRanges.level);
            r.Field("weight", values[i].weight, kLevelRanges.weight);
            r.Field("maxCount", values[i].maxCount, kLevelRanges.count);
            r.Field("minCount", values[i].minCount, kLevelRanges.count);
        }
        out = std::move(values);
    }

private:
    // The member, or null when it is absent or null (both keep the record's value).
    const json* Find(const char* name) const {
        // Expects an object, which ParseObject ensures for the top level and the is_object test
        // above for entries of "levels".
        auto it = m_object.find(name);
        if (it == m_object.end() || it->is_null()) return nullptr;
        return &*it;
    }
    // Gives "weight" at the top level and "levels"[2]."weight" inside an entry; callers append the
    // index of an array element themselves.
    std::string Where(const char* name) const {
        return m_path.empty() ? fmt::format("\"{}\"", name) : fmt::format("{}.\"{}\"", m_path, name);
    }
    // Being noreturn, it lets the converters end on a call to it without a return value. The
    // offending value is shown as the JSON holds it, before conversion.
    [[noreturn]] void Fail(const std::string& where, const char* rule, const json& value) const {
        throw ConfigError(std::string(m_resource),
                          fmt::format("configuration \"{}\" does not fit its record: member {} {}, not {}", m_resource,
                                      where, rule, Describe(value)));
    }
    // Takes the number twice: converted for the comparison, and as JSON for the message. It hands
    // the value back so that the integer Field can check and assign in one expression.
    int InRange(int value, Range range, const std::string& where, const json& v) const {
        if (value < range.low || value > range.high) {
            const std::string rule = fmt::format("must be from {} to {}", range.low, range.high);
            Fail(where, rule.c_str(), v);
        }
        return value;
    }
    // A bare number where a list belongs is refused and not taken as a list of one.
    void RequireArray(const json& v, const std::string& where) const {
        if (!v.is_array()) Fail(where, "must be an array", v);
    }
    // Accepts the three forms in which the parser stores numbers and narrows them to 32 bits only
    // after a range test. A branch whose test fails falls through to the single Fail at the end.
    int ToInt(const json& v, const std::string& where) const {
        constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
        // This test must come first, because is_number_integer is also true for unsigned values.
        // Read as signed, 18446744073709551615 would turn into −1 and pass the range test below.
        if (v.is_number_unsigned()) {
            std::uint64_t u = v.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(hi)) return static_cast<int>(u);
        } else if (v.is_number_integer()) {
            std::int64_t i = v.get<std::int64_t>();
            if (i >= lo && i <= hi) return static_cast<int>(i);
        } else if (v.is_number_float()) {
            // A whole number written with a point (6.0) is still an integer.
            double d = v.get<double>();
            // The bounds are tested before the cast, as converting a double outside the int range
            // is undefined. So 1e3 becomes 1000, while 6.5 differs from its floor of 6 and is
            // refused.
            if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(lo) && d <= static_cast<double>(hi))
                return static_cast<int>(d);
        }
        // Reached by fractions, numbers beyond 32 bits and every other type; true and false are no
        // numbers in JSON and end here as well.
        Fail(where, "must be a whole number within 32 bits", v);
    }
    // Whole numbers are welcome here, so 6 and 6.0 both give 6.0f. The size is tested as a double,
    // before the narrowing that could overflow.
    float ToFloat(const json& v, const std::string& where) const {
        if (v.is_number()) {
            double d = v.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<float>(d);
        }
        Fail(where, "must be a number within 32-bit float range", v);
    }
    std::string ToText(const json& v, const std::string& where) const {
        if (v.is_string()) return v.get<std::string>();
        // Flags written as bare numbers (1 instead of "1") mean the same text.
        if (v.is_number_integer()) return v.dump();
        // Numbers with a point and booleans are refused, so 1 gives the text "1" but 1.0 and true
        // are faults.
        Fail(where, "must be a text", v);
    }

    std::string_view m_resource;
    const json& m_object;
    // Empty for the top-level object, which is what Where tests.
    std::string m_path;
};

}  // namespace

// Turns a missing asset into a ConfigError, so a caller handles an absent text and a malformed one
// the same way. Other exceptions pass through unchanged.
std::string ConfigReader::LoadText(std::string_view resource) {
    try {
        return engine::Resources::RequireText(resource);
    } catch (const engine::MissingAssetError& e) {
        throw ConfigError(std::string(resource), fmt::format("configuration \"{}\" is missing: {}", resource, e.what()));
    }
}

// Returns a JSON value that is certain to be an object. Broken syntax, too much nesting, a number
// out of range and a different top-level type each become a ConfigError with its own wording.
json ConfigReader::ParseObject(std::string_view resource, std::string_view text) {
    json parsed;
    try {
        // Copying and dumping a JSON value recurse, so depth is bounded while parsing.
        auto depthGuard = [resource](int depth, json::parse_event_t, json&) {
            // Thrown from inside the parser, this leaves json::parse at once. ConfigError is none
            // of the JSON exceptions caught below, so its message arrives unaltered.
            if (depth > kMaxDepth)
                throw ConfigError(std::string(resource),
                                  fmt::format("configuration \"{}\" does not parse: nested deeper than {} levels",
                                              resource, kMaxDepth));
            // The parser drops a value for which the callback returns false, so true keeps the
            // whole text.
            return true;
        };
        parsed = json::parse(text.begin(), text.end(), depthGuard);
    } catch (const json::parse_error& e) {
        // what() is "[json.exception.parse_error.101] parse error at line L, column C: ...".
        std::string message = e.what();
        // Cuts the library's bracketed prefix so that the message begins at "parse error at line".
        // A message without that prefix is left whole.
        if (auto pos = message.find("] "); message.rfind("[json.exception", 0) == 0 && pos != std::string::npos)
            message.erase(0, pos + 2);
        throw ConfigError(std::string(resource),
                          fmt::format("configuration \"{}\" does not parse: {} (byte {})", resource, message, e.byte));
    } catch (const json::out_of_range&) {
        // A literal such as 1e999 is correct syntax but overflows a double, and the library
        // reports that as out_of_range and not as parse_error.
        throw ConfigError(std::string(resource),
                          fmt::format("configuration \"{}\" does not parse: it holds a number too large to read", resource));
    }
    // Valid JSON such as [1, 2] gets this far. Let through, it would have no members to find, and
    // the record would come out at its defaults without any error.
    if (!parsed.is_object())
        throw ConfigError(std::string(resource),
                          fmt::format("configuration \"{}\" does not parse: the text is {}, not a JSON object", resource,
                                      Describe(parsed)));
    return parsed;
}

// The Read overloads share one pattern: each member is asked for by name with its range, and the
// first bad one throws, so the order of the calls decides which of several faults is reported.
// Names in the text that no call asks for are ignored. A new member of a record is not filled
// until it has a line here.
void ConfigReader::Read(std::string_view resource, const json& j, AdConfig& r) {
    MemberReader m(resource, j);
    m.Field("ads_plugin", r.ads_plugin, kAdRanges.plugin);
    m.Field("interstitial_laser", r.interstitial_laser, kSwitch);
    m.Field("interstitial_mission", r.interstitial_mission, kSwitch);
    m.Field("interstitial_shop", r.interstitial_shop, kSwitch);
    m.Field("interstitial_menu", r.interstitial_menu, kSwitch);
    m.Field("interstitial_start_game", r.interstitial_start_game, kSwitch);
    m.Field("interstitial_change_stage", r.interstitial_change_stage, kSwitch);
    m.Field("interstitial_booster", r.interstitial_booster, kSwitch);
}

// Checks types and ranges only; whether the per-kind lists are long enough is left to
// CheckLengths.
void ConfigReader::Read(std::string_view resource, const json& j, Fishes& r) {
    MemberReader m(resource, j);
    m.Field("goldEachFish", r.goldEachFish, kFishRanges.goldEachFish);
    m.Field("healthPoint", r.healthPoint, kFishRanges.healthPoint);
    m.Field("weight", r.weight, kFishRanges.weight);
    // These three flags are text lists, so an array [1, 0] is stored as "1" and "0" and no switch
    // range applies.
    m.Field("canBeBaited", r.canBeBaited);
    m.Field("isBomb", r.isBomb);
    m.Field("isShocked", r.isShocked);
    m.Field("maxCount", r.maxCount, kFishRanges.count);
    m.Field("minCount", r.minCount, kFishRanges.count);
    m.Field("population", r.population, kFishRanges.population);
    m.Field("IsTutorialEnabled", r.IsTutorialEnabled, kSwitch);
    m.Field("IsForceUpdateEnabled", r.IsForceUpdateEnabled, kSwitch);
    m.Field("DelayOkButton", r.DelayOkButton, kDelaySeconds);
    m.Field("DelayOkButtonEnabled", r.DelayOkButtonEnabled, kSwitch);
}

// One member needs no named reader; the temporary lives until the end of the statement, which
// covers the whole call.
void ConfigReader::Read(std::string_view resource, const json& j, LevelConfig& r) {
    MemberReader(resource, j).Field("levels", r.levels);
}

void ConfigReader::Read(std::string_view resource, const json& j, ConfigMission& r) {
    MemberReader m(resource, j);
    m.Field("base_difficulty", r.base_difficulty, kMissionRanges.baseDifficulty);
    m.Field("difficulty_per_level", r.difficulty_per_level, kMissionRanges.difficultyPerLevel);
    m.Field("reward_coins_for_each_five_levels", r.reward_coins_for_each_five_levels, kMissionRanges.rewardCoins);
    m.Field("reward_shells_for_each_ten_levels", r.reward_shells_for_each_ten_levels, kMissionRanges.rewardShells);
    m.Field("reset_mode_enabled", r.reset_mode_enabled, kSwitch);
    m.Field("reset_time", r.reset_time, kHourOfDay);
}

void ConfigReader::Read(std::string_view resource, const json& j, ConfigShop& r) {
    MemberReader m(resource, j);
    m.Field("BaseCoinRegenLimit", r.BaseCoinRegenLimit, kShopRanges.baseCoinRegenLimit);
    m.Field("CoinRegenUpgradePerCount", r.CoinRegenUpgradePerCount, kShopRanges.coinRegenPerUpgrade);
    m.Field("booster_price", r.booster_price, kShopRanges.boosterPrice);
}

void ConfigReader::Read(std::string_view resource, const json& j, ConfigWeapon& r) {
    MemberReader m(resource, j);
    m.Field("goldCost", r.goldCost, kWeaponRanges.price);
    m.Field("baseCost", r.baseCost, kWeaponRanges.price);
    m.Field("upgradeCost", r.upgradeCost, kWeaponRanges.price);
    m.Field("unlockCost", r.unlockCost, kWeaponRanges.price);
    m.Field("baseDamage", r.baseDamage, kWeaponRanges.stat);
    m.Field("baseSpeed", r.baseSpeed, kWeaponRanges.stat);
    // A single number and not a list per cannon, which is why the weapon length rules leave it
    // out.
    m.Field("laser_percentage_per_unit", r.laser_percentage_per_unit, kWeaponRanges.laserPerUnit);
}

void ConfigReader::Read(std::string_view resource, const json& j, GiftConfig& r) {
    MemberReader m(resource, j);
    m.Field("gift_enabled", r.gift_enabled, kSwitch);
    m.Field("gift_number", r.gift_number, kGiftRanges.giftNumber);
    m.Field("gift_gold_per_time", r.gift_gold_per_time, kGiftRanges.gold);
    m.Field("gift_small_gold", r.gift_small_gold, kGiftRanges.gold);
    m.Field("starting_gold", r.starting_gold, kGiftRanges.gold);
    m.Field("DelayOkButton", r.DelayOkButton, kDelaySeconds);
    m.Field("DelayOkButtonEnabled", r.DelayOkButtonEnabled, kSwitch);
}

void ConfigReader::Read(std::string_view resource, const json& j, OnlineGiftConfig& r) {
    MemberReader m(resource, j);
    m.Field("gift_enabled", r.gift_enabled, kSwitch);
    // The widest range of the tables: 30 passes this check, although it is no hour of the day.
    m.Field("gift_reset_time", r.gift_reset_time, kOnlineGiftRanges.resetTime);
}

void ConfigReader::Read(std::string_view resource, const json& j, ConfigNotification& r) {
    MemberReader m(resource, j);
    m.Field("notification_online_gift", r.notification_online_gift, kSwitch);
    m.Field("notification_login_gift", r.notification_login_gift, kSwitch);
    m.Field("notification_regen_coin", r.notification_regen_coin, kSwitch);
    m.Field("notification_offline_reminder", r.notification_offline_reminder, kSwitch);
    m.Field("notification_offline_start_timer", r.notification_offline_start_timer, kHours);
    m.Field("notification_online_loop_timer", r.notification_online_loop_timer, kHours);
}

void ConfigReader::Read(std::string_view resource, const json& j, WaveConfig& r) {
    MemberReader m(resource, j);
    m.Field("gift_enabled", r.gift_enabled, kSwitch);
    m.Field("gift_small_amount", r.gift_small_amount, kWaveRanges.giftSmallAmount);
    m.Field("increase_per_3_waves", r.increase_per_3_waves, kWaveRanges.increasePer3Waves);
}

void ConfigReader::Read(std::string_view resource, const json& j, DialogConfig& r) {
    MemberReader m(resource, j);
    m.Field("dialog_not_enough_enabled", r.dialog_not_enough_enabled, kSwitch);
    m.Field("dialog_no_internet_video", r.dialog_no_internet_video, kSwitch);
}

// The lists fall into three groups, hunter, ancient and mystic, whose required lengths differ;
// only the ranges of their entries are checked here.
void ConfigReader::Read(std::string_view resource, const json& j, ExpeditionConfig& r) {
    MemberReader m(resource, j);
    m.Field("isExpeditionEnabled", r.isExpeditionEnabled, kSwitch);
    m.Field("hunter_bonus", r.hunter_bonus, kExpeditionRanges.bonusPercent);
    m.Field("hunter_bonus_display", r.hunter_bonus_display, kExpeditionRanges.display);
    m.Field("hunter_reward", r.hunter_reward, kExpeditionRanges.amount);
    m.Field("hunter_coin_requirement", r.hunter_coin_requirement, kExpeditionRanges.amount);
    m.Field("hunter_shell_requirement", r.hunter_shell_requirement, kExpeditionRanges.amount);
    m.Field("hunter_level_requirement", r.hunter_level_requirement, kExpeditionRanges.level);
    m.Field("hunter_total_fish_requirement", r.hunter_total_fish_requirement, kExpeditionRanges.amount);
    m.Field("ancient_bonus", r.ancient_bonus, kExpeditionRanges.bonusPercent);
    // A 0 anywhere in this list stops the load, unlike in the neighbouring lists, whose ranges
    // begin at 0.
    m.Field("ancient_bonus_limit_second", r.ancient_bonus_limit_second, kExpeditionRanges.bonusLimitSecond);
    // Still range-checked although it has no length rule, so a negative entry is a fault while a
    // short list is not.
    m.Field("ancient_reward", r.ancient_reward, kExpeditionRanges.amount);
    m.Field("ancient_coin_requirement", r.ancient_coin_requirement, kExpeditionRanges.amount);
    m.Field("ancient_shell_requirement", r.ancient_shell_requirement, kExpeditionRanges.amount);
    m.Field("ancient_coin_regen_requirement", r.ancient_coin_regen_requirement, kExpeditionRanges.amount);
    m.Field("ancient_total_fish_requirement", r.ancient_total_fish_requirement, kExpeditionRanges.amount);
    m.Field("mystic_bonus", r.mystic_bonus, kExpeditionRanges.bonusPercent);
    m.Field("mystic_bonus_display", r.mystic_bonus_display, kExpeditionRanges.display);
    m.Field("mystic_reward", r.mystic_reward, kExpeditionRanges.amount);
    m.Field("mystic_coin_requirement", r.mystic_coin_requirement, kExpeditionRanges.amount);
    m.Field("mystic_shell_requirement", r.mystic_shell_requirement, kExpeditionRanges.amount);
    m.Field("mystic_total_fish_requirement", r.mystic_total_fish_requirement, kExpeditionRanges.amount);
}

// For callers that need no length guarantee: a list in the result may be shorter than the kinds or
// cannons that index it.
template <class T>
T ConfigReader::Parse(std::string_view resource, std::string_view text) {
    T record;
    Read(resource, ParseObject(resource, text), record);
    return record;
}

// The body of Parse is visible only here, so these lines produce the versions that other files
// link against.
template AdConfig ConfigReader::Parse<AdConfig>(std::string_view, std::string_view);
template Fishes ConfigReader::Parse<Fishes>(std::string_view, std::string_view);
template LevelConfig ConfigReader::Parse<LevelConfig>(std::string_view, std::string_view);
template ConfigMission ConfigReader::Parse<ConfigMission>(std::string_view, std::string_view);
template ConfigShop ConfigReader::Parse<ConfigShop>(std::string_view, std::string_view);
template ConfigWeapon ConfigReader::Parse<ConfigWeapon>(std::string_view, std::string_view);
template GiftConfig ConfigReader::Parse<GiftConfig>(std::string_view, std::string_view);
template OnlineGiftConfig ConfigReader::Parse<OnlineGiftConfig>(std::string_view, std::string_view);
template ConfigNotification ConfigReader::Parse<ConfigNotification>(std::string_view, std::string_view);
template WaveConfig ConfigReader::Parse<WaveConfig>(std::string_view, std::string_view);
template DialogConfig ConfigReader::Parse<DialogConfig>(std::string_view, std::string_view);
template ExpeditionConfig ConfigReader::Parse<ExpeditionConfig>(std::string_view, std::string_view);

// ---- lengths of the indexed arrays ---------------------------------------------------------------

namespace {

using Rules = std::vector<ConfigReader::LengthRule>;

// Expects a count of zero or more; a negative one would become a huge length that no array could
// reach.
constexpr std::size_t Count(int n) { return static_cast<std::size_t>(n); }

// These texts stand in brackets at the end of the short-table message. They are written separately
// from the counts, so a changed constant needs its text changed as well.
const char* const kKindsText = "fish kinds 0 to 13";
const char* const kCannonsText = "cannons 1 to 9";
const char* const kFourLevels = "relic levels 0 to 3";
const char* const kSixLevels = "relic levels 0 to 5";

// Compares the arrays of one object with the rules and throws at the first that is too short. It
// works on the JSON and not on the record, so it can tell an absent member, which is allowed, from
// a list that was written too short.
void CheckObjectLengths(std::string_view resource, const json& object, const Rules& rules, const std::string& path) {
    for (const ConfigReader::LengthRule& rule : rules) {
        auto it = object.find(rule.member);
        // The rule is a minimum: where 14 entries are needed, 13 throw while 14 and 15 pass. An
        // empty array counts as short; an absent or null member does not.
        if (it == object.end() || !it->is_array() || it->size() >= rule.entries) continue;
        const std::string where =
            path.empty() ? fmt::format("\"{}\"", rule.member) : fmt::format("{}.\"{}\"", path, rule.member);
        // An example of the result: member "levels"[2]."weight" has 12 entries, needs 14 (fish
        // kinds 0 to 13).
        throw ConfigError(std::string(resource),
                          fmt::format("configuration \"{}\" has a short table: member {} has {} entries, needs {} ({})",
                                      resource, where, it->size(), rule.entries, rule.indexedBy));
    }
}

}  // namespace

// The general case, for tables without indexed arrays: an empty list, so CheckLengths finds
// nothing to object to. A table with such arrays gets a specialisation below.
template <class T>
const std::vector<ConfigReader::LengthRule>& ConfigReader::LengthRules() {
    // Static, because the function returns a reference that must stay valid after the call.
    static const Rules none;
    return none;
}

template <>
const std::vector<ConfigReader::LengthRule>& ConfigReader::LengthRules<Fishes>() {
    // The lambda runs once, at the first call, and later calls return the same list.
    static const Rules rules = [] {
        Rules r;
        for (const char* m : {"goldEachFish", "healthPoint", "weight", "canBeBaited", "isBomb", "isShocked", "maxCount",
                              "minCount"})
            r.push_back({m, Count(Fishes::kKinds), kKindsText});
        return r;
    }();
    return rules;
}

// The members named here sit inside the entries of "levels", so the rules mean nothing for the
// top-level object; the CheckLengths specialisation applies them entry by entry.
template <>
const std::vector<ConfigReader::LengthRule>& ConfigReader::LengthRules<LevelConfig>() {
    // Of each entry of "levels".
    static const Rules rules{{"weight", Count(Fishes::kKinds), kKindsText},
                             {"maxCount", Count(Fishes::kKinds), kKindsText},
                             {"minCount", Count(Fishes::kKinds), kKindsText}};
    return rules;
}

template <>
const std::vector<ConfigReader::LengthRule>& ConfigReader::LengthRules<ConfigShop>() {
    static const Rules rules{{"booster_price", Count(ConfigShop::kBoosterItems), "items 0 to 3 of the shop"}};
    return rules;
}

template <>
const std::vector<ConfigReader::LengthRule>& ConfigReader::LengthRules<ConfigWeapon>() {
    // All six lists are indexed by cannon and so share one length; a new per-cannon list belongs
    // in this row too.
    static const Rules rules = [] {
        Rules r;
        for (const char* m : {"goldCost", "baseCost", "upgradeCost", "unlockCost", "baseDamage", "baseSpeed"})
            r.push_back({m, Count(ConfigWeapon::kCannons), kCannonsText});
        return r;
    }();
    return rules;
}

template <>
const std::vector<ConfigReader::LengthRule>& ConfigReader::LengthRules<ExpeditionConfig>() {
    // ancient_reward is not read by the game, so its length does not matter.
    static const Rules rules = [] {
        // The ancient lists need entries for six levels, the hunter and mystic lists for four, so
        // one shared count would not do.
        Rules r;
        for (const char* m : {"hunter_bonus", "hunter_bonus_display", "hunter_reward", "hunter_coin_requirement",
                              "hunter_shell_requirement", "hunter_level_requirement", "hunter_total_fish_requirement"})
            r.push_back({m, Count(ExpeditionConfig::kHunterLevels), kFourLevels});
        for (const char* m : {"ancient_bonus", "ancient_bonus_limit_second", "ancient_coin_requirement",
                              "ancient_shell_requirement", "ancient_coin_regen_requirement",
                              "ancient_total_fish_requirement"})
            r.push_back({m, Count(ExpeditionConfig::kAncientLevels), kSixLevels});
        for (const char* m : {"mystic_bonus", "mystic_bonus_display", "mystic_reward", "mystic_coin_requirement",
                              "mystic_shell_requirement", "mystic_total_fish_requirement"})
            r.push_back({m, Count(ExpeditionConfig::kMysticLevels), kFourLevels});
        return r;
    }();
    return rules;
}

// The empty path marks the top level, so a message names the member alone.
template <class T>
void ConfigReader::CheckLengths(std::string_view resource, const json& j) {
    CheckObjectLengths(resource, j, LengthRules<T>(), {});
}

// Replaces the general version because the arrays to measure lie one step deeper, in each object
// of the list.
template <>
void ConfigReader::CheckLengths<LevelConfig>(std::string_view resource, const json& j) {
    auto levels = j.find("levels");
    // Without a list there is nothing to measure. The number of levels has no rule of its own, so
    // an empty list passes as well.
    if (levels == j.end() || !levels->is_array()) return;
    for (std::size_t i = 0; i < levels->size(); ++i)
        if ((*levels)[i].is_object())
            CheckObjectLengths(resource, (*levels)[i], LengthRules<LevelConfig>(), fmt::format("\"levels\"[{}]", i));
}

// Read runs before the length check, so a wrong type or range is reported ahead of a short table.
// The record is returned only when both have passed.
template <class T>
T ConfigReader::Load(std::string_view resource, std::string_view text) {
    // Parsed once and kept for both steps, since the length check needs the original arrays.
    const json j = ParseObject(resource, text);
    T record;
    Read(resource, j, record);
    CheckLengths<T>(resource, j);
    return record;
}

// Must stay below the specialisations: a template may not be specialised after it has been
// instantiated for the same type. For types with a specialisation the matching line has no effect.
#define REEF_CONFIG_TABLE(T)                                                             \
    template const std::vector<ConfigReader::LengthRule>& ConfigReader::LengthRules<T>(); \
    template void ConfigReader::CheckLengths<T>(std::string_view, const json&);          \
    template T ConfigReader::Load<T>(std::string_view, std::string_view);
// Names the same twelve records as the Parse list above; a type missing here could be parsed by
// other files but not loaded.
REEF_CONFIG_TABLE(AdConfig)
REEF_CONFIG_TABLE(Fishes)
REEF_CONFIG_TABLE(LevelConfig)
REEF_CONFIG_TABLE(ConfigMission)
REEF_CONFIG_TABLE(ConfigShop)
REEF_CONFIG_TABLE(ConfigWeapon)
REEF_CONFIG_TABLE(GiftConfig)
REEF_CONFIG_TABLE(OnlineGiftConfig)
REEF_CONFIG_TABLE(ConfigNotification)
REEF_CONFIG_TABLE(WaveConfig)
REEF_CONFIG_TABLE(DialogConfig)
REEF_CONFIG_TABLE(ExpeditionConfig)
#undef REEF_CONFIG_TABLE

}  // namespace reef
