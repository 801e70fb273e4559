#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

bool WriteFileAtomic(const std::string& fullPath, const void* data, std::size_t size) {
    // A temporary name of this write's own: two processes saving the same file never share one.
    std::string tmp = fullPath + ".tmp-XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd >= 0) ::fchmod(fd, 0644);
    if (fd < 0) {
        Log::Error("Could not write \"" + fullPath + "\"");
        return false;
    }
    const char* p = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            Log::Error("Could not write \"" + fullPath + "\"");
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        ::unlink(tmp.c_str());
        Log::Error("Could not write \"" + fullPath + "\"");
        return false;
    }
    // Make the rename itself durable.
    const std::string dir = fs::path(fullPath).parent_path().string();
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

std::string DataFolder::DefaultRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/laneway";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/laneway";
}

void DataFolder::SetRoot(const std::string& root) {
    _lock.Release();
    _lockTaken = false;
    _root = root;
    std::error_code ec;
    fs::create_directories(_root, ec);
}

std::string DataFolder::FullPath(const std::string& path) const {
    std::string rel = path;
    while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
    if (rel.empty()) return "";
    const fs::path p = fs::path(rel).lexically_normal();
    for (const auto& part : p)
        if (part == "..") return "";  // never outside the data folder
    return (fs::path(_root) / p).string();
}

bool DataFolder::Exists(const std::string& path) const {
    const std::string f = FullPath(path);
    std::error_code ec;
    return !f.empty() && fs::is_regular_file(f, ec);
}

std::optional<std::vector<std::uint8_t>> DataFolder::Read(const std::string& path) const {
    const std::string f = FullPath(path);
    if (f.empty()) return std::nullopt;
    std::ifstream in(f, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

bool DataFolder::Write(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (_lockTaken) {
        Log::Warning("Not written, another copy of the game holds the data folder: \"" + path + "\"");
        return false;
    }
    const std::string f = FullPath(path);
    if (f.empty()) {
        Log::Error("Refused to write outside the data folder: \"" + path + "\"");
        return false;
    }
    std::error_code ec;
    fs::create_directories(fs::path(f).parent_path(), ec);
    return WriteFileAtomic(f, bytes.data(), bytes.size());
}

bool DataFolder::Create(const std::string& path) { return Write(path, std::span<const std::uint8_t>()); }

std::string DataFolder::FolderPath(const std::string& folder, bool& ok) const {
    std::string rel = folder;
    while (!rel.empty() && (rel.front() == '/' || rel.back() == '/'))
        rel.erase(rel.front() == '/' ? rel.begin() : rel.end() - 1);
    ok = true;
    if (rel.empty()) return _root;
    const std::string f = FullPath(rel);
    ok = !f.empty();
    return f;
}

bool DataFolder::FolderExists(const std::string& folder) const {
    bool ok = false;
    const std::string f = FolderPath(folder, ok);
    std::error_code ec;
    return ok && fs::is_directory(f, ec);
}

std::vector<std::string> DataFolder::List(const std::string& folder, std::string_view prefix) const {
    std::vector<std::string> names;
    bool ok = false;
    const std::string f = FolderPath(folder, ok);
    std::error_code ec;
    if (!ok || !fs::is_directory(f, ec)) return names;
    for (fs::directory_iterator it(f, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(std::move(name));
    }
    return names;
}

bool DataFolder::Lock() {
    _lockTaken = false;
    std::error_code ec;
    fs::create_directories(_root, ec);
    switch (_lock.Acquire(_root)) {
        case FolderLock::Result::Acquired: return true;
        case FolderLock::Result::Unsupported:
            Log::Warning("The data folder cannot be locked, saving anyway: \"" + _root + "\"");
            return true;
        case FolderLock::Result::Taken: break;
    }
    _lockTaken = true;
    Log::Warning("Another copy of the game is using the data folder \"" + _root +
                 "\": this copy runs without saving progress.");
    return false;
}

bool DataFolder::Delete(const std::string& path) {
    const std::string f = FullPath(path);
    std::error_code ec;
    return !f.empty() && fs::remove(f, ec);
}

std::optional<FileStore::TimePoint> DataFolder::GetLastWriteTime(const std::string& path) const {
    const std::string f = FullPath(path);
    struct stat st {};
    if (f.empty() || ::stat(f.c_str(), &st) != 0) return std::nullopt;
    // The clock's own tick may be coarser than nanoseconds (it is microseconds in some libraries).
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

bool DataFolder::SetLastWriteTime(const std::string& path, TimePoint t) {
    const std::string f = FullPath(path);
    if (f.empty() || _lockTaken) return false;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    // Floor division, so a time before 1970 still has a nanosecond part in [0, 1e9).
    const std::int64_t sec = ns / 1000000000 - (ns % 1000000000 < 0 ? 1 : 0);
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(sec);
    times[0].tv_nsec = times[1].tv_nsec = long(ns - sec * 1000000000);
    return ::utimensat(AT_FDCWD, f.c_str(), times, 0) == 0;
}

}  // namespace engine
