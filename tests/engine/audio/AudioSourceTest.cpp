// Audio sources: in silent mode they keep the state a player would show (playing until the clip
// has run its length in unscaled time); with a device open, mute and volume reach the mixer's
// channels at once, one-shots play beside the source's own sound and Stop cuts everything.

#include "AudioTestFiles.h"

#include "engine/app/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using namespace audiotest;
using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioSource;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

class AudioSourceTest : public ::testing::Test {
protected:
    // The order matters: the clip files and the assets root must be set before the clips are
    // loaded. If a clip fails to load, the fatal assertion keeps the test body from running with
    // null clips.
    void SetUp() override {
        AudioDevice::Open(true);
        WriteClip(m_temp.path(), "half", 0.5);
        WriteClip(m_temp.path(), "long", 5.0);
        AudioClip::SetAssetsRoot(m_temp.path().string());
        m_object = GameObject::Create("speaker");
        m_source = &m_object->AddComponent<AudioSource>();
        m_half = AudioClip::Load("half");
        m_long = AudioClip::Load("long");
        ASSERT_TRUE(m_half && m_long);
    }
    void TearDown() override {
        AudioClip::SetAssetsRoot({});
        AudioDevice::Close();
    }
    void Advance(double seconds) { m_engine.Run(seconds, 0.05); }

    // Members are destroyed in reverse order, so the clips and the engine go before the folder
    // that holds their files.
    TempFolder m_temp;
    engine::Engine m_engine;
    // Plain pointers that the fixture does not delete; after GameObject::Destroy they must not be
    // used.
    GameObject* m_object = nullptr;
    AudioSource* m_source = nullptr;
    std::shared_ptr<AudioClip> m_half, m_long;
};

