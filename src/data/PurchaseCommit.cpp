/*
 * Sets both balances, then lets the caller set its goods, as pending preference writes that the
 * one Save at the end commits together.
 */
#include "data/PurchaseCommit.h"

#include "data/DataFieldId.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/storage/PlayerPrefs.h"

namespace reef {

bool CommitPurchase(const GameData& data, const std::function<void()>& writeGoods) {
    using engine::PlayerPrefs;
    PlayerPrefs::SetInt(ToKey(DataFieldId::CurrentGold), data.current_gold);
    PlayerPrefs::SetInt(ToKey(DataFieldId::CurrentShell), data.current_shell);
    // An empty function is allowed; the two balances are then committed alone.
    if (writeGoods) writeGoods();
    if (PlayerPrefs::Save()) return true;
    engine::Log::Error("a purchase could not be committed to the store; it stays pending for the next save");
    return false;
}

}  // namespace reef
