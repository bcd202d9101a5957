#pragma once
// One advertising-revenue record as the attribution SDK takes it.

#include <string>

namespace engine::standin::appsflyer {

/// The mediation platform the revenue came through.
enum class MediationNetwork { GoogleAdMob, IronSource, ApplovinMax, GoogleAdManager, Fyber, Appodeal, Admost, Topon, Tradplus, Yandex, ChartBoost, Unity, ToponPte, Custom, DirectMonetization };

/// The SDK's text of a mediation network ("google_admob", "custom", ...).
std::string ToString(MediationNetwork network);

struct AFAdRevenueData {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::Custom;
    std::string currencyIso4217Code;
    double eventRevenue = 0.0;
};

}  // namespace engine::standin::appsflyer
