#pragma once
// Wallet and counter arithmetic that stops at the ends of int instead of wrapping: a reward on a
// full wallet leaves it full, never negative.

#include <climits>
#include <cstdint>

namespace reef {

constexpr int SaturatingAdd(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

constexpr int SaturatingSub(int a, int b) {
    const std::int64_t difference = static_cast<std::int64_t>(a) - b;
    return difference > INT_MAX ? INT_MAX : difference < INT_MIN ? INT_MIN : static_cast<int>(difference);
}

constexpr int SaturatingMul(int a, int b) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    return product > INT_MAX ? INT_MAX : product < INT_MIN ? INT_MIN : static_cast<int>(product);
}

}  // namespace reef
