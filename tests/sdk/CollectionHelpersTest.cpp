/*
 * Covers small helpers: converting maps and lists to untyped values and back, a getter with a
 * fallback, epoch time conversion, and creating and clearing scene objects. The conversions share
 * one rule, that the first element decides whether a collection is of the requested type. The time
 * tests change the process's TZ variable, so their fixture has to put it back.
 */
#include "sdk/DictionaryExtensions.h"
#include "sdk/ListExtensions.h"
#include "sdk/Optional.h"
#include "sdk/SceneObjectUtils.h"
#include "sdk/TimeUtils.h"

#include "engine/app/Log.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <time.h>
#include <vector>

namespace {

using Ambrix::AnyValue;
using Ambrix::DateTime;
using Ambrix::DateTimeKind;
using Ambrix::DictionaryExtensions;
using Ambrix::ListExtensions;

TEST(DictionaryExtensionsTest, ToDataFieldKeepsTypesAndConvertToReadsThemBack) {
    std::map<std::string, std::int64_t> counts{{"a", 1}, {"b", 2}};
    Ambrix::ParameterMap untyped = DictionaryExtensions::ToDataField(counts);
    ASSERT_EQ(untyped.size(), 2u);
    EXPECT_TRUE(untyped.Find("a")->Is<std::int64_t>());
    auto typed = DictionaryExtensions::ConvertTo<std::int64_t>(untyped);
    EXPECT_EQ(typed, (DictionaryExtensions::TypedMap<std::int64_t>{{"a", 1}, {"b", 2}}));

    // The keys are deliberately out of alphabetical order, so a conversion that sorted them would
    // fail the comparison.
    std::vector<std::pair<std::string, DateTime>> dates{{"z", DateTime{2024, 1, 2}}, {"y", DateTime{}}};
    auto dateTyped = DictionaryExtensions::ConvertTo<DateTime>(DictionaryExtensions::ToDataField(dates));
    EXPECT_EQ(dateTyped, dates);  // iteration order kept
}

// A first value of another type means "not this kind of map" and gives an empty result. Once the
// first matches, a later mismatch throws. An empty map has no first value and gives an empty
// result too.
TEST(DictionaryExtensionsTest, ConvertToLooksAtTheFirstValueOnly) {
    Ambrix::ParameterMap textFirst{{"a", AnyValue(std::string("x"))}, {"b", AnyValue(std::int64_t{2})}};
    EXPECT_TRUE(DictionaryExtensions::ConvertTo<std::int64_t>(textFirst).empty());
    EXPECT_TRUE(DictionaryExtensions::ConvertTo<std::int64_t>(Ambrix::ParameterMap{}).empty());

    Ambrix::ParameterMap mixed{{"a", AnyValue(std::int64_t{1})}, {"b", AnyValue(std::string("x"))}};
    EXPECT_THROW(DictionaryExtensions::ConvertTo<std::int64_t>(mixed), Ambrix::InvalidCastException);
}

TEST(ListExtensionsTest, RoundTripAndFirstElementRule) {
    std::vector<double> values{1.5, 2.5};
    EXPECT_EQ(ListExtensions::ConvertTo<double>(ListExtensions::ToDataField(values)), values);
    // std::vector<bool> yields proxy objects instead of real bool references, so it needs a check
    // of its own.
    std::vector<bool> flags{true, false};
    EXPECT_EQ(ListExtensions::ConvertTo<bool>(ListExtensions::ToDataField(flags)), flags);

    std::vector<AnyValue> textFirst{AnyValue(std::string("x")), AnyValue(std::int64_t{1})};
    EXPECT_TRUE(ListExtensions::ConvertTo<std::int64_t>(textFirst).empty());
    std::vector<AnyValue> mixed{AnyValue(std::int64_t{1}), AnyValue(std::string("x"))};
    EXPECT_THROW(ListExtensions::ConvertTo<std::int64_t>(mixed), Ambrix::InvalidCastException);
}

TEST(OptionalTest, ReturnsTheGetterResultOrTheDefaultWithAnErrorLine) {
    engine::LogCapture capture;
    EXPECT_EQ(Ambrix::Optional::Get([] { return 5; }, 1), 5);
    EXPECT_EQ(capture.Entries().size(), 0u);

    // The fallback is returned, and the error line carries both the exception's text and the
    // returned value after a dollar sign.
    int value = Ambrix::Optional::Get([]() -> int { throw std::runtime_error("no value"); }, 7);
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Optional: error: no value - return $7"));

    // An int is thrown here: exceptions not derived from std::exception must lead to the fallback
    // as well.
    std::string text = Ambrix::Optional::Get([]() -> std::string { throw 3; }, std::string("fallback"));
    EXPECT_EQ(text, "fallback");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "- return $fallback"));
}