TEST_F(AudioSourceTest, PlaysUntilTheClipHasRunItsLengthInUnscaledTime) {
    m_source->SetClip(m_half);
    m_source->Play();
    EXPECT_TRUE(m_source->isPlaying());
    engine::Time::SetTimeScale(0.0f);  // the game's pause does not stretch a sound
    // 0.4 s is short of the 0.5 s clip, and the next step brings the total to 0.55 s. If the
    // length were measured in scaled time, a scale of zero would keep the clip playing for good.
    Advance(0.4);
    EXPECT_TRUE(m_source->isPlaying());
    Advance(0.15);
    EXPECT_FALSE(m_source->isPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
    m_source->SetClip(m_half);
    m_source->SetLoop(true);
    m_source->Play();
    // Six times the length of the clip.
    Advance(3.0);
    EXPECT_TRUE(m_source->isPlaying());
    m_source->Stop();
    EXPECT_FALSE(m_source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    m_source->SetClip(m_half);
    m_source->Play();
    Advance(0.4);
    m_source->Play();
    // 0.7 s since the first Play but only 0.3 s since the second, so the clip would have ended by
    // now had the second call not started it over.
    Advance(0.3);
    EXPECT_TRUE(m_source->isPlaying()) << "0.3 s into the restarted clip";
    EXPECT_EQ(AudioDevice::PlayingCount(), 1) << "a restart does not leave the old start sounding";
}

TEST_F(AudioSourceTest, MutedSourcesKeepPlayingUnheard) {
    m_source->SetClip(m_half);
    m_source->SetMute(true);
    m_source->Play();
    EXPECT_TRUE(m_source->isPlaying());
    EXPECT_TRUE(m_source->mute());
}

// Exact comparison works here because a value inside the range is kept as given and the others
// land on a bound. NaN needs a case of its own, since each ordered comparison with it is false and
// a plain clamp may let it through; it has to become 0.
TEST_F(AudioSourceTest, VolumeIsClampedToTheUnitRange) {
    const struct {
        float given, kept;
    } cases[] = {{0.5f, 0.5f}, {-0.2f, 0.0f}, {1.7f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const auto& c : cases) {
        m_source->SetVolume(c.given);
        EXPECT_EQ(m_source->volume(), c.kept) << "given " << c.given;
    }
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndStopCutsThemToo) {
    m_source->SetClip(m_long);
    m_source->Play();
    m_source->PlayOneShot(m_half);
    m_source->PlayOneShot(m_half, 0.5f);
    EXPECT_EQ(AudioDevice::PlayingCount(), 3) << "each on a channel of its own";
    EXPECT_TRUE(m_source->isPlaying());

    // The half-second one-shots are over after 0.6 s, while the five-second clip goes on.
    Advance(0.6);  // the one-shots have ended; their channels are free again
    EXPECT_EQ(AudioDevice::PlayingCount(), 1);
    // Leaves the clip and a new one-shot sounding, so that Stop has both kinds to cut.
    m_source->PlayOneShot(m_long);
    m_source->Stop();
    EXPECT_EQ(AudioDevice::PlayingCount(), 0);
}

// isPlaying speaks for the source's own clip only, while the device counts every channel in use.
TEST_F(AudioSourceTest, OneShotsAloneDoNotCountAsPlaying) {
    m_source->PlayOneShot(m_half);
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_EQ(AudioDevice::PlayingCount(), 1);
}

// The two calls differ on purpose: Play without a clip does nothing, but PlayOneShot with a null
// clip logs a warning.
TEST_F(AudioSourceTest, NothingToPlayIsHandled) {
    LogCapture log;
    m_source->Play();  // no clip: nothing, as the engine we model does
    EXPECT_FALSE(m_source->isPlaying());
    m_source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayOneShot without a clip"));
    EXPECT_EQ(AudioDevice::PlayingCount(), 0);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    m_source->SetClip(m_long);
    m_source->Play();
    m_source->SetClip(m_half);
    // The new clip does not start by itself; it needs another Play.
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_EQ(AudioDevice::PlayingCount(), 0);
}

TEST_F(AudioSourceTest, AnInactiveSourceFallsSilentAndRefusesToPlay) {
    m_source->SetClip(m_long);
    m_source->Play();
    // Adds a one-shot so that deactivating must silence both kinds of sound.
    m_source->PlayOneShot(m_long);
    m_object->SetActive(false);
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_EQ(AudioDevice::PlayingCount(), 0);

    LogCapture log;
    m_source->Play();
    EXPECT_FALSE(m_source->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheSourceIsEnabled) {
    GameObject* music = GameObject::Create("music");
    // Inactive from the start, so that the clip, the loop and the flag are all set before the
    // source is first enabled.
    music->SetActive(false);
    auto& source = music->AddComponent<AudioSource>();
    source.SetClip(m_half);
    source.SetLoop(true);
    source.SetPlayOnAwake(true);
    EXPECT_FALSE(source.isPlaying());
    music->SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsSounds) {
    m_source->SetClip(m_long);
    m_source->Play();
    m_source->PlayOneShot(m_long);
    GameObject::Destroy(m_object);
    // Gives the engine a frame in which to carry out the destruction before the channels are
    // counted.
    Advance(0.05);
    EXPECT_EQ(AudioDevice::PlayingCount(), 0);
}

TEST_F(AudioSourceTest, OneShotsGetMoreChannelsWhileAllAreBusyUpToALimit) {
    // Five more than the initial number of channels, so the pool has to grow for all of them to
    // sound.
    for (int i = 0; i < AudioDevice::kInitialChannels + 5; ++i) m_source->PlayOneShot(m_long);
    EXPECT_EQ(AudioDevice::PlayingCount(), AudioDevice::kInitialChannels + 5);
    // With sounds already playing, this many more must go over the limit. The count stops at the
    // maximum, and nothing that was playing is lost.
    for (int i = 0; i < AudioDevice::kMaxChannels; ++i) m_source->PlayOneShot(m_long);
    EXPECT_EQ(AudioDevice::PlayingCount(), AudioDevice::kMaxChannels) << "the rest are dropped";
    m_source->Stop();
    EXPECT_EQ(AudioDevice::PlayingCount(), 0);
}

// ---- with a device: the dummy audio driver (set by the test main) stands in for a sound card.

class AudioSourceDeviceTest : public AudioSourceTest {
protected:
    // The base fixture loads its clips in silent mode and the device opens afterwards, so these
    // tests also cover clips that were loaded before there was a mixer. Skipping here keeps the
    // test body from running.
    void SetUp() override {
        AudioSourceTest::SetUp();
        if (!AudioDevice::Open(false)) GTEST_SKIP() << "the dummy audio driver is not available";
    }
    // Mixer volumes (0..128) of the channels sounding now.
    static std::multiset<int> PlayingVolumes() {
        // A multiset, because it is not fixed which channel a sound gets and two channels may
        // share a volume. Passing -1 to the mixer calls below only asks for the current value and
        // changes nothing.
        std::multiset<int> volumes;
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            if (Mix_Playing(ch)) volumes.insert(Mix_Volume(ch, -1));
        return volumes;
    }
};

TEST_F(AudioSourceDeviceTest, MuteAndVolumeReachPlayingChannelsAtOnce) {
    m_source->SetClip(m_long);
    m_source->SetLoop(true);
    m_source->SetVolume(0.5f);
    m_source->Play();
    m_source->PlayOneShot(m_long, 0.5f);
    // The mixer's full volume is 128: the clip at 0.5 gives 64, and the one-shot scales that by
    // its own 0.5 to 32.
    EXPECT_EQ(PlayingVolumes(), (std::multiset<int>{32, 64}));

    m_source->SetMute(true);
    EXPECT_EQ(PlayingVolumes(), (std::multiset<int>{0, 0})) << "muted, still playing";
    EXPECT_TRUE(m_source->isPlaying());

    m_source->SetMute(false);
    m_source->SetVolume(1.0f);
    // The one-shot keeps its own factor: at full source volume it plays at 0.5 x 128 = 64, beside
    // the clip at 128.
    EXPECT_EQ(PlayingVolumes(), (std::multiset<int>{64, 128}));

    m_source->Stop();
    // Channel -1 asks for the number of all channels playing.
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(m_source->isPlaying());
}

TEST_F(AudioSourceDeviceTest, MasterMuteSilencesTheMixWithoutTouchingSources) {
    m_source->SetClip(m_long);
    m_source->Play();
    AudioDevice::SetMasterMute(true);
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    // The channel keeps its full volume, so lifting the master mute needs no update of the
    // sources.
    EXPECT_EQ(PlayingVolumes(), (std::multiset<int>{128}));
    AudioDevice::SetMasterMute(false);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST_F(AudioSourceDeviceTest, ClosingTheDeviceWhilePlayingLeavesSourcesSafe) {
    m_source->SetClip(m_long);
    m_source->SetLoop(true);
    m_source->Play();
    // Takes the mixer channels away from under a looping source, which must then report that it is
    // not playing and accept further calls.
    AudioDevice::Close();
    EXPECT_FALSE(m_source->isPlaying());
    m_source->SetVolume(0.3f);  // a stale channel is ignored, not touched
    m_source->Stop();
}

}  // namespace
