// Every benchmark program counts its heap allocations through the global operator new below
// (bench/support/CountingNew.cpp), so a bench can report allocations per frame.
#pragma once

#include <atomic>

// Allocations made by operator new and new[] since the program started.
extern std::atomic<long long> g_allocations;

namespace bench {

// Allocations made by the calling thread since it started: a frame's own figure, without what a
// worker (the sound clips rendered ahead) allocates at the same time.
long long ThreadAllocations();

// While on, every counted allocation of the calling thread also records its call stack, to find
// where a frame allocates.
void TraceAllocations(bool on);
// Ends a frame's trace: its call stacks join the recorded ones if `keep`, and are forgotten if not.
void EndFrameTrace(bool keep);
// Prints the recorded call stacks to stderr, most frequent first (the top `count` of them), with the
// functions named by addr2line, and forgets them.
void PrintAllocationTraces(int count);

}  // namespace bench
