// The build-time synthesiser: recipes render the same bytes every time, bad recipes are refused
// with the file and the member named, and the game's clips all ship.

#include "AudioTestFiles.h"

#include "engine/audio/WavHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace audiotest;

// Recipes are looked up in the source tree and finished clips in the build tree, so the build must
// have rendered its sounds before these tests run.
const std::string kRecipes = std::string(REEFSHOT_SOURCE_DIR) + "/assets/sounds";
const std::string kBuiltSounds = std::string(REEFSHOT_BUILD_DIR) + "/assets/sounds";

// Decodes everything after a 44-byte header as little-endian 16-bit samples, with stereo left
// interleaved. Each byte goes through unsigned char first, because a negative char would smear its
// sign bits over the other half: bytes 00 FC give 0xFC00, which is -1024. A file of 44 bytes or
// fewer gives an empty list, and an odd last byte is dropped.
std::vector<std::int16_t> Samples(const std::string& wavBytes) {
    std::vector<std::int16_t> out;
    for (std::size_t i = 44; i + 1 < wavBytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(wavBytes[i]) |
                                                static_cast<unsigned char>(wavBytes[i + 1]) << 8));
    return out;
}

// Largest magnitude in the half-open range from..to, cut off at the end of the samples; an empty
// range gives 0. The result is an int because the magnitude of -32768 is 32768, one more than a
// 16-bit sample can hold.
int Peak(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
}

// The build rendered every recipe once already; rendering again must give the same bytes.
TEST(Synth, EveryShippedRecipeRendersTheSameBytesAsTheBuildDid) {
    TempFolder temp;
    int recipes = 0;
    for (const auto& entry : fs::directory_iterator(kRecipes)) {
        if (entry.path().extension() != ".json") continue;
        ++recipes;
        const std::string stem = entry.path().stem().string();
        SCOPED_TRACE(stem);
        // The new clip goes to the temporary folder under the same stem, so the build's own copy
        // stays untouched for the comparison.
        const RunResult run = RunSynth(entry.path().string(), temp / (stem + ".wav"));
        // ReadBytes returns an empty string for a file it cannot open, so the exit code is settled
        // before any bytes are compared.
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(ReadBytes(temp / (stem + ".wav")), ReadBytes(kBuiltSounds + "/" + stem + ".wav"));
    }
    // A folder without recipes would skip the whole loop and pass without checking anything.
    EXPECT_GT(recipes, 0);
}

// Every clip the game asks for by name: the sound manager's ten and the menu's theme.
struct ShippedClip {
    const char* name;
    bool music;
};

TEST(Synth, TheGameClipsShipAsValidWavesOfSensibleLength) {
    const ShippedClip clips[] = {
        {"background_sound", true},   {"main_theme", true},         {"bomb_sound", false},
        {"button_click_sound", false}, {"cannon_fire_sound", false}, {"coin_collect_sound", false},
        {"laser_fire_sound", false},   {"shock_sound", false},       {"victory_sound", false},
        {"popup_sound", false},        {"finish_tutorial_sound", false},
    };
    for (const ShippedClip& clip : clips) {
        SCOPED_TRACE(clip.name);
        std::string error;
        const std::string path = kBuiltSounds + "/" + clip.name + ".wav";
        const auto header = engine::WavHeader::Read(path, error);
        // The header is dereferenced below, so a clip that cannot be read ends the test here, with
        // the reader's own message.
        ASSERT_TRUE(header) << error;
        // Format tag 1 is plain uncompressed PCM, which Samples relies on when it reads pairs of
        // bytes as numbers.
        EXPECT_EQ(header->formatTag, 1);
        EXPECT_EQ(header->bitsPerSample, 16);
        EXPECT_TRUE(header->sampleRate == 22050 || header->sampleRate == 44100) << header->sampleRate;
        if (clip.music) {
            EXPECT_GE(header->length(), 8.0);
            EXPECT_LE(header->length(), 16.0);
        } else {
            EXPECT_GT(header->length(), 0.01);
            EXPECT_LE(header->length(), 4.0);
        }
        // Not silent, and not clipped flat against full scale for long.
        const auto samples = Samples(ReadBytes(path));
        // 3000 is roughly a tenth of full scale, so a clip with only faint noise in it fails as
        // well.
        EXPECT_GT(Peak(samples, 0, samples.size()), 3000);
        std::size_t full = 0;
        for (std::int16_t s : samples) full += (s == 32767 || s == -32768) ? 1 : 0;
        // Fewer than about one sample in a thousand may sit at full scale. For 44100 samples the
        // limit is 45, so 44 pass; the added 1 keeps the limit above zero for clips shorter than
        // 1000 samples.
        EXPECT_LT(full, samples.size() / 1000 + 1);
    }
}

