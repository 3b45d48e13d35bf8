#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace eng {
class NullAudioBackend;
}

// Shared set-up of the data tests: an empty in-memory settings store, a
// silent recording audio backend, a 320 x 568 headless window, captured log
// lines, and a scratch assets folder that FileUtils searches.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file below the scratch assets folder.
    void writeAsset(const std::string& name, const std::string& text);
    // Searches the shipped assets instead of the scratch folder.
    void useRealAssets();
    // Rebuilds the catalogue from the current files (and store).
    void reloadCatalogue();
    // Writes both data files (motoxlist gets a single free ride unless given)
    // and reloads.
    void loadData(const std::string& gamedata, const std::string& motoxlist = std::string());

    bool logged(const std::string& fragment) const;
    // The log without the host bridge's own lines (it may report a missing VM).
    std::vector<std::string> gameLogs() const;
    std::string allLogs() const;

    const std::string& scratchDir() const { return _dir; }

    eng::NullAudioBackend* audio = nullptr;
    std::vector<std::string> logs;

private:
    testsupport::TempDir _tmp{"tavrox-data"};
    std::string _dir;
};
