// The game scene's dialogs through their own buttons' operations: the dialog box's kinds and
// pause rule, its offers behind the reward guard with a scripted advertisement, and the rating
// prompt with its store page and feedback mail.

#include "shell/MainManagerTestFixture.h"

#include "engine/app/Log.h"
#include "engine/app/Settings.h"
#include "rewards/DialogManager.h"
#include "rewards/RatingAppManager.h"
#include "rewards/RewardGuard.h"
#include "shell/GoldLedger.h"

#include <string>
#include <vector>

namespace reef::test {
namespace {

using engine::GameObject;

// Fixture for the dialog box tests, and through RatingTest for the rating prompt. Each test builds
// its own controller and dialog, because SetUp only prepares the shared services.
class DialogsTest : public MainManagerTest {
protected:
    void SetUp() override {
        MainManagerTest::SetUp();
        // The ledger is reached through a static call and so outlives a single test. Clearing it
        // lets Offers() be compared with whole amounts such as 0 or kGoldOffer, not with
        // differences.
        GoldLedger::Run().Clear();
        admob->init = true;
    }
    void TearDown() override {
        // The rating tests write static settings. Without this reset the test that expects no
        // store page could find one left by an earlier test.
        engine::Settings::Reset();
        MainManagerTest::TearDown();
    }

    // Builds the box by hand under a started controller. The batch lives until the function
    // returns, so it spans both the adding of the component and the filling of its fields. The
    // fields must all be set before a test calls ShowDialog.
    DialogManager& StartWithDialogBox() {
        StartController();
        engine::WakeBatch batch;
        GameObject& go = UiObject("DialogManager");
        DialogManager& d = go.AddComponent<DialogManager>();
        GameObject& panel = UiObject("DialogPanel", &go);
        d.DialogPanel = &panel;
        d.NotifyPanel = &UiObject("NotifyPanel", &panel);
        d.DialogText = &UiObject("DialogText", d.NotifyPanel.Get()).AddComponent<engine::Text>();
        d.NotEnoughPanel = &UiObject("NotEnoughPanel", &panel);
        // The frame starts at the closed scale, so the scale of 1 checked half a second after
        // opening can only come from the opening animation.
        d.NotEnoughPanel->transform().SetLocalScale({DialogManager::kClosedScale, DialogManager::kClosedScale, 1});
        d.NotEnoughGoldPanel = &UiObject("NotEnoughGoldPanel", d.NotEnoughPanel.Get());
        d.NotEnoughItemPanel = &UiObject("NotEnoughItemPanel", d.NotEnoughPanel.Get());
        d.OldNotEnoughItemPanel = &UiObject("OldNotEnoughItemPanel", &panel);
        d.OldNotEnoughText = &UiObject("OldNotEnoughText", d.OldNotEnoughItemPanel.Get()).AddComponent<engine::Text>();
        for (int i = 0; i < 3; ++i) {
            GameObject& picture = UiObject("Item", d.NotEnoughItemPanel.Get());
            // The pictures start hidden and their position in ItemImage is the item kind: a dialog
            // opened for kind 2 must light ItemImage[2] and leave the others dark.
            picture.SetActive(false);
            d.ItemImage.push_back(&picture);
        }
        d.TittleImage = &UiObject("Title", d.NotEnoughPanel.Get()).AddComponent<engine::Image>();
        // The order matters: the English title comes first and the Vietnamese second, as the test
        // of the kinds expects after it switches the language.
        d.TittleSprite = {&englishTitle, &vietnameseTitle};
        panel.SetActive(false);
        dialogs = &d;
        return d;
    }

    // Matches the whole text of the tracked call, so it counts rewarded advertisements that
    // started at this placement, whatever their outcome. A press that the guard refuses adds
    // nothing.
    int RewardedShows(const std::string& placement) const {
        return analytics->Count("TrackWatchAd(" + placement + ", rewarded, ad_start)");
    }
    // Total gold credited to the offer account since SetUp, which makes a double payment visible
    // as twice kGoldOffer.
    long long Offers() const { return GoldLedger::Run().Credited(GoldAccount::kOffer); }

