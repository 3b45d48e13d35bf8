/*
 * Keeps typed settings in memory and loads or saves them as one file. open prepares the folder,
 * removes temp files of dead processes and loads the file, replacing whatever was set before.
 * Setters change only the map and _dirty; flush encodes the map, writes and fsyncs a temp file,
 * renames it over the store and fsyncs the folder. Content that fails to decode is moved aside and
 * the store starts empty, while a file that cannot be opened or read stays in place and the store
 * works in memory only.
 */
#include "engine/settings/SettingsStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {

namespace {

// Numbers the temp files of this process apart from each other.
std::atomic<unsigned long> gTempCounter{0};

// The pid in "settings.json.tmp-<pid>-<n>", or 0 when the name is not one.
long tempFileOwner(const std::string& name) {
    const std::string prefix = std::string(SettingsStore::kTempFilePrefix) + "-";
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    char* end = nullptr;
    // For "settings.json.tmp-1234-7" parsing stops at the dash after 1234, giving 1234. Without
    // that second dash, or with a number that is not positive, the result is 0.
    long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    return end && *end == '-' && pid > 0 ? pid : 0;
}

bool pathExists(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as existing too.
    return ::lstat(path.c_str(), &st) == 0;
}

// mkdir -p: creates every missing component; true when `dir` ends up a directory.
bool makeDirectories(const std::string& dir) {
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Each round takes a longer prefix: "/data/game" gives "/data" and then, with no slash
        // left, the whole path. Searching from pos + 1 skips a leading slash.
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    // EEXIST is also what mkdir reports for a plain file of that name, so the end result is
    // checked here.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    static SettingsStore instance;
    return &instance;
}

SettingsStore::SettingsStore() : _ops(SettingsFileOps::posix()) {}

SettingsStore::SettingsStore(const SettingsFileOps& ops) : _ops(ops) {}

bool SettingsStore::open(const std::string& directory) {
    // C calls would stop at an embedded NUL and use a shorter path than the one given.
    if (directory.empty() || directory.find('\0') != std::string::npos) {
        eng::log("settings: no usable store directory given; keeping settings in memory");
        return false;
    }
    if (!makeDirectories(directory)) {
        eng::log("settings: cannot create %s (%s); keeping settings in memory", directory.c_str(),
                 std::strerror(errno));
        return false;
    }
    std::string base = directory.back() == '/' ? directory : directory + "/";
    // Stays empty until load has accepted the file, so an unreadable one leaves both paths empty.
    _directory.clear();
    _filePath = base + kFileName;
    removeStaleTempFiles(base);
    if (load() == Loaded::Unreadable) {
        _filePath.clear();
        return false;
    }
    _directory = directory;
    // Makes the next flush write the file even if no value changes, as on a first run.
    _dirty = true;
    return true;
}

void SettingsStore::removeStaleTempFiles(const std::string& base) {
    // A temp file left behind is a flush that was cut short (its game was
    // killed); the real file still holds the last complete store. Temp files
    // of games still running are theirs to rename.
    DIR* dir = ::opendir(base.c_str());
    if (!dir) return;
    // Names are collected first and removed after the folder is closed, since deleting during
    // readdir may affect what it lists.
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const long owner = tempFileOwner(name);
        // Signal 0 sends nothing and only tests the process. ESRCH means it is gone; EPERM means
        // it exists under another user, so its file is kept. The check for a positive owner
        // matters because kill gives pid 0 the meaning of the caller's process group.
        const bool dead = owner > 0 && ::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH;
        // The bare prefix names no owner, so such a file is removed without a process check.
        if (name == kTempFilePrefix || dead) stale.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) {
        const std::string path = base + name;
        if (::unlink(path.c_str()) == 0) {
            eng::log("settings: removed an unfinished %s", path.c_str());
        } else {
            eng::log("settings: cannot remove %s: %s", path.c_str(), std::strerror(errno));
        }
    }
}

