#pragma once
// An in-memory file store that fails on request, to prove the save file survives every fault: the
// Nth write fails before anything is written, a write stops short after some bytes, the disk fills
// up, the process stops between the write and the rename, or (the crash model) the whole store
// stops after a number of steps — one step per byte written, per rename and per time change — and
// does nothing more until Revive(). Setting times can be made to fail too.
#include <cstdint>
#include <optional>

#include "engine/storage/MemoryFileStore.h"

class FaultyFileStore : public engine::MemoryFileStore {
public:
    using engine::MemoryFileStore::Write;

    std::optional<std::vector<std::uint8_t>> Read(const std::string& path) const override;
    bool Write(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool SetLastWriteTime(const std::string& path, TimePoint t) override;

    std::optional<int> failWrite;   // this write (1-based) fails at once
    std::optional<int> shortWrite;  // this write stops after shortWriteBytes bytes
    std::size_t shortWriteBytes = 0;
    std::optional<std::size_t> capacity;          // bytes the disk holds in all
    std::optional<int> stopBeforeRename;          // this write stops the store before its rename
    std::optional<std::uint64_t> stopAfterSteps;  // the store stops once this many steps are done
    bool failSetTimes = false;
    std::optional<std::string> failSetTimeOf;  // setting this file's time fails

    int writes() const { return _writes; }
    int reads() const { return _reads; }
    std::uint64_t steps() const { return _steps; }
    bool stopped() const { return _stopped; }
    // The process starts again: no more faults, the files as the stop left them.
    void Revive();

private:
    // Counts `n` steps; false (and the store stops) when the budget runs out first. `done` is how
    // many of them happened.
    bool Spend(std::uint64_t n, std::uint64_t& done);
    int _writes = 0;
    mutable int _reads = 0;
    std::uint64_t _steps = 0;
    bool _stopped = false;
};
