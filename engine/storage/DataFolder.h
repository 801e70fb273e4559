#pragma once
// The per-user data folder with binary file operations. Paths are relative to the root ("/playerdata1"
// and "playerdata1" are the same file); a path that tries to leave the root is refused.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class DataFolder {
public:
    // XDG data home ($XDG_DATA_HOME or ~/.local/share) + "/laneway".
    static std::string DefaultRoot();
    void SetRoot(const std::string& root);
    const std::string& root() const { return _root; }

    bool Exists(const std::string& path) const;
    std::optional<std::vector<std::uint8_t>> Read(const std::string& path) const;
    // Writes atomically (temp file, fsync, rename). False on failure (logged).
    bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes);
    bool Create(const std::string& path);  // an empty file
    bool Delete(const std::string& path);
    std::optional<std::chrono::system_clock::time_point> GetLastWriteTime(const std::string& path) const;
    bool SetLastWriteTime(const std::string& path, std::chrono::system_clock::time_point t);
    // Full path of a file in the folder, or "" when the name is not allowed.
    std::string FullPath(const std::string& path) const;

private:
    std::string _root;
};

// Writes bytes to a file atomically; shared by the store and the data folder.
bool WriteFileAtomic(const std::string& fullPath, const void* data, std::size_t size);

}  // namespace engine
