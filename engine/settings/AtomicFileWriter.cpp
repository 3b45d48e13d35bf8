/*
 * Writes a buffer to a temp file in the target folder and renames it over the target, so the name
 * refers to a complete file throughout. The data is fsynced before the rename and the folder after
 * it; the first failing step names the error.
 */
#include "engine/settings/AtomicFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

bool AtomicFileWriter::write(const std::string& directory, const std::string& name, const void* data,
                             std::size_t size, std::string& error) const {
    // A slash in the name would put the file in another folder than the one fsynced at the end.
    if (directory.empty() || name.empty() || name.find('/') != std::string::npos) {
        error = "no usable folder or file name";
        return false;
    }
    const std::string base = directory.back() == '/' ? directory : directory + "/";
    const std::string path = base + name;
    const std::string temp = path + ".tmp";
    int fd = _ops.open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + temp + ": " + std::strerror(errno);
        return false;
    }
    const char* failed = nullptr;
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // A write may take only part of the data: if 4 of 10 bytes go out, the next call starts at
        // byte 4 with 6 left. Zero counts as failure, so the loop cannot spin.
        ssize_t n = _ops.write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = "write";
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!failed && _ops.fsync(fd) != 0) failed = "fsync";
    // Saved now because close and unlink may overwrite errno.
    int savedErrno = errno;
    if (_ops.close(fd) != 0 && !failed) {
        failed = "close";
        savedErrno = errno;
    }
    if (!failed && _ops.rename(temp.c_str(), path.c_str()) != 0) {
        failed = "rename";
        savedErrno = errno;
    }
    if (failed) {
        ::unlink(temp.c_str());
        error = std::string(failed) + " of " + temp + " failed: " + std::strerror(savedErrno);
        return false;
    }
    int dirFd = _ops.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    const bool synced = dirFd >= 0 && _ops.fsync(dirFd) == 0;
    savedErrno = errno;
    if (dirFd >= 0) _ops.close(dirFd);
    if (!synced) {
        // The new file is in place; only its folder entry may not be on disk yet.
        error = "fsync of the folder " + directory + " failed: " + std::strerror(savedErrno);
        return false;
    }
    return true;
}

}  // namespace eng
