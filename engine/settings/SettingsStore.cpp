#include "engine/settings/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <utility>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {

namespace {

// A real store is a few kilobytes; anything this big is not ours.
constexpr std::size_t kMaxStoreBytes = 4u * 1024u * 1024u;

bool pathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// mkdir -p: creates every missing component; true when `dir` ends up a directory.
bool makeDirectories(const std::string& dir) {
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        partial = dir.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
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
    if (directory.empty() || directory.find('\0') != std::string::npos) {
        eng::log("settings: no usable store directory given; keeping settings in memory");
        return false;
    }
    if (!makeDirectories(directory)) {
        eng::log("settings: cannot create %s (%s); keeping settings in memory", directory.c_str(),
                 std::strerror(errno));
        return false;
    }
    _directory = directory;
    std::string base = directory.back() == '/' ? directory : directory + "/";
    _filePath = base + kFileName;
    _tempPath = base + kTempFileName;
    // A temp file left behind is a flush that was cut short; the real file
    // still holds the last complete store.
    if (pathExists(_tempPath)) {
        if (::unlink(_tempPath.c_str()) == 0) {
            eng::log("settings: removed an unfinished %s", _tempPath.c_str());
        } else {
            eng::log("settings: cannot remove %s: %s", _tempPath.c_str(), std::strerror(errno));
        }
    }
    load();
    _dirty = true;
    return true;
}

void SettingsStore::load() {
    _values.clear();
    if (!pathExists(_filePath)) return;  // first run
    struct stat st {};
    if (::stat(_filePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        moveAside("not a regular file");
        return;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxStoreBytes) {
        moveAside("too large");
        return;
    }
    std::string text;
    if (!FileUtils::readWholeFile(_filePath, text, kMaxStoreBytes)) {
        moveAside("unreadable");
        return;
    }
    std::string reason;
    if (!SettingsCodec::decode(text, _values, reason)) moveAside(reason);
}

void SettingsStore::moveAside(const std::string& reason) {
    _values.clear();
    std::string aside = _filePath + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    // Never overwrite an earlier damaged copy from the same second.
    for (int n = 1; pathExists(aside) && n < 1000; ++n) {
        aside = _filePath + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" +
                std::to_string(n);
    }
    if (_ops.rename(_filePath.c_str(), aside.c_str()) == 0) {
        eng::log("settings: %s is damaged (%s); moved it to %s and started from defaults",
                 _filePath.c_str(), reason.c_str(), aside.c_str());
    } else {
        eng::log("settings: %s is damaged (%s) and cannot be moved aside (%s); started from defaults",
                 _filePath.c_str(), reason.c_str(), std::strerror(errno));
    }
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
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

void SettingsStore::setBoolForKey(const std::string& key, bool value) { set(key, value); }
void SettingsStore::setIntegerForKey(const std::string& key, int value) { set(key, value); }

void SettingsStore::setFloatForKey(const std::string& key, float value) {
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
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        _values.emplace(key, std::move(value));
    }
    _dirty = true;
}

bool SettingsStore::hasKey(const std::string& key) const { return _values.count(key) != 0; }

void SettingsStore::removeKey(const std::string& key) {
    if (_values.erase(key) != 0) _dirty = true;
}

bool SettingsStore::writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = _ops.write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool SettingsStore::flush() {
    if (!isOpen() || !_dirty) return true;
    std::string text;
    try {
        text = SettingsCodec::encode(_values);
    } catch (const std::exception& e) {
        eng::log("settings: cannot serialise the store: %s", e.what());
        return false;
    }

    int fd = _ops.open(_tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        eng::log("settings: cannot create %s: %s", _tempPath.c_str(), std::strerror(errno));
        return false;
    }
    const char* failed = nullptr;
    if (!writeAll(fd, text)) failed = "write";
    else if (_ops.fsync(fd) != 0) failed = "fsync";
    int savedErrno = errno;
    if (_ops.close(fd) != 0 && !failed) {
        failed = "close";
        savedErrno = errno;
    }
    if (!failed && _ops.rename(_tempPath.c_str(), _filePath.c_str()) != 0) {
        failed = "rename";
        savedErrno = errno;
    }
    if (failed) {
        ::unlink(_tempPath.c_str());
        eng::log("settings: %s of %s failed (%s); the previous store is kept", failed, _tempPath.c_str(),
                 std::strerror(savedErrno));
        return false;
    }

    // The rename is only durable once the folder entry is on disk too.
    int dirFd = _ops.open(_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    bool dirSynced = dirFd >= 0 && _ops.fsync(dirFd) == 0;
    savedErrno = errno;
    if (dirFd >= 0) _ops.close(dirFd);
    if (!dirSynced) {
        eng::log("settings: fsync of the folder %s failed (%s); will retry on the next flush",
                 _directory.c_str(), std::strerror(savedErrno));
        return false;
    }
    _dirty = false;
    return true;
}

void SettingsStore::resetForTests() {
    _ops = SettingsFileOps::posix();
    _values.clear();
    _directory.clear();
    _filePath.clear();
    _tempPath.clear();
    _dirty = false;
}

}  // namespace eng
