// Loading clips: headers read in silent mode, clear errors for missing and damaged files, the
// cache by name, and decoding through SDL_mixer when a device is open.

#include "AudioTestFiles.h"

#include "engine/app/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/WavHeader.h"

#include <SDL_mixer.h>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace audiotest;
using engine::AudioClip;
using engine::AudioDevice;
using engine::LogCapture;
using engine::LogLevel;

class AudioClipTest : public ::testing::Test {
protected:
    // Opens the device in silent mode and points the loader at a fresh folder, so no test depends
    // on sound hardware or on the game's own assets.
    void SetUp() override {
        AudioDevice::Open(true);
        AudioClip::SetAssetsRoot(m_temp.path().string());
    }
    void TearDown() override {
        AudioClip::SetAssetsRoot({});
        AudioDevice::Close();
    }
    TempFolder m_temp;
};

TEST_F(AudioClipTest, SilentModeReadsTheLengthFromTheHeader) {
    // 22050 frames at 44100 Hz last 0.5 s. The sample count is per channel, so stereo does not
    // double it.
    WriteBytes((m_temp.path() / "sounds" / "pop.wav").string(), WavBytes(22050, 44100, 2));
    auto clip = AudioClip::Load("pop");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "pop");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->samples(), 22050u);
    EXPECT_EQ(clip->chunk(), nullptr) << "nothing is decoded without a device";
}

TEST_F(AudioClipTest, TheCacheSharesOneClipPerNameUntilCleared) {
    WriteClip(m_temp.path(), "coin", 0.1);
    auto first = AudioClip::Load("coin");
    ASSERT_TRUE(first);
    EXPECT_EQ(AudioClip::Load("coin"), first);
    AudioClip::ClearCache();
    auto again = AudioClip::Load("coin");
    ASSERT_TRUE(again);
    // The old clip is still held by first, so a new clip cannot reuse its address and the
    // comparison proves that the file was loaded again.
    EXPECT_NE(again, first);
    EXPECT_FLOAT_EQ(first->length(), again->length()) << "a clip held elsewhere stays valid";
}

TEST_F(AudioClipTest, AMissingClipIsAnErrorNamingTheFileAndIsNotCached) {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("nowhere"), nullptr);
    const std::string path = (m_temp.path() / "sounds" / "nowhere.wav").string();
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing"));

    // The same name must succeed once the file exists, so the failed attempt may not have left an
    // empty entry in the cache.
    WriteClip(m_temp.path(), "nowhere", 0.2);
    EXPECT_TRUE(AudioClip::Load("nowhere")) << "the file appearing later is found";
}

struct DamagedFile {
    const char* label;
    std::string bytes;
    // Text that the logged error must contain.
    const char* reason;
};

