#include "engine/storage/Resources.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/JsonParser.h"

namespace engine {

Resources::Resources() : _parser(std::make_unique<JsonParser>()) {}
Resources::~Resources() = default;

std::string Resources::DefaultRoot() {
    const char* env = std::getenv("LANEWAY_ASSETS");
    if (env && *env) return env;
    return LANEWAY_ASSETS_DIR;
}

void Resources::SetRoot(const std::string& root) {
    _root = root;
    _jsonCache.clear();
}

std::string Resources::FullPath(const std::string& rel) const {
    if (rel.find("..") != std::string::npos) return "";
    return _root + "/" + rel;
}

std::optional<std::string> Resources::ReadFile(const std::string& rel) const {
    const std::string f = FullPath(rel);
    if (f.empty()) return std::nullopt;
    std::ifstream in(f, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
    return ReadFile(path + ".txt");
}

bool Resources::TextExists(const std::string& path) const {
    std::ifstream in(FullPath(path + ".txt"));
    return bool(in);
}

const nlohmann::json* Resources::LoadJson(const std::string& path) const {
    auto it = _jsonCache.find(path);
    if (it != _jsonCache.end()) return it->second.get();
    auto text = ReadFile(path + ".json");
    std::unique_ptr<nlohmann::json> parsed;
    if (text) {
        try {
            parsed = std::make_unique<nlohmann::json>(_parser->Parse(*text));
        } catch (const nlohmann::json::parse_error& e) {
            Log::Error("Malformed JSON in \"" + path + ".json\": " + e.what());
        }
    }
    auto* raw = parsed.get();
    _jsonCache[path] = std::move(parsed);
    return raw;
}

}  // namespace engine
