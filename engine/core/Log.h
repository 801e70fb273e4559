#pragma once
// The engine's log: three levels, an in-memory sink that tests read, optional echo to stderr.
// Messages are fixed texts so tests can assert on them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };
    struct Entry {
        Level level;
        std::string message;
    };

    // Write to the log of the current world (stderr when no world exists).
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);

    void Write(Level level, std::string_view message);
    const std::vector<Entry>& Entries() const { return _entries; }
    bool Contains(std::string_view fragment) const;
    int Count(Level level) const;
    void Clear() { _entries.clear(); }

    Level echoLevel = Level::Warning;  // entries at or above this level also go to stderr
    bool echo = true;
    std::size_t keep = 10000;  // the sink keeps at most this many entries (oldest dropped)

private:
    std::vector<Entry> _entries;
};

}  // namespace engine
