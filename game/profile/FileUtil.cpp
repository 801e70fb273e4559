/*
 * Stores a payload in rotating slot files and reads back the newest one whose digest matches. A
 * save builds the container once, finds the newest intact copy, then writes to the slots after it
 * with later and later times; a load tries the files newest first. Last-write times are the order
 * of the copies, so anything that changes them changes which copy wins. With a SaveSlots, UseSlots
 * must run before FromRemembered or Remember, which index the names it fills, and FromRemembered
 * must repair future times just as MostRecentSlot does.
 */
#include "game/profile/FileUtil.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/storage/FileNotFoundError.h"
#include "game/profile/CheckEncoding.h"

namespace {

using TimePoint = engine::FileStore::TimePoint;
// Copies are stamped this far apart, more than any file system's time resolution.
constexpr auto kStampStep = std::chrono::seconds(1);
// After a repair of times from the future, the newest copy lies this far in the past.
constexpr auto kRepairMargin = std::chrono::minutes(1);

struct PathParts {
    std::string folder, name;
};

// "saves/playerdata" splits into "saves/" and "playerdata". A path ending in "/" gives an empty
// name, for which GetFilesForPath returns no files.
PathParts SplitPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};  // the folder keeps its "/"
}

std::string InFolder(const std::string& folder, const std::string& name) { return folder + name; }

// The casts to unsigned char are needed because std::tolower is undefined for negative values
// other than EOF, which a plain char may hold.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

// "0" to "slots - 1" written plainly, else nothing.
std::optional<int> SlotNumber(std::string_view suffix, int slots) {
    // At most nine digits keeps the value below one billion, so the int cannot overflow. Refusing
    // "03" while accepting "0" gives each slot a single spelling.
    if (suffix.empty() || suffix.size() > 9 || (suffix.size() > 1 && suffix[0] == '0')) return std::nullopt;
    int n = 0;
    for (const char c : suffix) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n >= slots) return std::nullopt;
    return n;
}

// Only a view: the secret has to outlive the returned span.
std::span<const std::uint8_t> SecretBytes(const std::string& secret) {
    return {reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size()};
}

}  // namespace

std::vector<FileUtil::SlotFile> FileUtil::GetFilesForPath(const engine::FileStore& store,
                                                          const std::string& path, bool slotsOnly,
                                                          int slots) {
    std::vector<SlotFile> files;
    const PathParts parts = SplitPath(path);
    if (parts.name.empty() || !store.FolderExists(parts.folder)) return files;
    for (const std::string& name : store.List(parts.folder)) {
        int slot = -1;
        // The plain name is matched in any letter case, but the slot names below must match the
        // base name exactly.
        if (!slotsOnly && SameIgnoringCase(name, parts.name)) {
            slot = -1;
        } else if (name.size() > parts.name.size() + 1 &&
                   name.compare(0, parts.name.size(), parts.name) == 0 && name[parts.name.size()] == '.') {
            // For "playerdata.3" the suffix is "3", giving slot 3; for "playerdata.3.tmp" it is
            // "3.tmp", which is refused, so temporary files are never taken for copies.
            const auto n = SlotNumber(std::string_view(name).substr(parts.name.size() + 1), slots);
            if (!n) continue;
            slot = *n;
        } else {
            continue;
        }
        const std::string full = InFolder(parts.folder, name);
        const auto time = store.GetLastWriteTime(full);
        // A file without a time, for instance one removed since the listing, cannot be placed in
        // the order and is left out.
        if (time) files.push_back({full, slot, *time});
    }
    // Stable, so files with equal times keep the order in which the store listed them;
    // FromRemembered relies on this for its own tie rule.
    std::stable_sort(files.begin(), files.end(),
                     [](const SlotFile& a, const SlotFile& b) { return a.lastWrite > b.lastWrite; });
    return files;
}

std::vector<std::uint8_t> FileUtil::BuildContainer(std::span<const std::uint8_t> payload,
                                                   const std::string& secret) {
    // The 8 covers the two 32-bit lengths, so a 100-byte payload makes a copy of 128 bytes.
    engine::BinaryWriter w(8 + kDigestLength + payload.size());
    BuildContainer(payload, secret, w);
    return w.Take();
}

