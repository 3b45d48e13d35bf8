#pragma once
#include <gtest/gtest.h>
#include <json/json.h>

#include <string>
#include <vector>

// A small assets folder that passes the content checker, written fresh into
// a temporary folder for each test; a test breaks one thing and looks for
// the line that names it.
class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A section scene that meets every rule: "terrain" ground from x=-12 to
    // 30 at height -0.2, its entry sensor, a coin, a block and a crate; with
    // `finish`, also the finish line on its body.
    static Json::Value sectionScene(bool finish);
    // The gamedata.json of the folder: 4 templates, 1 finish, 1 terrain.
    static Json::Value gameData();

    void writeText(const std::string& name, const std::string& text);
    void writeJson(const std::string& name, const Json::Value& value);
    void writePng(const std::string& name, int w, int h);
    void removeFile(const std::string& name);
    std::string path(const std::string& name) const;

    // The checker's lines over the whole folder, or for the given files.
    std::vector<std::string> checkFolder();
    std::vector<std::string> checkFiles(const std::vector<std::string>& names);

    static bool mentions(const std::vector<std::string>& lines, const std::string& part);
    static std::string joined(const std::vector<std::string>& lines);

    std::string root;
};