    DialogManager* dialogs = nullptr;
    engine::Sprite englishTitle, vietnameseTitle;
};

// ---- kinds and the pause rule ------------------------------------------------------------------

struct PauseCase {
    const char* what;
    // Points at the game's own static flag, so the test can raise and lower it without knowing
    // which panel it belongs to.
    bool* flag;  // the panel flag set while the dialog is open; null: none
};

// Runs the same body once for each pause case, on top of the dialog fixture.
class DialogPauseTest : public DialogsTest, public ::testing::WithParamInterface<PauseCase> {};

// Each case goes through all four kinds in one scene, so it also shows that one kind's closing
// leaves nothing behind that spoils the next opening.
TEST_P(DialogPauseTest, EveryKindPausesAndClosingResumesUnlessAnotherPanelHoldsThePause) {
    const PauseCase& c = GetParam();
    DialogManager& d = StartWithDialogBox();
    for (int kind : {DialogManager::kNotice, DialogManager::kNotEnoughGold, DialogManager::kNotEnoughItem,
                     DialogManager::kOldNotEnough}) {
        SCOPED_TRACE(kind);
        // A case with a flag ends each round still paused and with the flag up. Both are undone
        // here, or the pause checked after ShowDialog could be left over from the round before.
        main->ResumeGame();
        if (c.flag) *c.flag = false;
        d.ShowDialog("text", kind, 1);
        EXPECT_TRUE(d.IsShowing());
        EXPECT_TRUE(main->isPausedGame);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // The flag goes up only after the dialog has opened, as if another panel came up over it.
        // CloseDialog must then leave the pause to that panel.
        if (c.flag) *c.flag = true;
        d.CloseDialog();
        EXPECT_FALSE(d.IsShowing());
        // With no flag the game runs again at time scale 1. With a flag it stays paused at 0,
        // although the dialog itself is gone in both cases.
        EXPECT_EQ(main->isPausedGame, c.flag != nullptr);
        EXPECT_EQ(engine::Time::timeScale(), c.flag ? 0.0f : 1.0f);
    }
}

// The last argument turns each case's text into the test name suffix, so the texts must be unique
// and made of characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Flags, DialogPauseTest,
                         ::testing::Values(PauseCase{"None", nullptr}, PauseCase{"Shop", &GameVariables::IS_LOAD_SHOP},
                                           PauseCase{"Rating", &GameVariables::IS_LOAD_RATING},
                                           PauseCase{"Panel", &GameVariables::IS_LOAD_DIALOG},
                                           PauseCase{"WaveReward", &GameVariables::IS_LOAD_WAVE}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.what); });

TEST_F(DialogsTest, EachKindShowsItsOwnPanelAndOnlyTheNoticeAndTheOldMessageShowTheText) {
    DialogManager& d = StartWithDialogBox();
    // The third argument is the item kind. It is -1 here because this dialog offers no item.
    d.ShowDialog("Not enough coin.", DialogManager::kNotEnoughGold, -1);
    EXPECT_TRUE(d.NotEnoughGoldPanel->activeSelf());
    EXPECT_FALSE(d.NotEnoughItemPanel->activeSelf());
    EXPECT_FALSE(d.NotifyPanel->activeSelf());
    EXPECT_FALSE(d.DialogText->gameObject().activeSelf());
    EXPECT_EQ(d.DialogText->text(), "") << "kind 1 ignores its text";
    EXPECT_EQ(d.TittleImage->sprite(), &englishTitle);
    Run(0.5);  // the frame scales in on unscaled time while the game is paused
    EXPECT_FLOAT_EQ(Scale(d.NotEnoughPanel), 1.0f);
    d.CloseDialog();

    d.ShowDialog("You have collected 12 Coin when offline", DialogManager::kNotice, -1);
    EXPECT_TRUE(d.NotifyPanel->activeSelf());
    EXPECT_FALSE(d.NotEnoughPanel->activeSelf());
    EXPECT_EQ(d.DialogText->text(), "You have collected 12 Coin when offline");
    d.CloseDialog();

    d.ShowDialog("Không đủ xu", DialogManager::kOldNotEnough, -1);
    EXPECT_TRUE(d.OldNotEnoughItemPanel->activeSelf());
    EXPECT_FALSE(d.NotifyPanel->activeSelf());
    EXPECT_EQ(d.OldNotEnoughText->text(), "Không đủ xu");
    d.CloseDialog();

    // The language changes between two openings of the same box, so the title has to be chosen
    // anew at an opening and not once at the start.
    GameVariables::LANGUAGE = GameVariables::VIETNAMESE;
    d.ShowDialog("", DialogManager::kNotEnoughItem, 2);
    EXPECT_TRUE(d.NotEnoughItemPanel->activeSelf());
    EXPECT_FALSE(d.OldNotEnoughItemPanel->activeSelf()) << "the older message of the last opening is gone";
    EXPECT_TRUE(d.ItemImage[2]->activeSelf());
    EXPECT_FALSE(d.ItemImage[0]->activeSelf());
    EXPECT_EQ(d.TittleImage->sprite(), &vietnameseTitle);
    d.CloseDialog();
    EXPECT_FALSE(d.ItemImage[2]->activeSelf()) << "closing hides every item picture";
}

