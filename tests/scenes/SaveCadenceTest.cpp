// The record reaches the disk every 30 seconds of play, so a killed process loses at most that.

#include "GameSceneFixture.h"

#include "data/DataFieldId.h"
#include "data/DateTime.h"
#include "engine/app/FakeWallClock.h"
#include "engine/storage/PrefsStore.h"
#include "shell/AutoSave.h"

#include <cmath>

namespace {

class SaveCadenceTest : public GameSceneFixture {
protected:
    engine::FakeWallClock m_clock;  // stands still, so the stamp to expect is known

    void Run(double seconds) {
        for (long long i = 0, n = std::llround(seconds * 60); i < n; ++i) m_host->StepFrame();
    }
    /// The gold another reader of the file sees: only what was committed.
    static int CommittedGold() {
        engine::PrefsStore reader;
        const std::string file = (std::filesystem::path(engine::Application::persistentDataPath()) / "prefs.sqlite").string();
        EXPECT_TRUE(reader.OpenReadOnly(file)) << reader.LastError();
        return reader.GetInt(reef::ToKey(reef::DataFieldId::CurrentGold), -1);
    }
    /// The last-played stamp another reader of the file sees.
    static std::string CommittedLastPlayed() {
        engine::PrefsStore reader;
        const std::string file = (std::filesystem::path(engine::Application::persistentDataPath()) / "prefs.sqlite").string();
        EXPECT_TRUE(reader.OpenReadOnly(file)) << reader.LastError();
        return reader.GetString(reef::ToKey(reef::DataFieldId::LastPlayedTime), "");
    }
};

TEST_F(SaveCadenceTest, GoldEarnedInPlayIsCommittedWithinThirtySeconds) {
    engine::HostOptions o = Options();
    o.mute = true;
    m_host = std::make_unique<engine::Host>(o);
    m_host->Start(scenes::kMainGameScene);
    for (int i = 0; i < 600 && !Controller(); ++i) m_host->StepFrame();
    ASSERT_NE(Controller(), nullptr);
    Run(1);

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Controller()->UpdateGoldText(500);
        const int now = Controller()->TotalGold;
        Run(reef::AutoSave::kInterval + 1);
        EXPECT_EQ(CommittedGold(), now);
        // Stamped as it is saved: a killed run is not paid offline coins for its own play.
        EXPECT_EQ(CommittedLastPlayed(), reef::DateTime::Now().ToString()) << "at " << round * 31 << " s of play";
    }
}

}  // namespace
