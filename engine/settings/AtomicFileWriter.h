#pragma once
#include <string>

#include "engine/settings/SettingsFileOps.h"

namespace eng {

// Replaces a file whole, the way the settings store writes itself: a temp
// file beside it, written and fsynced, renamed over the old one, then the
// folder fsynced. A crash at any moment leaves the old or the new file.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const SettingsFileOps& ops = SettingsFileOps::posix()) : _ops(ops) {}

    // False with the reason in `error`; the old file is then untouched and no
    // temp file is left behind.
    bool write(const std::string& directory, const std::string& name, const void* data, std::size_t size,
               std::string& error) const;

private:
    SettingsFileOps _ops;
};

}  // namespace eng
