#include "bench/support/CountingNew.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

std::atomic<long long> g_allocations{0};

namespace {

using Stack = std::array<void*, 32>;

std::atomic<bool> g_tracing{false};
thread_local bool t_recording = false;  // the trace's own allocations are neither counted nor traced
thread_local bool t_traced = false;     // this thread's allocations are traced while tracing is on
thread_local long long t_allocations = 0;
std::map<Stack, long long>* g_traces = nullptr;  // the frames kept so far
std::map<Stack, long long>* g_frame = nullptr;   // the frame being traced

void Count() {
    if (t_recording) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
    if (!t_traced || !g_tracing.load(std::memory_order_relaxed)) return;
    t_recording = true;
    Stack stack{};
    backtrace(stack.data(), int(stack.size()));
    if (!g_frame) g_frame = new std::map<Stack, long long>;
    ++(*g_frame)[stack];
    t_recording = false;
}

// "function at file:line" for an address, by asking addr2line about the module that holds it; a call
// inlined into its caller names the inlined function first, then the one it sits in.
std::string Describe(void* address) {
    static std::map<void*, std::string> known;
    if (auto it = known.find(address); it != known.end()) return it->second;
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return "?";
    // The return address points after the call; step back one byte to name the calling line.
    const auto offset = reinterpret_cast<char*>(address) - static_cast<char*>(info.dli_fbase) - 1;
    char command[1024];
    std::snprintf(command, sizeof command, "addr2line -f -C -i -e '%s' 0x%lx", info.dli_fname, long(offset));
    std::string text;
    if (FILE* pipe = popen(command, "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string part = line;
            if (!part.empty() && part.back() == '\n') part.pop_back();
            text += text.empty() ? part : "  " + part;
        }
        pclose(pipe);
    }
    if (text.empty()) text = info.dli_fname;
    // Long template and parameter lists say little here: keep the start of the name and the line.
    const auto at = text.find("  ");
    if (at != std::string::npos && at > 110) text = text.substr(0, 100) + "..." + text.substr(at);
    return known[address] = text;
}

}  // namespace

namespace bench {

long long ThreadAllocations() { return t_allocations; }

void TraceAllocations(bool on) {
    t_traced = on;
    if (on) {
        t_recording = true;
        Stack warm{};
        backtrace(warm.data(), int(warm.size()));  // the first call loads the unwinder
        t_recording = false;
    }
    g_tracing.store(on);
}

void EndFrameTrace(bool keep) {
    if (!g_frame) return;
    t_recording = true;
    if (keep) {
        if (!g_traces) g_traces = new std::map<Stack, long long>;
        for (const auto& [stack, n] : *g_frame) (*g_traces)[stack] += n;
    }
    g_frame->clear();
    t_recording = false;
}

void PrintAllocationTraces(int count) {
    std::fprintf(stderr, "=== allocation call stacks\n");
    EndFrameTrace(true);
    t_recording = true;
    std::vector<std::pair<long long, Stack>> sorted;
    if (g_traces)
        for (const auto& [stack, n] : *g_traces) sorted.emplace_back(n, stack);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int i = 0; i < count && i < int(sorted.size()); ++i) {
        std::fprintf(stderr, "--- %lld allocations from:\n", sorted[i].first);
        // Frames 0 and 1 are Count and operator new.
        for (std::size_t f = 2; f < sorted[i].second.size() && sorted[i].second[f]; ++f)
            std::fprintf(stderr, "    %s\n", Describe(sorted[i].second[f]).c_str());
    }
    delete g_traces;
    g_traces = nullptr;
    delete g_frame;
    g_frame = nullptr;
    t_recording = false;
}

}  // namespace bench

void* operator new(std::size_t n) {
    Count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    Count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
