#pragma once
// The profile's save payload: the version, the profile section (one text value per key, in the key
// table's order), and the stock and tier sections of the upgrades. It turns a profile into bytes and
// back, and knows nothing of files, so the rules of each entry can be tested on bytes alone and the
// profile's load can try one intact copy after another.
//
// Reading fills every value of the profile, from its entry or the value a missing entry stands for,
// so a read either replaces the whole profile or raises (engine::IoError for bytes that cannot be
// read, SaveFormatError for a value that breaks a format rule); a caller that catches it tries the
// next copy or makes a new profile. Unknown names (a helmet, upgrade, statistic or character of
// another version) and values out of range are skipped or bounded with a warning that names the
// source, the entry and the name.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/storage/BinaryWriter.h"

class PlayerInfo;

class ProfilePayload {
public:
    static constexpr std::int32_t kVersion = 1;

    // Room for a played profile's payload, reserved once so a save seldom grows its buffer.
    static constexpr std::size_t kTypicalSize = 8192;

    static std::vector<std::uint8_t> Write(const PlayerInfo& profile);
    // The same bytes into `writer` (emptied first), with `room` as the text each entry's value is made
    // in; both keep their room, so a writer and a text kept between saves stop growing.
    static void Write(const PlayerInfo& profile, engine::BinaryWriter& writer, std::string& room);
    // `source` names the copy in warnings (the slot file's name).
    static void Read(std::span<const std::uint8_t> bytes, PlayerInfo& profile, const std::string& source);
};
