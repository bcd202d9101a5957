/*
 * Runs AudioManager against settings held in memory and two silent WAV files written to a
 * temporary folder, and reads the results off the audio sources, the stored record and the
 * device's count of playing sounds. A typical test plants stored settings if it needs them, calls
 * Ready() to build and initialize a manager, then changes a setting or plays an id. The tests
 * share one data manager per fixture, so a record must be planted before Ready() for the manager
 * to load it. The last two tests cover the volume comparison and the silent NullAudioManager
 * without the fixture.
 */
#include "sdk/AudioInfo.h"
#include "sdk/AudioManager.h"
#include "sdk/AudioPlayer.h"
#include "sdk/NullAudioManager.h"
#include "sdk/ScriptableAudioInfo.h"

#include "engine/app/Log.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Ambrix::AudioManager;

// Ids are cast to AudioId as keys of Table(). Missing has no entry there, so it stands for an id
// the caller got wrong.
enum class Sfx : std::int32_t { Theme = 0, Calm = 1, Boom = 2, Missing = 3 };

// A data manager in memory that counts writes.
class MemoryDataManager : public Ambrix::IDataManager {
public:
    engine::Task<void> Initialize() override { return engine::Task<void>::CompletedTask(); }
    // An absent key gives nullopt rather than a null json value, which lets a test tell "never
    // saved" from "saved but damaged".
    std::optional<nlohmann::json> GetValue(const std::string& key) override {
        auto found = values.find(key);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void SetValue(const std::string& key, const nlohmann::json& value) override {
        values[key] = value;
        ++writes;
    }
    // Tests write here directly to plant a stored record; that bypasses SetValue and so leaves the
    // write count alone.
    std::map<std::string, nlohmann::json> values;
    int writes = 0;
};

// Writes silent PCM: 8000 samples a second, one channel, 16 bits. Ten seconds make 80000 frames
// and 160000 data bytes.
void WriteWav(const fs::path& file, double seconds) {
    const std::uint32_t frames = static_cast<std::uint32_t>(seconds * 8000);
    std::string bytes = "RIFF";
    // Appends the low `count` bytes of the value, lowest first, as WAV requires: 8000 (0x1F40) in
    // four bytes becomes 40 1F 00 00.
    auto put = [&bytes](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    // The RIFF size leaves out its own eight leading bytes: 36 bytes of remaining header plus two
    // bytes per frame.
    put(36 + frames * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    // The format fields must agree with each other: PCM, one channel, 8000 frames a second, 16000
    // bytes a second, 2 bytes a frame, 16 bits a sample.
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(frames * 2, 4);
    bytes.append(frames * 2, '\0');
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // clip is loaded from it.
    std::ofstream(file, std::ios::binary) << bytes;
}

class AudioManagerTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run side by side from deleting
    // each other's files. The files and the assets root must be in place before Table() runs,
    // since it loads a clip.
    AudioManagerTest() {
        m_root = fs::temp_directory_path() / ("reefshot-sdkaudio-" + std::to_string(::getpid()));
        WriteWav(m_root / "sounds" / "theme.wav", 30.0);
        WriteWav(m_root / "sounds" / "boom.wav", 10.0);
        engine::AudioDevice::Open(true);
        engine::AudioClip::SetAssetsRoot(m_root.string());
    }
    // The body runs before the members are destroyed, so the device closes while the engine still
    // exists. The error_code overload keeps a failed removal from throwing out of the destructor.
    ~AudioManagerTest() override {
        engine::AudioClip::SetAssetsRoot({});
        engine::AudioDevice::Close();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // Theme and Calm play the same file but differ in kind and volume: Theme names its clip, while
    // Calm holds one loaded right here. Each call builds fresh entries, so a test may alter its
    // copy.
    std::map<Ambrix::AudioId, std::shared_ptr<Ambrix::IAudioInfo>> Table() const {
        return {
            {static_cast<Ambrix::AudioId>(Sfx::Theme), std::make_shared<Ambrix::AudioInfo>("theme", 0.8f)},
            {static_cast<Ambrix::AudioId>(Sfx::Calm),
             std::make_shared<Ambrix::ScriptableAudioInfo>(engine::AudioClip::Load("theme"), 0.5f)},
            {static_cast<Ambrix::AudioId>(Sfx::Boom), std::make_shared<Ambrix::AudioInfo>("boom", 1.0f)},
        };
    }

    // Moves the engine and the scheduler's clock by the same time, then runs the tasks that are
    // due. Asynchronous work such as Initialize() finishes here.
    void Frame(double seconds = 1.0 / 60.0) {
        m_engine.Step(seconds);
        m_scheduler.SetTime(m_scheduler.Time() + seconds);
        m_scheduler.RunPending();
    }

    // Gives an initialized manager; one frame is enough for its start to complete. It uses the
    // fixture's m_data, so whatever is stored at this moment is what it loads.
    std::unique_ptr<AudioManager> Ready() {
        auto manager = std::make_unique<AudioManager>(m_data, "audio", Table());
        engine::Task<void> init = manager->Initialize();
        Frame();
        EXPECT_TRUE(init.IsCompletedSuccessfully());
        return manager;
    }

    static engine::AudioSource& SourceOf(Ambrix::AudioPlayer* player) { return *player->AudioSource(); }

    fs::path m_root;
    // Members are destroyed in reverse order, so the scheduler goes before the engine.
    engine::Engine m_engine;
    engine::ScopedTaskScheduler m_scheduler;
    std::shared_ptr<MemoryDataManager> m_data = std::make_shared<MemoryDataManager>();
};

TEST_F(AudioManagerTest, AbsentSettingsGiveMusicAndSoundOnAtFullVolume) {
    auto manager = Ready();
    EXPECT_TRUE(manager->IsMusicEnabled());
    EXPECT_TRUE(manager->IsSoundEnabled());
    EXPECT_FLOAT_EQ(manager->MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(manager->SoundVolume(), 1.0f);
    EXPECT_TRUE(SourceOf(manager->MusicPlayer()).loop());
    EXPECT_FALSE(SourceOf(manager->SoundPlayer()).loop());
    // Falling back to defaults must not save them.
    EXPECT_EQ(m_data->writes, 0);
}

TEST_F(AudioManagerTest, StoredSettingsApplyToThePlayers) {
    // Two of the four settings are left out on purpose: a partial record must keep the defaults
    // for the rest.
    m_data->values["audio"] = nlohmann::json{{"IsMusicEnabled", false}, {"SoundVolume", 0.25}};
    auto manager = Ready();
    EXPECT_FALSE(manager->IsMusicEnabled());
    EXPECT_TRUE(manager->IsSoundEnabled());
    EXPECT_TRUE(SourceOf(manager->MusicPlayer()).mute());
    EXPECT_FLOAT_EQ(SourceOf(manager->SoundPlayer()).volume(), 0.25f);
}

TEST_F(AudioManagerTest, InitializeIsMemoisedAndPlayersSurviveSceneLoads) {
    AudioManager manager(m_data, "audio", Table());
    engine::Task<void> first = manager.Initialize();
    // The second call comes before the first has finished and must join the same task instead of
    // making a second pair of players.
    EXPECT_EQ(first.SharedState(), manager.Initialize().SharedState());
    Frame();
    EXPECT_EQ(&manager.MusicPlayer()->gameObject().scene(), &m_engine.persistentScene());
    EXPECT_EQ(&manager.SoundPlayer()->gameObject().scene(), &m_engine.persistentScene());
}

TEST_F(AudioManagerTest, SettersSaveOnlyRealChanges) {
    auto manager = Ready();
    manager->SetMusicVolume(1.0f);
    // Neighbouring floats just above 1 are about 1.2e-7 apart, so this sum rounds to exactly 1.0f
    // and is no change.
    manager->SetMusicVolume(1.0f + 1e-8f);
    manager->SetMusicEnabled(true);
    EXPECT_EQ(m_data->writes, 0);

    manager->SetMusicVolume(0.5f);
    EXPECT_EQ(m_data->writes, 1);
    EXPECT_FLOAT_EQ(m_data->values["audio"]["MusicVolume"].get<float>(), 0.5f);
    manager->SetSoundEnabled(false);
    EXPECT_EQ(m_data->writes, 2);
    EXPECT_EQ(m_data->values["audio"]["IsSoundEnabled"], false);
}

// The three factors multiply: entry 0.8, call 0.5 and setting 0.5 give 0.2.
TEST_F(AudioManagerTest, MusicVolumeIsEntryVolumeTimesCallVolumeTimesSetting) {
    auto manager = Ready();
    manager->SetMusicVolume(0.5f);
    manager->PlayMusic(Sfx::Theme, 0.5f);
    engine::AudioSource& source = SourceOf(manager->MusicPlayer());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.volume(), 0.8f * 0.5f * 0.5f, 1e-6f);

    // Without an id the current music restarts.
    manager->StopMusic();
    EXPECT_FALSE(source.isPlaying());
    manager->PlayMusic();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.clip()->name(), "theme");

    // The setting of 0.5 outlives the change of track: Calm's 0.5 times 1.0 times 0.5 gives 0.25,
    // with nothing left over from Theme's call volume.
    manager->PlayMusic(Sfx::Calm, 1.0f);
    EXPECT_NEAR(source.volume(), 0.5f * 0.5f, 1e-6f);
}

TEST_F(AudioManagerTest, DisablingMusicMutesWhileDisablingSoundCutsIt) {
    auto manager = Ready();
    manager->PlayMusic(Sfx::Theme, 1.0f);
    manager->PlaySound(Sfx::Boom, 1.0f);
    // One second is well inside both clips (30 and 10 seconds), so neither can have ended by
    // itself when the count is taken.
    Frame(1.0);
    const int playing = engine::AudioDevice::PlayingCount();
    EXPECT_EQ(playing, 2);

    // Muted music goes on playing, so its source still counts as active; a disabled sound is
    // stopped and leaves the count.
    manager->SetMusicEnabled(false);
    EXPECT_TRUE(SourceOf(manager->MusicPlayer()).mute());
    EXPECT_TRUE(SourceOf(manager->MusicPlayer()).isPlaying());

    manager->SetSoundEnabled(false);
    EXPECT_EQ(engine::AudioDevice::PlayingCount(), 1);  // the music, muted, plays on
    EXPECT_TRUE(SourceOf(manager->SoundPlayer()).mute());
}

TEST_F(AudioManagerTest, PlayingBeforeInitializeDoesNothingAndUnknownIdsAreCallerErrors) {
    // This manager is never initialized, so play and stop calls must return quietly. The unknown
    // ids are tried on a ready manager, where they throw.
    AudioManager manager(m_data, "audio", Table());
    manager.PlayMusic(Sfx::Theme);
    manager.PlaySound(Sfx::Boom);
    manager.StopMusic();
    EXPECT_EQ(engine::AudioDevice::PlayingCount(), 0);

    auto ready = Ready();
    EXPECT_THROW(ready->PlaySound(Sfx::Missing), std::out_of_range);
    EXPECT_THROW(ready->PlayMusic(Sfx::Missing), std::out_of_range);
}

TEST_F(AudioManagerTest, MissingClipFailsTheInitialization) {
    engine::LogCapture capture;
    auto table = Table();
    // Id 7 is used by no Sfx value, so the bad entry is added beside the good ones and replaces
    // none.
    table[7] = std::make_shared<Ambrix::AudioInfo>("nowhere", 1.0f);
    AudioManager manager(m_data, "audio", table);
    engine::Task<void> init = manager.Initialize();
    Frame();
    ASSERT_TRUE(init.IsFaulted());
    // Result() rethrows the stored error. The assertion above has already made sure there is one.
    try {
        init.Result();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Could not load nowhere");
    }
    // The players exist and the other clips loaded.
    manager.PlaySound(Sfx::Boom);
    EXPECT_EQ(engine::AudioDevice::PlayingCount(), 1);
}

TEST_F(AudioManagerTest, VolumesAreClampedAndANaNChangesNothing) {
    struct Case {
        float given;
        float kept;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The order matters, because the manager carries over from case to case: NaN and infinity must
    // leave the 0.75 set just before them, while finite values are clamped to 0..1.
    const Case cases[] = {{0.25f, 0.25f}, {2.0f, 1.0f}, {-0.5f, 0.0f}, {0.75f, 0.75f}, {nan, 0.75f},
                          {std::numeric_limits<float>::infinity(), 0.75f}};
    auto manager = Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        manager->SetMusicVolume(c.given);
        manager->SetSoundVolume(c.given);
        EXPECT_FLOAT_EQ(manager->MusicVolume(), c.kept);
        EXPECT_FLOAT_EQ(manager->SoundVolume(), c.kept);
        // Nothing has been played, so the sound source carries the bare setting.
        EXPECT_FLOAT_EQ(SourceOf(manager->SoundPlayer()).volume(), c.kept);
        EXPECT_FLOAT_EQ(m_data->values["audio"]["MusicVolume"].get<float>(), c.kept);
    }
}

// Settings damaged before they were refused at the store (a null volume) must not stop later
// starts: the damaged member keeps its default, the rest of the record applies.
TEST_F(AudioManagerTest, ADamagedStoredSettingKeepsItsDefaultAndTheStartGoesOn) {
    // IsSoundEnabled is the intact member and differs from its default of true, so reading false
    // proves the rest of the record was applied.
    const std::vector<nlohmann::json> damaged = {
        nlohmann::json{{"IsSoundEnabled", false}, {"MusicVolume", nullptr}},
        nlohmann::json{{"IsSoundEnabled", false}, {"MusicVolume", "loud"}, {"IsMusicEnabled", 1}},
    };
    for (const nlohmann::json& stored : damaged) {
        SCOPED_TRACE(stored.dump());
        m_data->values["audio"] = stored;
        // The capture must exist before Ready(), since the warning is logged during
        // initialization.
        engine::LogCapture log;
        auto manager = Ready();
        EXPECT_FALSE(manager->IsSoundEnabled());
        EXPECT_TRUE(manager->IsMusicEnabled());
        EXPECT_FLOAT_EQ(manager->MusicVolume(), 1.0f);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "MusicVolume"));
    }
}