// Closing a dialog normally resumes the game. Here the shop takes over, so the pause must survive
// the change from one to the other.
TEST_F(DialogsTest, GoingToTheShopClosesTheOfferAndOpensTheShopPaused) {
    DialogManager& d = StartWithDialogBox();
    d.ShowDialog("", DialogManager::kNotEnoughGold, -1);
    d.OnClickGoToShop();
    EXPECT_FALSE(d.IsShowing());
    EXPECT_TRUE(Shown(main->ShopUI));
    EXPECT_TRUE(main->isPausedGame);
}

// ---- the offers behind the reward guard --------------------------------------------------------

TEST_F(DialogsTest, TheGoldOfferPaysOnceForADoublePressAndClosesOnSuccess) {
    DialogManager& d = StartWithDialogBox();
    // Taken before the offer, because the saved gold is compared by its change while the ledger is
    // compared by its total.
    const int gold = data.current_gold;
    // Keeps the advertisement unfinished until Finish is called, so the second press lands while
    // the first claim is still open.
    ads->hold = true;
    d.ShowDialog("", DialogManager::kNotEnoughGold, -1);
    d.OnClickNotEnoughGoldButton();
    d.OnClickNotEnoughGoldButton();
    Frame();
    EXPECT_EQ(RewardedShows("dialog_not_enough_gold"), 1) << "the second press asks for nothing";
    EXPECT_TRUE(d.guard()->IsBusy());
    ads->Finish(Ambrix::AdResult::Completed);
    Run(0.1);
    // The ledger and the player's gold are checked separately: a payment that reached only one of
    // them, or reached either twice, would fail here.
    EXPECT_EQ(Offers(), DialogManager::kGoldOffer);
    EXPECT_EQ(data.current_gold, gold + DialogManager::kGoldOffer);
    EXPECT_FALSE(d.IsShowing());
    EXPECT_FALSE(main->isPausedGame);
    EXPECT_TRUE(analytics->Has("TrackConversion(conversion_watch_ad_hard_currency)"));
    // The event is matched as one text, so the order of its fields, the empty field between two
    // commas and the written-out 100 all count. Only the level is taken from the running game.
    EXPECT_TRUE(analytics->Has("TrackEventSoftCurrency(dialog_not_enough_gold, iap_buy_done, , source_coin, 100, "
                               "coin_by_ads, " + std::to_string(main->GetCurrentLevel()) + ")"));
}

TEST_F(DialogsTest, AFailedAdvertisementPaysNothingAndLeavesTheOfferOpenForAnotherTry) {
    DialogManager& d = StartWithDialogBox();
    ads->hold = true;
    d.ShowDialog("", DialogManager::kNotEnoughGold, -1);
    // Both ways of not completing are tried in the same open dialog. The second round can start
    // only if the first outcome unlocked the guard.
    for (Ambrix::AdResult result : {Ambrix::AdResult::Canceled, Ambrix::AdResult::Failed}) {
        d.OnClickNotEnoughGoldButton();
        Frame();
        ads->Finish(result);
        Run(0.1);
        EXPECT_EQ(Offers(), 0);
        EXPECT_TRUE(d.IsShowing());
        EXPECT_TRUE(main->isPausedGame);
    }
    // One show for each failed round, which proves that neither press was swallowed by a guard
    // still busy.
    EXPECT_EQ(RewardedShows("dialog_not_enough_gold"), 2);
    d.OnClickNotEnoughGoldButton();
    Frame();
    ads->Finish(Ambrix::AdResult::Completed);
    Run(0.1);
    // Exactly one offer after three advertisements: the two failed claims left no payment waiting.
    EXPECT_EQ(Offers(), DialogManager::kGoldOffer);
}

