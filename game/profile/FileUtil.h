#pragma once
// Writes a payload as several redundant, digest-protected copies in rotating slot files
// ("playerdata.0" to "playerdata.4") and reads back the newest copy that is intact, so neither a
// damaged file nor a crash in the middle of a save can cost the player more than the save in
// progress. One copy (little-endian): digest length (20), SHA-1 of (secret + payload), payload
// length, payload.
//
// Every copy goes through the store's atomic write, so a failure at any byte leaves each slot as it
// was. The order of the copies is their last-write time: a new copy is stamped after the newest one
// (one second apart, so coarse file-system times cannot tie generations), and the next copy goes
// to the slots after the newest *intact* copy. Times lying in the future (the clock was set back)
// are moved back first, oldest file first, so a stop half-way never reorders the copies.
//
// The game passes the current world's store (engine::World::Current().files()), which is the data
// folder unless a test put a stand-in in its place.
//
// A saver that keeps a SaveSlots between its saves of one path lets the next save go on from the
// slot and time of the copy it wrote last, instead of listing the folder and reading the copies back,
// for as long as the store is its own (FileStore::exclusive()); with a kept SaveSlots and buffers, a
// save needs no heap once the first one has sized them.
//
// Errors are exceptions: std::invalid_argument / std::out_of_range naming the bad argument,
// engine::IoError ("All attempts to write failed", "File is corrupt along with all redundant files")
// and engine::FileNotFoundError. A caller that owns the whole operation catches them.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/BinaryReader.h"
#include "engine/storage/BinaryWriter.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/IoError.h"
#include "game/profile/EnumText.h"
#include "game/profile/SaveFormatError.h"

class FileUtil {
public:
    static constexpr int kDigestLength = 20;
    static constexpr int kMaxSlots = 5;  // slot numbers 0-4 are read; others are strays

    struct SlotFile {
        std::string path;
        int slot = -1;  // -1: the plain file without a slot number
        engine::FileStore::TimePoint lastWrite{};
    };

    // What one saver's last save of one path left in its slots: the slot of the newest copy and that
    // copy's time (the path then has slot files only), the slot files' names and the room a copy is
    // built in. The saver calls Forget() whenever the files may have changed behind its back (it
    // loaded them, moved copies aside, another program may have touched them); a failed or partial
    // save, another path, another store or a store that is not its own forget it by themselves, and
    // the next save then reads the folder as a save without SaveSlots does.
    class SaveSlots {
    public:
        void Forget() { _known = false; }
        // True when the next save of the same path may go on from the last one.
        bool known() const { return _known; }
        // Room for the copy of a payload of `payloadSize` bytes.
        void Reserve(std::size_t payloadSize) { _copy.Reserve(payloadSize + 8 + kDigestLength); }

    private:
        friend class FileUtil;
        bool _known = false;
        const engine::FileStore* _store = nullptr;
        std::string _path;
        std::vector<std::string> _names;  // "path.0" to "path.N-1", for the slot count in use
        int _newest = -1;                 // -1: the path has no file yet
        std::optional<engine::FileStore::TimePoint> _newestTime;
        engine::BinaryWriter _copy;
    };

    // Writes `length` bytes of `data` from `offset` (-1: to the end) as redundancy + 1 copies in the
    // slots of `path` (or to `path` itself when redundancy is 0 and slots below 1), and likewise for
    // `alternatePath`. Throws when the arguments are bad or no copy was written.
    static void Save(engine::FileStore& store, const std::string& path, std::span<const std::uint8_t> data,
                     const std::string& secret, int offset = 0, int length = -1, int redundancy = 1,
                     int slots = kMaxSlots, const std::optional<std::string>& alternatePath = std::nullopt,
                     int alternateRedundancy = 0, int alternateSlots = 0);
    // Writes `payload` as redundancy + 1 copies in the slots of `path`, to the same files with the same
    // bytes as the form above, going on from what `slots` knows of the last save when it can.
    static void Save(engine::FileStore& store, SaveSlots& slots, const std::string& path,
                     std::span<const std::uint8_t> payload, const std::string& secret, int redundancy = 1,
                     int slotCount = kMaxSlots);
    // Finds where the next save of `path` goes on from, as a save does at its start (times lying in the
    // future are moved back then), so that the first save made afterwards needs neither the folder's
    // list nor its copies: for a saver that has just read the path's files. `slots` knows nothing
    // afterwards when the store is not its own, the newest file is not an intact slot copy, or the
    // plain file is there too. `intact` names a copy the saver has just read and found intact: it is
    // not read again.
    static void Survey(engine::FileStore& store, SaveSlots& slots, const std::string& path,
                       const std::string& secret, int slotCount = kMaxSlots, std::string_view intact = {});
    // The payload of the newest intact copy.
    static std::vector<std::uint8_t> Load(const engine::FileStore& store, const std::string& path,
                                          const std::string& secret,
                                          const std::optional<std::string>& alternatePath = std::nullopt,
                                          bool useLastModifiedPathIfNoSlots = true);

