/*
 * Supplies the POSIX entries of the file call table through plain functions that return the
 * system's results and leave errno for the caller to read.
 */
#include "engine/settings/SettingsFileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace eng {

namespace {
int posixOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t posixRead(int fd, void* data, size_t size) { return ::read(fd, data, size); }
ssize_t posixWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int posixFsync(int fd) { return ::fsync(fd); }
int posixRename(const char* from, const char* to) { return std::rename(from, to); }
int posixClose(int fd) { return ::close(fd); }
}  // namespace

SettingsFileOps SettingsFileOps::posix() {
    // Filled by position, so the order must match the struct's fields.
    return {posixOpen, posixRead, posixWrite, posixFsync, posixRename, posixClose};
}

}  // namespace eng