TEST_F(DialogsTest, AnAdvertisementThatEndsAfterTheDialogClosedPaysNothing) {
    DialogManager& d = StartWithDialogBox();
    ads->hold = true;
    d.ShowDialog("", DialogManager::kNotEnoughGold, -1);
    d.OnClickNotEnoughGoldButton();
    Frame();
    // Closed while the advertisement is still held, so its outcome has yet to arrive.
    d.CloseDialog();
    // The next opening has a fresh claim; the old advertisement's end does not pay into it.
    d.ShowDialog("", DialogManager::kNotEnoughGold, -1);
    // Completed is the outcome that would pay. It arrives while a dialog of the same kind is open
    // again, so being open cannot be enough to accept it.
    ads->Finish(Ambrix::AdResult::Completed);
    Run(0.1);
    EXPECT_EQ(Offers(), 0);
    EXPECT_TRUE(d.IsShowing());
    // The new opening is neither busy nor paid, so the player can still take its offer.
    EXPECT_TRUE(d.guard()->CanClaim());
}

TEST_F(DialogsTest, TheItemOfferGivesOneItemOfItsKindAndAStrangeKindGivesNothing) {
    DialogManager& d = StartWithDialogBox();
    const int baits = data.current_bait;
    d.ShowDialog("", DialogManager::kNotEnoughItem, 1);
    d.OnClickNotEnoughItemButton();
    // The advertisement is not held in this test, so a short run is enough for it to finish by
    // itself and for the item to be given.
    Run(0.1);
    EXPECT_EQ(data.current_bait, baits + 1);
    EXPECT_FALSE(d.IsShowing());
    EXPECT_TRUE(analytics->Has("TrackConversion(conversion_buy_fishing_bait_with_ad, buy_fishing_bait_with_ad)"));

    const int bombs = data.current_bomb;
    // Kind 7 lies beyond the three pictures and names no item. The dialog must neither index past
    // the list nor fall back to another item, so both counts are checked below.
    d.ShowDialog("", DialogManager::kNotEnoughItem, 7);
    engine::LogCapture log;
    d.OnClickNotEnoughItemButton();
    Run(0.1);
    EXPECT_EQ(data.current_bomb, bombs);
    EXPECT_EQ(data.current_bait, baits + 1);
    EXPECT_FALSE(d.IsShowing()) << "it only closes";
    // One show for the bait and one for the strange kind: the advertisement runs before the kind
    // turns out to give nothing.
    EXPECT_EQ(RewardedShows("dialog_not_enough_item"), 2);
}

// ---- the rating prompt -------------------------------------------------------------------------

class RatingTest : public DialogsTest {
protected:
    // Builds the prompt under the controller's rating panel and registers it with the controller,
    // so that its closing can be seen from outside.
    RatingAppManager& MakePrompt() {
        StartController();
        // Replaces the opening of addresses: nothing leaves the test, each address is kept in
        // order in opened, and true reports success to the caller.
        engine::Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // Set by hand because the prompt is not opened by the game here. The five-star test later
        // checks that closing clears it.
        GameVariables::IS_LOAD_RATING = true;
        engine::WakeBatch batch;
        GameObject& go = UiObject("RatingPrompt", main->RatingPanel.Get());
        main->ratingObject = &go;
        RatingAppManager& r = go.AddComponent<RatingAppManager>();
        r.RatePanel = &UiObject("RatePanel", &go);
        r.FeedbackPanel = &UiObject("FeedbackPanel", &go);
        r.FeedbackPanel->SetActive(false);
        r.RatedSprite = &rated;
        r.UnratedSprite = &unrated;
        for (int i = 0; i < 5; ++i) {
            // Each star is named by its position, 0 to 4. OnBtnClick gets the button itself, and
            // index must come out as that position.
            GameObject& star = UiObject(std::to_string(i), r.RatePanel.Get());
            star.AddComponent<engine::Image>().SetSprite(&unrated);
            r.ButtonRating.push_back(&star.AddComponent<engine::Button>());
        }
        return r;
    }
    // Returns the sprites in button order. They are compared by address, so the test tells rated
    // and unrated apart without any image data.
    std::vector<const engine::Sprite*> Stars(const RatingAppManager& r) const {
        std::vector<const engine::Sprite*> out;
        for (const auto& b : r.ButtonRating) out.push_back(b->gameObject().GetComponent<engine::Image>()->sprite());
        return out;
    }
    engine::Sprite rated, unrated;
    std::vector<std::string> opened;
};