    // The files of `path` in its folder, newest first: slot files "name.N" with N in 0..slots-1
    // written plainly (no sign, no leading zero), and, unless `slotsOnly`, the plain "name" (any
    // letter case). Temporary files and strays ("name.7", "name.3.tmp") are not listed.
    static std::vector<SlotFile> GetFilesForPath(const engine::FileStore& store, const std::string& path,
                                                 bool slotsOnly, int slots = kMaxSlots);

    // One copy's bytes, and its payload when the copy is intact (nothing otherwise: a wrong digest
    // length, lengths beyond the data, a digest that does not match).
    static std::vector<std::uint8_t> BuildContainer(std::span<const std::uint8_t> payload,
                                                    const std::string& secret);
    // The same bytes into `out` (emptied first, its room kept).
    static void BuildContainer(std::span<const std::uint8_t> payload, const std::string& secret,
                               engine::BinaryWriter& out);
    static std::optional<std::vector<std::uint8_t>> ReadContainer(std::span<const std::uint8_t> file,
                                                                  const std::string& secret);

    // Sections of enumeration-keyed entries: a signed 32-bit count, then name and value per entry.
    // Writing a key without a name raises IoError "Key is not enum constant". The string map keeps
    // only names that match exactly; the int map matches names ignoring case and fails the read on
    // an unknown one.
    template <typename E>
    static void WriteEnumStringDictionary(engine::BinaryWriter& writer, const std::map<E, std::string>& map);
    template <typename E>
    static std::map<E, std::string> ReadEnumStringDictionary(engine::BinaryReader& reader);
    template <typename E>
    static void WriteEnumIntDictionary(engine::BinaryWriter& writer, const std::map<E, int>& map);
    template <typename E>
    static std::map<E, int> ReadEnumIntDictionary(engine::BinaryReader& reader);

    static bool ArraysAreEqual(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

private:
    struct Newest {
        int slot = -1;
        std::optional<engine::FileStore::TimePoint> time;
        bool plain = false;  // the plain file (no slot number) is among the files
    };
    // The newest file of `path` and the slot of the newest intact copy (`intact`: known to be one).
    static Newest MostRecentSlot(engine::FileStore& store, const std::string& path, int slots,
                                 const std::string& secret, std::string_view intact = {});
    // What MostRecentSlot would find, worked out from the remembered slot files alone (their times,
    // moved back as it moves them); nothing when the files are not as the last save left them.
    static std::optional<Newest> FromRemembered(engine::FileStore& store, const SaveSlots& slots);
    // Names the slot files of `path` in `slots` (forgetting what it knew of another path or store).
    static void UseSlots(engine::FileStore& store, SaveSlots& slots, const std::string& path, int count);
    // Remembers `newest` when the files agree with it: no file at all, or slot files only, the newest of
    // them intact.
    static void Remember(engine::FileStore& store, SaveSlots& slots, const Newest& newest);
    static std::vector<std::string> Targets(engine::FileStore& store, const std::string& path, int redundancy,
                                            int slots, const std::string& secret,
                                            std::optional<engine::FileStore::TimePoint>& newest);
    // Writes `copy` to each target, stamped a step apart after `newest`; the number of copies that
    // count. `clean` is false when any write or stamp failed.
    static int WriteCopies(engine::FileStore& store, std::span<const std::string* const> targets,
                           std::span<const std::uint8_t> copy,
                           std::optional<engine::FileStore::TimePoint> newest, bool& clean);
    template <typename E>
    static std::string_view KeyName(E key);
};

template <typename E>
std::string_view FileUtil::KeyName(E key) {
    const std::string_view name = EnumText<E>::Name(key);
    if (name.empty()) throw engine::IoError("Key is not enum constant");
    return name;
}

template <typename E>
void FileUtil::WriteEnumStringDictionary(engine::BinaryWriter& writer, const std::map<E, std::string>& map) {
    writer.WriteInt32(std::int32_t(map.size()));
    for (const auto& [key, value] : map) {
        writer.WriteString(KeyName(key));
        writer.WriteString(value);
    }
}

template <typename E>
std::map<E, std::string> FileUtil::ReadEnumStringDictionary(engine::BinaryReader& reader) {
    std::map<E, std::string> out;
    const std::int32_t count = reader.ReadCount(2);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string name = reader.ReadString();
        std::string value = reader.ReadString();
        if (const auto key = ParseEnumExact<E>(name)) out[*key] = std::move(value);
    }
    return out;
}

template <typename E>
void FileUtil::WriteEnumIntDictionary(engine::BinaryWriter& writer, const std::map<E, int>& map) {
    writer.WriteInt32(std::int32_t(map.size()));
    for (const auto& [key, value] : map) {
        writer.WriteString(KeyName(key));
        writer.WriteInt32(value);
    }
}

template <typename E>
std::map<E, int> FileUtil::ReadEnumIntDictionary(engine::BinaryReader& reader) {
    std::map<E, int> out;
    const std::int32_t count = reader.ReadCount(5);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string name = reader.ReadString();
        const std::int32_t value = reader.ReadInt32();
        const auto key = ParseEnumIgnoringCase<E>(name);
        if (!key) throw SaveFormatError("Requested value '" + name + "' was not found");
        out[*key] = value;
    }
    return out;
}
