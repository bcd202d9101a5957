// The dialog box and coin regeneration in the built game scene, with the bot answering through
// the same buttons a player presses.

#include "GameSceneFixture.h"

#include "cannon/CoinRegenController.h"
#include "data/GameData.h"
#include "engine/app/Log.h"
#include "platform/admob/AdNetwork.h"
#include "rewards/DialogManager.h"
#include "scenes/DialogsSceneSetup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using reef::GoldLedger;
using reef::ServiceManager;

class DialogsSceneTest : public GameSceneFixture {
protected:
    void TearDown() override {
        m_host.reset();
        m_ads.reset();
        GameSceneFixture::TearDown();
    }
    void Start(bool autoplay) {
        engine::HostOptions o = Options(autoplay, 3);
        o.mute = true;
        m_host = std::make_unique<engine::Host>(o);
        m_host->onConfigured = [this] {
            // The run's own ad network. The last one goes first: networks stack, and one made
            // above a live one would hand back a dead one when it goes.
            m_ads.reset();
            engine::standin::admob::AdNetworkSettings ads;
            ads.seed = 3;
            m_ads = std::make_unique<engine::standin::admob::AdNetwork>(ads);
        };
        m_host->Start(scenes::kMainGameScene);
        for (int i = 0; i < 600 && !Controller(); ++i) m_host->StepFrame();
        ASSERT_NE(Controller(), nullptr);
    }
    void Run(double seconds) {
        for (long long i = 0, n = static_cast<long long>(seconds * 60); i < n; ++i) m_host->StepFrame();
    }
    static reef::GameData& Record() { return *ServiceManager::GetService<reef::GameData>(); }
    static reef::DialogManager& Dialogs() { return *ServiceManager::GetService<reef::DialogManager>(); }
    /// Lines of the run's event log that mention `text`.
    int Events(const std::string& text) const {
        std::ifstream in(m_dir / "events.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find(text) != std::string::npos;
        return n;
    }
    std::unique_ptr<engine::standin::admob::AdNetwork> m_ads;
};

TEST_F(DialogsSceneTest, TheSceneWiresTheDialogBoxAndTheCoinCounter) {
    Start(false);
    ASSERT_TRUE(ServiceManager::ServiceAvailable<reef::DialogManager>());
    ASSERT_TRUE(ServiceManager::ServiceAvailable<reef::CoinRegenController>());
    reef::DialogManager& d = Dialogs();
    for (const auto* part : {&d.DialogPanel, &d.NotifyPanel, &d.NotEnoughPanel, &d.NotEnoughGoldPanel,
                             &d.NotEnoughItemPanel, &d.OldNotEnoughItemPanel})
        EXPECT_NE(part->Get(), nullptr);
    EXPECT_EQ(d.ItemImage.size(), 3u);
    EXPECT_EQ(d.TittleSprite.size(), 2u);
    EXPECT_FALSE(d.IsShowing());
    reef::CoinRegenController& regen = *ServiceManager::GetService<reef::CoinRegenController>();
    EXPECT_EQ(regen.Arrows.size(), 3u);
    for (const auto* set : {&regen.BronzeSprites, &regen.SilverSprites, &regen.GoldSprites}) {
        ASSERT_EQ(set->size(), 10u);
        for (const engine::Sprite* s : *set) EXPECT_NE(s, nullptr);
    }
    EXPECT_EQ(regen.PlusSprites.size(), 3u);

    // The offer's buttons are the player's way: the close button resumes.
    d.ShowDialog("", reef::DialogManager::kNotEnoughGold, -1);
    EXPECT_TRUE(Controller()->isPausedGame);
    Run(0.5);
    d.CloseDialog();
    EXPECT_FALSE(Controller()->isPausedGame);
    Quit();
}

TEST_F(DialogsSceneTest, APoorPlayersBotAsksForTheOfferAnswersItAndLivesOnRegeneratedCoins) {
    // A returning player whose gold ran out.
    Start(false);
    Record().current_gold = 0;
    Record().SetIsDoneTutorial(true);
    Record().SetTutorialState(13);
    for (int item : {0, 1, 2}) Record().SetItem(item, 0);  // nothing to throw at the fish either
    Quit();
    NewProcess();

    engine::LogCapture log;
    Start(true);
    const long long goldAtStart = Record().current_gold;
    ASSERT_EQ(goldAtStart, 0);
    Run(60);
    EXPECT_GE(Events("dialog_not_enough_gold"), 1) << "the offer's advertisement was asked for";
    EXPECT_FALSE(Dialogs().IsShowing()) << "the bot answered the offer";
    EXPECT_EQ(GoldLedger::Run().Credited(reef::GoldAccount::kOffer), reef::DialogManager::kGoldOffer)
        << "the bot watched the offer's video to the end, once";
    EXPECT_GT(GoldLedger::Run().Credited(reef::GoldAccount::kCoinRegen), 0);
    EXPECT_GT(reef::PlayReport::Run().TotalShots(), 0) << "play went on with the regenerated coins";
    EXPECT_EQ(GoldLedger::Run().net(), Record().current_gold - goldAtStart) << "every coin passed the ledger";
    Quit();
    for (const engine::LogEntry& e : log.Entries()) EXPECT_LT(e.level, engine::LogLevel::Error) << e.text;
}

}  // namespace
