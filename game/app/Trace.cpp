/*
 * Builds each event as a JSON object and appends it to the file held by the world's trace. On and
 * Write look the service up without creating it, so they also work with no current world.
 */
#include "game/app/Trace.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

Trace& Trace::Instance() { return engine::World::Current().Service<Trace>(); }

bool Trace::On() {
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return false;
    Trace* t = w->ServiceIfExists<Trace>();
    return t && t->isOpen();
}

void Trace::Write(const std::string& event, nlohmann::json fields) {
    engine::World* w = engine::World::CurrentOrNull();
    if (!w) return;
    Trace* t = w->ServiceIfExists<Trace>();
    if (t && t->isOpen()) t->Event(event, std::move(fields));
}

bool Trace::Open(const std::string& path) {
    // Closing first lets one trace move to another file; after a failed open it stays closed with
    // an empty path.
    Close();
    _out.open(path, std::ios::out | std::ios::trunc);
    if (!_out.is_open()) {
        engine::Log::Error("Could not open the trace file '" + path + "'.");
        return false;
    }
    _path = path;
    _lines = 0;
    return true;
}

void Trace::Close() {
    if (_out.is_open()) _out.close();
    _path.clear();
}

void Trace::Event(const std::string& event, nlohmann::json fields) {
    if (!_out.is_open()) return;
    nlohmann::json line = nlohmann::json::object();
    if (engine::World* w = engine::World::CurrentOrNull()) {
        line["t"] = w->clock.time;
        line["frame"] = w->clock.frameCount;
    }
    line["event"] = event;
    if (fields.is_object()) {
        // Copied after the standard keys, so a field named "t", "frame" or "event" replaces the
        // standard one. A bare 7 becomes "value": 7.
        for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    } else if (!fields.is_null()) {
        line["value"] = std::move(fields);
    }
    _out << line.dump() << '\n';
    // Flushed line by line, so the events before a crash are not lost in the stream's buffer.
    _out.flush();
    ++_lines;
}