std::string SettingsStore::nextTempPath() const {
    // Cutting the file name off leaves the folder with its slash, and the first temp file of
    // process 1234 ends in "-1234-1". Staying in the same folder keeps the later rename within one
    // file system.
    return _filePath.substr(0, _filePath.size() - std::strlen(kFileName)) + kTempFilePrefix + "-" +
           std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(++gTempCounter);
}

SettingsStore::Loaded SettingsStore::load() {
    _values.clear();
    if (!pathExists(_filePath)) return Loaded::Ok;  // first run
    struct stat st {};
    // stat follows links, so a link to a regular file is accepted. Testing the type before opening
    // matters because opening a FIFO for reading would wait for a writer.
    if (::stat(_filePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        moveAside("not a regular file");
        return Loaded::Ok;
    }
    // A file of exactly kMaxFileBytes is still accepted, matching the limit in flush.
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        moveAside("too large");
        return Loaded::Ok;
    }
    // A file we cannot read may be perfectly good (a permission slip, a disk
    // that comes back): never move it or write over it.
    auto unreadable = [&](const char* what) {
        eng::log("settings: cannot %s %s (%s); it is left untouched and this run keeps its settings "
                 "in memory only",
                 what, _filePath.c_str(), std::strerror(errno));
        _values.clear();
        return Loaded::Unreadable;
    };
    const int fd = _ops.open(_filePath.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT) return Loaded::Ok;  // gone since the check
        return unreadable("open");
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = _ops.read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close may change errno, which unreadable puts in its message.
            const int savedErrno = errno;
            _ops.close(fd);
            errno = savedErrno;
            return unreadable("read");
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // Bounds the memory used to the limit plus one buffer, even if the file keeps growing.
        if (text.size() > kMaxFileBytes) break;  // grew while we read it
    }
    _ops.close(fd);
    if (text.size() > kMaxFileBytes) {
        moveAside("too large");
        return Loaded::Ok;
    }
    std::string reason;
    // Damage still ends in Loaded::Ok: the store opens empty and the next flush writes a new file.
    if (!SettingsCodec::decode(text, _values, reason)) moveAside(reason);
    return Loaded::Ok;
}