TEST_F(RatingTest, ThreeStarsMarkThePlayerRatedAndOpenTheFeedbackForm) {
    RatingAppManager& r = MakePrompt();
    // Reported by the prompt coming up alone, before a star is pressed.
    EXPECT_TRUE(analytics->Has("TrackConversion(conversion_scene_dialog_rate)"));
    r.OnBtnClick(*r.ButtonRating[2]);
    EXPECT_EQ(r.index, 2);
    EXPECT_EQ(Stars(r), (std::vector<const engine::Sprite*>{&rated, &rated, &rated, &unrated, &unrated}));
    // A lower choice must clear the stars above it: after the third star, pressing the first
    // leaves one rated and four unrated.
    r.OnBtnClick(*r.ButtonRating[0]);
    EXPECT_EQ(Stars(r), (std::vector<const engine::Sprite*>{&rated, &unrated, &unrated, &unrated, &unrated}));
    // Three stars are chosen again, since the confirmation acts on the last choice, which was one
    // star.
    r.OnBtnClick(*r.ButtonRating[2]);
    r.OnRatedClick();
    EXPECT_TRUE(data.isRated);
    EXPECT_FALSE(r.RatePanel->activeSelf());
    EXPECT_TRUE(r.FeedbackPanel->activeSelf());
    EXPECT_TRUE(opened.empty());
}

TEST_F(RatingTest, FiveStarsOpenTheStorePageFromTheSettingsAndClose) {
    engine::Settings::Set(RatingAppManager::kStoreUrlSetting, "https://store.example/reefshot");
    RatingAppManager& r = MakePrompt();
    r.OnBtnClick(*r.ButtonRating[4]);
    r.OnRatedClick();
    EXPECT_TRUE(data.isRated);
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/reefshot"});
    // The prompt is looked up only after a frame has passed, which gives its removal time to take
    // effect.
    Frame();
    EXPECT_FALSE(main->ratingObject.Get()) << "the prompt is gone";
    EXPECT_FALSE(GameVariables::IS_LOAD_RATING);
}

TEST_F(RatingTest, TheFeedbackMailKeepsEveryCharacterOfTheBody) {
    engine::Settings::Set(RatingAppManager::kFeedbackMailSetting, "support@reef.example");
    engine::Settings::Set(RatingAppManager::kFeedbackSubjectSetting, "Reefshot & you");
    RatingAppManager& r = MakePrompt();
    r.OnBtnSend("Too hard & slow #2\nmore?");
    ASSERT_EQ(opened.size(), 1u);
    // Subject and body are percent-encoded: a space becomes %20, & becomes %26, # becomes %23, the
    // line break %0A and ? %3F, so "#2" and the break give %232%0A. A bare & would begin a new
    // field and cut the body short.
    EXPECT_EQ(opened[0],
              "mailto:support@reef.example?subject=Reefshot%20%26%20you&body=Too%20hard%20%26%20slow%20%232%0Amore%3F");
}

TEST_F(RatingTest, AMissingOrUnsafeAddressOpensNothing) {
    RatingAppManager& r = MakePrompt();
    // An empty address, one whose question mark would start mail fields of its own and add a
    // recipient, and one that is plain words. Each must be refused before anything is opened.
    for (const char* address : {"", "a@b.example?cc=x@y.example", "not an address"}) {
        engine::Settings::Set(RatingAppManager::kFeedbackMailSetting, address);
        // Made anew for each address, so the expected count of one belongs to that address alone.
        engine::LogCapture log;
        r.OnBtnSend("hi");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << address;
    }
    engine::LogCapture log;
    r.OnBtnClick(*r.ButtonRating[4]);
    r.OnRatedClick();  // no store page set
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // Covers the three mails and the store page together, since opened is never cleared in
    // between.
    EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace reef::test
