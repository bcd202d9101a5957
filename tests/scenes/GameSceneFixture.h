#pragma once
// What the tests that run "Scenes/MainGame" through the real frame driver share: a fresh
// folder per test, a fresh "process" (no services, start-of-run game values, empty tallies),
// headless options, the controller once it has initialised, and quitting as the program does.

#include "engine/app/Application.h"
#include "platform/host/Host.h"
#include "scenes/MainGameScene.h"
#include "shell/AutoPlayer.h"
#include "shell/GameVariables.h"
#include "shell/GoldLedger.h"
#include "shell/MainManager.h"
#include "shell/PlayReport.h"
#include "shell/ServiceManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class GameSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("reefshot-" + std::string(::testing::UnitTest::GetInstance()->current_test_suite()->name()) + "-" +
                 std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        scenes::RegisterMainGameScene();
        NewProcess();
    }
    void TearDown() override {
        m_host.reset();
        engine::Application::Reset();
        NewProcess();
        reef::AutoPlayer::Enabled = false;
        std::filesystem::remove_all(m_dir);
    }

    /// What a fresh start of the program begins with.
    virtual void NewProcess() {
        reef::ServiceManager::SetServices({});
        reef::GameVariables::Reset();
        reef::GoldLedger::Run().Clear();
        reef::PlayReport::Run().Clear();
    }

    /// A headless run of the game scene in the test's folder.
    engine::HostOptions Options(bool autoplay = false, uint64_t seed = 1) const {
        engine::HostOptions o;
        o.headless = true;
        o.autoplay = autoplay;
        o.seed = seed;
        o.dataDir = m_dir.string();
        o.assetsDir = std::string(REEFSHOT_BUILD_DIR) + "/assets";
        o.scene = scenes::kMainGameScene;
        reef::AutoPlayer::Enabled = autoplay;
        reef::AutoPlayer::Seed = seed;
        return o;
    }

    /// The scene's controller once it has initialised, else null.
    static reef::MainManager* Controller() {
        if (!reef::ServiceManager::ServiceAvailable<reef::MainManager>()) return nullptr;
        reef::MainManager* main = reef::ServiceManager::GetService<reef::MainManager>();
        return main && main->IsInitialised() ? main : nullptr;
    }

    /// Ends the run as quitting the program does (pause and quit saves, store committed).
    void Quit() {
        m_host->Shutdown();
        m_host.reset();
    }

    std::filesystem::path m_dir;
    std::unique_ptr<engine::Host> m_host;
};
