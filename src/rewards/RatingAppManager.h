#pragma once
// The rating prompt: five stars; confirming five sends the player to the app's store page,
// fewer open a feedback form whose send button composes an e-mail. Made from its template by the
// scene controller (MainManager::OnRatingAppUI) or the menu, destroyed by their close operations.
//
// The store page address, the feedback address and the mail subject are settings
// (kStoreUrlSetting, kFeedbackMailSetting, kFeedbackSubjectSetting in settings.json); addresses
// are opened through engine::Application::OpenURL (https: and mailto: only), and the subject and
// body are percent-encoded so that no character of the feedback can cut the link. A setting
// that is not given opens nothing and says so in the log. Main-thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
struct Sprite;
}  // namespace engine

namespace reef {

class RatingAppManager : public engine::Component {
public:
    static constexpr const char* kStoreUrlSetting = "store_page_url";
    static constexpr const char* kFeedbackMailSetting = "feedback_email";
    static constexpr const char* kFeedbackSubjectSetting = "feedback_subject";
    static constexpr const char* kDefaultSubject = "Reefshot feedback";
    /// The star a pointer rests on grows to this, in kHoverDuration (unscaled).
    static constexpr float kHoverScale = 1.1f;
    static constexpr float kHoverDuration = 0.1f;
    /// The index of the top star.
    static constexpr int kTopStar = 4;

    /// Five star buttons named "0" to "4".
    std::vector<engine::Ref<engine::Button>> ButtonRating;
    const engine::Sprite* RatedSprite = nullptr;
    const engine::Sprite* UnratedSprite = nullptr;
    engine::Ref<engine::GameObject> RatePanel, FeedbackPanel;
    /// The confirm button: interactable once a star is chosen (optional).
    engine::Ref<engine::Button> ConfirmButton;
    /// The chosen star, 0 to 4; -1 before the first choice.
    int index = -1;

    /// Registers and reports the conversion "conversion_scene_dialog_rate".
    void Awake() override;
    void OnDestroy() override;

    /// Chooses the star named by `button`: stars up to it show RatedSprite, the others UnratedSprite.
    void OnBtnClick(engine::Button& button);
    /// A pointer entered an interactable star: the "click" sound and a small grow.
    void OnRateBtn(engine::Button& button);
    /// The pointer left: the star returns to its size.
    void OnRateBtnExit(engine::Button& button);
    /// Confirms: marks the player as rated, then the feedback form (below five stars) or the store
    /// page and close (five stars).
    void OnRatedClick();
    /// Sends `body` as feedback mail, then closes.
    void OnBtnSend(const std::string& body);
    /// Closes through the game scene's controller (MainManager::OnCloseRatingApp), or in the menu
    /// through MenuManager::OnCloseRatingUI.
    void OnCloseRatingApp();

    /// The mail link OnBtnSend opens for `body`, with the given address and subject.
    static std::string FeedbackLink(const std::string& address, const std::string& subject, const std::string& body);
};

}  // namespace reef
