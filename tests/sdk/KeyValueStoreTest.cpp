/*
 * Tests a JSON key-value store kept in PlayerPrefs, and a reversible hex encoding of text. The
 * store tests run on in-memory preferences that the fixture reopens before and after each test, so
 * a stored value can be checked both through Get and as raw text. Writing raw text straight into
 * PlayerPrefs is how empty and damaged entries are set up. The encoding tests share no state and
 * call static functions alone.
 */
#include "sdk/Encryption.h"
#include "sdk/FormatException.h"
#include "sdk/JsonDataManager.h"

#include "engine/app/Log.h"
#include "engine/storage/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Settings {
    bool IsMusicEnabled = true;
    float MusicVolume = 1.0f;
    std::vector<int> Levels;
    bool operator==(const Settings&) const = default;
};
// A member absent from the JSON takes its value from a default-constructed Settings instead of
// throwing. A member of the wrong type still throws, which the damaged-text test relies on.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Settings, IsMusicEnabled, MusicVolume, Levels)

class JsonDataManagerTest : public ::testing::Test {
protected:
    JsonDataManagerTest() { engine::PlayerPrefs::OpenInMemory(); }
    ~JsonDataManagerTest() override { engine::PlayerPrefs::OpenInMemory(); }

    Ambrix::JsonDataManager m_data;
};

TEST_F(JsonDataManagerTest, MissingKeyGivesTheDefaultAndSetValuesReadBack) {
    EXPECT_TRUE(m_data.Initialize().IsCompletedSuccessfully());
    // Both scalar members differ from the defaults of Settings, so a Get that returned a
    // default-constructed value instead of the fallback would be noticed.
    Settings fallback{false, 0.25f, {}};
    EXPECT_EQ(m_data.Get("audio", fallback), fallback);

    Settings stored{true, 0.5f, {1, 2, 3}};
    m_data.Set("audio", stored);
    EXPECT_EQ(m_data.Get("audio", fallback), stored);
    // Parsing both sides keeps key order and spacing out of the comparison. 0.5 is exact as a
    // float, so widening it to a JSON number changes nothing.
    EXPECT_EQ(nlohmann::json::parse(engine::PlayerPrefs::GetString("audio")),
              nlohmann::json::parse(R"({"IsMusicEnabled":true,"MusicVolume":0.5,"Levels":[1,2,3]})"));

    m_data.Set("count", 7);
    EXPECT_EQ(m_data.Get("count", 0), 7);
    m_data.Set("name", std::string("reef"));
    EXPECT_EQ(m_data.Get<std::string>("name", ""), "reef");
}

TEST_F(JsonDataManagerTest, EmptyStoredTextCountsAsMissing) {
    engine::PlayerPrefs::SetString("k", "");
    EXPECT_EQ(m_data.Get("k", 3), 3);
}

TEST_F(JsonDataManagerTest, DamagedStoredTextFailsWithTheReadersErrorAndStaysStored) {
    const std::vector<std::string> damaged = {
        "{not json",
        R"({"IsMusicEnabled": "yes"})",  // valid JSON, wrong type for the member
        std::string(200, '[') + std::string(200, ']'),  // nests too deep
    };
    for (const std::string& text : damaged) {
        engine::PlayerPrefs::SetString("audio", text);
        EXPECT_THROW(m_data.Get("audio", Settings{}), nlohmann::json::exception) << text.substr(0, 30);
        // A failed read must not overwrite the entry, or the damaged data would be lost for good.
        EXPECT_EQ(engine::PlayerPrefs::GetString("audio"), text);
    }
}

