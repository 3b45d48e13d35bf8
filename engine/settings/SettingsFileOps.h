#pragma once
#include <sys/types.h>

#include <cstddef>

namespace eng {

// The file-system calls the settings store reads and writes through. Tests
// swap single entries to make an open, read, write, fsync or rename fail; the
// defaults are POSIX.
struct SettingsFileOps {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* data, size_t size);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*close)(int fd);

    static SettingsFileOps posix();
};

}  // namespace eng
