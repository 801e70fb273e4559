/*
 * A write fills a temporary file and renames it as its last act, so one that fails never reaches
 * the rename of its target. Bytes, renames and time changes draw on one running count in Spend,
 * and running out sets a stopped flag that refuses further writes and time changes until Revive.
 * Reads are only counted and go on working after a stop.
 */
#include "support/FaultyFileStore.h"

#include <algorithm>

bool FaultyFileStore::Spend(std::uint64_t n, std::uint64_t& done) {
    done = n;
    if (!stopAfterSteps) {
        _steps += n;
        return true;
    }
    const std::uint64_t left = *stopAfterSteps > _steps ? *stopAfterSteps - _steps : 0;
    // Using up the last step also stops the store: with a budget of 5 and 3 steps counted, 1 more
    // passes, while 2 more are counted and still return false. Zero steps pass, so an empty write
    // gets as far as its rename.
    if (n < left || (n == left && n == 0)) {
        _steps += n;
        return true;
    }
    done = left;
    _steps += left;
    _stopped = true;
    return false;
}

std::optional<std::vector<std::uint8_t>> FaultyFileStore::Read(const std::string& path) const {
    ++_reads;
    return MemoryFileStore::Read(path);
}

bool FaultyFileStore::Write(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (_stopped) return false;
    // Counted before the faults are tested, so a failed write uses up its number.
    ++_writes;
    if (failWrite && *failWrite == _writes) return false;
    std::size_t keep = bytes.size();
    bool failed = false;
    if (shortWrite && *shortWrite == _writes && shortWriteBytes < keep) {
        keep = shortWriteBytes;
        failed = true;
    }
    if (capacity) {
        const std::size_t used = usedBytes();
        const std::size_t free = *capacity > used ? *capacity - used : 0;
        if (keep > free) {
            keep = free;
            failed = true;
        }
    }
    std::uint64_t done = 0;
    if (!Spend(keep, done)) {
        WriteTemp(path, bytes.first(std::size_t(done)));
        return false;
    }
    WriteTemp(path, bytes.first(keep));
    if (failed) return false;
    if (stopBeforeRename && *stopBeforeRename == _writes) {
        _stopped = true;
        return false;
    }
    if (!Spend(1, done)) return false;
    RenameTemp(path);
    return true;
}

bool FaultyFileStore::SetLastWriteTime(const std::string& path, TimePoint t) {
    if (_stopped || failSetTimes || (failSetTimeOf && Normalize(*failSetTimeOf) == Normalize(path)))
        return false;
    std::uint64_t done = 0;
    if (!Spend(1, done)) return false;
    return MemoryFileStore::SetLastWriteTime(path, t);
}

void FaultyFileStore::Revive() {
    // The counters are kept, so a fault set after this must be numbered from the current writes()
    // and steps().
    failWrite.reset();
    shortWrite.reset();
    capacity.reset();
    stopBeforeRename.reset();
    stopAfterSteps.reset();
    failSetTimes = false;
    failSetTimeOf.reset();
    _stopped = false;
}
