#pragma once
// Where the save file's copies live: a folder of named binary files with last-write times. The data
// folder implements it on the real file system; an in-memory store serves tools and fuzzing, and
// tests put a fault-injecting store in its place (failing writes, a full disk, a crash between the
// write and the rename) to prove that no fault loses a completed save. Paths are relative to the
// store's root; a leading "/" is allowed ("/playerdata.0" and "playerdata.0" are the same file).
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileStore {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~FileStore() = default;

    virtual bool Exists(const std::string& path) const = 0;
    // A folder that exists; "" is the root.
    virtual bool FolderExists(const std::string& folder) const = 0;
    // Names (not paths) of the files directly in `folder` that start with `prefix` (same letter
    // case), in no particular order; empty when the folder does not exist.
    virtual std::vector<std::string> List(const std::string& folder, std::string_view prefix = "") const = 0;
    virtual std::optional<std::vector<std::uint8_t>> Read(const std::string& path) const = 0;
    // Replaces the file as a whole: after a failure, or a crash at any point, the file holds either
    // its old bytes or the new ones, never a part. False on failure.
    virtual bool Write(const std::string& path, std::span<const std::uint8_t> bytes) = 0;
    bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        return Write(path, std::span<const std::uint8_t>(bytes));
    }
    virtual bool Delete(const std::string& path) = 0;
    virtual std::optional<TimePoint> GetLastWriteTime(const std::string& path) const = 0;
    virtual bool SetLastWriteTime(const std::string& path, TimePoint t) = 0;
    // The time the store stamps a written file with (the file system's clock, not the game's).
    virtual TimePoint Now() const { return std::chrono::system_clock::now(); }
    // False while another running copy owns the store: nothing should be written then.
    virtual bool writable() const { return true; }
    // True while this copy of the game alone reaches the store (it holds the store's lock), so what it
    // wrote last is still there as it left it: a saver may then go on from what it remembers.
    virtual bool exclusive() const { return false; }
};

}  // namespace engine
