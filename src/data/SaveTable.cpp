/*
 * Decides what kind and range of value may stand at a save key, and words the refusal when a value
 * does not fit. SaveRuleFor compares the key with a constant table of record fields, then with the
 * numbered gun and Task forms, and last with three option keys. SaveValueProblem asks it for the
 * rule, then tests which type the value holds before it looks at bounds or choices. Apart from the
 * table, built on first use, no state is kept, so calls may come in any order.
 */
#include "data/SaveTable.h"

#include "data/DataFieldId.h"
#include "data/DateTime.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <cmath>

namespace reef {
namespace {

using Id = DataFieldId;

// The largest int, which a double holds exactly, so bounds compare without rounding.
constexpr double kIntMax = 2147483647.0;
// The closing nullptr ends the list: SaveValueProblem walks it until it meets null, so a new
// language goes before it.
constexpr const char* kLanguages[] = {"english", "vietnamese", nullptr};
/// Longest array a save keeps (fish kinds, relics, gift days: all far below).
constexpr int kMaxArray = 64;
/// Cannon records: GunManager reads at most this many.
constexpr int kMaxGuns = 64;
// An exclusive bound on the index: Task0 to Task15 have rules, Task16 has none.
constexpr int kMaxTasks = 16;

struct FieldRule {
    Id id;
    SaveRule rule;
};

SaveRule Int(double min = 0, double max = kIntMax) { return {SaveKind::Int, min, max, nullptr}; }

// The size must equal the number of rows. One row too many does not compile, but a size that is
// too large compiles and leaves zero-valued entries at the end, which would be looked up like real
// ones.
const std::array<FieldRule, 49>& FieldRules() {
    static const std::array<FieldRule, 49> rules{{
        {Id::NumShowInterstitial, Int()},
        {Id::VipClaimReward, {SaveKind::Date}},
        {Id::LastPlayedTime, {SaveKind::Date}},
        {Id::GiftSavedTime, {SaveKind::Date}},
        {Id::LastOnlineDate, {SaveKind::Date}},
        {Id::FirstOpenGameTime, {SaveKind::Date}},
        {Id::WatchAdTimes, Int()},
        {Id::TaskCompleted, Int()},
        {Id::WeaponIndex, Int(0, 9)},
        {Id::Level, Int(0, 10000)},
        {Id::PowerBar, {SaveKind::Float, 0, 1000}},
        {Id::CommonAudioEnabled, {SaveKind::Flag}},
        {Id::StoredLanguageCode, {SaveKind::Text, 0, 0, kLanguages}},
        {Id::Collection, Int()},
        {Id::ExpeditionCollection, Int()},
        {Id::OnlineGiftClaimTimes, Int()},
        {Id::CurrentGold, Int()},
        {Id::CurrentShell, Int()},
        {Id::CurrentBomb, Int()},
        {Id::CurrentBait, Int()},
        {Id::CurrentShockGun, Int()},
        {Id::CoinRegen, Int()},
        {Id::GamePlayedCount, Int()},
        {Id::TutorialState, Int(0, 1000)},
        {Id::GiftIndex, Int(0, 1000)},
        {Id::GiftTimeLeft, Int()},
        {Id::GiftCount, Int()},
        {Id::OnlineGiftTime, Int()},
        {Id::OpenGameTimes, Int()},
        {Id::OpenDay1, Int()},
        {Id::OpenDay2, Int()},
        {Id::OpenDay3, Int()},
        {Id::IsHaveVip, {SaveKind::Flag}},
        {Id::RatedApp, {SaveKind::Flag}},
        {Id::IsTakenVipReward, {SaveKind::Flag}},
        {Id::IsNoAd, {SaveKind::Flag}},
        {Id::IsLoadOldData, {SaveKind::Flag}},
        {Id::IsDoneTutorial, {SaveKind::Flag}},
        {Id::BuyItemByAd, Int()},
        {Id::HunterLevel, Int(0, 100)},
        {Id::AncientLevel, Int(0, 100)},
        {Id::MysticLevel, Int(0, 100)},
        {Id::HunterFishTotal, Int()},
        {Id::AncientFishTotal, Int()},
        {Id::MysticFishTotal, Int()},
        {Id::MysticFish1st, Int(-1, 100)},
        {Id::MysticFish2nd, Int(-1, 100)},
        {Id::MysticFish3rd, Int(-1, 100)},
        {Id::IsPlayedExpeditionAnim, Int(0, 1)},
    }};
    return rules;
}

// Fields named here also accept their key followed by an index or by "TotalLength"; for the others
// only the exact key matches.
bool IsArray(Id id) {
    return id == Id::Collection || id == Id::ExpeditionCollection || id == Id::OnlineGiftClaimTimes ||
           id == Id::MysticFishTotal;
}

/// The number at the end of `rest` when `rest` is nothing but digits (at most 3), else -1.
int Index(std::string_view rest) {
    // Three digits at most keep n at 999 or below, so the loop cannot overflow an int.
    if (rest.empty() || rest.size() > 3) return -1;
    int n = 0;
    for (char c : rest) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        // For "42": 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
        n = n * 10 + (c - '0');
    }
    return n;
}

/// "gun" + i + item, "Task" + i + field: the index and what follows it, when `key` has the form.
bool Indexed(std::string_view key, std::string_view prefix, int& index, std::string_view& field) {
    // For "gun12power" with prefix "gun" the digits run from 3 to 5, giving index 12 and field
    // "power". With no digits after the prefix, as in "gunTotalLength", Index gets an empty text
    // and the answer is false; index and field are overwritten even then.
    if (key.substr(0, prefix.size()) != prefix) return false;
    size_t end = prefix.size();
    while (end < key.size() && std::isdigit(static_cast<unsigned char>(key[end]))) ++end;
    index = Index(key.substr(prefix.size(), end - prefix.size()));
    field = key.substr(end);
    return index >= 0;
}

const char* KindName(SaveKind kind) {
    switch (kind) {
        case SaveKind::Int: return "a whole number";
        case SaveKind::Float: return "a number";
        case SaveKind::Flag: return "\"True\" or \"False\"";
        case SaveKind::Date: return "a date and time like 2027-01-31T23:59:00";
        case SaveKind::Text: return "a text";
    }
    // Each enumerator returns above; this line only gives the function a result for a value
    // outside the enum.
    return "a value";
}

}  // namespace

