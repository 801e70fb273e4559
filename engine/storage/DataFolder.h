#pragma once
// The per-user data folder with binary file operations. Paths are relative to the root ("/playerdata1"
// and "playerdata1" are the same file); a path that tries to leave the root is refused. Only one
// running copy of the game may write to it: Lock() takes the folder's lock, and a copy that finds it
// taken runs on without writing files.
//
// Full and temporary paths are built on the stack and the files reached through the system's own
// calls, so saving a file (write, times) needs no heap; a full path longer than PATH_MAX is refused.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/FileStore.h"
#include "engine/storage/FolderLock.h"

namespace engine {

class StackPath;  // a full path built on the stack (DataFolder.cpp)

class DataFolder : public FileStore {
public:
    using FileStore::Write;

    // XDG data home ($XDG_DATA_HOME or ~/.local/share) + "/laneway".
    static std::string DefaultRoot();
    void SetRoot(const std::string& root);
    const std::string& root() const { return _root; }

    bool Exists(const std::string& path) const override;
    bool FolderExists(const std::string& folder) const override;
    std::vector<std::string> List(const std::string& folder, std::string_view prefix = "") const override;
    std::optional<std::vector<std::uint8_t>> Read(const std::string& path) const override;
    // Writes atomically (temp file, fsync, rename, folder fsync). False on failure (logged), and
    // while another copy holds the folder's lock.
    bool Write(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool Create(const std::string& path);  // an empty file
    bool Delete(const std::string& path) override;
    std::optional<TimePoint> GetLastWriteTime(const std::string& path) const override;
    bool SetLastWriteTime(const std::string& path, TimePoint t) override;
    bool writable() const override { return !_lockTaken; }
    // True while this object holds the folder's lock.
    bool exclusive() const override { return _lock.held(); }
    // Takes the folder's lock for the life of this object. False when another running copy holds
    // it (logged); from then on nothing is written. A file system without locks counts as free.
    bool Lock();
    // Full path of a file in the folder, or "" when the name is not allowed.
    std::string FullPath(const std::string& path) const;

private:
    enum class Composed { Ok, NotAllowed, TooLong };
    // The full path of `path` into `out`; a `folder` may name the root itself.
    Composed Compose(std::string_view path, bool folder, StackPath& out) const;
    std::string _root;
    FolderLock _lock;
    bool _lockTaken = false;
};

// Writes bytes to a file atomically; shared by the store and the data folder. The folder must exist.
bool WriteFileAtomic(const char* fullPath, const void* data, std::size_t size);
bool WriteFileAtomic(const std::string& fullPath, const void* data, std::size_t size);

}  // namespace engine
