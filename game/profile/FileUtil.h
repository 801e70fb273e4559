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
// Errors are exceptions: std::invalid_argument / std::out_of_range naming the bad argument,
// engine::IoError ("All attempts to write failed", "File is corrupt along with all redundant files")
// and engine::FileNotFoundError. A caller that owns the whole operation catches them.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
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

    // Writes `length` bytes of `data` from `offset` (-1: to the end) as redundancy + 1 copies in the
    // slots of `path` (or to `path` itself when redundancy is 0 and slots below 1), and likewise for
    // `alternatePath`. Throws when the arguments are bad or no copy was written.
    static void Save(engine::FileStore& store, const std::string& path, std::span<const std::uint8_t> data,
                     const std::string& secret, int offset = 0, int length = -1, int redundancy = 1,
                     int slots = kMaxSlots, const std::optional<std::string>& alternatePath = std::nullopt,
                     int alternateRedundancy = 0, int alternateSlots = 0);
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
    };
    static Newest MostRecentSlot(engine::FileStore& store, const std::string& path, int slots,
                                 const std::string& secret);
    static std::vector<std::string> Targets(engine::FileStore& store, const std::string& path, int redundancy,
                                            int slots, const std::string& secret,
                                            std::optional<engine::FileStore::TimePoint>& newest);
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