void FileUtil::BuildContainer(std::span<const std::uint8_t> payload, const std::string& secret,
                              engine::BinaryWriter& out) {
    // The payload length is stored as a signed 32-bit number, and the margin of 64 leaves room for
    // the 28 bytes around it. Checked before `out` is cleared, so a refused payload leaves the
    // buffer as it was.
    if (payload.size() > 0x7fffffff - 64) throw std::out_of_range("length");
    const CheckEncoding::Digest digest = secret.empty()
                                             ? CheckEncoding::ComputeSHA1(payload)
                                             : CheckEncoding::ComputeSHA1(SecretBytes(secret), payload);
    out.Clear();
    out.Reserve(8 + digest.size() + payload.size());
    out.WriteInt32(kDigestLength);
    out.WriteBytes(digest);
    out.WriteInt32(std::int32_t(payload.size()));
    out.WriteBytes(payload);
}

std::optional<std::vector<std::uint8_t>> FileUtil::ReadContainer(std::span<const std::uint8_t> file,
                                                                 const std::string& secret) {
    try {
        engine::BinaryReader r(file);
        // The stored digest length must be exactly 20, which the fixed-size read on the next line
        // depends on.
        if (r.ReadInt32() != kDigestLength) return std::nullopt;
        const auto stored = r.ReadBytes(kDigestLength);
        const std::int32_t length = r.ReadInt32();
        // The sign is tested first, because a negative length cast to size_t would become a huge
        // one. Bytes after the stated payload are not looked at.
        if (length < 0 || std::size_t(length) > r.remaining()) return std::nullopt;
        const auto payload = r.ReadBytes(std::size_t(length));
        const CheckEncoding::Digest digest = secret.empty()
                                                 ? CheckEncoding::ComputeSHA1(payload)
                                                 : CheckEncoding::ComputeSHA1(SecretBytes(secret), payload);
        if (!ArraysAreEqual(digest, stored)) return std::nullopt;
        return std::vector<std::uint8_t>(payload.begin(), payload.end());
    } catch (const engine::IoError&) {
        // A read error while parsing counts as a copy that is not intact, so the callers simply go
        // on to the next file.
        return std::nullopt;
    }
}

// The slot and the time returned may come from different files: the time is that of the newest
// file, damaged or not, the slot that of the newest intact one. If slot 3 is damaged at 10:05 and
// slot 2 intact at 10:04, the result is slot 2 with 10:05, so the next save overwrites the damaged
// slot 3 yet is stamped after it.
FileUtil::Newest FileUtil::MostRecentSlot(engine::FileStore& store, const std::string& path, int slots,
                                          const std::string& secret, std::string_view intact) {
    std::vector<SlotFile> files = GetFilesForPath(store, path, false, slots);
    if (files.empty()) return {};
    const TimePoint now = store.Now();
    // With now at 12:00 and the newest at 15:00, every file moves back 3 h 1 min: the newest lands
    // at 11:59 and the gaps stay the same. A save shortly after another can come here too, since
    // its second copy is stamped a second ahead of its first.
    if (files.front().lastWrite > now) {
        // Oldest first: a stop or a failure half-way leaves every moved file older than every
        // unmoved one, so the order of the copies never changes.
        const auto delta = (files.front().lastWrite - now) + kRepairMargin;
        for (auto it = files.rbegin(); it != files.rend(); ++it) {
            if (!store.SetLastWriteTime(it->path, it->lastWrite - delta)) {
                engine::Log::Warning("Could not move back the last-write time of \"" + it->path + "\"");
                // Going on would move newer files behind this unmoved older one and so reverse
                // their order.
                break;
            }
            it->lastWrite -= delta;
        }
    }
    // Starts with the newest file's slot, which stands when no copy turns out to be intact.
    Newest newest{files.front().slot, files.front().lastWrite};
    newest.plain = std::any_of(files.begin(), files.end(), [](const SlotFile& f) { return f.slot < 0; });
    auto isIntact = [&](const SlotFile& f) {
        if (f.path == intact) return true;
        const auto bytes = store.Read(f.path);
        return bytes && ReadContainer(*bytes, secret);
    };
    // Stops at the first intact copy, so usually one file is read, or none when that copy is the
    // one named by `intact`.
    for (const SlotFile& f : files) {
        if (isIntact(f)) {
            newest.slot = f.slot;
            break;
        }
    }
    return newest;
}

