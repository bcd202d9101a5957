/*
 * Turns an item into its names and task number through fixed tables, whose order must follow the
 * enumeration's values.
 */
#include "cannon/Item.h"

#include <stdexcept>
#include <string>

namespace reef {
namespace {

// An enum class can hold a value outside its named ones, so a bad item throws here instead of
// reading past a table.
int Checked(Item item) {
    const int value = static_cast<int>(item);
    if (!IsItem(value)) throw std::out_of_range("item " + std::to_string(value) + " is not an item");
    return value;
}

}  // namespace

std::string_view ItemEnumName(Item item) {
    constexpr std::string_view names[] = {"Bomb", "Bait", "ShockGun"};
    return names[Checked(item)];
}

std::string_view ItemTrackName(Item item) {
    constexpr std::string_view names[] = {"fire_bomb", "fishing_bait", "electric_shock"};
    return names[Checked(item)];
}

std::string_view ItemReportName(Item item) {
    constexpr std::string_view names[] = {"bomb", "bait", "shock_gun"};
    return names[Checked(item)];
}

int ItemTaskId(Item item) {
    constexpr int tasks[] = {13, 14, 15};
    return tasks[Checked(item)];
}

}  // namespace reef
