#include "engine/storage/DataFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/WholeFile.h"

namespace fs = std::filesystem;

namespace engine {

// A path built in place on the stack, so a file operation of the folder needs no heap.
class StackPath {
public:
    StackPath() { _text[0] = '\0'; }
    StackPath(const StackPath&) = delete;
    StackPath& operator=(const StackPath&) = delete;

    // False, and nothing added, when the text would not fit.
    bool Append(std::string_view part) {
        if (part.size() >= sizeof _text - _size) return false;  // room for the final NUL
        std::memcpy(_text + _size, part.data(), part.size());
        _size += part.size();
        _text[_size] = '\0';
        return true;
    }
    void Truncate(std::size_t size) {
        _size = size;
        _text[_size] = '\0';
    }
    std::size_t size() const { return _size; }
    const char* c_str() const { return _text; }
    char* data() { return _text; }
    std::string_view view() const { return {_text, _size}; }

private:
    char _text[PATH_MAX];
    std::size_t _size = 0;
};

namespace {

// The folder part of a full path ("." for a bare name, "/" for a name in the root).
void ParentOf(std::string_view full, StackPath& out) {
    const auto slash = full.rfind('/');
    if (slash == std::string_view::npos)
        out.Append(".");
    else
        out.Append(full.substr(0, slash == 0 ? 1 : slash));
}

// Creates the folders above `full` that do not exist yet, as `mkdir -p` would.
void MakeParentFolders(StackPath& full) {
    const std::string_view text = full.view();
    const auto last = text.rfind('/');
    if (last == std::string_view::npos || last == 0) return;
    char* p = full.data();
    p[last] = '\0';
    struct stat st {};
    const bool there = ::stat(p, &st) == 0 && S_ISDIR(st.st_mode);
    p[last] = '/';
    if (there) return;
    for (std::size_t i = 1; i <= last; ++i) {
        if (p[i] != '/') continue;
        p[i] = '\0';
        ::mkdir(p, 0777);  // one that exists already, or cannot be made, shows in the write
        p[i] = '/';
    }
}

}  // namespace

bool WriteFileAtomic(const char* fullPath, const void* data, std::size_t size) {
    // A temporary name of this write's own: two processes saving the same file never share one.
    StackPath tmp;
    if (!tmp.Append(fullPath) || !tmp.Append(".tmp-XXXXXX")) {
        Log::Error("Could not write \"" + std::string(fullPath) + "\": the path is too long");
        return false;
    }
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd >= 0) ::fchmod(fd, 0644);
    if (fd < 0) {
        Log::Error("Could not write \"" + std::string(fullPath) + "\"");
        return false;
    }
    const char* p = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            ::unlink(tmp.c_str());
            Log::Error("Could not write \"" + std::string(fullPath) + "\"");
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(tmp.c_str(), fullPath) != 0) {
        ::unlink(tmp.c_str());
        Log::Error("Could not write \"" + std::string(fullPath) + "\"");
        return false;
    }
    // Make the rename itself durable.
    StackPath dir;
    ParentOf(fullPath, dir);
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool WriteFileAtomic(const std::string& fullPath, const void* data, std::size_t size) {
    return WriteFileAtomic(fullPath.c_str(), data, size);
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

// The root, then the parts of `path` with empty and "." parts dropped and each ".." taking back the
// part before it (a path that ends in a folder keeps its final "/"). A ".." with nothing before it
// would leave the root: refused. So is a path that names nothing, unless it is a folder (the root
// itself then), and one with a NUL in it.
DataFolder::Composed DataFolder::Compose(std::string_view path, bool folder, StackPath& out) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.find('\0') != std::string_view::npos) return Composed::NotAllowed;
    if (!out.Append(_root)) return Composed::TooLong;
    const std::size_t rootSize = out.size();
    if (!_root.empty() && _root.back() != '/' && !out.Append("/")) return Composed::TooLong;
    const std::size_t start = out.size();
    bool endsInFolder = false;
    while (true) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (part.empty() || part == ".") {
            endsInFolder = true;
        } else if (part == "..") {
            if (out.size() == start) return Composed::NotAllowed;  // never outside the data folder
            const auto before = out.view().rfind('/');
            out.Truncate(before == std::string_view::npos || before < start ? start : before);
            endsInFolder = true;
        } else {
            if (out.size() > start && !out.Append("/")) return Composed::TooLong;
            if (!out.Append(part)) return Composed::TooLong;
            endsInFolder = false;
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    if (out.size() == start) {
        if (!folder) return Composed::NotAllowed;
        out.Truncate(rootSize);
        return Composed::Ok;
    }
    if (endsInFolder && !out.Append("/")) return Composed::TooLong;
    return Composed::Ok;
}

