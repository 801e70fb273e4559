/*
 * Sends messages to the current world's log, or straight to stderr when there is no world. A
 * world's log may echo a message and then stores its own copy for later queries.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/World.h"

namespace engine {

namespace {
const char* LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::Info: return "info";
        case Log::Level::Warning: return "warning";
        case Log::Level::Error: return "error";
    }
    return "?";
}
void Route(Log::Level level, std::string_view message) {
    if (World* w = World::CurrentOrNull()) {
        w->log.Write(level, message);
    } else {
        // A string_view need not end in a null character, so the length is passed along.
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
    }
}
}  // namespace

void Log::Info(std::string_view m) { Route(Level::Info, m); }
void Log::Warning(std::string_view m) { Route(Level::Warning, m); }
void Log::Error(std::string_view m) { Route(Level::Error, m); }

void Log::Write(Level level, std::string_view message) {
    // The comparison relies on Level being declared from least to most severe.
    if (echo && level >= echoLevel)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
    // Drops the oldest half at once, so erasing stays rare: at 10000 entries 5000 go.
    if (_entries.size() >= keep) _entries.erase(_entries.begin(), _entries.begin() + keep / 2);
    _entries.push_back({level, std::string(message)});
}

bool Log::Contains(std::string_view fragment) const {
    for (auto& e : _entries)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

int Log::Count(Level level) const {
    int n = 0;
    for (auto& e : _entries) n += e.level == level;
    return n;
}

}  // namespace engine
