#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// Headless set-up shared by the world tests: a 960 x 540 window (unless
// resized), silent audio, fresh notifications, captured log lines and a
// scratch assets folder that FileUtils searches.
class WorldFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void setWindowSize(float width, float height);
    // A file below the scratch assets folder.
    void writeAsset(const std::string& name, const std::string& text);
    // A plain w x h PNG below the scratch assets folder.
    void writePicture(const std::string& name, int width, int height);

    bool logged(const std::string& fragment) const;
    std::string allLogs() const;

    std::vector<std::string> logs;

private:
    testsupport::TempDir _tmp{"tavrox-world"};
    std::string _dir;
};