std::optional<SaveRule> SaveRuleFor(std::string_view key) {
    for (const FieldRule& f : FieldRules()) {
        const std::string_view name = ToKey(f.id);
        if (key == name) return f.rule;
        // A key shorter than the name yields a shorter substr and so differs, which makes the
        // substr(name.size()) below valid.
        if (!IsArray(f.id) || key.substr(0, name.size()) != name) continue;
        const std::string_view rest = key.substr(name.size());
        if (rest == "TotalLength") return Int(0, kMaxArray);
        // Element indexes run from 0 to 63 and share the rule of the field itself. Any other
        // ending falls through to the next field, so a longer field name that begins with this one
        // can still match.
        if (const int i = Index(rest); i >= 0 && i < kMaxArray) return f.rule;
    }
    int index = 0;
    std::string_view field;
    if (key == "gunTotalLength") return Int(0, kMaxGuns);
    // A gun key with an unknown item, or an index of 64 and up, drops through the remaining tests
    // and ends at nullopt.
    if (Indexed(key, "gun", index, field) && index < kMaxGuns) {
        if (field == "level") return Int(0, kMaxGuns - 1);
        if (field == "power" || field == "speed") return Int(0, 20);
        if (field == "islock") return SaveRule{SaveKind::Flag};
    }
    if (Indexed(key, "Task", index, field) && index < kMaxTasks) {
        if (field == "id") return Int(0, 1000);
        if (field == "amount" || field == "currentProgress" || field == "goldReward" || field == "shellReward")
            return Int();
    }
    if (key == "HoldToFire" || key == "TargetLock" || key == "BatteryMode") return Int(0, 1);
    return std::nullopt;
}

std::string SaveValueProblem(std::string_view key, const engine::PrefValue& value) {
    const std::optional<SaveRule> rule = SaveRuleFor(key);
    if (!rule) return "no save holds this key";
    // Reads the rule by reference, so it may be called only after the empty rule has been turned
    // away above.
    const auto wrongKind = [&] { return fmt::format("should be {}", KindName(rule->kind)); };
    switch (rule->kind) {
        case SaveKind::Int: {
            const int* i = std::get_if<int>(&value);
            if (!i) return wrongKind();
            // An int converts to double exactly, so both ends are inclusive as written: for
            // WeaponIndex 0 and 9 pass, 10 is refused.
            if (*i < rule->min || *i > rule->max)
                return fmt::format("{} is outside {} to {}", *i, rule->min, rule->max);
            return {};
        }
        case SaveKind::Float: {
            double v = 0;
            // A whole number is accepted for a Float key as well, since the value may have been
            // stored as an int.
            if (const float* f = std::get_if<float>(&value)) v = *f;
            else if (const int* i = std::get_if<int>(&value)) v = *i;
            else return wrongKind();
            // The finite test is needed for NaN, which compares false against both bounds and
            // would otherwise pass.
            if (!std::isfinite(v) || v < rule->min || v > rule->max)
                return fmt::format("{} is outside {} to {}", v, rule->min, rule->max);
            return {};
        }
        case SaveKind::Flag: {
            const std::string* s = std::get_if<std::string>(&value);
            // The spelling is exact: "true" or "1" is refused.
            if (!s || (*s != "True" && *s != "False")) return wrongKind();
            return {};
        }
        case SaveKind::Date: {
            const std::string* s = std::get_if<std::string>(&value);
            if (!s || !DateTime::Parse(*s)) return wrongKind();
            return {};
        }
        case SaveKind::Text: {
            const std::string* s = std::get_if<std::string>(&value);
            if (!s) return wrongKind();
            // Without a list of choices any text passes.
            if (rule->choices) {
                for (const char* const* c = rule->choices; *c; ++c)
                    if (*s == *c) return {};
                return fmt::format("\"{}\" is not one of the choices", *s);
            }
            return {};
        }
    }
    return {};
}

}  // namespace reef