// `newest` is both input and output: it is only ever raised, so after calls for two paths it holds
// the latest time found in either.
std::vector<std::string> FileUtil::Targets(engine::FileStore& store, const std::string& path, int redundancy,
                                           int slots, const std::string& secret,
                                           std::optional<TimePoint>& newest) {
    std::vector<std::string> targets;
    redundancy = std::max(redundancy, 0);
    if (redundancy == 0 && slots < 1) {
        targets.push_back(path);
        // A slot count of 0 rejects every numbered file, so only the plain file's time is
        // considered.
        for (const SlotFile& f : GetFilesForPath(store, path, false, 0))
            if (!newest || f.lastWrite > *newest) newest = f.lastWrite;
        return targets;
    }
    const int n = std::clamp(slots, 1, kMaxSlots);
    const Newest last = MostRecentSlot(store, path, n, secret);
    if (last.time && (!newest || *last.time > *newest)) newest = last.time;
    // The slot is -1 when there is no file, so the first copy goes to slot 0. After slot 4 of 5, a
    // redundancy of 1 wraps round to slots 0 and 1.
    int m = last.slot;
    for (int i = 0; i < std::min(redundancy + 1, n); ++i) {  // one slot at most once a save
        m = (m + 1) % n;
        targets.push_back(path + "." + std::to_string(m));
    }
    return targets;
}

void FileUtil::Save(engine::FileStore& store, const std::string& path, std::span<const std::uint8_t> data,
                    const std::string& secret, int offset, int length, int redundancy, int slots,
                    const std::optional<std::string>& alternatePath, int alternateRedundancy,
                    int alternateSlots) {
    if (path.empty()) throw std::invalid_argument("path");
    if (offset < 0) throw std::out_of_range("offset");
    // Worked out in 64 bits so that offset + count cannot overflow. For 10 bytes and offset 4, a
    // length of -1 gives 6; offset 12 gives -2, which is refused below.
    const std::int64_t size = std::int64_t(data.size());
    const std::int64_t count = length == -1 ? size - offset : length;
    if (count < 0 || offset + count > size) throw std::out_of_range("length");
    if (!store.writable()) throw engine::IoError("The data folder is in use by another copy of the game");

    const std::vector<std::uint8_t> container =
        BuildContainer(data.subspan(offset, std::size_t(count)), secret);
    // Shared by both paths, so the new copies are stamped after the newest file of either one.
    std::optional<TimePoint> newest;
    std::vector<std::string> targets = Targets(store, path, redundancy, slots, secret, newest);
    if (alternatePath && !alternatePath->empty()) {
        const auto more = Targets(store, *alternatePath, alternateRedundancy, alternateSlots, secret, newest);
        targets.insert(targets.end(), more.begin(), more.end());
    }
    std::vector<const std::string*> names;
    // Pointers are taken only now that `targets` has its final size; an insertion could reallocate
    // the strings and leave them dangling.
    for (const std::string& t : targets) names.push_back(&t);
    bool clean = true;
    const int written = WriteCopies(store, names, container, newest, clean);
    // One copy that counts is enough for success; a partial failure is not reported to the caller
    // here.
    if (written == 0) throw engine::IoError("All attempts to write failed");
}

void FileUtil::Save(engine::FileStore& store, SaveSlots& slots, const std::string& path,
                    std::span<const std::uint8_t> payload, const std::string& secret, int redundancy,
                    int slotCount) {
    redundancy = std::max(redundancy, 0);
    if (path.empty() || (redundancy == 0 && slotCount < 1) || !store.writable()) {
        slots.Forget();  // no slots to remember, or a save that fails at once
        // The general form raises the exceptions for an empty path or a store that cannot be
        // written, so both forms fail alike.
        Save(store, path, payload, secret, 0, -1, redundancy, slotCount);
        return;
    }
    const int n = std::clamp(slotCount, 1, kMaxSlots);
    BuildContainer(payload, secret, slots._copy);
    // Has to come before FromRemembered, as it drops knowledge of another path, store or slot
    // count and fills the names used as targets.
    UseSlots(store, slots, path, n);
    // What is remembered stands while the store is ours and the slot files are as the last save left
    // them; otherwise the folder is read.
    std::optional<Newest> remembered;
    if (slots._known && store.exclusive()) remembered = FromRemembered(store, slots);
    slots._known = false;  // until this save has gone through whole
    const Newest last = remembered ? *remembered : MostRecentSlot(store, path, n, secret);

    // A fixed array of pointers to the kept names, so choosing the targets needs no heap.
    std::array<const std::string*, kMaxSlots> targets{};
    const int count = std::min(redundancy + 1, n);  // one slot at most once a save
    int m = last.slot;
    for (int i = 0; i < count; ++i) {
        m = (m + 1) % n;
        targets[std::size_t(i)] = &slots._names[std::size_t(m)];
    }
    bool clean = true;
    const int written = WriteCopies(store, std::span(targets.data(), std::size_t(count)), slots._copy.bytes(),
                                    last.time, clean);
    if (written == 0) throw engine::IoError("All attempts to write failed");
    // After the loop `m` is the last slot written, which carries the latest stamp. Its time is
    // read back rather than computed, because a file system may round it and FromRemembered
    // compares for equality with what the store reports.
    if (clean)
        Remember(store, slots, {m, store.GetLastWriteTime(*targets[std::size_t(count - 1)]), last.plain});
}

