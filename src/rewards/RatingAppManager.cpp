/*
 * Runs the rating prompt from star choice to closing, with the chosen star in `index` as the state
 * its handlers share. A click on a star sets `index`, repaints the row and enables the confirm
 * button; confirming then branches on that value. The top star leads to the store page and closes
 * the prompt at once, while a lower one swaps panels and leaves closing to the send handler.
 * Analytics and the scene controllers are looked up at each use, and a missing one is skipped or
 * replaced by a fallback.
 */
#include "rewards/RatingAppManager.h"

#include "data/GameData.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/Settings.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "fish/FindService.h"
#include "sdk/Platform.h"
#include "sdk/ServiceException.h"
#include "sdk/ServiceLocator.h"
#include "sdk/analytics/IFirebaseAnalytics.h"
#include "shell/MainManager.h"
#include "shell/MenuManager.h"
#include "shell/ServiceManager.h"
#include "shell/SoundManager.h"

#include <charconv>
#include <string>

namespace reef {
namespace {

// Turns a failed lookup into null, so callers test the pointer before reporting.
std::shared_ptr<Ambrix::IFirebaseAnalytics> Analytics() {
    try {
        return Ambrix::ServiceLocator::Instance().Resolve<Ambrix::IFirebaseAnalytics>();
    } catch (const Ambrix::ServiceException&) {
        return nullptr;  // reporting is optional for play
    }
}

/// The star number of a button's name, or -1.
int StarOf(const engine::Button& button) {
    const std::string& name = button.gameObject().name();
    int star = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), star);
    // The whole name must be a number: "3" gives 3, while "3a" stops early and an empty name fails
    // to parse, so both give -1.
    if (error != std::errc() || end != name.data() + name.size()) return -1;
    return star;
}

/// A bare mail address: the link's recipient is not encoded, so "?", "&" or "#" in the
/// setting would change what the link says.
bool IsPlainAddress(const std::string& address) {
    // An unset address arrives as an empty string and is refused here, for lack of an "@".
    if (address.find('@') == std::string::npos) return false;
    for (unsigned char c : address) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '+' || c == '-' || c == '@';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

std::string RatingAppManager::FeedbackLink(const std::string& address, const std::string& subject,
                                           const std::string& body) {
    return Ambrix::Platform::MailUrl(address, subject, body);
}

void RatingAppManager::Awake() {
    ServiceManager::AddService<RatingAppManager>(this);
    if (auto analytics = Analytics()) analytics->TrackConversion("conversion_scene_dialog_rate");
    if (engine::Button* confirm = ConfirmButton.Get()) confirm->SetInteractable(index >= 0);
}

void RatingAppManager::OnDestroy() { ServiceManager::RemoveService<RatingAppManager>(this); }

void RatingAppManager::OnBtnClick(engine::Button& button) {
    const int star = StarOf(button);
    // Checked before `index` changes, so a misnamed button leaves the earlier choice and its
    // pictures as they were.
    if (star < 0 || star > kTopStar) {
        engine::Log::Warning("The rating prompt has a star named \"{}\"; stars are named 0 to 4", button.gameObject().name());
        return;
    }
    index = star;
    for (const engine::Ref<engine::Button>& ref : ButtonRating) {
        engine::Button* b = ref.Get();
        if (!b) continue;
        // With `index` 2, stars 0, 1 and 2 get the rated sprite and 3 and 4 the unrated one.
        if (engine::Image* picture = b->gameObject().GetComponent<engine::Image>())
            picture->SetSprite(StarOf(*b) <= index ? RatedSprite : UnratedSprite);
    }
    if (engine::Button* confirm = ConfirmButton.Get()) confirm->SetInteractable(true);
}

void RatingAppManager::OnRateBtn(engine::Button& button) {
    if (!button.IsInteractable()) return;
    if (SoundManager* sound = FindService<SoundManager>()) sound->PlaySound("click");
    // Ends a tween still running from a quick enter or exit, so that two do not pull the scale in
    // different directions.
    engine::Tweens::Kill(button.transform());
    engine::Tweens::Scale(button.transform(), {kHoverScale, kHoverScale, 1}, kHoverDuration).SetUpdate(true);
}

// Unlike the enter handler, this does not ask whether the star is interactable, so one disabled
// while enlarged still shrinks back.
void RatingAppManager::OnRateBtnExit(engine::Button& button) {
    engine::Tweens::Kill(button.transform());
    engine::Tweens::Scale(button.transform(), {1, 1, 1}, kHoverDuration).SetUpdate(true);
}

void RatingAppManager::OnRatedClick() {
    // The confirm button is optional, so its disabled state alone cannot guarantee that a star was
    // chosen.
    if (index < 0) return;  // nothing chosen yet
    // Set before the branch, so the player counts as rated even if no store page is configured or
    // the feedback is never sent.
    if (GameData* record = FindService<GameData>()) record->SetRatedApp(true);
    auto analytics = Analytics();
    if (index < kTopStar) {
        if (analytics) analytics->TrackEvent("dialog_rate", "below_five_star", "dialog_rate");
        if (engine::GameObject* rate = RatePanel.Get()) rate->SetActive(false);
        if (engine::GameObject* feedback = FeedbackPanel.Get()) feedback->SetActive(true);
        return;
    }
    if (analytics) analytics->TrackEvent("dialog_rate", "five_star", "dialog_rate");
    const std::string store = engine::Settings::Get(kStoreUrlSetting, "");
    if (store.empty())
        engine::Log::Warning("No store page to open: set \"{}\" in {}", kStoreUrlSetting, engine::Settings::FilePath());
    else
        engine::Application::OpenURL(store);
    OnCloseRatingApp();
}

void RatingAppManager::OnBtnSend(const std::string& body) {
    const std::string address = engine::Settings::Get(kFeedbackMailSetting, "");
    if (!IsPlainAddress(address))
        engine::Log::Warning("No feedback address to write to: set \"{}\" in {} to a plain mail address",
                             kFeedbackMailSetting, engine::Settings::FilePath());
    else
        engine::Application::OpenURL(FeedbackLink(address, engine::Settings::Get(kFeedbackSubjectSetting, kDefaultSubject), body));
    OnCloseRatingApp();
}

// The game scene's controller takes precedence over the menu; with neither present the prompt
// destroys its own object. Callers here make this their last step, since closing ends the prompt's
// life.
void RatingAppManager::OnCloseRatingApp() {
    if (MainManager* main = FindService<MainManager>())
        main->OnCloseRatingApp();
    else if (MenuManager* menu = FindService<MenuManager>())
        menu->OnCloseRatingUI();
    else
        engine::GameObject::Destroy(&gameObject());
}

}  // namespace reef