void SettingsStore::moveAside(const std::string& reason) {
    _values.clear();
    std::string aside = _filePath + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    // Never overwrite an earlier damaged copy from the same second.
    for (int n = 1; pathExists(aside) && n < 1000; ++n) {
        // Copies from one second are told apart by a suffix: "-1", then "-2", and so on until a
        // free name turns up.
        aside = _filePath + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
                std::to_string(n);
    }
    if (_ops.rename(_filePath.c_str(), aside.c_str()) == 0) {
        eng::log("settings: %s is damaged (%s); moved it to %s and started from defaults",
                 _filePath.c_str(), reason.c_str(), aside.c_str());
        // The folder has changed here as it does after a flush, so the same hook runs.
        if (_afterWrite) _afterWrite();
    } else {
        eng::log("settings: %s is damaged (%s) and cannot be moved aside (%s); started from defaults",
                 _filePath.c_str(), reason.c_str(), std::strerror(errno));
    }
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // A key stored with another type counts as absent: an int 1 read as a bool gives defaultValue,
    // not true. The other getters follow the same rule and convert nothing.
    const bool* v = std::get_if<bool>(&it->second);
    return v ? *v : defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float SettingsStore::getFloatForKey(const std::string& key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

// The parameter's type picks the variant's alternative, and with it the tag in the file. Setting
// an int on a key that held a bool therefore changes its type.
void SettingsStore::setBoolForKey(const std::string& key, bool value) { set(key, value); }
void SettingsStore::setIntegerForKey(const std::string& key, int value) { set(key, value); }

void SettingsStore::setFloatForKey(const std::string& key, float value) {
    // The decoder refuses non-finite floats, and one bad entry rejects the whole file, so such a
    // value must not get into the map.
    if (!std::isfinite(value)) {
        eng::log("settings: refused a non-finite value for '%s'", key.c_str());
        return;
    }
    set(key, value);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }

void SettingsStore::set(const std::string& key, SettingsValue value) {
    if (key.empty()) {
        eng::log("settings: refused a value with an empty key");
        return;
    }
    auto it = _values.find(key);
    if (it != _values.end()) {
        // Variants compare their type as well as their value: an equal int leaves the store
        // unchanged, while an int 1 over a float 1.0 counts as a change.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        _values.emplace(key, std::move(value));
    }
    _dirty = true;
}

bool SettingsStore::hasKey(const std::string& key) const { return _values.count(key) != 0; }

void SettingsStore::removeKey(const std::string& key) {
    // Removing an absent key leaves _dirty alone, so it causes no write.
    if (_values.erase(key) != 0) _dirty = true;
}

bool SettingsStore::writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // Continues after a short write from the first byte not yet taken. An interrupted call is
        // repeated; any other error, or zero bytes, ends the attempt.
        ssize_t n = _ops.write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SettingsStore::flush() {
    // True also means there was nothing to do, including when the store is not open, so it does
    // not prove that the values are on disk.
    if (!isOpen() || !_dirty) return true;
    std::string text;
    try {
        text = SettingsCodec::encode(_values);
    } catch (const std::exception& e) {
        eng::log("settings: cannot serialise the store: %s", e.what());
        return false;
    }
    // Never write what the next start would refuse to read.
    if (text.size() > kMaxFileBytes) {
        eng::log("settings: the store has grown to %zu bytes, over the limit of %zu; not written, "
                 "the previous store is kept",
                 text.size(), kMaxFileBytes);
        return false;
    }

    const std::string tempPath = nextTempPath();
    // O_EXCL refuses a name that already exists, so the file written, and unlinked on failure, is
    // one this call created.
    int fd = _ops.open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        eng::log("settings: cannot create %s: %s", tempPath.c_str(), std::strerror(errno));
        return false;
    }
    const char* failed = nullptr;
    if (!writeAll(fd, text)) failed = "write";
    else if (_ops.fsync(fd) != 0) failed = "fsync";
    // Saved before close and unlink can overwrite errno. A close error is recorded only when no
    // earlier step failed, so the message names the first cause.
    int savedErrno = errno;
    if (_ops.close(fd) != 0 && !failed) {
        failed = "close";
        savedErrno = errno;
    }
    // Reached only after write, fsync and close succeeded, so the store's name never points at
    // half-written data. rename replaces the old file in one step.
    if (!failed && _ops.rename(tempPath.c_str(), _filePath.c_str()) != 0) {
        failed = "rename";
        savedErrno = errno;
    }
    // _dirty stays set, so a later flush tries again under a new temp name.
    if (failed) {
        ::unlink(tempPath.c_str());
        eng::log("settings: %s of %s failed (%s); the previous store is kept", failed, tempPath.c_str(),
                 std::strerror(savedErrno));
        return false;
    }

    // The rename is only durable once the folder entry is on disk too.
    int dirFd = _ops.open(_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    bool dirSynced = dirFd >= 0 && _ops.fsync(dirFd) == 0;
    savedErrno = errno;
    if (dirFd >= 0) _ops.close(dirFd);
    // The new file is already in place at this point; with _dirty still set, the retry writes the
    // whole store again. The hook does not run for this attempt.
    if (!dirSynced) {
        eng::log("settings: fsync of the folder %s failed (%s); will retry on the next flush",
                 _directory.c_str(), std::strerror(savedErrno));
        return false;
    }
    // Cleared only once both the data and the folder entry have been synced.
    _dirty = false;
    if (_afterWrite) _afterWrite();
    return true;
}

// Resets the state in memory only; files on disk stay, and open must be called again before flush
// writes anything.
void SettingsStore::resetForTests() {
    _ops = SettingsFileOps::posix();
    _afterWrite = nullptr;
    _values.clear();
    _directory.clear();
    _filePath.clear();
    _dirty = false;
}

}  // namespace eng
