#pragma once
// The value of one paid impression and the reward of a rewarded advertisement.

#include <cstdint>
#include <string>

namespace engine::standin::admob {

/// Revenue of one impression, in millionths of the currency unit.
struct AdValue {
    enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };
    PrecisionType precision = PrecisionType::Estimated;
    int64_t value = 0;            ///< micros: 1,250,000 is 1.25 units of the currency
    std::string currencyCode = "USD";
};

/// What a rewarded advertisement pays when it has been watched to the end.
struct Reward {
    std::string type = "coins";
    double amount = 1;
};

}  // namespace engine::standin::admob
