#pragma once
// The run trace: one JSON object per line, written to the file given with --trace. Any subsystem may
// add an event ("piece", "pickup", "powerup", "death", ...) with its own fields; every line also gets
// the game time, the frame number and the event name, so a run can be read back in order.
// It is a service of the world (a test gets a fresh, closed trace); when no file is open every call is
// a cheap no-op, so callers check Trace::On() before building costly fields.
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

class Trace {
public:
    static Trace& Instance();
    // True when the current world's trace writes to a file.
    static bool On();
    // Adds one event line to the current world's trace (nothing when it is off).
    static void Write(const std::string& event, nlohmann::json fields = nlohmann::json::object());

    // Opens (truncates) the file; false and a log line when it cannot be opened.
    bool Open(const std::string& path);
    void Close();
    bool isOpen() const { return _out.is_open(); }
    const std::string& path() const { return _path; }
    std::uint64_t linesWritten() const { return _lines; }

    void Event(const std::string& event, nlohmann::json fields = nlohmann::json::object());

private:
    std::ofstream _out;
    std::string _path;
    std::uint64_t _lines = 0;
};
