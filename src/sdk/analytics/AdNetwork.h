#pragma once
// Mediation and ad networks, shared by the ads services and the revenue reports of analytics.

#include <string>

namespace Ambrix {

enum class AdNetwork : int {
    AdColony = 0,
    AdMob = 1,
    AppLovin = 2,
    InMobi = 3,
    IronSource = 4,
    MetaAudienceNetwork = 5,
    Mintegral = 6,
    Pangle = 7,
    PubMatic = 8,
    Smaato = 9,
    Tapjoy = 10,
    EngineAds = 11,
    LiftoffMonetize = 12,
};

/// The enumerator's name ("AdMob"); a value outside the enumeration prints as its number.
std::string ToString(AdNetwork network);

}  // namespace Ambrix
