// A new player taps through the first-play tutorial as a player would, with an input script
// made from where the scene puts each control: the first shot, the item popup, the tutorial
// bait and bomb dragged into the water, the shop's hints, the next cannon, the item set, the
// tutorial wave and its gold, the free upgrade in the shop and the completion popup. The game then
// pays for catches and changes waves.

#include "GameSceneFixture.h"
#include "app/TutorialWalkScript.h"

#include "data/GameData.h"
#include "engine/app/InputScript.h"
#include "platform/admob/AdNetwork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace GoldAccount = reef::GoldAccount;
using reef::GoldLedger;

class TutorialWalkTest : public GameSceneFixture {
protected:
    /// The shipped assets with the tutorial switched on in the fish table.
    std::string TutorialAssets() const {
        const fs::path shipped = fs::path(REEFSHOT_BUILD_DIR) / "assets";
        const fs::path assets = m_dir / "assets";
        fs::create_directories(assets / "Data");
        for (const fs::directory_entry& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "Data") fs::create_directory_symlink(e.path(), assets / e.path().filename());
        for (const fs::directory_entry& e : fs::directory_iterator(shipped / "Data")) {
            const fs::path to = assets / "Data" / e.path().filename();
            if (e.path().filename() != "fish_config_v2.json") {
                fs::create_symlink(e.path(), to);
                continue;
            }
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            std::string table = text.str();
            const std::string off = "\"IsTutorialEnabled\": 0";
            const size_t at = table.find(off);
            if (at != std::string::npos) table.replace(at, off.size(), "\"IsTutorialEnabled\": 1");
            std::ofstream(to) << table;
        }
        return assets.string();
    }

    void RunScript(const std::string& text, double seconds) {
        engine::HostOptions o = Options();
        o.assetsDir = TutorialAssets();
        engine::InputScriptLoad load = engine::ParseInputScript(text);
        ASSERT_TRUE(load.ok) << load.error;
        o.input = load.script;
        m_host = std::make_unique<engine::Host>(o);
        m_host->onConfigured = [this] {
            engine::standin::admob::AdNetworkSettings ads;
            ads.seed = 3;
            m_ads = std::make_unique<engine::standin::admob::AdNetwork>(ads);
        };
        m_host->Start(scenes::kMainGameScene);
        const long long frames = static_cast<long long>(seconds * 60 + 0.5);
        for (long long i = 0; i < frames; ++i) m_host->StepFrame();
    }

    static reef::GameData& Record() { return *reef::ServiceManager::GetService<reef::GameData>(); }

    std::unique_ptr<engine::standin::admob::AdNetwork> m_ads;
};

TEST_F(TutorialWalkTest, ANewPlayerTapsThroughTheTutorialAndThenPlaysForGold) {
    double t = 0;
    std::string text = "# seed 3\n" + tutorialwalk::WalkThroughTheTutorial(t);
    // Then the player shoots over the field through a whole wave.
    const int xs[] = {200, 400, 600, 800, 1000, 1100};
    const int ys[] = {150, 250, 350, 450};
    int i = 0;
    for (double at = t + 1; at < t + 260; at += 2.0, ++i)
        text += std::to_string(at) + " tap " + std::to_string(xs[i % 6]) + " " + std::to_string(ys[(i / 6) % 4]) + "\n";
    RunScript(text, t);
    ASSERT_NE(Controller(), nullptr);

    reef::GameData& record = Record();
    // The expedition step waits for level 7; everything before it is done.
    EXPECT_EQ(record.tutorial_state, 12);
    EXPECT_EQ(GoldLedger::Run().Credited(GoldAccount::kTutorial), 500) << "the gold popup's OK";
    EXPECT_EQ(GoldLedger::Run().Credited(GoldAccount::kCatch), 0) << "no catch pays during the tutorial";
    EXPECT_EQ(record.current_bait, 1) << "the item set's OK";
    EXPECT_EQ(record.current_shockgun, 1);
    EXPECT_FALSE(reef::GameVariables::IS_LOAD_TUTORIAL);

    const long long wavesBefore = reef::PlayReport::Run().waves();
    const long long frames = static_cast<long long>(260 * 60);
    for (long long f = 0; f < frames; ++f) m_host->StepFrame();
    EXPECT_GT(GoldLedger::Run().Credited(GoldAccount::kCatch), 0) << "catches pay after the tutorial";
    EXPECT_GT(reef::PlayReport::Run().waves(), wavesBefore) << "the waves change";
    Quit();
}

}  // namespace
