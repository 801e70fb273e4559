/*
 * Keeps the files in one map keyed by normalized path. Folders are not stored: one exists as long
 * as some key lies below it, and the root always does. Write runs WriteTemp and then RenameTemp;
 * between the two, the old file and its ".tmp" neighbour are both in the map, where List and
 * usedBytes see them too. Writes stamp files with `_now`, which stands still until SetNow moves
 * it.
 */
#include "engine/storage/MemoryFileStore.h"

namespace engine {

namespace {
std::string ParentOf(const std::string& normalized) {
    const auto slash = normalized.rfind('/');
    return slash == std::string::npos ? "" : normalized.substr(0, slash);
}
}  // namespace

// Strips slashes at the two ends only: "//a/b/" becomes "a/b" and "/" becomes "", the root, but
// "a//b" stays a name of its own.
std::string MemoryFileStore::Normalize(const std::string& path) {
    std::string p = path;
    while (!p.empty() && p.front() == '/') p.erase(p.begin());
    while (!p.empty() && p.back() == '/') p.pop_back();
    return p;
}

bool MemoryFileStore::Exists(const std::string& path) const { return _files.count(Normalize(path)) != 0; }

bool MemoryFileStore::FolderExists(const std::string& folder) const {
    const std::string f = Normalize(folder);
    if (f.empty()) return true;
    // The "/" right after the folder's name must match too, or "save" would be found through
    // "saves/a".
    for (const auto& [name, file] : _files)
        if (name.size() > f.size() && name.compare(0, f.size(), f) == 0 && name[f.size()] == '/') return true;
    return false;
}

std::vector<std::string> MemoryFileStore::List(const std::string& folder, std::string_view prefix) const {
    const std::string f = Normalize(folder);
    std::vector<std::string> names;
    for (const auto& [path, file] : _files) {
        // Direct children only: for folder "a", "a/b" is listed as "b", while "a/b/c" has the
        // parent "a/b" and is passed over.
        if (ParentOf(path) != f) continue;
        const std::string name = f.empty() ? path : path.substr(f.size() + 1);
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    return names;
}

std::optional<std::vector<std::uint8_t>> MemoryFileStore::Read(const std::string& path) const {
    const auto it = _files.find(Normalize(path));
    if (it == _files.end()) return std::nullopt;
    return it->second.bytes;
}

bool MemoryFileStore::Write(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (Normalize(path).empty()) return false;
    WriteTemp(path, bytes);
    RenameTemp(path);
    return true;
}

void MemoryFileStore::WriteTemp(const std::string& path, std::span<const std::uint8_t> bytes) {
    _files[Normalize(path) + ".tmp"] = File{std::vector<std::uint8_t>(bytes.begin(), bytes.end()), _now};
}

void MemoryFileStore::RenameTemp(const std::string& path) {
    const std::string p = Normalize(path);
    // Taking the node out lets its key change without copying the bytes. With no temporary file
    // there is nothing to rename, and the old file stays.
    auto node = _files.extract(p + ".tmp");
    if (node.empty()) return;
    node.key() = p;
    node.mapped().lastWrite = _now;
    // The old entry must go first: insert does nothing when the key is present, and the new bytes
    // would be lost.
    _files.erase(p);
    _files.insert(std::move(node));
}

bool MemoryFileStore::Delete(const std::string& path) { return _files.erase(Normalize(path)) != 0; }

std::optional<FileStore::TimePoint> MemoryFileStore::GetLastWriteTime(const std::string& path) const {
    const auto it = _files.find(Normalize(path));
    if (it == _files.end()) return std::nullopt;
    return it->second.lastWrite;
}

bool MemoryFileStore::SetLastWriteTime(const std::string& path, TimePoint t) {
    const auto it = _files.find(Normalize(path));
    if (it == _files.end()) return false;
    it->second.lastWrite = t;
    return true;
}

void MemoryFileStore::Put(const std::string& path, std::vector<std::uint8_t> bytes) {
    _files[Normalize(path)] = File{std::move(bytes), _now};
}

// Points into the store, so edits change the file but not its time. A later Write or Delete of the
// same path destroys the entry and leaves the pointer dangling.
std::vector<std::uint8_t>* MemoryFileStore::Find(const std::string& path) {
    const auto it = _files.find(Normalize(path));
    return it == _files.end() ? nullptr : &it->second.bytes;
}

std::size_t MemoryFileStore::usedBytes() const {
    std::size_t n = 0;
    for (const auto& [path, file] : _files) n += file.bytes.size();
    return n;
}

}  // namespace engine
