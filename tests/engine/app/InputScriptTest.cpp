/*
 * Feeds text to ParseInputScript and files to LoadInputScript, then checks either the resulting
 * events and header values or the error message. A script is taken whole or not at all: one bad
 * line leaves the event list empty and, for parsed text, gives an error that names the line. The
 * tests go from one script using every verb, through a table of malformed lines and the size
 * limits, to shuffled fragments. The last test runs the other way, formatting numbers and key
 * names and parsing them back, which recordings need in order to replay unchanged.
 */
#include "engine/app/InputScript.h"

#include "engine/app/AppTestSupport.h"
#include "engine/app/IsoDateTime.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace engine {
namespace {

TEST(InputScriptTest, ReadsEveryVerbTheHeaderAndTheComments) {
    const InputScriptLoad r = ParseInputScript(
        "# a session\r\n"
        "# seed 7\n"
        "#clock 2027-01-31T23:59:00\n"
        "# lang vi\n"
        "# ads fill=0.5,autoclose=1\n"
        "# scene Scenes/Sandbox\n"
        "\n"
        "   # seeds are sown in spring (a plain comment)\n"
        "1.5 tap 640 360\n"
        "2.0\tdown 0 0   # a trailing comment\n"
        "2.4 move 1280 720\n"
        "2.4 up 300.25 200\n"
        "3 key space\n"
        "3 key left_shift\n"
        "4.0 shot pictures/field.png\n"
        "20 end\n");
    ASSERT_TRUE(r.ok) << r.error;
    const InputScript& s = r.script;
    EXPECT_EQ(s.seed, 7u);
    ASSERT_TRUE(s.clock.has_value());
    EXPECT_EQ(*s.clock, ParseIsoDateTime("2027-01-31T23:59:00").time);
    EXPECT_EQ(s.language, "vi");
    EXPECT_EQ(s.ads, "fill=0.5,autoclose=1");
    EXPECT_EQ(s.scene, "Scenes/Sandbox");
    // Must hold before the loop below, which indexes expected by the number of parsed events.
    ASSERT_EQ(s.events.size(), 8u);

    struct Expected {
        double time;
        ScriptVerb verb;
        Vector2 design;
        int line;
    };
    // Positions are written on a 1280 x 720 screen and stored in design pixels, 1.5 times larger:
    // 640 becomes 960 and 300.25 becomes 450.375. Equal times, such as the two at 2.4, are allowed
    // and keep their written order.
    const Expected expected[] = {{1.5, ScriptVerb::Tap, {960, 540}, 9},    {2.0, ScriptVerb::Down, {0, 0}, 10},
                                 {2.4, ScriptVerb::Move, {1920, 1080}, 11}, {2.4, ScriptVerb::Up, {450.375f, 300}, 12},
                                 {3, ScriptVerb::Key, {}, 13},            {3, ScriptVerb::Key, {}, 14},
                                 {4, ScriptVerb::Shot, {}, 15},           {20, ScriptVerb::End, {}, 16}};
    for (size_t i = 0; i < s.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(s.events[i].time, expected[i].time);
        EXPECT_EQ(s.events[i].verb, expected[i].verb);
        EXPECT_EQ(s.events[i].design.x, expected[i].design.x);
        EXPECT_EQ(s.events[i].design.y, expected[i].design.y);
        EXPECT_EQ(s.events[i].line, expected[i].line);
    }
    // Indexes count events, not lines: 4 and 5 are the two key lines, 6 is the shot.
    EXPECT_EQ(s.events[4].key, SDLK_SPACE);
    EXPECT_EQ(s.events[5].key, SDLK_LSHIFT);
    EXPECT_EQ(s.events[6].argument, "pictures/field.png");
}

TEST(InputScriptTest, AMalformedLineIsNamedWithWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error is looked for as a part of the message, so an entry may give just the telling
    // fragment. Several cases sit right at a limit: 1281 is one past the right edge, 1e999
    // overflows a double, and a/../../x.png starts inside the folder but climbs out of it.
    // Unprintable bytes must come back escaped, hence the doubled backslashes in the expected
    // text.
    for (const Case& c : {
             Case{"1 jump 3 4", "line 1: unknown verb 'jump'"},
             Case{"# ok\n\n1 tap 3", "line 3: 'tap' takes two numbers (x y), found 1 value"},
             Case{"1 tap 3 4 5", "line 1: 'tap' takes two numbers (x y), found 3 values"},
             Case{"1 down", "found 0 values"},
             Case{"1 end now", "'end' takes no values"},
             Case{"2 tap 1 1\n1.5 tap 1 1", "line 2: the time 1.5 goes back before the previous event's 2"},
             Case{"1 tap 1281 10", "line 1: x 1281 is outside the screen (0 to 1280)"},
             Case{"1 tap -1 10", "x -1 is outside the screen"},
             Case{"1 move 10 720.5", "y 720.5 is outside the screen (0 to 720)"},
             Case{"1 tap ten 10", "x 'ten' is not a number"},
             Case{"1 tap nan 10", "x 'nan' is not a number"},
             Case{"1 tap 10 1e999", "y '1e999' is not a number"},
             Case{"-1 tap 1 1", "'-1' is not a time"},
             Case{"inf tap 1 1", "'inf' is not a time"},
             Case{"1.5.2 tap 1 1", "'1.5.2' is not a time"},
             Case{"tap 1 1", "'tap' is not a time"},
             Case{"1.5", "a time without a verb"},
             Case{"1 key nosuchkey", "unknown key 'nosuchkey'"},
             Case{"1 key", "'key' takes one key name"},
             Case{"1 shot /tmp/x.png", "relative to the script's folder"},
             Case{"1 shot ../x.png", "inside the script's folder"},
             Case{"1 shot a/../../x.png", "inside the script's folder"},
             Case{"1 shot x.txt", "must be a .png file"},
             Case{"1 shot .png", "must be a .png file"},
             Case{"1 end\n2 tap 1 1", "line 2: nothing may follow an 'end' line"},
             Case{"# seed x", "the seed 'x' is not a whole number"},
             Case{"# seed -3", "not a whole number"},
             Case{"# seed 1 2", "'# seed' takes one value"},
             Case{"# seed 1\n# seed 2", "line 2: a second '# seed' header"},
             Case{"# clock 2027-02-30T00:00:00", "line 1: the clock '2027-02-30T00:00:00': 2027-02 has no day 30"},
             Case{"1 tap 1 1\n# clock 2027-01-01T00:00:00", "line 2: the '# clock' header must come before the first event"},
             Case{"# lang fr", "the language 'fr' is not en or vi"},
             Case{"# ads fill=1\n# ads fill=0", "line 2: a second '# ads' header"},
             Case{"# scene Scenes/\x7fMain", "the scene 'Scenes/\\x7fMain' is not a plain word"},
             Case{"1 t\x01p 1 1", "unknown verb 't\\x01p'"},
         }) {
        SCOPED_TRACE(c.text);
        const InputScriptLoad r = ParseInputScript(c.text);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // Holds even when earlier lines were good: in the case where time goes back from 2 to 1.5,
        // the valid first tap is dropped too.
        EXPECT_TRUE(r.script.events.empty()) << "nothing of a bad script is played";
    }
}

TEST(InputScriptTest, OversizedTextIsRefusedNotRead) {
    // The excess is all in a trailing comment, so the limit has to apply to the raw line and not
    // to what is left after comments are removed.
    const std::string longLine = "1 tap 1 1 #" + std::string(InputScript::kMaxLineLength, 'x');
    EXPECT_NE(ParseInputScript("# ok\n" + longLine).error.find("line 2: longer than 1024 characters"), std::string::npos);
    // One newline over the limit fails, while exactly kMaxLines newlines pass, so the end of the
    // last line must not be counted as one more line.
    const std::string manyLines(InputScript::kMaxLines + 1, '\n');
    EXPECT_NE(ParseInputScript(manyLines).error.find("more than 1000000 lines"), std::string::npos);
    EXPECT_TRUE(ParseInputScript(std::string(InputScript::kMaxLines, '\n')).ok);
    // The explicit length of 14 keeps the NUL and the four characters behind it. Without it the
    // string would end at the NUL and hold the valid line "1 tap 1 1".
    EXPECT_FALSE(ParseInputScript(std::string("1 tap 1 1\0 2 3", 14)).ok) << "a NUL byte is no separator";

    test::TempFolder dir;
    EXPECT_NE(LoadInputScript(dir / "missing.txt").error.find("no such script file"), std::string::npos);
    // A folder exists but is no script, and it gets the same message as a missing file.
    EXPECT_NE(LoadInputScript(dir.path()).error.find("no such script file"), std::string::npos) << "a folder";
    const InputScriptLoad bad = LoadInputScript(dir.Write("bad.txt", "1 tap 1 1\n2 fly 1 1\n"));
    // Loading from a file puts the file's name ahead of the line number that the parser reports.
    EXPECT_NE(bad.error.find("bad.txt: line 2: unknown verb 'fly'"), std::string::npos) << bad.error;
    const InputScriptLoad good = LoadInputScript(dir.Write("sub/good.txt", "1 shot a.png\n"));
    ASSERT_TRUE(good.ok) << good.error;
    EXPECT_EQ(good.script.folder, dir / "sub") << "pictures go beside the script";
}

TEST(InputScriptTest, ScrambledTextIsReadOrRefusedWithItsLineNeverMisread) {
    // Pieces of good lines and of junk, shuffled: every outcome is a script or a named line.
    const std::string pieces[] = {"1", "2.5", "-3", "1e308", "0x10", "640", "721", " ", "\t", "tap", "down", "key", "shot",
                            "end", "move", "#", "# seed", "# clock", "a.png", "../b.png", "space", "\r", "\n",
                            "\xff\xfe", std::string(1, '\0'), "nan", "99999999999999999999"};
    // A fixed seed gives the same 2000 texts on every run, so a failure can be repeated. Taking
    // the remainder directly also avoids the standard distributions, whose results differ between
    // libraries.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // From 0 to 23 pieces, so the empty text is among the possible inputs.
        const int count = static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        const InputScriptLoad r = ParseInputScript(text);
        if (r.ok) {
            // Starts at 1 to compare neighbours, which also covers scripts with no event or a
            // single one. Equal times pass.
            for (size_t i = 1; i < r.script.events.size(); ++i)
                ASSERT_LE(r.script.events[i - 1].time, r.script.events[i].time) << text;
            continue;
        }
        // rfind with position 0 matches only at the start, so the message must begin with the line
        // and not just mention it. The ASSERTs end the test at the first bad round instead of
        // repeating the failure.
        ASSERT_EQ(r.error.rfind("line ", 0), 0u) << r.error;
        ASSERT_TRUE(r.script.events.empty());
    }
}

