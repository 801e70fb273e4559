#pragma once
// What a run cannot do without, checked once the game scene is loaded: a normal track piece that
// can be laid where a run starts, and a runner with its mover. Without them a run would go on over
// nothing for ever, so start-up stops instead, naming what is missing. Lesser faults (a piece
// without ground) are warnings. The scene builds its track pieces after the menu's first frames:
// they are checked then, before the first run is laid on them, and a failure there ends the game.
#include <string>
#include <vector>

namespace ContentCheck {

struct Result {
    std::vector<std::string> errors;    // start-up stops
    std::vector<std::string> warnings;  // the game goes on
};

// Checks the current world's scene and logs every finding (the track's pieces only once built).
Result Run();
// Checks the track's pieces when the last of them is built, and asks the game to quit when a run
// could not be laid on them.
void CheckTrackWhenBuilt();
// Whether that later check found an error (the program then ends with a failure).
bool FailedLater();

}  // namespace ContentCheck
