#pragma once
// What a save may hold: every key of the save store with the kind of its value and the obvious
// bounds of it — the player record's fields (GameData), its arrays (key + index, and the count
// under key + "TotalLength"), the cannons' records ("gun" + i + item), the daily tasks ("Task" +
// i + field) and the control options. A save brought from outside is checked against it before
// anything is written (SaveTransfer).

#include "engine/storage/PrefsStore.h"

#include <optional>
#include <string>
#include <string_view>

namespace reef {

enum class SaveKind { Int, Float, Flag, Date, Text };

struct SaveRule {
    SaveKind kind = SaveKind::Int;
    /// Bounds of an Int or Float value, inclusive.
    double min = 0;
    double max = 2147483647.0;
    /// A Text value must be one of these when given ("english" / "vietnamese").
    const char* const* choices = nullptr;
};

/// The rule of `key`, or nullopt when no save holds such a key.
std::optional<SaveRule> SaveRuleFor(std::string_view key);

/// Why `value` may not stand at `key` (empty: it may): an unknown key, the wrong kind, or a value
/// out of its bounds.
std::string SaveValueProblem(std::string_view key, const engine::PrefValue& value);

}  // namespace reef
