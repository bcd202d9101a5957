#pragma once
// Shared pieces of the stand-in and SDK analytics tests: a temporary folder for the data,
// config and state paths, an engine whose frames run a test scheduler, and a JSON-lines reader.

#include "engine/app/Application.h"
#include "engine/app/Settings.h"
#include "engine/async/ScopedTaskScheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace engine::testing {

/// A temporary folder for the data, config and state paths, and Settings read from it.
class TempPaths {
public:
    TempPaths() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("reefshot-analytics-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        Application::ConfigurePaths(m_dir.string());
        Settings::Reset();
    }
    ~TempPaths() {
        Settings::Reset();
        Application::Reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    TempPaths(const TempPaths&) = delete;
    TempPaths& operator=(const TempPaths&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }

    /// Writes `text` to `name` in the folder.
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream out(m_dir / name, std::ios::binary | std::ios::trunc);
        out << text;
    }

private:
    std::filesystem::path m_dir;
};

/// Every line of a JSON-lines file, parsed; none when the file is missing.
inline std::vector<nlohmann::json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

/// An engine whose frames run the test scheduler's tasks on the engine's unscaled clock, as the
/// host's frame driver does, over a temporary folder.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        TaskScheduler* tasks = &m_scheduler;
        m_engine.AddPhaseHook(FramePhase::Tasks, [tasks] {
            tasks->SetTime(Time::unscaledTimeAsDouble());
            tasks->RunPending();
        });
    }

    /// One frame of `seconds`.
    void Step(double seconds = 1.0 / 60.0) { m_engine.Step(seconds); }
    /// `seconds` of frames of 1/60 s.
    void Run(double seconds) { m_engine.Run(seconds, 1.0 / 60.0); }

    TempPaths m_paths;
    ScopedTaskScheduler m_scheduler;
    Engine m_engine;
};

}  // namespace engine::testing
