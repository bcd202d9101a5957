// The program driven from outside by an input script, a set clock and recordings: bad scripts
// and clocks stop it before it starts, a new player's taps earn gold, and a recorded session
// plays again to the same report and the same save.

#include "RunProgram.h"
#include "TutorialWalkScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using apptest::Result;
using apptest::RunProgram;

class ScriptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("reefshot-scripted-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// A headless run in `data` (a folder under the test's), stdout only: in the game scene, or
    /// from the loading scene as a player opens the game when `scene` is empty.
    Result Play(const std::string& data, const std::string& args, const std::string& scene = "Scenes/MainGame") const {
        const std::string start = scene.empty() ? "" : "--scene " + scene + " ";
        return RunProgram("--headless --mute --report json " + start + "--data-dir " + (dir / data).string() + " " + args +
                          " 2>" + (dir / (data + ".err")).string());
    }
    std::string Dump(const std::string& data) const {
        return RunProgram("--dump-save --data-dir " + (dir / data).string()).output;
    }

    /// Taps over a grid of the field every half second from 1 s to `until`: where fish swim,
    /// clear of the HUD at the top and the cannon bar at the bottom, from `from`. With
    /// `closeScreens`, every five seconds also the close button of the expedition screen, which a
    /// tap on the level-7 announcement may open, as a player would leave it again.
    static std::string GridTaps(double until, double from = 1, bool closeScreens = false) {
        std::string script = "# taps over the field\n";
        const int xs[] = {200, 400, 600, 800, 1000, 1100};
        const int ys[] = {150, 250, 350, 450};
        int i = 0;
        for (double t = from; t < until; t += 0.5, ++i) {
            script += std::to_string(t) + " tap " + std::to_string(xs[i % 6]) + " " + std::to_string(ys[(i / 6) % 4]) + "\n";
            if (closeScreens && i % 10 == 9) script += std::to_string(t + 0.25) + " tap 1187 147\n";
        }
        return script;
    }

    /// The event lines of a script (comments and blank lines left out).
    static std::vector<std::string> Lines(const std::string& script) {
        std::vector<std::string> lines;
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] != '#') lines.push_back(line);
        return lines;
    }
    /// `line` `by` seconds later.
    static std::string Shifted(const std::string& line, double by) {
        const size_t space = line.find(' ');
        return std::to_string(std::stod(line.substr(0, space)) + by) + line.substr(space);
    }
    /// Event lines from several sources as one script, in time order.
    static std::string InTimeOrder(std::vector<std::string> lines) {
        std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
            return std::stod(a.substr(0, a.find(' '))) < std::stod(b.substr(0, b.find(' ')));
        });
        std::string script;
        for (const std::string& line : lines) script += line + "\n";
        return script;
    }

    fs::path dir;
};

