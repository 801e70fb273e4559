#pragma once
// The authored JSON (scenes, templates, track pieces) in a compact binary form, made from assets/ by
// the build, so loading neither reads nor parses the text. The JSON stays the authored form: each
// entry keeps the SHA-1, size and modification time of the file it was made from, and is used only
// while the file still has that content. A file whose size and time are unchanged is taken as
// unchanged, as a build tool would; any other is read and hashed, and used if its hash still agrees.
// A cache that is missing, damaged or older than a file is set aside at the first sign of it, with
// one log line, and everything is read from the JSON text from then on.
//
// The file: "LWAC", a format number, a table of every key and string (each stored once), then one
// entry per file: its resource path, the source's SHA-1, size and time, and its value. Values are
// tagged: small numbers as varints, floats in 4 bytes when that keeps them exact, strings by index.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/storage/Sha1.h"

namespace engine {

class AssetCache {
public:
    using Digest = Sha1Digest;
    static Digest Sha1(std::string_view bytes);

    // ---- making one
    // Writes every *.json file under `root` (its resource path is the file's path under root without
    // ".json") to `file`, through a temporary file renamed over it. Files the parser rejects get no
    // value: they are read (and reported) as text. False, with the reason, when it cannot be made.
    static bool Write(const std::string& root, const std::string& file, std::string* error);

    // ---- reading one
    explicit AssetCache(std::string file) : _file(std::move(file)) {}
    // The value of the resource `path`, whose JSON text is the file `source`, when the cache holds it
    // for that very text; nothing when there is no such file, or once the cache has been found
    // missing, damaged or stale (logged once).
    std::optional<nlohmann::json> Find(std::string_view path, const std::string& source);
    const std::string& file() const { return _file; }
    // Whether the cache has been set aside.
    bool setAside() const { return _state == State::SetAside; }
    std::size_t hits() const { return _hits; }

private:
    enum class State { Unopened, Open, SetAside };
    struct Entry {
        Digest digest;
        std::uint64_t sourceSize;
        std::int64_t sourceTime;  // nanoseconds
        std::size_t offset, size;
    };
    bool Open();
    void SetAside(const std::string& why);

    std::string _file;
    State _state = State::Unopened;
    std::string _bytes;
    std::vector<std::string_view> _strings;
    std::unordered_map<std::string_view, Entry> _entries;
    std::size_t _hits = 0;
};

}  // namespace engine
