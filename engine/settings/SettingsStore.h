#pragma once
#include <cstddef>
#include <functional>
#include <string>

#include "engine/settings/SettingsCodec.h"
#include "engine/settings/SettingsFileOps.h"

namespace eng {

// Typed key/value settings with defaults. Until open() the store lives in
// memory only; after open(dir) it is the file "<dir>/settings.json", written
// whole and atomically by flush() (temp file, fsync, rename, fsync of the
// folder), so a kill at any moment leaves the old or the new store. A damaged
// file is moved aside ("settings.json.damaged-<unix time>"), logged once, and
// the store starts from defaults. A file that cannot be read at all
// (permission, I/O error) is not damaged: it is left untouched and the store
// stays in memory, so this run never overwrites it.
class SettingsStore {
public:
    static SettingsStore* getInstance();

    SettingsStore();
    explicit SettingsStore(const SettingsFileOps& ops);
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Creates the directory if needed (mkdir -p) and loads its store,
    // replacing the in-memory values. False (logged) when the directory is
    // unusable or its store cannot be read; the store then stays in memory.
    bool open(const std::string& directory);
    bool isOpen() const { return !_directory.empty(); }
    const std::string& getFilePath() const { return _filePath; }

    // A value stored with another type than asked reads as the default.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.f) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    // Non-finite values are refused (logged): they cannot be stored.
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);

    // Writes the store if anything changed since the last good flush (the
    // first flush after open always writes). True without a file. On failure
    // (including a store grown past kMaxFileBytes) logs, returns false and
    // leaves the previous file intact.
    bool flush();

    // Called after every change of the files on disk (a good flush, a damaged
    // file moved aside); the browser host copies the folder into persistent
    // storage there.
    void setAfterWrite(std::function<void()> hook) { _afterWrite = std::move(hook); }
    // Other files written into the store's folder (best runs) call this too.
    void filesChanged() {
        if (_afterWrite) _afterWrite();
    }

    // Back to an empty in-memory store with the POSIX file calls.
    void resetForTests();
    void setFileOps(const SettingsFileOps& ops) { _ops = ops; }

    static constexpr const char* kFileName = "settings.json";
    // Temp files are "settings.json.tmp-<pid>-<n>": two games sharing a folder
    // never write or rename each other's.
    static constexpr const char* kTempFilePrefix = "settings.json.tmp";
    // A real store is a few kilobytes; the one limit for reading and writing.
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

private:
    enum class Loaded { Ok, Unreadable };

    void set(const std::string& key, SettingsValue value);
    Loaded load();
    void removeStaleTempFiles(const std::string& base);
    std::string nextTempPath() const;
    void moveAside(const std::string& reason);
    bool writeAll(int fd, const std::string& data);

    SettingsFileOps _ops;
    SettingsValues _values;
    std::string _directory;
    std::string _filePath;
    bool _dirty = false;
    std::function<void()> _afterWrite;
};

}  // namespace eng