// Works on its own copy, so the good bytes stay intact for the other cases.
std::string WithByte(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

TEST_F(AudioClipTest, DamagedFilesAreRefusedWithTheFileAndTheReason) {
    // Each damaged case starts from this valid file. In the plain WAV layout the format tag is at
    // offset 20, the channel count at 22 and the block align at 32, each little-endian, so
    // changing the low byte is enough. The first 12 bytes hold only the RIFF and WAVE marks and a
    // size.
    const std::string good = WavBytes(1000);
    const DamagedFile cases[] = {
        {"empty", "", "not a RIFF/WAVE"},
        {"text", "this is not a sound, just text that is long enough", "not a RIFF/WAVE"},
        {"truncated", good.substr(0, good.size() / 2), "truncated"},
        {"header_only", good.substr(0, 12), "no format chunk"},
        {"adpcm", WithByte(good, 20, 2), "unsupported sample format 2"},
        {"zero_channels", WithByte(good, 22, 0), "inconsistent format chunk"},
        {"bad_block_align", WithByte(good, 32, 7), "inconsistent format chunk"},
    };
    for (const DamagedFile& c : cases) {
        SCOPED_TRACE(c.label);
        WriteBytes((m_temp.path() / "sounds" / (std::string(c.label) + ".wav")).string(), c.bytes);
        // A new capture for each round, so that a message from an earlier file cannot satisfy the
        // checks.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(c.label), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(c.label) + ".wav"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << (log.Entries().empty() ? "" : log.Entries()[0].text);
    }
}

TEST(WavHeader, SkipsUnknownChunksAndReadsExtensibleHeaders) {
    TempFolder temp;
    // A LIST chunk of odd size (padded) before "fmt ", and an extensible format naming PCM.
    std::string bytes = "RIFF";
    // The RIFF size is left at zero, so this header is accepted only by a reader that does not
    // depend on it.
    Put(bytes, 0, 4);
    bytes += "WAVELIST";
    // The chunk declares 3 bytes but takes up 4, since RIFF pads chunks to an even size. A reader
    // that skipped only 3 would look for "fmt " one byte too early.
    Put(bytes, 3, 4);
    bytes += std::string("abc") + '\0';
    bytes += "fmt ";
    // 40 bytes: the 16 of a plain format chunk, a 2-byte extension size and the 22-byte extension.
    Put(bytes, 40, 4);
    Put(bytes, 0xFFFE, 2);
    Put(bytes, 1, 2);
    // 8000 Hz with one channel of 16 bits makes 2 bytes a frame and 16000 bytes a second.
    Put(bytes, 8000, 4);
    Put(bytes, 16000, 4);
    Put(bytes, 2, 2);
    Put(bytes, 16, 2);
    Put(bytes, 22, 2);
    Put(bytes, 16, 2);
    Put(bytes, 4, 4);
    Put(bytes, 1, 2);  // sub-format GUID starts with the format tag
    // The remaining 14 bytes of the 16-byte GUID.
    bytes += std::string(14, '\0');
    bytes += "data";
    Put(bytes, 8000, 4);
    bytes += std::string(8000, '\0');
    WriteBytes(temp / "ext.wav", bytes);

    std::string error;
    const auto header = engine::WavHeader::Read(temp / "ext.wav", error);
    ASSERT_TRUE(header) << error;
    // The tag reported is the one from the sub-format, not the extensible marker.
    EXPECT_EQ(header->formatTag, 1);
    // 8000 data bytes at 2 bytes a frame are 4000 frames, or 0.5 s at 8000 Hz.
    EXPECT_EQ(header->frames, 4000u);
    EXPECT_DOUBLE_EQ(header->length(), 0.5);
}

// The dummy audio driver (set by the test main) stands in for a sound card.
TEST_F(AudioClipTest, WithADeviceOpenClipsAreDecodedForTheMixer) {
    // The fixture opened the device in silent mode; this call switches to real output.
    if (!AudioDevice::Open(false)) GTEST_SKIP() << "the dummy audio driver is not available";
    WriteClip(m_temp.path(), "shot", 0.25);
    auto clip = AudioClip::Load("shot");
    ASSERT_TRUE(clip);
    ASSERT_NE(clip->chunk(), nullptr);
    EXPECT_GT(clip->chunk()->alen, 0u);

    AudioDevice::Close();
    EXPECT_EQ(clip->chunk(), nullptr) << "closing frees the decoded samples";
    // The length survives the close because it does not depend on the decoded samples.
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
}

// The mixer runs in mono only while every shipped sound is mono (the same sound, half the
// memory per decoded sample); one stereo or unreadable file keeps it in stereo.
TEST_F(AudioClipTest, TheMixerIsMonoOnlyWhenEveryShippedSoundIsMono) {
    const std::string sounds = (m_temp.path() / "sounds").string();
    struct Case {
        const char* name;
        std::string extra;  // a further file's bytes, or none
        int channels;
    };
    // An unreadable file counts against mono, just as a stereo one does.
    const Case cases[] = {{"all mono", {}, 1},
                          {"one stereo", WavBytes(4410, 44100, 2), 2},
                          {"one unreadable", "not a sound", 2}};
    for (const Case& c : cases) {
        // Removes the extra file of the previous round, which would otherwise decide this one.
        std::filesystem::remove_all(sounds);
        WriteBytes(sounds + "/pop.wav", WavBytes(4410, 44100, 1));
        // A different sample rate but still mono, so only the channel count should matter.
        WriteBytes(sounds + "/hit.wav", WavBytes(2205, 22050, 1));
        if (!c.extra.empty()) WriteBytes(sounds + "/extra.wav", c.extra);
        // The files have to be in place before this call, because the channel count is chosen on
        // opening and checked before any clip is loaded.
        if (!AudioDevice::Open(false)) GTEST_SKIP() << "the dummy audio driver is not available";
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // Mix_QuerySpec returns how often the mixer has been opened, so 1 also shows that the
        // earlier rounds closed it.
        ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        EXPECT_EQ(channels, c.channels) << c.name;
        auto clip = AudioClip::Load("pop");
        ASSERT_TRUE(clip);
        ASSERT_NE(clip->chunk(), nullptr) << c.name;
        // 4410 frames of 2 bytes: 8820 bytes in mono and 17640 in stereo, where the mono clip is
        // converted to the mixer's format.
        EXPECT_EQ(clip->chunk()->alen, 4410u * 2 * unsigned(c.channels)) << c.name;
        clip.reset();
        AudioDevice::Close();
    }
}

}  // namespace
