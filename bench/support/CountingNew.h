// Every benchmark program counts its heap allocations through the global operator new below
// (bench/support/CountingNew.cpp), so a bench can report allocations per frame.
#pragma once

#include <atomic>

// Allocations made by operator new and new[] since the program started.
extern std::atomic<long long> g_allocations;
