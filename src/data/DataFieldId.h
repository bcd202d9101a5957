/*
 * Pairs an enumeration of stored fields with a compile-time lookup from each enumerator to its key
 * text. The enumeration and the switch in ToKey are two separate lists, so a field has to be added
 * to, renamed in or removed from both. The lookup keeps no state and allocates nothing.
 */
#pragma once
// The preferences keys of the player record. Each name is its key, exactly: ToKey(CurrentGold)
// is "CurrentGold". Arrays store one entry per element under the key followed by the index, and
// the count under the key followed by "TotalLength" (see GameData).

#include <string_view>

namespace reef {

// The values run from 0 in the order written, but ToKey goes by enumerator and not by number, so
// moving an entry leaves its key text unchanged. Code that stored or compared the numbers would
// not have that protection.
enum class DataFieldId {
    NumShowInterstitial,
    VipClaimReward,
    LastPlayedTime,
    GiftSavedTime,
    LastOnlineDate,
    FirstOpenGameTime,
    WatchAdTimes,
    TaskCompleted,
    WeaponIndex,
    Level,
    PowerBar,
    CommonAudioEnabled,
    StoredLanguageCode,
    // For a field kept as an array, the key is only a stem: the first element of Collection goes
    // under "Collection0" and the count under "CollectionTotalLength".
    Collection,
    ExpeditionCollection,
    OnlineGiftClaimTimes,
    CurrentGold,
    CurrentShell,
    CurrentBomb,
    CurrentBait,
    CurrentShockGun,
    CoinRegen,
    GamePlayedCount,
    TutorialState,
    GiftIndex,
    GiftTimeLeft,
    GiftCount,
    OnlineGiftTime,
    OpenGameTimes,
    // These three are separate fields whose names end in a digit. An array field named OpenDay
    // would clash with them, since its element 1 would also get the key "OpenDay1".
    OpenDay1,
    OpenDay2,
    OpenDay3,
    IsHaveVip,
    RatedApp,
    IsTakenVipReward,
    IsNoAd,
    IsLoadOldData,
    IsDoneTutorial,
    BuyItemByAd,
    HunterLevel,
    AncientLevel,
    MysticLevel,
    HunterFishTotal,
    AncientFishTotal,
    MysticFishTotal,
    MysticFish1st,
    MysticFish2nd,
    MysticFish3rd,
    IsPlayedExpeditionAnim,
};

/// The preferences key of `id` (its enumerator name).
constexpr std::string_view ToKey(DataFieldId id) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a field added above without a case here.
    switch (id) {
        // Each view points at a string literal, which lives as long as the program, so a caller
        // may keep the result. The text is what ties a field to its saved value: after a change
        // here, a value saved under the old text is no longer found under the new key.
        case DataFieldId::NumShowInterstitial: return "NumShowInterstitial";
        case DataFieldId::VipClaimReward: return "VipClaimReward";
        case DataFieldId::LastPlayedTime: return "LastPlayedTime";
        case DataFieldId::GiftSavedTime: return "GiftSavedTime";
        case DataFieldId::LastOnlineDate: return "LastOnlineDate";
        case DataFieldId::FirstOpenGameTime: return "FirstOpenGameTime";
        case DataFieldId::WatchAdTimes: return "WatchAdTimes";
        case DataFieldId::TaskCompleted: return "TaskCompleted";
        case DataFieldId::WeaponIndex: return "WeaponIndex";
        case DataFieldId::Level: return "Level";
        case DataFieldId::PowerBar: return "PowerBar";
        case DataFieldId::CommonAudioEnabled: return "CommonAudioEnabled";
        case DataFieldId::StoredLanguageCode: return "StoredLanguageCode";
        case DataFieldId::Collection: return "Collection";
        case DataFieldId::ExpeditionCollection: return "ExpeditionCollection";
        case DataFieldId::OnlineGiftClaimTimes: return "OnlineGiftClaimTimes";
        case DataFieldId::CurrentGold: return "CurrentGold";
        case DataFieldId::CurrentShell: return "CurrentShell";
        case DataFieldId::CurrentBomb: return "CurrentBomb";
        case DataFieldId::CurrentBait: return "CurrentBait";
        case DataFieldId::CurrentShockGun: return "CurrentShockGun";
        case DataFieldId::CoinRegen: return "CoinRegen";
        case DataFieldId::GamePlayedCount: return "GamePlayedCount";
        case DataFieldId::TutorialState: return "TutorialState";
        case DataFieldId::GiftIndex: return "GiftIndex";
        case DataFieldId::GiftTimeLeft: return "GiftTimeLeft";
        case DataFieldId::GiftCount: return "GiftCount";
        case DataFieldId::OnlineGiftTime: return "OnlineGiftTime";
        case DataFieldId::OpenGameTimes: return "OpenGameTimes";
        case DataFieldId::OpenDay1: return "OpenDay1";
        case DataFieldId::OpenDay2: return "OpenDay2";
        case DataFieldId::OpenDay3: return "OpenDay3";
        case DataFieldId::IsHaveVip: return "IsHaveVip";
        case DataFieldId::RatedApp: return "RatedApp";
        case DataFieldId::IsTakenVipReward: return "IsTakenVipReward";
        case DataFieldId::IsNoAd: return "IsNoAd";
        case DataFieldId::IsLoadOldData: return "IsLoadOldData";
        case DataFieldId::IsDoneTutorial: return "IsDoneTutorial";
        case DataFieldId::BuyItemByAd: return "BuyItemByAd";
        case DataFieldId::HunterLevel: return "HunterLevel";
        case DataFieldId::AncientLevel: return "AncientLevel";
        case DataFieldId::MysticLevel: return "MysticLevel";
        case DataFieldId::HunterFishTotal: return "HunterFishTotal";
        case DataFieldId::AncientFishTotal: return "AncientFishTotal";
        case DataFieldId::MysticFishTotal: return "MysticFishTotal";
        case DataFieldId::MysticFish1st: return "MysticFish1st";
        case DataFieldId::MysticFish2nd: return "MysticFish2nd";
        case DataFieldId::MysticFish3rd: return "MysticFish3rd";
        case DataFieldId::IsPlayedExpeditionAnim: return "IsPlayedExpeditionAnim";
    }
    // Reached only by a value that is no enumerator, for example 49 cast to DataFieldId, as the
    // list ends at 48. The result is an empty view and not an error, so a caller that casts
    // integers has to check the range first.
    return {};
}

}  // namespace reef