// JSON has no NaN or infinity: stored, they would be written as null and every later read of
// the key would fail. They are refused and what was stored stays.
TEST_F(JsonDataManagerTest, NonFiniteNumbersAreRefusedAndTheStoredValueStays) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The bad number sits at the top level, in a member, and in an array two objects down, so a
    // check of the outermost value alone would miss the last two rows.
    const std::vector<std::pair<const char*, nlohmann::json>> refused = {
        {"NaN", nan},
        {"Infinity", -inf},
        {"MemberNaN", nlohmann::json{{"IsMusicEnabled", true}, {"MusicVolume", nan}}},
        {"DeepInfinity", nlohmann::json{{"a", {{"b", nlohmann::json::array({1, inf})}}}}},
    };
    for (const auto& [name, value] : refused) {
        SCOPED_TRACE(name);
        // Each round starts from a known good value, so one row cannot affect the next.
        m_data.Set("audio", Settings{true, 0.5f, {4}});
        // The capture opens after the valid Set, so the warning it finds belongs to the refused
        // write.
        engine::LogCapture log;
        m_data.SetValue("audio", value);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "audio"));
        EXPECT_EQ(m_data.Get("audio", Settings{}), (Settings{true, 0.5f, {4}}));
    }
    m_data.Set("audio", Settings{false, std::numeric_limits<float>::quiet_NaN(), {}});
    EXPECT_EQ(m_data.Get("audio", Settings{}), (Settings{true, 0.5f, {4}})) << "through the typed Set too";
}

TEST_F(JsonDataManagerTest, NestingUpToTheBoundIsAccepted) {
    // Nested brackets alone set the depth: MaxDepth arrays inside each other pass, and one more
    // pair around them fails.
    const int depth = Ambrix::JsonDataManager::MaxDepth;
    std::string text = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_NO_THROW(Ambrix::JsonDataManager::ParseBounded(text));
    text = "[" + text + "]";
    EXPECT_THROW(Ambrix::JsonDataManager::ParseBounded(text), nlohmann::json::parse_error);
}

using Ambrix::Security::Encryption;

// Bytes are written last to first, two digits each: "abc" is 61 62 63 and becomes 636261. The
// reversal works on bytes, not characters, so the C3 A9 of a single letter swaps too. Decoding
// also takes lower-case digits.
TEST(EncryptionTest, ObfuscatesReversedBytesAsUpperCaseHex) {
    EXPECT_EQ(Encryption::Obfuscate(""), "");
    EXPECT_EQ(Encryption::Obfuscate("abc"), "636261");
    EXPECT_EQ(Encryption::Obfuscate("\xC3\xA9"), "A9C3");
    EXPECT_EQ(Encryption::DeObfuscate("636261"), "abc");
    EXPECT_EQ(Encryption::DeObfuscate("a9c3"), "\xC3\xA9");
}

TEST(EncryptionTest, RoundTripsAnyText) {
    // The last text passes its length of 10 explicitly, because a string built from the bare
    // literal would end at the nul.
    const std::vector<std::string> texts = {
        "", "campaign_iap", "Tiếng Việt có dấu", "漢字", "\xF0\x9F\x90\x9F fish", std::string("nul\0inside", 10),
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(Encryption::DeObfuscate(Encryption::Obfuscate(text)), text);
    }
}

TEST(EncryptionTest, NonHexTextIsAFormatError) {
    // "6g" and "0x63" have an even length, so a length check alone would let them through.
    for (const char* bad : {"6", "63626", "zz", "6g", "63 62", "0x63"}) {
        EXPECT_THROW(Encryption::DeObfuscate(bad), Ambrix::FormatException) << bad;
    }
}

TEST(EncryptionTest, BytesThatAreNotUtf8DecodeAsReplacementCharacters) {
    // "FF61" reversed is 0x61 0xFF: 'a' and a byte no UTF-8 text holds.
    EXPECT_EQ(Encryption::DeObfuscate("FF61"), "a\xEF\xBF\xBD");
    // A lone lead byte of a two-byte character at the end.
    EXPECT_EQ(Encryption::DeObfuscate("C361"), "a\xEF\xBF\xBD");
}

}  // namespace