TEST(InputScriptTest, WrittenNumbersAndKeyNamesReadBackExactly) {
    // Pointer positions as the engine holds them (design pixels) survive the trip through the
    // script's 1280 x 720 screen.
    for (float x : {0.0f, 1.0f, 746.66666f, 889.0692545572916f, 1333.3334f, 1919.99988f, 1920.0f}) {
        SCOPED_TRACE(x);
        // Undoes the parser's scaling in double precision: 1920 is written as 1280, the last
        // position still on the screen. Dividing as a float could lose the last bit and break the
        // exact comparison below.
        const double screen = static_cast<double>(x) / 1.5;
        const InputScriptLoad r = ParseInputScript("1 tap " + FormatScriptCoordinate(screen) + " 0");
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.script.events[0].design.x, x);
    }
    // Times are rounded to six decimals and lose trailing zeros, so 1/60 is written slightly late,
    // as 0.016667.
    EXPECT_EQ(FormatScriptTime(1.5), "1.5");
    EXPECT_EQ(FormatScriptTime(20), "20");
    EXPECT_EQ(FormatScriptTime(1.0 / 60), "0.016667");

    for (int key : {int(SDLK_SPACE), int(SDLK_a), int(SDLK_F11), int(SDLK_LSHIFT), int(SDLK_KP_1), int(SDLK_ESCAPE)}) {
        const std::string name = ScriptKeyName(key);
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty()) << key;
        // The name must come out as a single word, since the key verb takes exactly one value and
        // a space would split it in two.
        const InputScriptLoad r = ParseInputScript("1 key " + name);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.script.events[0].key, key);
    }
    EXPECT_EQ(ScriptKeyName(SDLK_HASH), "") << "'#' would read as a comment";
}

}  // namespace
}  // namespace engine
