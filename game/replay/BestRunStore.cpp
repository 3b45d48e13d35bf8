/*
 * Keeps one best run per level as a file beside the settings file. offer is the way in for a new
 * race: it loads the kept run, compares, and saves when the new one should replace it. load moves
 * a file that cannot be used out of the way, and leaves one from another content version in place.
 * Saving goes through an atomic writer, and the settings store is told after each successful
 * change to the folder.
 */
#include "game/replay/BestRunStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/settings/AtomicFileWriter.h"
#include "engine/settings/SettingsStore.h"
#include "game/replay/BestRun.h"

namespace {
bool exists(const std::string& path) {
    // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
    // existing.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}
}  // namespace

BestRunStore* BestRunStore::getInstance() {
    static BestRunStore store;
    return &store;
}

std::string BestRunStore::folder() const {
    const std::string& settings = eng::SettingsStore::getInstance()->getFilePath();
    // Cuts after the last slash and keeps it, so "a/b/settings" gives "a/b/" and a file name can
    // be appended directly. An empty result means there is no place to keep runs, and the callers
    // then give up quietly.
    const std::size_t slash = settings.rfind('/');
    if (settings.empty() || slash == std::string::npos) return std::string();
    return settings.substr(0, slash + 1);
}

std::string BestRunStore::fileName(const std::string& levelName) {
    std::string safe;
    for (char c : levelName) {
        // Underscore is not plain, because it starts an escape: a space becomes "_20" and "_"
        // itself "_5f", so "Hill 1" is stored as "run-Hill_201.qvrun" and cannot collide with a
        // level really named "Hill_201".
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (plain) {
            safe += c;
        } else {
            char hex[4];
            // Without the unsigned cast a byte above 127 could print as a negative int with eight
            // hex digits, of which the buffer holds only the first two.
            std::snprintf(hex, sizeof hex, "_%02x", static_cast<unsigned char>(c));
            safe += hex;
        }
    }
    return "run-" + safe.substr(0, 120) + ".qvrun";
}

bool BestRunStore::readFile(const std::string& path, BestRun& out, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = std::string("cannot read it: ") + std::strerror(errno);
        return false;
    }
    // Checked before opening, since reading something like a pipe could block the game.
    if (!S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > BestRun::kMaxFileBytes) {
        error = "it is larger than a run can be (" + std::to_string(static_cast<long long>(st.st_size)) + " bytes)";
        return false;
    }
    std::string text;
    if (!eng::FileUtils::readWholeFile(path, text, BestRun::kMaxFileBytes)) {
        error = "it cannot be read whole";
        return false;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    return BestRun::decode(bytes, out, error);
}

void BestRunStore::setAside(const std::string& path, const std::string& reason) const {
    const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string aside = path + ".damaged-" + stamp;
    // A rename can replace an existing file, so a free name is looked for first: the plain stamp,
    // then "-1", "-2" and so on for files set aside within the same second.
    for (int n = 1; exists(aside) && n < 1000; ++n) aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
    if (_ops.rename(path.c_str(), aside.c_str()) == 0) {
        eng::log("runs: %s is not a usable run (%s); moved it to %s", path.c_str(), reason.c_str(), aside.c_str());
        eng::SettingsStore::getInstance()->filesChanged();
    } else {
        eng::log("runs: %s is not a usable run (%s) and cannot be moved aside (%s); ignoring it", path.c_str(),
                 reason.c_str(), std::strerror(errno));
    }
}

BestRunStore::Found BestRunStore::load(const std::string& levelName, uint32_t contentVersion, BestRun& out) const {
    const std::string dir = folder();
    if (dir.empty()) return Found::Nothing;
    const std::string path = dir + fileName(levelName);
    if (!exists(path)) return Found::Nothing;
    std::string error;
    // After the move the level has no kept run, so the next load finds nothing and the next offer
    // is saved.
    if (!readFile(path, out, error)) {
        setAside(path, error);
        return Found::SetAside;
    }
    if (out.contentVersion != contentVersion) {
        eng::log("runs: the best run of %s was made by another version of the game's physics or content; "
                 "it is not raced as a ghost",
                 levelName.c_str());
        // `out` is filled in this case too, so callers must go by the returned value before using
        // the run.
        return Found::OtherVersion;
    }
    return Found::Run;
}

bool BestRunStore::save(const std::string& levelName, const BestRun& run) const {
    const std::string dir = folder();
    if (dir.empty()) return false;
    const std::vector<uint8_t> bytes = run.encode();
    // The same limit applies on reading; a larger file would be written only to be set aside at
    // the next load.
    if (bytes.size() > BestRun::kMaxFileBytes) {
        eng::log("runs: the run of %s is too large to keep (%zu bytes)", levelName.c_str(), bytes.size());
        return false;
    }
    std::string error;
    if (!eng::AtomicFileWriter(_ops).write(dir, fileName(levelName), bytes.data(), bytes.size(), error)) {
        eng::log("runs: the best run of %s was not kept: %s", levelName.c_str(), error.c_str());
        return false;
    }
    // The browser host copies the folder into lasting storage then.
    eng::SettingsStore::getInstance()->filesChanged();
    return true;
}

bool BestRunStore::offer(const std::string& levelName, const BestRun& run) const {
    BestRun kept;
    const Found found = load(levelName, run.contentVersion, kept);
    // Only a usable run of the same level and content version can turn the new one down, and it
    // also wins a tie. In the other cases, such as a generated level with a new seed, the new run
    // replaces what is there.
    if (found == Found::Run && kept.sameLevelAs(run) && !run.beats(kept)) return false;
    return save(levelName, run);
}

bool BestRunStore::keptSeed(const std::string& levelName, uint32_t& seed) const {
    const std::string dir = folder();
    if (dir.empty()) return false;
    const std::string path = dir + fileName(levelName);
    if (!exists(path)) return false;
    BestRun run;
    std::string error;
    // Reads without side effects: a damaged file stays where it is, the content version does not
    // matter, and `seed` is left untouched unless the result is true.
    if (!readFile(path, run, error) || !run.generated) return false;
    seed = run.seed;
    return true;
}
