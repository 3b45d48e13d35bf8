/*
 * Tests file lookup on a real directory tree that is built before each test and deleted after it.
 * A relative name is tried in the search roots in order, and the first root that has the file
 * wins. Failures come back as empty results, so the tests also collect the log to tell a quiet
 * miss from a refused name or a failed read.
 */
#include "engine/files/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

// Binary mode keeps the bytes as given. The temporary stream is destroyed at the end of the
// statement, so the file is complete and closed on return.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Two roots and a file outside both, plus symlinks that stay in or lead out.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/fileutils-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        base = tmpl;
        rootA = base + "/a";
        rootB = base + "/b";
        mkdir(rootA.c_str(), 0755);
        mkdir(rootB.c_str(), 0755);
        mkdir((rootA + "/data").c_str(), 0755);
        writeFile(rootA + "/data/levels.json", "levels-a");
        writeFile(rootA + "/shared.txt", "from a");
        writeFile(rootB + "/shared.txt", "from b");
        writeFile(rootB + "/only-b.txt", "only b");
        writeFile(base + "/secret.txt", "secret");
        symlink((base + "/secret.txt").c_str(), (rootA + "/leak.txt").c_str());
        // With this link "up/secret.txt" has no suspicious part in its text and leads out of the
        // root only once the link is followed.
        symlink(base.c_str(), (rootA + "/up").c_str());
        symlink((rootA + "/data/levels.json").c_str(), (rootA + "/alias.json").c_str());
        files.setSearchPaths({rootA, rootB});
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // The sink points to this fixture, so it must be removed before the object goes away.
        eng::setLogSink(nullptr);
        std::system(("rm -rf '" + base + "'").c_str());
    }

    std::string base, rootA, rootB;
    eng::FileUtils files;
    std::vector<std::string> logs;
};

TEST_F(FileUtilsTest, ResolvesInRootOrder) {
    EXPECT_EQ(files.fullPathForFilename("data/levels.json"), rootA + "/data/levels.json");
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "from a");
    EXPECT_EQ(files.getStringFromFile("only-b.txt"), "only b");
    EXPECT_EQ(files.getStringFromFile("./data/levels.json"), "levels-a");
    EXPECT_EQ(files.assetsRoot(), rootA);
    EXPECT_TRUE(files.isFileExist("alias.json")) << "a symlink that stays inside the root is fine";
    EXPECT_TRUE(logs.empty());
}

TEST_F(FileUtilsTest, MissingFilesAndDirectoriesGiveEmpty) {
    EXPECT_EQ(files.fullPathForFilename("nope.png"), "");
    EXPECT_FALSE(files.isFileExist("data"));
    EXPECT_TRUE(logs.empty()) << "asking whether a file exists is not an error";
    EXPECT_EQ(files.getStringFromFile("nope.png"), "");
    EXPECT_TRUE(files.getDataFromFile("nope.png").empty());
    // One line for each of the two reads. The lookup and the existence check before them add none.
    EXPECT_EQ(logs.size(), 2u);
}

TEST_F(FileUtilsTest, NoRootsFindNothing) {
    eng::FileUtils empty;
    EXPECT_EQ(empty.assetsRoot(), "");
    EXPECT_EQ(empty.fullPathForFilename("shared.txt"), "");
}

TEST_F(FileUtilsTest, NamesThatEscapeTheRootsAreRefusedAndLogged) {
    // The "data/.." entry leads only back to the root itself, yet it is listed as well. The entry
    // with a zero byte needs its explicit length, 10 + 1 + 4 = 15; without it the string would end
    // at the zero and be the valid name "shared.txt".
    const std::vector<std::string> refused = {
        "",
        rootA + "/shared.txt",  // absolute, even when it lies inside a root
        "/etc/passwd",
        "..",
        "../secret.txt",
        "data/../../secret.txt",
        "data/..",
        "data\\levels.json",
        std::string("shared.txt\0.png", 15),
        "leak.txt",           // symlink to a file outside
        "up/secret.txt",      // symlinked folder leading out
    };
    for (const std::string& name : refused) {
        // Cleared for each name, so that a line logged for an earlier one can't satisfy the check
        // below.
        logs.clear();
        EXPECT_EQ(files.fullPathForFilename(name), "") << name;
        EXPECT_EQ(files.getStringFromFile(name), "") << name;
        EXPECT_FALSE(logs.empty()) << "no log line for " << name;
    }
    // Two dots count only when they are a whole path part, so these names pass. The test looks at
    // the text alone: "x/..." doesn't exist in either root.
    for (const std::string name : {"a..b", "..hidden", "x/...", "data/levels.json"}) {
        EXPECT_TRUE(eng::FileUtils::isSafeRelativeName(name)) << name;
    }
}

TEST_F(FileUtilsTest, ReadsBinaryDataWhole) {
    // The length of 9 keeps the zero byte and what follows it. A reader that treated the content
    // as a C string would return only the first 4 bytes.
    std::string bytes("\x89PNG\0\r\n\x1a\xff", 9);
    writeFile(rootB + "/pic.png", bytes);
    std::vector<uint8_t> data = files.getDataFromFile("pic.png");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files.getStringFromFile("pic.png"), bytes);
    writeFile(rootB + "/empty.txt", "");
    // An empty file and a missing one both read as an empty string; only the existence check tells
    // them apart.
    EXPECT_TRUE(files.isFileExist("empty.txt"));
    EXPECT_EQ(files.getStringFromFile("empty.txt"), "");
}

TEST_F(FileUtilsTest, FilesAboveTheCapAreNotRead) {
    // The file holds 6 bytes. A cap of 4 gives nothing rather than the first 4 bytes, and a cap of
    // 6 lets it through, so the limit itself is allowed.
    files.setMaxFileBytes(4);
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "");
    EXPECT_TRUE(files.getDataFromFile("shared.txt").empty());
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_NE(logs[0].find("cap"), std::string::npos) << logs[0];
    files.setMaxFileBytes(6);
    EXPECT_EQ(files.getStringFromFile("shared.txt"), "from a");
}

TEST_F(FileUtilsTest, SearchPathsCanBeAddedAndReplaced) {
    eng::FileUtils f;
    f.addSearchPath(rootB);
    // An empty path is dropped, so the count stays at one.
    f.addSearchPath("");
    EXPECT_EQ(f.getSearchPaths().size(), 1u);
    EXPECT_EQ(f.getStringFromFile("shared.txt"), "from b");
    f.setSearchPaths({rootA});
    EXPECT_EQ(f.getStringFromFile("shared.txt"), "from a");
    EXPECT_EQ(f.fullPathForFilename("only-b.txt"), "");
    EXPECT_EQ(eng::FileUtils::getInstance(), eng::FileUtils::getInstance());
}

}  // namespace
