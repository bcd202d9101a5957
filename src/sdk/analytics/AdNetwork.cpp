/*
 * Spells out a network as its enumerator's name, with a numeric fallback, and keeps no state.
 */
#include "sdk/analytics/AdNetwork.h"

namespace Ambrix {

std::string ToString(AdNetwork network) {
    // There is no default label, so a compiler that checks enum switches can point out an
    // enumerator added without a name.
    switch (network) {
        case AdNetwork::AdColony: return "AdColony";
        case AdNetwork::AdMob: return "AdMob";
        case AdNetwork::AppLovin: return "AppLovin";
        case AdNetwork::InMobi: return "InMobi";
        case AdNetwork::IronSource: return "IronSource";
        case AdNetwork::MetaAudienceNetwork: return "MetaAudienceNetwork";
        case AdNetwork::Mintegral: return "Mintegral";
        case AdNetwork::Pangle: return "Pangle";
        case AdNetwork::PubMatic: return "PubMatic";
        case AdNetwork::Smaato: return "Smaato";
        case AdNetwork::Tapjoy: return "Tapjoy";
        case AdNetwork::EngineAds: return "EngineAds";
        case AdNetwork::LiftoffMonetize: return "LiftoffMonetize";
    }
    // A value cast from outside the enumeration ends here: 13 gives "13".
    return std::to_string(static_cast<int>(network));
}

}  // namespace Ambrix
