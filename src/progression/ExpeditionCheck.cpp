/*
 * Polls on a repeating timer whether a relic upgrade can be made now, and toggles or hides the dot
 * to match. Every poll builds fresh relic objects from the configuration and the saved levels and
 * keeps no result, so spent gold or a raised level shows at the next tick.
 */
#include "progression/ExpeditionCheck.h"

#include "data/ExpeditionConfig.h"
#include "data/FirebaseRemoteConfigManager.h"
#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "fish/FindService.h"
#include "progression/ExpeditionRelics.h"
#include "shell/ServiceManager.h"

namespace reef {

// SetLevel must precede Ready, so that the saved level is judged and not a new object's. The
// Hunter Crest has no stage gate of its own here beyond the closed stages.
bool ExpeditionCheck::CheckReady(GameData& record, const ExpeditionConfig& config) {
    const Wallet wallet = Wallet::Of(record);
    if (wallet.stage <= kLastClosedStage) return false;
    if (wallet.stage >= LimitLevel[kMysticLureRelic]) {
        MysticLure mystic(config);
        mystic.SetLevel(record.GetExpeditionLevel(kMysticLureRelic));
        if (mystic.Ready(wallet)) return true;
    }
    if (wallet.stage >= LimitLevel[kAncientCopperRelic]) {
        AncientCopper ancient(config);
        ancient.SetLevel(record.GetExpeditionLevel(kAncientCopperRelic));
        if (ancient.Ready(wallet)) return true;
    }
    HunterCrest hunter(config);
    hunter.SetLevel(record.GetExpeditionLevel(kHunterCrestRelic));
    return hunter.Ready(wallet);
}

bool ExpeditionCheck::CheckCollectionDone(const GameData& record) { return IsCollectionComplete(record.expedition_collection); }

void ExpeditionCheck::Start() {
    // Starting hidden makes the first toggle of a ready check show the dot.
    if (engine::GameObject* dot = Dot.Get()) dot->SetActive(false);
    InvokeRepeating(kCheckKey, [this] { ExpeditionReady(); }, kFirstCheck, kBlinkPeriod);
}

void ExpeditionCheck::ExpeditionReady() {
    if (CheckReady()) {
        DoBlink();
        return;
    }
    if (engine::GameObject* dot = Dot.Get()) dot->SetActive(false);
}

bool ExpeditionCheck::CheckReady() const {
    GameData* record = FindService<GameData>();
    const FirebaseRemoteConfigManager* config = FindService<FirebaseRemoteConfigManager>();
    return record && config && CheckReady(*record, config->configExpedition);
}

void ExpeditionCheck::DoBlink() {
    if (engine::GameObject* dot = Dot.Get()) dot->SetActive(!dot->activeSelf());
}

}  // namespace reef