// Works from last-write times alone and reads no copy's content. Returning nothing is not an
// error: Save then falls back to MostRecentSlot.
std::optional<FileUtil::Newest> FileUtil::FromRemembered(engine::FileStore& store, const SaveSlots& slots) {
    const std::size_t n = slots._names.size();
    std::array<std::optional<TimePoint>, kMaxSlots> times{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        times[i] = store.GetLastWriteTime(slots._names[i]);
        if (times[i]) ++count;
    }
    if (slots._newest < 0) {
        if (count > 0) return std::nullopt;  // a slot file where there was none
        return Newest{};
    }
    const std::size_t last = std::size_t(slots._newest);
    const auto& newestTime = times[last];
    // A differing time means the file was replaced or touched since the last save, so its slot can
    // no longer be relied on as the newest.
    if (!newestTime || newestTime != slots._newestTime) return std::nullopt;  // not the copy left there
    // A tie is refused as well, since the remembered slot would then not be clearly the newest.
    for (std::size_t i = 0; i < n; ++i)
        if (i != last && times[i] && *times[i] >= *newestTime)
            return std::nullopt;  // another copy as new or newer
    Newest newest{slots._newest, newestTime};
    const TimePoint now = store.Now();
    if (*newestTime > now) {
        // As MostRecentSlot moves them: all by the same span, oldest first, and equal times in the
        // order it moves a store's list in name order (the later name first).
        std::array<std::size_t, kMaxSlots> oldestFirst{};
        for (std::size_t i = 0, k = 0; i < n; ++i)
            if (times[i]) oldestFirst[k++] = i;
        // Only the first `count` elements hold slot numbers. If slots 1 and 2 share a time, 2 is
        // moved first, as when a name-ordered list is walked from its end.
        std::sort(oldestFirst.begin(), oldestFirst.begin() + count, [&times](std::size_t a, std::size_t b) {
            return *times[a] != *times[b] ? *times[a] < *times[b] : a > b;
        });
        const auto delta = (*newestTime - now) + kRepairMargin;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = oldestFirst[k];
            if (!store.SetLastWriteTime(slots._names[i], *times[i] - delta)) {
                engine::Log::Warning("Could not move back the last-write time of \"" + slots._names[i] +
                                     "\"");
                break;
            }
            // Changed only once the file has really been moved. If the loop stopped earlier, the
            // future time remains and WriteCopies still stamps after it.
            if (i == last) newest.time = *times[i] - delta;
        }
    }
    return newest;
}

void FileUtil::Survey(engine::FileStore& store, SaveSlots& slots, const std::string& path,
                      const std::string& secret, int slotCount, std::string_view intact) {
    // Comes first so that each early return leaves `slots` knowing nothing.
    slots.Forget();
    if (path.empty() || !store.writable() || !store.exclusive()) return;
    const int n = std::clamp(slotCount, 1, kMaxSlots);
    UseSlots(store, slots, path, n);
    Remember(store, slots, MostRecentSlot(store, path, n, secret, intact));
}

void FileUtil::UseSlots(engine::FileStore& store, SaveSlots& slots, const std::string& path, int count) {
    // Keeping the names while store, path and count are unchanged spares repeated saves from
    // building the strings again.
    if (slots._store == &store && slots._path == path && int(slots._names.size()) == count) return;
    // What was known refers to the old list of names; a remembered slot 4 would be out of range in
    // a list of three.
    slots._known = false;
    slots._store = &store;
    slots._path = path;
    slots._names.clear();
    slots._names.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) slots._names.push_back(path + "." + std::to_string(i));
}

