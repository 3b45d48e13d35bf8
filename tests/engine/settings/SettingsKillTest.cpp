// A writer process is killed with SIGKILL at random moments, over and over;
// every time, a fresh store must load either the old or the new values, all
// from the same flush, and never an older flush than before.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "engine/base/Log.h"
#include "engine/settings/SettingsStore.h"

namespace {

constexpr int kWorkers = 8;
constexpr int kKillsPerWorker = 128;
constexpr int kMaxDelayMicros = 3000;
constexpr int kCounterKeys = 5;
const char* const kKeys[kCounterKeys] = {"k0", "k1", "k2", "k3", "k4"};

[[noreturn]] void writeForever(const std::string& dir) {
    eng::setLogSink([](const std::string&) {});
    eng::SettingsStore store;
    if (!store.open(dir)) _exit(3);
    int n = store.getIntegerForKey("k0", 0);
    for (;;) {
        ++n;
        for (const char* key : kKeys) store.setIntegerForKey(key, n);
        store.setStringForKey("text", std::to_string(n));
        store.setFloatForKey("half", static_cast<float>(n) * 0.5f);
        store.flush();
    }
}

struct WorkerResult {
    int kills = 0;
    int lastValue = 0;
    int advances = 0;  // kills after which the stored counter had moved on
    char error[256] = {};
};

// Runs in its own process: its own folder, one writer at a time.
WorkerResult killRepeatedly(const std::string& dir, unsigned seed) {
    WorkerResult r;
    std::string damage;
    eng::setLogSink([&](const std::string& line) {
        if (line.find("damaged") != std::string::npos) damage = line;
    });
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicros);
    for (int i = 0; i < kKillsPerWorker; ++i) {
        pid_t child = fork();
        if (child < 0) {
            std::snprintf(r.error, sizeof r.error, "fork failed: %s", std::strerror(errno));
            return r;
        }
        if (child == 0) writeForever(dir);
        usleep(static_cast<useconds_t>(delay(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::snprintf(r.error, sizeof r.error, "writer stopped by itself (status %d)", status);
            return r;
        }
        ++r.kills;

        eng::SettingsStore check;
        if (!check.open(dir) || !damage.empty()) {
            std::snprintf(r.error, sizeof r.error, "kill %d: store unusable: %s", i, damage.c_str());
            return r;
        }
        const int n = check.getIntegerForKey("k0", 0);
        for (const char* key : kKeys) {
            if (check.getIntegerForKey(key, 0) != n || check.hasKey(key) != (n != 0)) {
                std::snprintf(r.error, sizeof r.error, "kill %d: %s = %d but k0 = %d", i, key,
                              check.getIntegerForKey(key, 0), n);
                return r;
            }
        }
        if (n != 0 && (check.getStringForKey("text") != std::to_string(n) ||
                       check.getFloatForKey("half") != static_cast<float>(n) * 0.5f)) {
            std::snprintf(r.error, sizeof r.error, "kill %d: text/half do not match %d", i, n);
            return r;
        }
        if (n < r.lastValue) {
            std::snprintf(r.error, sizeof r.error, "kill %d: counter went back from %d to %d", i, r.lastValue, n);
            return r;
        }
        if (n > r.lastValue) ++r.advances;
        r.lastValue = n;
    }
    return r;
}

std::string scratchBase() {
    // tmpfs keeps the flushes fast, so many kills land mid-write; a process
    // kill behaves the same there as on a disk.
    const char* shm = "/dev/shm";
    char tmpl[64];
    std::snprintf(tmpl, sizeof tmpl, "%s/settings-kill-XXXXXX", access(shm, W_OK) == 0 ? shm : "/tmp");
    return mkdtemp(tmpl) ? tmpl : "";
}

TEST(SettingsKill, StoreSurvivesWritersKilledAtRandomMoments) {
    const std::string base = scratchBase();
    ASSERT_FALSE(base.empty());
    std::fflush(nullptr);
    pid_t workers[kWorkers];
    int pipes[kWorkers];
    for (int w = 0; w < kWorkers; ++w) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WorkerResult r = killRepeatedly(base + "/w" + std::to_string(w), 1234u + static_cast<unsigned>(w));
            ssize_t written = write(fds[1], &r, sizeof r);
            _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
        }
        close(fds[1]);
        workers[w] = pid;
        pipes[w] = fds[0];
    }
    int kills = 0, advances = 0;
    for (int w = 0; w < kWorkers; ++w) {
        WorkerResult r;
        ssize_t got = read(pipes[w], &r, sizeof r);
        close(pipes[w]);
        int status = 0;
        waitpid(workers[w], &status, 0);
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof r)) << "worker " << w << " died";
        EXPECT_STREQ(r.error, "") << "worker " << w;
        kills += r.kills;
        advances += r.advances;
        // Only the store remains once a fresh store has opened the folder.
        std::string dir = base + "/w" + std::to_string(w);
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d)) {
                EXPECT_NE(std::string(e->d_name).rfind("settings.json.tmp", 0), 0u) << e->d_name;
            }
            closedir(d);
        }
    }
    std::system(("rm -rf '" + base + "'").c_str());
    EXPECT_GE(kills, 1000);
    // The writers must have got far enough, often enough, for kills to land
    // inside flushes rather than only before the first one.
    EXPECT_GT(advances, kills / 4) << "kills " << kills << ", advances " << advances;
    std::printf("%d kills, counter advanced before %d of them\n", kills, advances);
}

}  // namespace
