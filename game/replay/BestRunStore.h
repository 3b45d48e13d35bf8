#pragma once
#include <cstdint>
#include <string>

#include "engine/settings/SettingsFileOps.h"

class BestRun;

// The best run of each level, one file a level in the data folder beside the
// settings store ("run-<level>.qvrun"). Files are written atomically and read
// with a size limit; one that is damaged or not a run is moved aside
// ("<name>.damaged-<unix time>") with a log line and never used. Without an
// open settings store (in memory only) nothing is kept.
class BestRunStore {
public:
    enum class Found { Nothing, Run, OtherVersion, SetAside };

    static BestRunStore* getInstance();
    explicit BestRunStore(const eng::SettingsFileOps& ops = eng::SettingsFileOps::posix()) : _ops(ops) {}

    // The settings store's folder, or "" when it has none.
    std::string folder() const;
    // "run-" + a file-safe form of the level name + ".qvrun".
    static std::string fileName(const std::string& levelName);

    // The run kept for the level. OtherVersion: a whole run made by another
    // build of the physics or content (`out` holds it; not to be raced).
    Found load(const std::string& levelName, uint32_t contentVersion, BestRun& out) const;
    // Keeps `run` when nothing usable is kept for its level, or it beats the
    // kept one; true when it was written.
    bool offer(const std::string& levelName, const BestRun& run) const;
    bool save(const std::string& levelName, const BestRun& run) const;
    // The seed of the generated level whose run is kept under the name;
    // false when none is kept (a damaged file is left for load to deal with).
    bool keptSeed(const std::string& levelName, uint32_t& seed) const;

    // Reads and checks one run file; false with the reason.
    static bool readFile(const std::string& path, BestRun& out, std::string& error);
    void setFileOps(const eng::SettingsFileOps& ops) { _ops = ops; }

private:
    void setAside(const std::string& path, const std::string& reason) const;

    eng::SettingsFileOps _ops;
};