std::string DataFolder::FullPath(const std::string& path) const {
    StackPath f;
    return Compose(path, false, f) == Composed::Ok ? std::string(f.view()) : std::string();
}

bool DataFolder::Exists(const std::string& path) const {
    StackPath f;
    struct stat st {};
    return Compose(path, false, f) == Composed::Ok && ::stat(f.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::vector<std::uint8_t>> DataFolder::Read(const std::string& path) const {
    StackPath f;
    if (Compose(path, false, f) != Composed::Ok) return std::nullopt;
    return ReadWholeFileBytes(f.c_str());
}

bool DataFolder::Write(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (_lockTaken) {
        Log::Warning("Not written, another copy of the game holds the data folder: \"" + path + "\"");
        return false;
    }
    StackPath f;
    switch (Compose(path, false, f)) {
        case Composed::Ok: break;
        case Composed::NotAllowed:
            Log::Error("Refused to write outside the data folder: \"" + path + "\"");
            return false;
        case Composed::TooLong:
            Log::Error("Could not write \"" + path + "\": the path is too long");
            return false;
    }
    MakeParentFolders(f);
    return WriteFileAtomic(f.c_str(), bytes.data(), bytes.size());
}

bool DataFolder::Create(const std::string& path) { return Write(path, std::span<const std::uint8_t>()); }

bool DataFolder::FolderExists(const std::string& folder) const {
    StackPath f;
    struct stat st {};
    return Compose(folder, true, f) == Composed::Ok && ::stat(f.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> DataFolder::List(const std::string& folder, std::string_view prefix) const {
    std::vector<std::string> names;
    StackPath f;
    if (Compose(folder, true, f) != Composed::Ok) return names;
    DIR* dir = ::opendir(f.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        bool file = e->d_type == DT_REG;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {  // what it leads to counts
            struct stat st {};
            file = ::fstatat(::dirfd(dir), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (file) names.emplace_back(name);
    }
    ::closedir(dir);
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
    StackPath f;
    return Compose(path, false, f) == Composed::Ok && std::remove(f.c_str()) == 0;
}

std::optional<FileStore::TimePoint> DataFolder::GetLastWriteTime(const std::string& path) const {
    StackPath f;
    struct stat st {};
    if (Compose(path, false, f) != Composed::Ok || ::stat(f.c_str(), &st) != 0) return std::nullopt;
    // The clock's own tick may be coarser than nanoseconds (it is microseconds in some libraries).
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
}

bool DataFolder::SetLastWriteTime(const std::string& path, TimePoint t) {
    StackPath f;
    if (_lockTaken || Compose(path, false, f) != Composed::Ok) return false;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    // Floor division, so a time before 1970 still has a nanosecond part in [0, 1e9).
    const std::int64_t sec = ns / 1000000000 - (ns % 1000000000 < 0 ? 1 : 0);
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = time_t(sec);
    times[0].tv_nsec = times[1].tv_nsec = long(ns - sec * 1000000000);
    return ::utimensat(AT_FDCWD, f.c_str(), times, 0) == 0;
}

}  // namespace engine
