// The whole fishing loop, headless, as `--autoplay` plays it: the game scene run by the frame
// driver with the bot for a few simulated minutes. The gold ledger accounts for every change of
// the gold, the record saved at the end loads back to the same state, nothing logs an error, and
// the same seed plays the same game.

#include "GameSceneFixture.h"

#include "cannon/GunController.h"
#include "cannon/GunManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fish/FishLinks.h"
#include "fish/FishPool.h"
#include "progression/HunterCrestAnimation.h"
#include "progression/StageClockSetup.h"
#include "rewards/VipUIManager.h"
#include "data/CommittedStore.h"
#include "data/DateTime.h"
#include "data/GameData.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/admob/AdNetwork.h"
#include "platform/host/Host.h"
#include "scenes/MainGameScene.h"
#include "shell/AutoPlayer.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"
#include "shell/PlayReport.h"
#include "shell/ServiceManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using reef::GameData;
using reef::GoldLedger;
using reef::MainManager;
using reef::PlayReport;
using reef::ServiceManager;

/// What a saved record holds that play changes.
struct Saved {
    int gold = 0, shells = 0, level = 0, weapon = 0, tutorial = 0;
    bool done = false;
    float powerBar = 0;
    std::array<int, reef::GameVariables::FISH_KIND_COUNT> collection{};
    std::vector<int> power, speed;
    bool operator==(const Saved&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Saved& s) {
    return out << "gold " << s.gold << ", shells " << s.shells << ", level " << s.level << ", cannon " << s.weapon
               << ", tutorial " << s.tutorial << (s.done ? " (done)" : "") << ", power bar " << s.powerBar;
}

class PlayLoopTest : public GameSceneFixture {
protected:
    void TearDown() override {
        m_host.reset();
        m_ads.reset();
        GameSceneFixture::TearDown();
    }
    /// Also the run's own ad network.
    void NewProcess() override {
        GameSceneFixture::NewProcess();
        m_ads.reset();
    }
    engine::HostOptions Options(bool autoplay, uint64_t seed) const {
        engine::HostOptions o = GameSceneFixture::Options(autoplay, seed);
        o.mute = true;
        return o;
    }
    /// The run's own ad network, seeded as the program seeds it.
    void UseAdNetwork(uint64_t seed) {
        engine::standin::admob::AdNetworkSettings ads;
        ads.seed = seed;
        m_ads = std::make_unique<engine::standin::admob::AdNetwork>(ads);
    }

    /// Starts the game scene with the bot (or without) and runs until its controller is up.
    void Start(bool autoplay, uint64_t seed = 1) {
        m_host = std::make_unique<engine::Host>(Options(autoplay, seed));
        m_host->onConfigured = [this, seed] { UseAdNetwork(seed); };
        m_host->Start(scenes::kMainGameScene);
        for (int i = 0; i < 600 && !Controller(); ++i) m_host->StepFrame();
        ASSERT_NE(Controller(), nullptr) << "the controller never initialised";
    }
    void Run(double seconds) {
        const long long frames = static_cast<long long>(seconds * 60 + 0.5);
        for (long long i = 0; i < frames; ++i) m_host->StepFrame();
    }
    static GameData& Record() { return *ServiceManager::GetService<GameData>(); }

    static Saved Capture() {
        GameData& r = Record();
        Saved s{r.current_gold, r.current_shell, r.GetLevelStage(), r.GetWeaponIndex(), r.tutorial_state,
                r.isDoneTutorial, engine::PlayerPrefs::GetFloat("PowerBar"), reef::GameVariables::FISH_COLLECTION, {}, {}};
        if (ServiceManager::ServiceAvailable<reef::GunManager>())
            for (const reef::GunStats& gun : ServiceManager::GetService<reef::GunManager>()->m_gunStats) {
                s.power.push_back(gun.Power);
                s.speed.push_back(gun.Speed);
            }
        return s;
    }

