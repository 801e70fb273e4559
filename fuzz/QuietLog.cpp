// The fuzz build's log: the readers' warnings are expected by the thousand, so they go nowhere.
// (The game's log writes to the current world, which the fuzz build does not have.)
#include "engine/core/Log.h"

namespace engine {

void Log::Info(std::string_view) {}
void Log::Warning(std::string_view) {}
void Log::Error(std::string_view) {}

}  // namespace engine
