#pragma once
// An exclusive advisory lock (flock) on a folder, held through a lock file in it for as long as the
// object lives, so a second running copy of the game can tell that the data folder is in use.
// The lock goes away with the process, so a crash never leaves the folder locked.
#include <string>

namespace engine {

class FolderLock {
public:
    enum class Result { Acquired, Taken, Unsupported };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Taken: another process (or another lock object) holds it. Unsupported: the lock file cannot be
    // opened or the file system refuses locks (the caller decides; nothing is held then).
    Result Acquire(const std::string& folder);
    void Release();
    bool held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace engine
