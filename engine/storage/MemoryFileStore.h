#pragma once
// A file store held in memory, with a settable clock. Writes go through a temporary file and a
// rename like the data folder's, so a store derived from it can fail or stop between the steps.
#include <map>

#include "engine/storage/FileStore.h"

namespace engine {

class MemoryFileStore : public FileStore {
public:
    using FileStore::Write;

    bool Exists(const std::string& path) const override;
    bool FolderExists(const std::string& folder) const override;
    std::vector<std::string> List(const std::string& folder, std::string_view prefix = "") const override;
    std::optional<std::vector<std::uint8_t>> Read(const std::string& path) const override;
    bool Write(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool Delete(const std::string& path) override;
    std::optional<TimePoint> GetLastWriteTime(const std::string& path) const override;
    bool SetLastWriteTime(const std::string& path, TimePoint t) override;
    TimePoint Now() const override { return _now; }
    // Only this process reaches a store held in memory.
    bool exclusive() const override { return true; }

    void SetNow(TimePoint t) { _now = t; }
    // Puts a file as it is, with the current time (fixtures; no temporary file).
    void Put(const std::string& path, std::vector<std::uint8_t> bytes);
    std::vector<std::uint8_t>* Find(const std::string& path);
    std::size_t usedBytes() const;
    std::size_t fileCount() const { return _files.size(); }

    static std::string Normalize(const std::string& path);

protected:
    // The two steps of a write, for a store that injects faults between them.
    void WriteTemp(const std::string& path, std::span<const std::uint8_t> bytes);
    void RenameTemp(const std::string& path);

private:
    struct File {
        std::vector<std::uint8_t> bytes;
        TimePoint lastWrite;
    };
    std::map<std::string, File> _files;
    TimePoint _now = TimePoint(std::chrono::seconds(1'700'000'000));
};

}  // namespace engine
