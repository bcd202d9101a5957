/*
 * Turns a mediation network into the fixed text that LogAdRevenue writes as the record's
 * mediation_network member.
 */
#include "platform/appsflyer/AFAdRevenueData.h"

namespace engine::standin::appsflyer {

std::string ToString(MediationNetwork network) {
    // There is no default label, so compilers that check enum switches can point out an enumerator
    // added without its text.
    switch (network) {
        case MediationNetwork::GoogleAdMob: return "google_admob";
        case MediationNetwork::IronSource: return "ironsource";
        case MediationNetwork::ApplovinMax: return "applovin_max";
        case MediationNetwork::GoogleAdManager: return "google_ad_manager";
        case MediationNetwork::Fyber: return "fyber";
        case MediationNetwork::Appodeal: return "appodeal";
        case MediationNetwork::Admost: return "admost";
        case MediationNetwork::Topon: return "topon";
        case MediationNetwork::Tradplus: return "tradplus";
        case MediationNetwork::Yandex: return "yandex";
        case MediationNetwork::ChartBoost: return "chartboost";
        case MediationNetwork::Unity: return "unity";
        case MediationNetwork::ToponPte: return "topon_pte";
        case MediationNetwork::Custom: return "custom";
        case MediationNetwork::DirectMonetization: return "direct_monetization_network";
    }
    // Reached only by a value outside the listed enumerators, such as one made by a cast; it is
    // then reported like Custom.
    return "custom";
}

}  // namespace engine::standin::appsflyer