void FileUtil::Remember(engine::FileStore& store, SaveSlots& slots, const Newest& newest) {
    slots._known = false;
    // In a shared store another program could change the files between saves, and FromRemembered
    // looks at slot files only, so a plain file rules out remembering.
    if (!store.exclusive() || newest.plain) return;
    if (newest.slot < 0) {
        if (newest.time) return;  // the newest copy is the plain file
    } else if (!newest.time ||
               store.GetLastWriteTime(slots._names[std::size_t(newest.slot)]) != newest.time) {
        return;  // the newest file is not the newest intact copy
    }
    slots._newest = newest.slot;
    slots._newestTime = newest.time;
    // Set last, after the slot and time it vouches for.
    slots._known = true;
}

int FileUtil::WriteCopies(engine::FileStore& store, std::span<const std::string* const> targets,
                          std::span<const std::uint8_t> copy, std::optional<TimePoint> newest, bool& clean) {
    // If the newest copy bears 10:00:05 and the clock says 10:00:03, the first copy gets 10:00:06
    // and the second 10:00:07. Without the maximum, a lagging clock would place new data behind
    // old.
    const TimePoint stamp = newest ? std::max(store.Now(), *newest + kStampStep) : store.Now();
    int written = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::string& target = *targets[i];
        bool ok = false;
        try {
            // A throw is treated like a false result, so one failing slot does not keep the
            // remaining copies from being written.
            ok = store.Write(target, copy);
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) {
            clean = false;
            continue;
        }
        if (!store.SetLastWriteTime(target, stamp + kStampStep * int(i))) {
            clean = false;
            engine::Log::Warning("Could not set the last-write time of \"" + target + "\"");
            // Unstamped, the copy only counts when its own time already puts it after the others.
            const auto own = store.GetLastWriteTime(target);
            // At or before the previous newest time, Load would try the older data first, so this
            // copy does not count as written. With no earlier file there is nothing to lose to,
            // and it counts.
            if (newest && (!own || *own <= *newest)) continue;
        }
        ++written;
    }
    return written;
}

// Takes a const store and repairs no times: files are tried in the order their times give as they
// stand.
std::vector<std::uint8_t> FileUtil::Load(const engine::FileStore& store, const std::string& path,
                                         const std::string& secret,
                                         const std::optional<std::string>& alternatePath,
                                         bool useLastModifiedPathIfNoSlots) {
    if (path.empty()) throw std::invalid_argument("path");
    const bool alternate = alternatePath && !alternatePath->empty();
    // Given an alternate path and the flag, the slot files of both paths are tried before either
    // plain file, however new the plain ones are.
    const bool slotsOnly = alternate && useLastModifiedPathIfNoSlots;
    std::vector<SlotFile> candidates = GetFilesForPath(store, path, slotsOnly);
    if (alternate) {
        const auto more = GetFilesForPath(store, *alternatePath, slotsOnly);
        // Appended, not merged by time: an intact copy listed for `path` wins over a newer one of
        // the alternate path.
        candidates.insert(candidates.end(), more.begin(), more.end());
        if (slotsOnly) {
            std::vector<SlotFile> plain;
            for (const std::string& p : {path, *alternatePath})
                if (const auto t = store.GetLastWriteTime(p); t && store.Exists(p))
                    plain.push_back({p, -1, *t});
            // Unlike the slot files, the two plain files are ordered against each other, so the
            // newer is tried first.
            std::stable_sort(plain.begin(), plain.end(),
                             [](const SlotFile& a, const SlotFile& b) { return a.lastWrite > b.lastWrite; });
            candidates.insert(candidates.end(), plain.begin(), plain.end());
        }
    }
    for (const SlotFile& c : candidates) {
        const auto bytes = store.Read(c.path);
        // An unreadable file is passed over but stays among the candidates, so if nothing else is
        // intact the error says corrupt, not absent.
        if (!bytes) continue;
        if (auto payload = ReadContainer(*bytes, secret)) return std::move(*payload);
    }
    if (!candidates.empty()) throw engine::IoError("File is corrupt along with all redundant files");
    throw engine::FileNotFoundError("Could not find file \"" + path + "\"");
}

bool FileUtil::ArraysAreEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    // The sizes are compared first because this form of std::equal takes no end for `b` and would
    // read past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
