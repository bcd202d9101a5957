// The bot and the expedition in a headless run of the game scene: a player at stage 9 with gold to
// spare gets relic upgrades through the screen's own buttons, every gold change (the upgrades'
// costs, the rewards) is in the ledger, the screen closes again and the play report states the
// relic levels.

#include "GameSceneFixture.h"

#include "data/GameData.h"
#include "engine/app/Log.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "platform/host/Host.h"
#include "progression/ExpeditionManager.h"
#include "progression/HunterCrestAnimation.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

using reef::GameData;
using reef::GoldAccount::kRelicUpgrade;

class ExpeditionBotTest : public GameSceneFixture {
protected:
    /// Writes a player into the test folder's save before the program starts.
    void SeedSave(int stage, int gold, int shells) {
        std::filesystem::create_directories(m_dir);
        ASSERT_TRUE(engine::PlayerPrefs::Open((m_dir / "prefs.sqlite").string()));
        engine::PlayerPrefs::SetInt("Level", stage);
        engine::PlayerPrefs::SetInt("CurrentGold", gold);
        engine::PlayerPrefs::SetInt("CurrentShell", shells);
        engine::PlayerPrefs::SetInt("HunterLevel", 0);
        engine::PlayerPrefs::SetInt("IsPlayedExpeditionAnim", 1);
        engine::PlayerPrefs::SetInt("TutorialState", 13);
        engine::PlayerPrefs::SetString("IsDoneTutorial", "True");
        engine::PlayerPrefs::SetInt("GamePlayedCount", 3);
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Close();
    }
    void Run(double seconds) {
        const long long frames = static_cast<long long>(seconds * 60 + 0.5);
        for (long long i = 0; i < frames; ++i) m_host->StepFrame();
    }
};

TEST_F(ExpeditionBotTest, TheBotUpgradesRelicsThroughTheScreenAndTheLedgerAccountsForThem) {
    SeedSave(9, 6000, 100);
    engine::LogCapture log;
    m_host = std::make_unique<engine::Host>(Options(true, 3));
    m_host->Start(scenes::kMainGameScene);
    for (int i = 0; i < 600 && !Controller(); ++i) m_host->StepFrame();
    ASSERT_NE(Controller(), nullptr);
    GameData& record = *reef::ServiceManager::GetService<GameData>();
    const long long goldAtStart = record.current_gold;

    Run(45);
    EXPECT_GE(record.hunterLevel, 1);
    EXPECT_GE(record.ancientLevel, 1) << "stage 9 opens the Ancient Copper";
    if (record.GetLevelStage() < 11) {
        EXPECT_EQ(record.mysticLevel, 0) << "the Mystic Lure waits for stage 11";
    }
    const reef::GoldLedger& ledger = reef::GoldLedger::Run();
    EXPECT_GE(ledger.Debited(kRelicUpgrade), 2000);
    EXPECT_EQ(ledger.net(), record.current_gold - goldAtStart);
    EXPECT_GE(record.current_gold, 0);
    EXPECT_EQ(Controller()->ExpeditionPanel->transform().childCount(), 0) << "the screen was closed again";
    EXPECT_FALSE(reef::ServiceManager::ServiceAvailable<reef::ExpeditionManager>());
    // The upgraded crest rests in the HUD, which wears the hunter theme once the screen closed.
    reef::HunterCrestAnimation& crest = *reef::ServiceManager::GetService<reef::HunterCrestAnimation>();
    EXPECT_TRUE(crest.CrestPanel->activeSelf());
    EXPECT_TRUE(crest.HunterPanel->activeSelf());
    ASSERT_EQ(crest.ExpeditionButtonImages.size(), 1u) << "the scene hands the button's picture to the crest";
    EXPECT_EQ(crest.ExpeditionButtonImages[0]->sprite(),
              crest.HunterButtonSprites[static_cast<size_t>(std::min(record.hunterLevel, 3) - 1)]);

    const nlohmann::json report = nlohmann::json::parse(reef::PlayReport::RunReportJson(45));
    EXPECT_EQ(report["relics"]["hunter_crest"], record.hunterLevel);
    EXPECT_EQ(report["relics"]["ancient_copper"], record.ancientLevel);
    Quit();
    for (const engine::LogEntry& e : log.Entries()) EXPECT_LT(e.level, engine::LogLevel::Error) << e.text;
}

}  // namespace
