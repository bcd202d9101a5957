/*
 * Copies the global catch counts into the panel's texts; the analytics service is optional, so a
 * failed lookup in Start costs the opening report but not the counts.
 */
#include "fish/FishCollection.h"

#include "engine/app/Log.h"
#include "engine/ui/Text.h"
#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/GameVariables.h"

#include <string>

namespace reef {

void FishCollection::Start() {
    m_started = true;
    try {
        m_firebaseAnalytics = Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
    } catch (const Ambrix::ServiceException& e) {
        engine::Log::Warning("The fish collection reports no analytics: {}", e.what());
    }
    UpdateCollection();
    if (m_firebaseAnalytics) m_firebaseAnalytics->TrackEventOpen("dialog_diary");
}

void FishCollection::OnEnable() {
    // An enable that comes before Start is skipped, because Start fills the texts itself.
    if (m_started) UpdateCollection();
}

void FishCollection::UpdateCollection() {
    const auto& counts = GameVariables::FISH_COLLECTION;
    // The shorter list sets the end, and an unset text is passed over.
    for (size_t i = 0; i < TextCollection.size() && i < counts.size(); ++i)
        if (engine::Text* text = TextCollection[i].Get()) text->SetText(std::to_string(counts[i]));
}

}  // namespace reef