    std::unique_ptr<engine::standin::admob::AdNetwork> m_ads;
};

TEST_F(PlayLoopTest, TheBotPlaysWavesWithEveryGoldChangeAccountedAndTheSaveReloadsToTheSameState) {
    engine::LogCapture log;
    Start(true);
    const long long goldAtStart = 0;  // a fresh record; its first-play grant is in the ledger
    Run(210);  // the first wave ends after three minutes and the field has emptied
    const long long shotsAfterFirstWave = PlayReport::Run().TotalShots();
    Run(30);
    EXPECT_GT(PlayReport::Run().TotalShots(), shotsAfterFirstWave) << "play went on after the wave change";

    // Play happened: shots, catches of several kinds, a level gained, a wave completed.
    const PlayReport& report = PlayReport::Run();
    EXPECT_GT(report.TotalShots(), 100);
    EXPECT_GE(report.catches().size(), 5u);
    EXPECT_GT(Record().GetLevelStage(), 1);
    EXPECT_GE(report.waves(), 1);
    EXPECT_GT(GoldLedger::Run().Debited(reef::GoldAccount::kShot), 0);
    // The tutorial's item set was dragged onto the water, each item through its button.
    for (const char* item : {"bomb", "bait", "shock_gun"})
        EXPECT_GE(report.items().count(item) ? report.items().at(item) : 0, 1) << item;

    // Every credit and debit passed the ledger: its balance is the change of the gold.
    const GoldLedger& ledger = GoldLedger::Run();
    EXPECT_EQ(ledger.net(), Record().current_gold - goldAtStart);
    EXPECT_EQ(Controller()->TotalGold, Record().current_gold) << "the counter shows the record's gold";
    long long shotGold = ledger.Debited(reef::GoldAccount::kShot);
    EXPECT_GE(shotGold, report.TotalShots()) << "every shot costs at least one gold";

    const Saved before = Capture();
    Quit();

    // The next start of the program loads what the last one left.
    NewProcess();
    Start(false);
    Saved expected = before;
    // The start's own rule: a returning player past level two whose tutorial never began is done with it.
    if (before.level > 2 && before.tutorial == 0) expected.done = true;
    EXPECT_EQ(Capture(), expected);
    Quit();

    for (const engine::LogEntry& e : log.Entries())
        EXPECT_LT(e.level, engine::LogLevel::Error) << e.text;
}

// A returning VIP player past the tutorial: the bot opens the VIP screen through its button,
// claims the booster and closes it again, leaves it alone once claimed, and takes the reward of
// the first wave it clears; the ledger books that reward under its own account.
TEST_F(PlayLoopTest, TheBotClaimsTheVipBoosterAndTakesTheWaveReward) {
    std::filesystem::create_directories(m_dir);
    engine::PlayerPrefs::Open((m_dir / "prefs.sqlite").string());
    engine::PlayerPrefs::SetInt("GamePlayedCount", 1);
    engine::PlayerPrefs::SetString("IsLoadOldData", "True");
    engine::PlayerPrefs::SetString("IsDoneTutorial", "True");
    engine::PlayerPrefs::SetInt("TutorialState", 13);
    engine::PlayerPrefs::SetInt("Level", 1);
    engine::PlayerPrefs::SetInt("CurrentGold", 500);
    for (const char* item : {"CurrentBomb", "CurrentBait", "CurrentShockGun"}) engine::PlayerPrefs::SetInt(item, 3);
    for (const char* flag : {"IsHaveVip", "RatedApp", "IsTakenVipReward", "IsNoAd", "CommonAudioEnabled"})
        engine::PlayerPrefs::SetString(flag, "False");
    engine::PlayerPrefs::SetString("LastPlayedTime", "2026-01-01T10:00:00");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    Start(true);
    GameData& record = Record();
    ASSERT_TRUE(record.isDoneTutorial);
    // Items in hand plus items used: what the stock has received.
    auto received = [&record] {
        long long used = 0;
        for (const auto& [item, uses] : PlayReport::Run().items()) used += uses;
        return record.current_bomb + record.current_bait + record.current_shockgun + used;
    };
    const long long before = received();
    record.isHaveVip = true;
    record.isTakenVipReward = false;
    Run(10);
    EXPECT_EQ(received(), before + 6);
    EXPECT_TRUE(record.isTakenVipReward);
    ASSERT_TRUE(ServiceManager::ServiceAvailable<reef::VipUIManager>());
    EXPECT_FALSE(ServiceManager::GetService<reef::VipUIManager>()->isClaimed);
    EXPECT_FALSE(Controller()->VipUI->activeSelf()) << "the screen was closed again";

    const reef::DateTime claimed = record.vip_timer_claim_reward;
    const long long goldBefore = record.current_gold;
    const long long netBefore = GoldLedger::Run().net();
    Run(220);  // the first wave ends after three minutes and the field has emptied
    EXPECT_EQ(record.vip_timer_claim_reward, claimed) << "one booster per recharge";
    EXPECT_FALSE(Controller()->VipUI->activeSelf());
    EXPECT_GE(PlayReport::Run().waves(), 1);
    EXPECT_EQ(GoldLedger::Run().Credited(reef::GoldAccount::kWaveReward), 100) << "wave 1's plain reward";
    EXPECT_FALSE(reef::GameVariables::IS_LOAD_WAVE);
    EXPECT_EQ(GoldLedger::Run().net() - netBefore, record.current_gold - goldBefore);
}

// A returning player with shells and a stock of every item: the bot buys steps of the
// coin-regeneration limit on the shop's items tab, and each reaches the store with its shells.
TEST_F(PlayLoopTest, WithAStockOfEveryItemTheBotBuysRegenerationSteps) {
    std::filesystem::create_directories(m_dir);
    const std::string file = (m_dir / "prefs.sqlite").string();
    engine::PlayerPrefs::Open(file);
    engine::PlayerPrefs::SetInt("GamePlayedCount", 1);
    engine::PlayerPrefs::SetString("IsLoadOldData", "True");
    engine::PlayerPrefs::SetString("IsDoneTutorial", "True");
    engine::PlayerPrefs::SetInt("TutorialState", 13);
    engine::PlayerPrefs::SetInt("Level", 3);
    engine::PlayerPrefs::SetInt("CurrentGold", 2000);
    engine::PlayerPrefs::SetInt("CurrentShell", 1000);
    for (const char* item : {"CurrentBomb", "CurrentBait", "CurrentShockGun"}) engine::PlayerPrefs::SetInt(item, 60);
    engine::PlayerPrefs::SetString("LastPlayedTime", "2026-01-01T10:00:00");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    Start(true);
    GameData& record = Record();
    Run(240);
    EXPECT_GE(record.current_gold_regen_count, 1);
    EXPECT_LT(record.current_shell, 1000);
    const auto saved = reef::test::CommittedPrefs(file);
    EXPECT_EQ(saved.at("CoinRegen"), engine::PrefValue(record.current_gold_regen_count));
}

TEST_F(PlayLoopTest, TheSceneBringsTheFishTheCannonTheStageClockAndTheWaveBackgrounds) {
    Start(false);
    MainManager& main = *Controller();
    for (bool present : {ServiceManager::ServiceAvailable<reef::FishPool>(),
                         ServiceManager::ServiceAvailable<reef::GunController>(),
                         ServiceManager::ServiceAvailable<reef::HunterCrestAnimation>()})
        EXPECT_TRUE(present);
    ASSERT_EQ(main.ChangeGunButtons.size(), 2u);
    for (const engine::Ref<engine::Button>& b : main.ChangeGunButtons)
        EXPECT_NE(std::find(main.AllButtons.begin(), main.AllButtons.end(), b), main.AllButtons.end())
            << "a wave change disables the cannon buttons with the others";
    ASSERT_EQ(main.BackgroundSprites.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(main.BackgroundSprites[i], nullptr);
        EXPECT_EQ(main.BackgroundSprites[i]->name, "background_" + std::to_string(i));
    }
    EXPECT_EQ(main.MainBackground->sprite(), main.BackgroundSprites[0]);
    EXPECT_EQ(main.BulletSprites.size(), 3u);
    EXPECT_EQ(main.WebSprites.size(), 3u);
    EXPECT_EQ(main.ClickSprites.size(), 3u);

    // One clock, the crest's, and it runs once the tutorial has let the stage begin.
    engine::GameObject* clockText = engine::GameObject::Find(reef::kStageClockTextObject);
    ASSERT_NE(clockText, nullptr);
    EXPECT_EQ(clockText->GetComponent<engine::Text>()->text(), "03:00");
    Record().SetIsDoneTutorial(true);
    ServiceManager::GetService<reef::HunterCrestAnimation>()->StartCountDown();
    Run(0.5);
    EXPECT_EQ(clockText->GetComponent<engine::Text>()->text(), "02:59") << "the first tick comes at once";

    // Fish swim in; a catch pays through the controller into the ledger under its account.
    Run(3);
    EXPECT_GT(ServiceManager::GetService<reef::FishPool>()->getPoolSize(), 10);
    reef::Links().updateGoldText(12);
    EXPECT_EQ(GoldLedger::Run().Credited(reef::GoldAccount::kCatch), 12);
    Quit();
}

TEST_F(PlayLoopTest, TheSameSeedPlaysTheSameGame) {
    // As the program runs `--headless --autoplay --seconds 75 --seed N --report json`.
    std::vector<std::string> reports;
    for (uint64_t seed : {7u, 7u, 8u}) {
        NewProcess();
        std::filesystem::remove_all(m_dir);
        engine::HostOptions o = Options(true, seed);
        o.seconds = 75;
        engine::Host host(o);
        host.onConfigured = [this, seed] { UseAdNetwork(seed); };
        host.onShutdown = [&reports, &host] { reports.push_back(PlayReport::RunReportJson(host.simulatedSeconds())); };
        EXPECT_EQ(host.Run(scenes::kMainGameScene), 0);
    }
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_NE(reports[0], reports[2]) << "another seed, another game";

    // One JSON object with the fields a report promises.
    const nlohmann::json report = nlohmann::json::parse(reports[0]);
    for (const char* key : {"seconds", "shots", "catches", "gold_earned", "gold_spent", "gold", "level", "waves", "lasers",
                            "items", "bonus_rounds", "tasks_completed"})
        EXPECT_TRUE(report.contains(key)) << key;
    EXPECT_GE(report["seconds"].get<double>(), 75.0) << "simulated seconds, the scene's start included";
    EXPECT_EQ(report["gold_earned"].get<long long>() - report["gold_spent"].get<long long>(),
              report["gold"].get<long long>()) << "a fresh player starts with no gold";
}

}  // namespace
