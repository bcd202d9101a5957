/*
 * Fills the collection panel from the player record: UpdateCollection writes the counter texts and
 * full marks, then has CheckCollectionDone set the overall mark through the shared
 * IsCollectionComplete rule.
 */
#include "progression/ExpeditionProgress.h"

#include "data/GameData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "progression/ExpeditionRelics.h"
#include "shell/ServiceManager.h"

#include <fmt/format.h>

namespace reef {
namespace {

GameData* Record() { return ServiceManager::ServiceAvailable<GameData>() ? ServiceManager::GetService<GameData>() : nullptr; }

}  // namespace

void ExpeditionProgress::UpdateCollection() {
    const GameData* record = Record();
    for (size_t id = 0; id < CountTexts.size(); ++id) {
        // With no record, or a collection shorter than the texts, the count falls back to 0: five
        // stored entries leave the sixth text at "0/10" instead of reading past the end.
        const int count = record && id < record->expedition_collection.size() ? record->expedition_collection[id] : 0;
        if (engine::Text* text = CountTexts[id].Get()) text->SetText(fmt::format("{}/{}", count, kCollectionTarget));
        // Marks may be fewer than texts, so they have their own bound.
        if (id < FullMarks.size())
            if (engine::GameObject* mark = FullMarks[id].Get()) mark->SetActive(count >= kCollectionTarget);
    }
    CheckCollectionDone();
}

bool ExpeditionProgress::CheckCollectionDone() {
    const GameData* record = Record();
    const bool done = record && IsCollectionComplete(record->expedition_collection);
    if (engine::GameObject* mark = DoneMark.Get()) mark->SetActive(done);
    return done;
}

void ExpeditionProgress::OnCloseUI() { gameObject().SetActive(false); }

}  // namespace reef