// The accepted gap scales with the values: near 1, a gap of 5e-7 passes and 2e-6 does not. Next to
// zero there is no slack, so even 1e-30 counts as different.
TEST(AudioPlayerTest, ApproximatelyFollowsTheRelativeTolerance) {
    using Ambrix::AudioPlayer;
    EXPECT_TRUE(AudioPlayer::Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(AudioPlayer::Approximately(1.0f, 1.0f + 2e-6f));
    EXPECT_TRUE(AudioPlayer::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(AudioPlayer::Approximately(0.0f, 1e-30f));
}

// Unlike AudioManager, it starts with both switches off and volume 0. Setters are remembered, yet
// playing stays silent even with music enabled, and Initialize() is complete at once without a
// frame.
TEST(NullAudioManagerTest, KeepsSettingsAndPlaysNothing) {
    Ambrix::NullAudioManager manager;
    EXPECT_TRUE(manager.Initialize().IsCompletedSuccessfully());
    EXPECT_FALSE(manager.IsMusicEnabled());
    EXPECT_FALSE(manager.IsSoundEnabled());
    EXPECT_EQ(manager.MusicVolume(), 0.0f);
    manager.SetMusicEnabled(true);
    manager.SetSoundVolume(0.7f);
    EXPECT_TRUE(manager.IsMusicEnabled());
    EXPECT_FLOAT_EQ(manager.SoundVolume(), 0.7f);
    manager.PlayMusic(Sfx::Theme);
    manager.PlaySound(Sfx::Boom);
    EXPECT_EQ(engine::AudioDevice::PlayingCount(), 0);
}

}  // namespace