TEST(Synth, HeaderMatchesTheRecipeFormatAndLength) {
    TempFolder temp;
    // The layer sounds for 0.2 s but the recipe asks for 0.5 s, so the frame count below shows
    // that the stated length wins over the layer's end.
    WriteBytes(temp / "stereo.json", R"({"sample_rate": 22050, "channels": 2, "length": 0.5,
        "layers": [{"wave": "saw", "freq": 220, "duration": 0.2, "pan": -1}]})");
    ASSERT_EQ(RunSynth(temp / "stereo.json", temp / "stereo.wav").exitCode, 0);
    std::string error;
    const auto header = engine::WavHeader::Read(temp / "stereo.wav", error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->channels, 2);
    EXPECT_EQ(header->sampleRate, 22050);
    EXPECT_EQ(header->blockAlign, 4);
    // 0.5 s at 22050 Hz is 11025 frames, and two channels of two bytes make each frame 4 bytes, so
    // the file holds 44 + 44100 bytes.
    EXPECT_EQ(header->frames, 11025u);
    EXPECT_EQ(ReadBytes(temp / "stereo.wav").size(), 44u + 11025u * 4u);

    // Panned hard left: the right channel stays silent.
    const auto samples = Samples(ReadBytes(temp / "stereo.wav"));
    int left = 0, right = 0;
    // Stereo samples alternate left and right, so the even indices are the left channel and the
    // odd ones the right.
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        left = std::max(left, std::abs(int{samples[i]}));
        right = std::max(right, std::abs(int{samples[i + 1]}));
    }
    EXPECT_GT(left, 1000);
    EXPECT_LE(right, 1);
}

TEST(Synth, ALoopWrapsItsTailsAroundToTheStart) {
    TempFolder temp;
    // One note near the end whose release runs past it; nothing starts at 0.
    const std::string body = R"("sample_rate": 8000, "length": 1.0,
        "layers": [{"wave": "sine", "freq": 300, "start": 0.8, "duration": 0.15,
                    "envelope": {"attack": 0.01, "release": 0.3}}])";
    WriteBytes(temp / "loop.json", "{\"loop\": true, " + body + "}");
    WriteBytes(temp / "once.json", "{" + body + "}");
    ASSERT_EQ(RunSynth(temp / "loop.json", temp / "loop.wav").exitCode, 0);
    ASSERT_EQ(RunSynth(temp / "once.json", temp / "once.wav").exitCode, 0);
    const auto loop = Samples(ReadBytes(temp / "loop.wav"));
    const auto once = Samples(ReadBytes(temp / "once.wav"));
    // One second at 8000 Hz in one channel is 8000 samples: the release makes neither clip longer,
    // it is either wrapped or cut.
    ASSERT_EQ(loop.size(), 8000u);
    ASSERT_EQ(once.size(), 8000u);
    EXPECT_GT(Peak(loop, 0, 800), 1000) << "the release past the end should sound at the start";
    // The first 0.1 s must be exactly zero here, which shows that the sound found at the start of
    // the loop comes from the wrap alone.
    EXPECT_EQ(Peak(once, 0, 800), 0);
    // The seam is continuous: the step across it is no larger than the steps around it.
    const int seam = std::abs(loop.front() - loop.back());
    // The last sample is followed by the first when the loop plays on. That step may be as large
    // as the steps on its two sides together, plus 2 for rounding.
    EXPECT_LE(seam, std::abs(loop[1] - loop[0]) + std::abs(loop[loop.size() - 1] - loop[loop.size() - 2]) + 2);
}

TEST(Synth, AutomaticLengthEndsWhereTheSoundFallsSilent) {
    TempFolder temp;
    // A faint, long-feedback echo: the tail estimate (-60 dB of feedback) runs to 3.5 s, but the
    // repeats drop below one step of 16-bit sound long before that.
    WriteBytes(temp / "blip.json", R"({"sample_rate": 8000, "layers": [{"wave": "square", "freq": 400,
        "duration": 0.1, "envelope": {"release": 0.05}, "echo": {"delay": 0.05, "feedback": 0.9, "mix": 0.001}}]})");
    ASSERT_EQ(RunSynth(temp / "blip.json", temp / "blip.wav").exitCode, 0);
    const auto samples = Samples(ReadBytes(temp / "blip.wav"));
    EXPECT_GT(samples.size(), 8000u / 2);
    // The bounds are 4000 and 20000 samples, or 0.5 s and 2.5 s: the echo must outlast the 0.15 s
    // blip, yet the clip must stop well before the estimate.
    EXPECT_LT(samples.size(), 8000u * 5 / 2);
    EXPECT_GT(std::abs(int{samples.back()}), 1) << "the clip ends on sound, not on a run of silence";
}

