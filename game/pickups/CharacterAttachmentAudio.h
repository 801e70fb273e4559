#pragma once
// The sounds of the power-ups, in one place: the power-down and start clips and the magnet loop. Every
// power-up goes through here rather than through the sound manager directly, so the calls are recorded
// (tests assert that a stopped power-up stays silent) and the way to the speakers is one function.
// A service of the world.
#include <string>
#include <vector>

class CharacterAttachmentAudio {
public:
    static CharacterAttachmentAudio& Instance();

    // Plays a clip by name (an empty name is skipped).
    static void Play(const std::string& clip);
    // Selects the magnet loop and starts or stops it.
    static void MagnetLoop(bool on);
    // The same for the jetpack's loop.
    static void FlypackLoop(bool on);

    // What was asked, in order: clip names, and "magnet:on" / "magnet:off", "flypack:on" / "flypack:off"
    // for the loops.
    std::vector<std::string> calls;
    int Count(const std::string& call) const;
};