// Runs a test body with TZ set, restoring it afterwards.
class TimeZoneTest : public ::testing::Test {
protected:
    // tzset() makes the C library read the changed variable. The change holds for the whole
    // process until TearDown().
    void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // A TZ that was unset before is removed again, since an empty value is not the same as none.
    void TearDown() override {
        if (m_hadZone) setenv("TZ", m_savedZone.c_str(), 1); else unsetenv("TZ");
        tzset();
    }

private:
    // Later setenv calls may invalidate this pointer, so the text is copied into m_savedZone.
    // Members initialize in declaration order, so this one must stay first.
    const char* m_initial = std::getenv("TZ");
    bool m_hadZone = m_initial != nullptr;
    std::string m_savedZone = m_initial ? m_initial : "";
};

TEST_F(TimeZoneTest, EpochOfUtcAndLocalDateTimes) {
    UseZone("UTC-7");  // seven hours east of UTC (POSIX sign)
    struct Case {
        DateTime dateTime;
        std::int64_t seconds;
        std::int64_t milliseconds;
    };
    // Half a second before the epoch is -500 ms, and its seconds round down to -1, not toward 0.
    // With the zone seven hours ahead, 07:00:10 local is 00:00:10 UTC, hence 10; an Unspecified
    // time is treated as local.
    const Case cases[] = {
        {{1970, 1, 1, 0, 0, 10, 0, DateTimeKind::Utc}, 10, 10000},
        {{1970, 1, 1, 0, 0, 10, 250, DateTimeKind::Utc}, 10, 10250},
        {{1969, 12, 31, 23, 59, 59, 500, DateTimeKind::Utc}, -1, -500},
        {{2024, 2, 29, 12, 0, 0, 0, DateTimeKind::Utc}, 1709208000, 1709208000000},
        {{1970, 1, 1, 7, 0, 10, 0, DateTimeKind::Local}, 10, 10000},
        {{1970, 1, 1, 7, 0, 10, 0, DateTimeKind::Unspecified}, 10, 10000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ambrix::TimeUtils::ConvertDateTimeToEpochSeconds(c.dateTime), c.seconds) << c.dateTime.year;
        EXPECT_EQ(Ambrix::TimeUtils::ConvertDateTimeToEpochMilliSeconds(c.dateTime), c.milliseconds);
    }
}

TEST_F(TimeZoneTest, EpochSecondsToLocalDateTime) {
    UseZone("UTC-7");
    DateTime local = Ambrix::TimeUtils::ConvertEpochSecondsToLocalDateTime(10);
    EXPECT_EQ(local, (DateTime{1970, 1, 1, 7, 0, 10, 0, DateTimeKind::Local}));
    EXPECT_EQ(Ambrix::TimeUtils::ConvertDateTimeToEpochSeconds(local), 10);
    // This many seconds lead to about the year 11476, which must be refused rather than wrapped.
    EXPECT_THROW(Ambrix::TimeUtils::ConvertEpochSecondsToLocalDateTime(300000000000LL), std::out_of_range);
}

// An empty component that lets the test use the typed form of CreateNewSceneObject, which returns
// the component instead of the object.
class Marker : public engine::Component {};

TEST(SceneObjectUtilsTest, CreatesChildrenAndClearsThemAtTheEndOfTheFrame) {
    engine::Engine engine;
    engine::GameObject* root = Ambrix::SceneObjectUtils::CreateNewSceneObject(nullptr, "root");
    engine::GameObject* first = Ambrix::SceneObjectUtils::CreateNewSceneObject(&root->transform(), "first");
    Marker& marker = Ambrix::SceneObjectUtils::CreateNewSceneObject<Marker>(&root->transform(), "second");
    Ambrix::SceneObjectUtils::CreateNewSceneObject(&first->transform(), "grandchild");
    EXPECT_EQ(marker.gameObject().name(), "second");
    ASSERT_EQ(root->transform().childCount(), 2);
    EXPECT_EQ(&first->transform().parent()->gameObject(), root);

    // The count is checked after a step because the removal completes at the end of the frame. The
    // grandchild goes with its parent, while the root itself stays.
    Ambrix::SceneObjectUtils::ClearChildren(root->transform());
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(root->transform().childCount(), 0);
    EXPECT_EQ(engine::GameObject::Find("grandchild"), nullptr);
    EXPECT_NE(engine::GameObject::Find("root"), nullptr);
}

}  // namespace
