// The record reaches the disk every 30 seconds of play, so a killed process loses at most that.

#include "GameSceneFixture.h"

#include "data/DataFieldId.h"
#include "engine/storage/PrefsStore.h"
#include "shell/AutoSave.h"

#include <cmath>

namespace {

class SaveCadenceTest : public GameSceneFixture {
protected:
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
    }
}

}  // namespace
