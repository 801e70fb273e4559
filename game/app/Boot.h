#pragma once
// The program's start-up as one call, shared by main, the end-to-end tests and the benchmarks: the
// project's layers, the options of the command line (wall clock, seed, trace, debug keys), the boot
// scene with the start-up component, and the loading screen bringing in the game scene. It returns
// once the menu stage's first frame has run, or false (with a log line) when any step failed.
namespace engine {
class World;
}
struct CommandLine;

bool Boot(engine::World& world, const CommandLine& options);
