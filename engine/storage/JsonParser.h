#pragma once
// Parses the authored JSON (scenes, templates, track pieces) into nlohmann-json values, which every
// loader reads. Several megabytes of track pieces are read at start-up, so where simdjson is built in
// it does the parsing and the values are built from its document; a text it rejects goes through
// nlohmann-json again, whose message names the fault's place. Holds its buffers from file to file.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

class JsonParser {
public:
    JsonParser();
    ~JsonParser();
    JsonParser(const JsonParser&) = delete;
    JsonParser& operator=(const JsonParser&) = delete;

    // The value of `text`; throws nlohmann::json::parse_error on malformed text.
    nlohmann::json Parse(const std::string& text);

private:
    struct Fast;
    std::unique_ptr<Fast> _fast;
};

}  // namespace engine
