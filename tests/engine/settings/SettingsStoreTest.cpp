/*
 * Exercises the settings store against real files in a temporary folder, mostly by writing with
 * one store and reading back with a fresh one, so that the file and not the memory of the writer
 * is checked. Faults come in through SettingsFileOps: a test swaps in a free function for one
 * call, and that function takes its state from a global which the test sets just before the step
 * it wants to disturb. Log lines are collected by the fixture and counted as part of the expected
 * behaviour. The last test leaves files out and works on the codec alone.
 */
#include "engine/settings/SettingsStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/settings/SettingsCodec.h"

namespace {

// A missing file reads as an empty string, the same as an empty one. Binary mode keeps the bytes
// as they are, which the before and after comparisons rely on.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and a store
// opened next sees the whole text.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Returns the names sorted, because readdir promises no order and the tests compare whole lists. A
// folder that can't be opened gives an empty list.
std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// FNV-1a 64, written out again here so a file with a valid check can be built
// around bad values.
std::string fnv(const std::string& text) {
    uint64_t h = 14695981039346656037ULL;
    // The loop variable is unsigned so that bytes above 0x7f are not sign-extended into the upper
    // bits of the hash. The product wraps modulo 2^64, which the algorithm expects.
    for (unsigned char ch : text) h = (h ^ ch) * 1099511628211ULL;
    // Sixteen hex digits and the terminating null; the format pads with leading zeros so the
    // length is fixed.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}
// The hash covers the values text alone, not the wrapper around it. A bad value passed in here
// carries a matching check, so its rejection has to come from the value itself.
std::string withCheck(const std::string& valuesText) {
    return "{\"format\":1,\"values\":" + valuesText + ",\"check\":\"" + fnv(valuesText) + "\"}";
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into its argument, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/settings-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        file = dir + "/settings.json";
        eng::setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override {
        // The sink captured this fixture, so it is taken out before the fixture is destroyed; a
        // later log line would otherwise write into a dead vector.
        eng::setLogSink(nullptr);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    // Counts lines that contain the word, not occurrences: a line that has it twice counts once.
    int countLogs(const std::string& word) const {
        return static_cast<int>(std::count_if(logs.begin(), logs.end(),
                                               [&](const std::string& l) { return l.find(word) != std::string::npos; }));
    }

    std::string dir, file;
    // Collects lines from all stores of a test, readers included. Tests clear it right before the
    // step whose messages they count.
    std::vector<std::string> logs;
};

TEST_F(SettingsStoreTest, EveryTypeRoundTripsThroughTheFile) {
    const char raw[] = "quote\" back\\slash\nnew line \xc3\xa9 nul\0end";
    // The explicit length keeps the null byte inside the text and drops just the terminator.
    // Building the string from the pointer alone would stop after "nul".
    const std::string tricky(raw, sizeof raw - 1);
    {
        eng::SettingsStore s;
        ASSERT_TRUE(s.open(dir));
        s.setBoolForKey("sound", false);
        s.setBoolForKey("music", true);
        s.setIntegerForKey("coins", 1234567);
        s.setIntegerForKey("min", INT_MIN);
        s.setIntegerForKey("max", INT_MAX);
        s.setFloatForKey("best", 83.2417f);
        s.setFloatForKey("huge", FLT_MAX);
        // The smallest subnormal float, negated. Together with FLT_MAX it checks both ends of the
        // range, and the exact comparison below fails if the written number has too few digits.
        s.setFloatForKey("tiny", -FLT_TRUE_MIN);
        // A whole number has to come back as a float. Were it read back as an integer, the float
        // getter would treat it as the wrong type and return its default.
        s.setFloatForKey("one", 1.f);
        s.setStringForKey("name", tricky);
        s.setStringForKey("empty", "");
        ASSERT_TRUE(s.flush());
    }
    eng::SettingsStore s;
    ASSERT_TRUE(s.open(dir));
    // The defaults here are the opposite of the stored values, so a lost key can't pass as a
    // correct read.
    EXPECT_FALSE(s.getBoolForKey("sound", true));
    EXPECT_TRUE(s.getBoolForKey("music", false));
    EXPECT_EQ(s.getIntegerForKey("coins"), 1234567);
    EXPECT_EQ(s.getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(s.getIntegerForKey("max"), INT_MAX);
    EXPECT_EQ(s.getFloatForKey("best"), 83.2417f);
    EXPECT_EQ(s.getFloatForKey("huge"), FLT_MAX);
    EXPECT_EQ(s.getFloatForKey("tiny"), -FLT_TRUE_MIN);
    EXPECT_EQ(s.getFloatForKey("one"), 1.f);
    EXPECT_EQ(s.getStringForKey("name"), tricky);
    // A stored empty string is not the same as an absent key: hasKey is true and the default "x"
    // is not used.
    EXPECT_TRUE(s.hasKey("empty"));
    EXPECT_EQ(s.getStringForKey("empty", "x"), "");
    // Also proves that the flush left no temporary file behind.
    EXPECT_EQ(listDir(dir), std::vector<std::string>{"settings.json"});
    EXPECT_TRUE(logs.empty());
}

TEST_F(SettingsStoreTest, DefaultsAndWrongTypes) {
    eng::SettingsStore s;
    EXPECT_EQ(s.getIntegerForKey("absent", 7), 7);
    EXPECT_EQ(s.getStringForKey("absent", "d"), "d");
    s.setIntegerForKey("n", 3);
    s.setStringForKey("s", "3");
    s.setBoolForKey("b", true);
    s.setFloatForKey("f", 3.f);
    // Getters don't convert between types. The integer 3 is not given out as "3", 3.0 or true, and
    // the text "3" is not parsed; the caller's default comes back instead.
    EXPECT_EQ(s.getStringForKey("n", "def"), "def");
    EXPECT_EQ(s.getFloatForKey("n", -1.f), -1.f);
    EXPECT_EQ(s.getBoolForKey("n", false), false);
    EXPECT_EQ(s.getIntegerForKey("s", 9), 9);
    EXPECT_EQ(s.getIntegerForKey("b", 9), 9);
    EXPECT_EQ(s.getIntegerForKey("f", 9), 9);
    // A new type replaces the old one.
    s.setStringForKey("n", "now text");
    // The old integer 3 is gone, so an integer read falls to the default 5.
    EXPECT_EQ(s.getIntegerForKey("n", 5), 5);
    EXPECT_EQ(s.getStringForKey("n"), "now text");
    s.removeKey("n");
    EXPECT_FALSE(s.hasKey("n"));
}

TEST_F(SettingsStoreTest, RefusesValuesThatCannotBeStored) {
    eng::SettingsStore s;
    s.setFloatForKey("nan", std::nanf(""));
    s.setFloatForKey("inf", HUGE_VALF);
    s.setIntegerForKey("", 1);
    EXPECT_FALSE(s.hasKey("nan"));
    EXPECT_FALSE(s.hasKey("inf"));
    EXPECT_FALSE(s.hasKey(""));
    // One line for each of the three refused values: not a number, infinity and the empty key.
    EXPECT_EQ(logs.size(), 3u);
}

TEST_F(SettingsStoreTest, InMemoryUntilOpened) {
    eng::SettingsStore s;
    s.setIntegerForKey("k", 1);
    EXPECT_FALSE(s.isOpen());
    // With no folder open there is nothing to write, and that counts as success, so callers can
    // flush without asking isOpen first.
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(listDir(dir).empty());
    // open() takes the stored values, replacing what was only in memory.
    ASSERT_TRUE(s.open(dir));
    EXPECT_FALSE(s.hasKey("k"));
}

TEST_F(SettingsStoreTest, CreatesMissingFoldersAndRefusesUnusableOnes) {
    std::string nested = dir + "/x/y/z";
    eng::SettingsStore s;
    ASSERT_TRUE(s.open(nested));
    s.setBoolForKey("a", true);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(listDir(nested), std::vector<std::string>{"settings.json"});

    writeFile(dir + "/plainfile", "x");
    eng::SettingsStore bad;
    // Three kinds of unusable path: a plain file where the folder should be, a folder below a
    // plain file, which can't be created, and an empty path.
    EXPECT_FALSE(bad.open(dir + "/plainfile"));
    EXPECT_FALSE(bad.open(dir + "/plainfile/sub"));
    EXPECT_FALSE(bad.open(""));
    EXPECT_FALSE(bad.isOpen());
    // A refused open leaves the store working from memory, where flush succeeds as it does before
    // any open.
    EXPECT_TRUE(bad.flush());
}

// Counts the calls that reach the file system.
int gOpens = 0;
int countingOpen(const char* path, int flags, mode_t mode) {
    ++gOpens;
    return eng::SettingsFileOps::posix().open(path, flags, mode);
}

TEST_F(SettingsStoreTest, FlushWritesOnlyWhenSomethingChanged) {
    eng::SettingsFileOps ops = eng::SettingsFileOps::posix();
    ops.open = countingOpen;
    eng::SettingsStore s(ops);
    ASSERT_TRUE(s.open(dir));
    // Reset after open(), which may itself go through the counted call while it looks for an
    // existing file.
    gOpens = 0;
    ASSERT_TRUE(s.flush());  // first flush after open writes, even with no values
    EXPECT_GT(gOpens, 0);
    EXPECT_TRUE(listDir(dir) == std::vector<std::string>{"settings.json"});
    gOpens = 0;
    EXPECT_TRUE(s.flush());
    // Storing 0 in a new key is a change, although a read of the absent key with a default of 0
    // would look the same.
    s.setIntegerForKey("k", 0);
    ASSERT_TRUE(s.flush());
    int afterChange = gOpens;
    EXPECT_GT(afterChange, 0);
    s.setIntegerForKey("k", 0);  // same value: nothing to write
    s.removeKey("absent");
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(gOpens, afterChange);
    // Removing a key that exists is a change and writes, unlike the removal of "absent" above.
    s.removeKey("k");
    EXPECT_TRUE(s.flush());
    EXPECT_GT(gOpens, afterChange);
}

TEST_F(SettingsStoreTest, StaleTempFileIsRemovedAtOpen) {
    {
        eng::SettingsStore s;
        s.open(dir);
        s.setIntegerForKey("k", 5);
        s.flush();
    }
    // A temp file of a game that was killed (its pid is gone) and one of the
    // old single-name scheme are stale; one of a game still running is not.
    pid_t child = fork();
    // _exit skips the test framework's exit handlers and stream flushing, which belong to the
    // parent.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // The child has to be reaped before its pid counts as gone; a zombie would still hold it.
    waitpid(child, nullptr, 0);
    const std::string dead = "settings.json.tmp-" + std::to_string(child) + "-1";
    const std::string live = "settings.json.tmp-" + std::to_string(getpid()) + "-999999";
    writeFile(dir + "/settings.json.tmp", "{\"format\":1,\"val");
    writeFile(dir + "/" + dead, "{\"format\":1,\"val");
    writeFile(dir + "/" + live, "{\"format\":1,\"val");
    eng::SettingsStore s;
    ASSERT_TRUE(s.open(dir));
    EXPECT_EQ(s.getIntegerForKey("k"), 5);
    // The shorter name sorts first, so the order of this list is fixed. The value 5 shows that the
    // half-written files had no effect on what was loaded.
    EXPECT_EQ(listDir(dir), (std::vector<std::string>{"settings.json", live}));
}

// Two games on one folder: the first game's flush is interrupted, after its
// write, by the second game's whole flush.
eng::SettingsStore* gOtherGame = nullptr;
ssize_t writeThenLetTheOtherGameFlush(int fd, const void* data, size_t size) {
    ssize_t n = ::write(fd, data, size);
    // The pointer is cleared before the other store flushes, so the interruption happens once even
    // if the first store needs several writes.
    if (eng::SettingsStore* other = std::exchange(gOtherGame, nullptr)) {
        EXPECT_TRUE(other->flush());
    }
    return n;
}

// Order of events: the first store writes coins = 1 to its temporary file, the second writes and
// renames coins = 2, then the first renames its own file over that. With a shared temporary name
// the second flush would have taken the file away from under the first.
TEST_F(SettingsStoreTest, TwoGamesOnOneFolderNeverShareATempFile) {
    eng::SettingsStore second;
    ASSERT_TRUE(second.open(dir));
    second.setIntegerForKey("coins", 2);
    eng::SettingsFileOps ops = eng::SettingsFileOps::posix();
    ops.write = writeThenLetTheOtherGameFlush;
    eng::SettingsStore first(ops);
    ASSERT_TRUE(first.open(dir));
    first.setIntegerForKey("coins", 1);
    gOtherGame = &second;
    EXPECT_TRUE(first.flush());
    // Null means that the hook ran; otherwise the test would pass without any overlap having taken
    // place.
    EXPECT_EQ(gOtherGame, nullptr);
    eng::SettingsStore reader;
    reader.open(dir);
    EXPECT_EQ(reader.getIntegerForKey("coins"), 1) << "the later rename wins, both went through";
    EXPECT_EQ(listDir(dir), std::vector<std::string>{"settings.json"});
}

int gReadErrno = 0;
int openFailingForReading(const char* path, int flags, mode_t mode) {
    // Fails just the plain open for reading. Opens that create a file or open a folder still work,
    // so a store that tried to write would be able to.
    if (!(flags & O_CREAT) && !(flags & O_DIRECTORY) && gReadErrno == EACCES) {
        errno = EACCES;
        return -1;
    }
    return ::open(path, flags, mode);
}
ssize_t failingRead(int fd, void* data, size_t size) {
    // The other way to fail: the open succeeds and the first read reports an I/O error.
    if (gReadErrno == EIO) {
        errno = EIO;
        return -1;
    }
    return ::read(fd, data, size);
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeReadIsLeftUntouched) {
    {
        eng::SettingsStore s;
        s.open(dir);
        s.setIntegerForKey("coins", 500);
        ASSERT_TRUE(s.flush());
    }
    const std::string before = readFile(file);
    for (int error : {EACCES, EIO}) {
        SCOPED_TRACE(std::strerror(error));
        eng::SettingsFileOps ops = eng::SettingsFileOps::posix();
        ops.open = openFailingForReading;
        ops.read = failingRead;
        gReadErrno = error;
        logs.clear();
        eng::SettingsStore s(ops);
        EXPECT_FALSE(s.open(dir));
        // The fault is lifted before the store is used further. If the file stays as it was after
        // the flush below, it's because the store declines to write, not because writing is still
        // broken.
        gReadErrno = 0;
        EXPECT_EQ(countLogs("left untouched"), 1) << (logs.empty() ? "" : logs[0]);
        EXPECT_FALSE(s.hasKey("coins"));
        // The game goes on from memory; nothing it does reaches the file.
        s.setIntegerForKey("coins", 7);
        EXPECT_EQ(s.getIntegerForKey("coins"), 7);
        s.flush();
        EXPECT_EQ(readFile(file), before);
        EXPECT_EQ(listDir(dir), std::vector<std::string>{"settings.json"});
    }
}

TEST_F(SettingsStoreTest, WritingRefusesWhatReadingWouldRefuse) {
    eng::SettingsStore s;
    ASSERT_TRUE(s.open(dir));
    s.setIntegerForKey("coins", 10);
    ASSERT_TRUE(s.flush());
    const std::string before = readFile(file);
    // The value alone is as long as the limit, so the file with its keys and wrapper has to exceed
    // it.
    s.setStringForKey("huge", std::string(eng::SettingsStore::kMaxFileBytes, 'x'));
    logs.clear();
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(countLogs("over the limit"), 1);
    EXPECT_EQ(readFile(file), before);
    // Just under the limit is written and read back.
    s.setStringForKey("huge", std::string(eng::SettingsStore::kMaxFileBytes - 200, 'x'));
    // The 200 bytes taken off leave room for the wrapper, the check and the "coins" entry, which
    // share the same limit.
    ASSERT_TRUE(s.flush());
    eng::SettingsStore reader;
    reader.open(dir);
    EXPECT_EQ(reader.getStringForKey("huge").size(), eng::SettingsStore::kMaxFileBytes - 200);
}

TEST_F(SettingsStoreTest, DamagedFilesAreMovedAsideAndDefaultsUsed) {
    std::string good;
    {
        eng::SettingsStore s;
        s.open(dir);
        s.setIntegerForKey("coins", 50);
        s.setStringForKey("rider", "blue");
        s.flush();
        good = readFile(file);
    }
    struct Case {
        const char* what;
        std::string text;
    };
    // The cases cover broken JSON, a check that doesn't match and, through withCheck, values that
    // are wrong although the check holds. The nesting cases, such as 100000 opening brackets, must
    // be rejected without running out of stack.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"garbage", "\x01\xff not json at all \x7f"},
        {"deep nesting", std::string(100000, '[')},
        {"deep object nesting", [] { std::string s; for (int i = 0; i < 50000; ++i) s += "{\"a\":"; return s; }()},
        {"array root", "[1,2,3]"},
        {"trailing junk", good + "{}"},
        {"wrong checksum", [] {
             std::string t = withCheck("{\"coins\":{\"t\":\"i\",\"v\":50}}");
             // The searched text is 9 characters long, so the replacement starts at the first hex
             // digit of the check and overwrites four of them.
             return t.replace(t.find("\"check\":\"") + 9, 4, "0000");
         }()},
        {"edited value", [&] { std::string t = good; t.replace(t.find("50"), 2, "99"); return t; }()},
        {"unknown format", "{\"format\":2,\"values\":{},\"check\":\"" + fnv("{}") + "\"}"},
        {"check not a string", "{\"format\":1,\"values\":{},\"check\":5}"},
        {"huge number", withCheck("{\"coins\":{\"t\":\"i\",\"v\":1e999999}}")},
        {"int out of range", withCheck("{\"coins\":{\"t\":\"i\",\"v\":99999999999}}")},
        {"float overflow", withCheck("{\"speed\":{\"t\":\"f\",\"v\":1e300}}")},
        {"NaN", withCheck("{\"speed\":{\"t\":\"f\",\"v\":NaN}}")},
        {"Infinity", withCheck("{\"speed\":{\"t\":\"f\",\"v\":-Infinity}}")},
        {"hex number", withCheck("{\"coins\":{\"t\":\"i\",\"v\":0x10}}")},
        {"hex float", withCheck("{\"speed\":{\"t\":\"f\",\"v\":0x1.8p1}}")},
        {"type mismatch", withCheck("{\"coins\":{\"t\":\"i\",\"v\":\"50\"}}")},
        {"unknown type", withCheck("{\"coins\":{\"t\":\"x\",\"v\":50}}")},
        {"entry not object", withCheck("{\"coins\":50}")},
        {"extra field", withCheck("{\"coins\":{\"t\":\"i\",\"v\":50,\"w\":1}}")},
        {"duplicate key", withCheck("{\"coins\":{\"t\":\"i\",\"v\":1},\"coins\":{\"t\":\"i\",\"v\":2}}")},
        {"comment", "// hi\n" + good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder between cases so that the single name expected below belongs to this
        // case. The star stands outside the quotes, or the shell would not expand it.
        std::system(("rm -rf '" + dir + "'/*").c_str());
        const std::string& text = c.text;
        writeFile(file, text);
        logs.clear();
        eng::SettingsStore s;
        // Damage is not a failed open: the content could be read, so it is moved aside and the
        // store starts empty. A file that can't be read at all makes open return false instead.
        ASSERT_TRUE(s.open(dir));
        EXPECT_FALSE(s.hasKey("coins"));
        EXPECT_EQ(s.getIntegerForKey("coins", -1), -1);
        EXPECT_EQ(countLogs("damaged"), 1);
        EXPECT_EQ(logs.size(), 1u);
        std::vector<std::string> names = listDir(dir);
        ASSERT_EQ(names.size(), 1u);
        // Searching backwards from position 0 can match just at the start, so this is a prefix
        // test.
        EXPECT_EQ(names[0].rfind("settings.json.damaged-", 0), 0u) << names[0];
        EXPECT_EQ(readFile(dir + "/" + names[0]), text) << "the damaged copy is kept as it was";
        // The store works normally afterwards.
        s.setIntegerForKey("coins", 3);
        ASSERT_TRUE(s.flush());
        eng::SettingsStore again;
        again.open(dir);
        EXPECT_EQ(again.getIntegerForKey("coins"), 3);
    }
}

TEST_F(SettingsStoreTest, ASecondDamageInTheSameSecondKeepsBothCopies) {
    for (int i = 0; i < 2; ++i) {
        writeFile(file, "broken " + std::to_string(i));
        eng::SettingsStore s;
        s.open(dir);
    }
    // Each open moves the broken file away, so the second pass creates a new one. Two entries mean
    // that the second copy got its own name and didn't replace the first.
    EXPECT_EQ(listDir(dir).size(), 2u);
}

// Fault injection: the failing call and how many calls of it succeed first.
int gFailAfter = 0;
ssize_t failingWrite(int fd, const void* data, size_t size) {
    // With a count of 3, three calls write at most 16 bytes each, 48 in total, and the fourth
    // fails with a full disk. With 0 the first call fails.
    if (gFailAfter-- > 0) return ::write(fd, data, size < 16 ? size : 16);  // short writes first
    errno = ENOSPC;
    return -1;
}
int failingFsync(int fd) {
    // A count of 1 lets the sync of the file pass and fails the next one, that of the folder.
    if (gFailAfter-- > 0) return ::fsync(fd);
    errno = EIO;
    return -1;
}
int failingRename(const char*, const char*) {
    errno = EXDEV;
    return -1;
}
int failingOpen(const char* path, int flags, mode_t mode) {
    if (!(flags & O_CREAT)) return ::open(path, flags, mode);  // reading still works
    errno = EACCES;
    return -1;
}

TEST_F(SettingsStoreTest, FailedWritesKeepTheOldStore) {
    {
        eng::SettingsStore s;
        s.open(dir);
        s.setIntegerForKey("coins", 10);
        ASSERT_TRUE(s.flush());
    }
    const std::string before = readFile(file);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*patch)(eng::SettingsFileOps&);
        int failAfter;
        bool oldFileKept;
    };
    const Case cases[] = {
        {"open", [](eng::SettingsFileOps& o) { o.open = failingOpen; }, 0, true},
        {"write", [](eng::SettingsFileOps& o) { o.write = failingWrite; }, 0, true},
        {"write after short writes", [](eng::SettingsFileOps& o) { o.write = failingWrite; }, 3, true},
        {"fsync of the file", [](eng::SettingsFileOps& o) { o.fsync = failingFsync; }, 0, true},
        {"rename", [](eng::SettingsFileOps& o) { o.rename = failingRename; }, 0, true},
        // The rename went through: the new store is in place, but flush still
        // reports the folder sync so the caller knows it may not be durable.
        {"fsync of the folder", [](eng::SettingsFileOps& o) { o.fsync = failingFsync; }, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts coins = 10 back, since the previous case ended with 20 in the file.
        writeFile(file, before);
        eng::SettingsFileOps ops = eng::SettingsFileOps::posix();
        c.patch(ops);
        eng::SettingsStore s(ops);
        ASSERT_TRUE(s.open(dir));
        s.setIntegerForKey("coins", 20);
        // Makes the file longer than the 48 bytes that the short writes can deliver, so the "write
        // after short writes" case does reach its failing call.
        s.setStringForKey("pad", std::string(200, 'p'));
        logs.clear();
        // Set after open() so that the count applies to the calls of the flush alone.
        gFailAfter = c.failAfter;
        EXPECT_FALSE(s.flush());
        EXPECT_EQ(logs.size(), 1u);
        // The temporary file is gone after a failure at any of these steps.
        EXPECT_EQ(listDir(dir), std::vector<std::string>{"settings.json"});
        eng::SettingsStore reader;
        reader.open(dir);
        EXPECT_EQ(reader.getIntegerForKey("coins"), c.oldFileKept ? 10 : 20);
        // Once the disk recovers the next flush writes the pending values.
        s.setFileOps(eng::SettingsFileOps::posix());
        // Values stay pending after a failed flush, so this call writes without another set in
        // between.
        EXPECT_TRUE(s.flush());
        eng::SettingsStore after;
        after.open(dir);
        EXPECT_EQ(after.getIntegerForKey("coins"), 20);
    }
}

TEST_F(SettingsStoreTest, SingletonAndReset) {
    eng::SettingsStore* s = eng::SettingsStore::getInstance();
    EXPECT_EQ(s, eng::SettingsStore::getInstance());
    ASSERT_TRUE(s->open(dir));
    s->setIntegerForKey("k", 1);
    // The instance outlives the test, so it has to be closed and emptied before the folder is
    // deleted and other tests run.
    s->resetForTests();
    EXPECT_FALSE(s->isOpen());
    EXPECT_FALSE(s->hasKey("k"));
}

}  // namespace

namespace {

// Found by fuzzing: a file whose checksum holds but one of whose keys is not
// UTF-8. Writing that key turns it into another one, so what was read did not
// write back the same; the key is left out and the rest is kept.
TEST(SettingsCodecTest, AKeyThatIsNotUtf8IsLeftOutAndTheRestWritesBackTheSame) {
    // The literal is split after \xf6 because the following f is a hex digit and would be read as
    // part of the escape.
    const std::string text =
        "{\"check\" :\"5b3d26a27c4cdb77\",\"format\" : 1,\"values\" : {\"CurrentCategory\":{\"t\" :\"s\",\"v\": "
        "\"hills\"},\"availablecoins\":{\"t\":\"i\", \"v\" : 120}, \"\xfe\xff\xff\xf6" "fx\" :{\"t\": \"b\",\"v\": "
        "false\n},\"speed\" :{\"t\":\"f\", \"v\" :1.5},\"stars hills0\": {\n\"t\":\"i\",\"v\":3 }}\n}\n";
    eng::SettingsValues values;
    std::string reason;
    ASSERT_TRUE(eng::SettingsCodec::decode(text, values, reason)) << reason;
    // The text holds five entries; the one with the bad key is dropped and decoding still
    // succeeds.
    EXPECT_EQ(values.size(), 4u);
    EXPECT_EQ(values.count("availablecoins"), 1u);
    eng::SettingsValues again;
    ASSERT_TRUE(eng::SettingsCodec::decode(eng::SettingsCodec::encode(values), again, reason)) << reason;
    EXPECT_EQ(again, values);
}

}  // namespace
