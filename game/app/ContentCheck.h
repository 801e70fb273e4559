#pragma once
// What a run cannot do without, checked once the game scene is loaded: a normal track piece that
// can be laid where a run starts, and a runner with its mover. Without them a run would go on over
// nothing for ever, so start-up stops instead, naming what is missing. Lesser faults (a piece
// without ground) are warnings.
#include <string>
#include <vector>

namespace ContentCheck {

struct Result {
    std::vector<std::string> errors;    // start-up stops
    std::vector<std::string> warnings;  // the game goes on
};

// Checks the current world's scene and logs every finding.
Result Run();

}  // namespace ContentCheck