TEST(Synth, TheSeedDecidesTheNoise) {
    TempFolder temp;
    // Renders the same noise recipe with the given seed and returns the file's bytes. The seed is
    // part of the file names, so the two renders do not overwrite each other.
    auto render = [&](int seed) {
        const std::string name = "noise" + std::to_string(seed);
        WriteBytes(temp / (name + ".json"), "{\"seed\": " + std::to_string(seed) +
                                                R"(, "layers": [{"wave": "noise", "freq": 8000, "duration": 0.05}]})");
        // A fatal assertion can only be used in a function returning void, so this lambda, which
        // returns a string, has to use EXPECT.
        EXPECT_EQ(RunSynth(temp / (name + ".json"), temp / (name + ".wav")).exitCode, 0);
        return ReadBytes(temp / (name + ".wav"));
    };
    EXPECT_NE(render(1), render(2));
}

// One faulty recipe: the label names its files and the trace, the text is the whole recipe.
struct BadRecipe {
    const char* label;
    const char* text;
    const char* expected;  // a fragment of the message
};

TEST(Synth, MalformedRecipesAreRefusedWithTheFileAndTheFaultNamed) {
    // Positions in the expected messages count from zero, so notes[1] is the second note. In the
    // last case 128 beats at 20 per minute take 3 s each, 384 s in all, far beyond the limit.
    const BadRecipe cases[] = {
        {"not_json", R"({"layers": [)", "not valid JSON"},
        {"not_object", R"([1, 2])", "expected an object"},
        {"no_layers", R"({"seed": 1})", "layers: is required"},
        {"empty_layers", R"({"layers": []})", "layers: expected a non-empty array"},
        {"typo", R"({"layers": [{"freq": 440, "duration": 0.1, "gian": 2}]})", "layers[0].gian: is not a known member"},
        {"wrong_type", R"({"layers": [{"freq": "high", "duration": 0.1}]})", "layers[0].freq: expected a number"},
        {"out_of_range", R"({"layers": [{"freq": 440, "duration": 0.1, "pan": 3}]})", "layers[0].pan: must be between"},
        {"unknown_wave", R"({"layers": [{"wave": "organ", "freq": 440, "duration": 0.1}]})", "unknown wave 'organ'"},
        {"tone_without_duration", R"({"layers": [{"freq": 440}]})", "layers[0].duration: is required"},
        {"neither_tone_nor_notes", R"({"layers": [{"wave": "sine"}]})", "either \"freq\""},
        {"both_tone_and_notes", R"({"layers": [{"freq": 440, "duration": 1, "bpm": 90, "notes": ["C4"]}]})",
         "either \"freq\""},
        {"bad_note", R"({"layers": [{"bpm": 90, "notes": ["C4", "H2:1"]}]})", "layers[0].notes[1]: bad note name 'H2'"},
        {"bad_beats", R"({"layers": [{"bpm": 90, "notes": ["C4:x"]}]})", "bad length in beats 'x'"},
        {"note_not_text", R"({"layers": [{"bpm": 90, "notes": [60]}]})", "expected a note text"},
        {"loop_without_length", R"({"loop": true, "layers": [{"freq": 440, "duration": 0.1}]})",
         "length: is required for a loop"},
        {"bad_envelope", R"({"layers": [{"freq": 440, "duration": 0.1, "envelope": {"sustain": 2}}]})",
         "layers[0].envelope.sustain: must be between"},
        {"too_long", R"({"layers": [{"bpm": 20, "notes": ["C4:64", "C4:64"]}]})", "longer than 60 seconds"},
    };
    TempFolder temp;
    for (const BadRecipe& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string recipe = temp / (std::string(c.label) + ".json");
        const std::string out = temp / (std::string(c.label) + ".wav");
        WriteBytes(recipe, c.text);
        const RunResult result = RunSynth(recipe, out);
        // RunSynth reports -1 when the program dies from a signal, so asking for exactly 1 tells a
        // refusal from a crash.
        EXPECT_EQ(result.exitCode, 1);
        // RunSynth collects both output streams, so the message is found whichever one it was
        // written to.
        EXPECT_NE(result.output.find(recipe), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
        EXPECT_FALSE(fs::exists(out)) << "no clip is written for a bad recipe";
    }
}

TEST(Synth, AMissingRecipeIsNamed) {
    TempFolder temp;
    // TempFolder starts out empty and nothing is written to it here, so the recipe path is certain
    // not to exist.
    const RunResult result = RunSynth(temp / "absent.json", temp / "absent.wav");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find(temp / "absent.json"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("cannot open"), std::string::npos) << result.output;
}

}  // namespace
