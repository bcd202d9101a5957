// The whole fishing loop, headless, as `--autoplay` plays it: the game scene run by the frame
// driver with the bot for a few simulated minutes. The gold ledger accounts for every change of
// the gold, the record saved at the end loads back to the same state, nothing logs an error, and
// the same seed plays the same game.

#include "cannon/GunController.h"
#include "cannon/GunManager.h"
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

class PlayLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("reefshot-playloop-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        scenes::RegisterMainGameScene();
        NewProcess();
    }
    void TearDown() override {
        m_host.reset();
        m_ads.reset();
        engine::Application::Reset();
        NewProcess();
        reef::AutoPlayer::Enabled = false;
        std::filesystem::remove_all(m_dir);
    }

    /// What a fresh start of the program begins with: no services, start-of-run game values,
    /// empty tallies, and the run's own ad network.
    void NewProcess() {
        ServiceManager::SetServices({});
        reef::GameVariables::Reset();
        GoldLedger::Run().Clear();
        PlayReport::Run().Clear();
        m_ads.reset();
    }

    /// Starts the game scene headless with the bot (or without), seeded, in the test's folder.
    void Start(bool autoplay, uint64_t seed = 1) {
        engine::HostOptions o;
        o.headless = true;
        o.autoplay = autoplay;
        o.seed = seed;
        o.dataDir = m_dir.string();
        o.assetsDir = std::string(REEFSHOT_BUILD_DIR) + "/assets";
        o.scene = scenes::kMainGameScene;
        o.mute = true;
        reef::AutoPlayer::Enabled = autoplay;
        reef::AutoPlayer::Seed = seed;
        m_host = std::make_unique<engine::Host>(o);
        m_host->onConfigured = [this, seed] {
            engine::standin::admob::AdNetworkSettings ads;
            ads.seed = seed;
            m_ads = std::make_unique<engine::standin::admob::AdNetwork>(ads);
        };
        m_host->Start(scenes::kMainGameScene);
        for (int i = 0; i < 600 && !Controller(); ++i) m_host->StepFrame();
        ASSERT_NE(Controller(), nullptr) << "the controller never initialised";
    }
    void Run(double seconds) {
        const long long frames = static_cast<long long>(seconds * 60 + 0.5);
        for (long long i = 0; i < frames; ++i) m_host->StepFrame();
    }
    /// Ends the run as quitting the program does (pause and quit saves, store committed).
    void Quit() {
        m_host->Shutdown();
        m_host.reset();
    }

    static MainManager* Controller() {
        if (!ServiceManager::ServiceAvailable<MainManager>()) return nullptr;
        MainManager* main = ServiceManager::GetService<MainManager>();
        return main && main->IsInitialised() ? main : nullptr;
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

    /// The report of the run so far.
    std::string Report() const { return PlayReport::RunReportJson(m_host->simulatedSeconds()); }

    std::filesystem::path m_dir;
    std::unique_ptr<engine::Host> m_host;
    std::unique_ptr<engine::standin::admob::AdNetwork> m_ads;
};

TEST_F(PlayLoopTest, TheBotPlaysWavesWithEveryGoldChangeAccountedAndTheSaveReloadsToTheSameState) {
    engine::LogCapture log;
    Start(true);
    const long long goldAtStart = Record().current_gold;
    Run(240);

    // Play happened: shots, catches of several kinds, a level gained, a wave completed.
    const PlayReport& report = PlayReport::Run();
    EXPECT_GT(report.TotalShots(), 100);
    EXPECT_GE(report.catches().size(), 5u);
    EXPECT_GT(Record().GetLevelStage(), 1);
    EXPECT_GE(report.waves(), 1);
    EXPECT_GT(GoldLedger::Run().Debited(reef::GoldAccount::kShot), 0);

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
    const Saved after = Capture();
    EXPECT_EQ(after, before);
    Quit();

    for (const engine::LogEntry& e : log.Entries())
        EXPECT_LT(e.level, engine::LogLevel::Error) << e.text;
}

TEST_F(PlayLoopTest, TheSameSeedPlaysTheSameGame) {
    std::vector<std::string> reports;
    for (uint64_t seed : {7u, 7u, 8u}) {
        NewProcess();
        std::filesystem::remove_all(m_dir);
        Start(true, seed);
        Run(75);
        reports.push_back(Report());
        Quit();
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_NE(reports[0], reports[2]) << "another seed, another game";

    // One JSON object with the fields a report promises.
    const nlohmann::json report = nlohmann::json::parse(reports[0]);
    for (const char* key : {"seconds", "shots", "catches", "gold_earned", "gold_spent", "gold", "level", "waves", "lasers"})
        EXPECT_TRUE(report.contains(key)) << key;
    EXPECT_GE(report["seconds"].get<double>(), 75.0) << "simulated seconds, the scene's start included";
    EXPECT_EQ(report["gold_earned"].get<long long>() - report["gold_spent"].get<long long>(),
              report["gold"].get<long long>()) << "a fresh player starts with no gold";
}

}  // namespace
