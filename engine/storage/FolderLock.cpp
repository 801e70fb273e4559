/*
 * Holds the lock as an open descriptor on a ".lock" file in the folder: `_fd` is set only once
 * flock has succeeded, and is -1 at other times.
 */
#include "engine/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

FolderLock::Result FolderLock::Acquire(const std::string& folder) {
    Release();
    const std::string path = (folder.empty() ? std::string(".") : folder) + "/.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Result::Unsupported;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close, which may overwrite errno.
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? Result::Taken : Result::Unsupported;
    }
    _fd = fd;
    return Result::Acquired;
}

void FolderLock::Release() {
    if (_fd < 0) return;
    ::flock(_fd, LOCK_UN);
    ::close(_fd);
    _fd = -1;
}

}  // namespace engine
