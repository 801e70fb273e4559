#pragma once
// The sounds of the power-ups, in one place: the power-down and start clips and the magnet loop. Every
// power-up goes through here rather than through the sound manager directly, so the calls are recorded
// (tests assert that a stopped power-up stays silent) and the way to the speakers is one function.
// A service of the world.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CharacterAttachmentAudio {
public:
    static CharacterAttachmentAudio& Instance();

    // Plays a clip by name (an empty name is skipped).
    static void Play(const std::string& clip);
    // Selects the magnet loop and starts or stops it.
    static void MagnetLoop(bool on);
    // The same for the jetpack's loop.
    static void FlypackLoop(bool on);

    // How often a call was asked for: a clip name, or "magnet:on" / "magnet:off", "flypack:on" /
    // "flypack:off" for the loops.
    int Count(std::string_view call) const;
    // Counts one more of `call`.
    void Note(std::string_view call);

private:
    // The counts by the name's hash, in a fixed table: noting a call never reaches the heap. The
    // power-ups have a handful of sounds; a name beyond the table's room is not counted.
    struct Tally {
        std::uint64_t hash = 0;
        int count = 0;
    };
    std::array<Tally, 64> _tally{};
};