TEST_F(ScriptedRunTest, ABadClockOrScriptStopsTheRunBeforeItStartsWithOneLine) {
    struct Case {
        std::string args;
        std::string message;
    };
    const std::string script = Write("bad.txt", "# fine\n1 tap 10 10\n2 tap 10 900\n");
    const std::string backwards = Write("backwards.txt", "2 tap 10 10\n1 key space\n");
    for (const Case& c : {Case{"--clock 2027-02-30T10:00:00", "--clock 2027-02-30T10:00:00: 2027-02 has no day 30"},
                          Case{"--clock tomorrow", "--clock tomorrow: expected a date and time"},
                          Case{"--clock 2027-01-31T24:00:00", "the hour 24 is out of range"},
                          Case{"--input " + script, "bad.txt: line 3: y 900 is outside the screen (0 to 720)"},
                          Case{"--input " + backwards, "line 2: the time 1 goes back before the previous event's 2"},
                          Case{"--input " + (dir / "none.txt").string(), "no such script file"}}) {
        SCOPED_TRACE(c.args);
        Result r = RunProgram("--headless --seconds 1 --data-dir " + (dir / "data").string() + " " + c.args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_FALSE(fs::exists(dir / "data")) << "nothing ran";
    }
    Result r = RunProgram("--headless --seconds 1 --data-dir " + (dir / "data").string() + " --record /proc/nope/rec.txt");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the recording /proc/nope/rec.txt"), std::string::npos) << r.output;
}

TEST_F(ScriptedRunTest, ANewPlayerWithoutTheBotFinishesTheTutorialEarnsGoldAndSeesAWaveChange) {
    // The game opens on the loading scene; the player presses PLAY on the menu, walks through the
    // tutorial, then shoots over the field. Level 7 brings the tutorial's last step, the free
    // relic upgrade, whose button the player presses whenever it may be showing; then the player
    // closes the expedition screen and plays on.
    constexpr double kPlay = 5, kInGame = kPlay + 0.1;
    double t = 0;
    std::vector<std::string> lines{"5 tap 640 395"};
    for (const std::string& line : Lines(tutorialwalk::WalkThroughTheTutorial(t)))
        lines.push_back(Shifted(line, kInGame));
    t += kInGame;
    for (const std::string& line : Lines(GridTaps(t + 470, t + 1))) lines.push_back(line);
    for (int at = 335; at < 435; ++at) lines.push_back(std::to_string(at) + ".25 tap 945 593");
    for (int at = 440; at < 460; at += 2) lines.push_back(std::to_string(at) + ".25 tap 1187 147");
    const std::string script = Write("walk.txt", "# seed 3\n" + InTimeOrder(lines));
    Result r = Play("data", "--seconds 620 --input " + script, "");
    ASSERT_EQ(r.status, 0) << Read(dir / "data.err");
    const nlohmann::json report = nlohmann::json::parse(r.output);
    EXPECT_EQ(report["gold_sources"].value("tutorial", 0), 500) << r.output;
    EXPECT_GT(report["gold_sources"].value("catch", 0), 0) << "catches pay: " << r.output;
    EXPECT_GE(report["waves"].get<int>(), 2) << "the tutorial's wave and a real one: " << r.output;
    EXPECT_GE(report["level"].get<int>(), 7) << r.output;
    const std::string save = Dump("data");
    EXPECT_NE(save.find("\"TutorialState\": 13"), std::string::npos) << save;
    EXPECT_NE(save.find("\"IsDoneTutorial\": \"True\""), std::string::npos) << save;
}

TEST_F(ScriptedRunTest, ARecordedSessionPlaysAgainToTheSameReportAndSave) {
    const std::string script = Write("session.txt", GridTaps(12) +
                                                        "12.25 move 700 300\n"
                                                        "13 key space\n"
                                                        "14 down 500 300\n"
                                                        "14.5 move 520 320\n"
                                                        "15 up 520 320\n");
    const std::string recording = (dir / "recording.txt").string();
    Result first = Play("first", "--seconds 20 --seed 7 --clock 2027-01-31T23:59:00 --input " + script +
                                     " --record " + recording);
    ASSERT_EQ(first.status, 0) << Read(dir / "first.err");
    const std::string text = Read(recording);
    for (const char* line : {"# seed 7\n", "# clock 2027-01-31T23:59:00\n", "\n1 down 200 150\n",
                             "\n1.016667 up 200 150\n", "\n13 key space\n", "\n20 end\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;

    // Nothing but the recording: its header brings the seed and the clock, its end the length.
    const std::string again = (dir / "again.txt").string();
    Result second = Play("second", "--input " + recording + " --record " + again);
    ASSERT_EQ(second.status, 0) << Read(dir / "second.err");
    EXPECT_EQ(second.output, first.output);
    const std::string save = Dump("first");
    // A new player's first shot (free in the tutorial) opens the tutorial's item popup.
    EXPECT_GE(nlohmann::json::parse(save).value("TutorialState", 0), 2) << "the session played: " << save;
    EXPECT_EQ(Dump("second"), save);
    EXPECT_NE(save.find("\"LastPlayedTime\": \"2027-01-31T23:59:20\""), std::string::npos)
        << "the dates come from the clock: " << save;
    EXPECT_EQ(Read(again), text) << "the replay reached the input layer as the session did";
}

TEST_F(ScriptedRunTest, TheBotsSessionRecordedPlaysAgainWithoutTheBot) {
    // The bot taps fish and buttons through the input layer, so its recording is the whole game;
    // its shop visit ends with an advertisement, which the replay closes when the session did.
    const std::string recording = (dir / "bot.txt").string();
    // The bot plays the tutorial through first; the shop visits after it end with an advertisement.
    // By 300 s it has opened the expedition, whose tabs slide in from beyond the screen's edge.
    Result first = Play("first", "--autoplay --seconds 300 --seed 1 --record " + recording);
    ASSERT_EQ(first.status, 0) << Read(dir / "first.err");
    ASSERT_NE(Read(dir / "first" / "events.jsonl").find("\"ad_result\":\"ad_start\""), std::string::npos)
        << "the session showed an advertisement";
    Result second = Play("second", "--input " + recording);
    ASSERT_EQ(second.status, 0) << Read(dir / "second.err");
    EXPECT_EQ(second.output, first.output);
    EXPECT_GT(nlohmann::json::parse(first.output)["catches"].size(), 2u) << first.output;
    const std::string save = Dump("first");
    EXPECT_EQ(Dump("second"), save);
    EXPECT_NE(save.find("\"IsDoneTutorial\": \"True\""), std::string::npos) << "the bot played the tutorial through";
    EXPECT_NE(save.find("\"AncientLevel\": 1"), std::string::npos) << "a relic upgraded on a second tab: " << save;
}

TEST_F(ScriptedRunTest, TheBotStartedAsAPlayerOpensTheGameTapsPlayAndItsSessionPlaysAgain) {
    // From the loading scene, as a player opens the game: the bot taps PLAY in the menu and
    // plays on in the game scene; its taps, the menu's among them, are the whole session.
    const std::string recording = (dir / "bot.txt").string();
    Result first = Play("first", "--autoplay --seconds 120 --seed 2 --record " + recording, "");
    ASSERT_EQ(first.status, 0) << Read(dir / "first.err");
    const nlohmann::json report = nlohmann::json::parse(first.output);
    EXPECT_GT(report["catches"].size(), 2u) << first.output;
    EXPECT_GT(report["gold_earned"].get<int>(), 0) << first.output;
    Result second = Play("second", "--input " + recording, "");
    ASSERT_EQ(second.status, 0) << Read(dir / "second.err");
    EXPECT_EQ(second.output, first.output);
    EXPECT_EQ(Dump("second"), Dump("first"));
}

}  // namespace
