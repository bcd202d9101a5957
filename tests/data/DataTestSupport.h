#pragma once
// A clean game world for one test: a temporary data folder holding the preferences file, the
// shipped assets of the build, an empty service registry, start-of-run game variables and no
// component links. Everything is put back when the test ends.

#include "data/GameData.h"
#include "engine/app/AppTestSupport.h"
#include "engine/app/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "shell/GameVariables.h"
#include "shell/ServiceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace reef::test {

class GameWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(DataFolder());
        engine::Application::ConfigurePaths(DataFolder(), std::string(REEFSHOT_BUILD_DIR) + "/assets");
        ASSERT_TRUE(engine::PlayerPrefs::Open(PrefsFile()));
        ServiceManager::SetServices({});
        GameVariables::Reset();
        GameData::Links() = {};
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        engine::Application::Reset();
        ServiceManager::SetServices({});
        GameVariables::Reset();
        GameData::Links() = {};
    }

    std::string DataFolder() const { return m_tmp / "data"; }
    std::string PrefsFile() const { return m_tmp / "data/prefs.sqlite"; }
    /// Closes the store and opens the same file again, as a restart of the app does.
    void RestartStore() {
        engine::PlayerPrefs::Close();
        ASSERT_TRUE(engine::PlayerPrefs::Open(PrefsFile()));
    }
    /// Writes the legacy save file with `text`.
    void WriteLegacyFile(const std::string& text) const { m_tmp.Write("data/gamedata.dat", text); }

    engine::test::TempFolder m_tmp;
};

}  // namespace reef::test
