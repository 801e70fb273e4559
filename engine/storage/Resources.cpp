/*
 * Turns resource names into file text or parsed JSON under one root folder. LoadJson asks its own
 * map first, then the asset cache when there is one, and only then reads and parses the file; it
 * keeps the outcome, so later calls for that name touch no disk. SetRoot has to come before the
 * loads, since paths are joined to the root it stores.
 */
#include "engine/storage/Resources.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AssetCache.h"
#include "engine/storage/JsonParser.h"
#include "engine/storage/WholeFile.h"

namespace engine {

namespace {
// simdjson reads up to 64 bytes past the end of a text; a string with that much spare capacity is
// parsed where it lies.
constexpr std::size_t kReadPadding = 64;
}  // namespace

Resources::Resources() : _parser(std::make_unique<JsonParser>()) {}
// Defined here because unique_ptr needs the complete JsonParser and AssetCache to delete them, and
// the header only declares both.
Resources::~Resources() = default;

std::string Resources::DefaultRoot() {
    const char* env = std::getenv("LANEWAY_ASSETS");
    if (env && *env) return env;
    return LANEWAY_ASSETS_DIR;
}

void Resources::SetRoot(const std::string& root) {
    _root = root;
    // Destroys the parsed documents, so pointers that LoadJson gave out earlier dangle from here
    // on; UseCache does the same.
    _jsonCache.clear();
#ifdef LANEWAY_ASSET_CACHE
    // The folders are compared as plain strings: the same folder spelled another way counts as a
    // different root and gets no cache.
    UseCache(root == LANEWAY_ASSETS_DIR ? LANEWAY_ASSET_CACHE : "");
#else
    UseCache("");
#endif
}

void Resources::UseCache(const std::string& file) {
    _cache = file.empty() ? nullptr : std::make_unique<AssetCache>(file);
    _jsonCache.clear();
}

std::string Resources::FullPath(const std::string& rel) const {
    // Two dots are refused anywhere, so a name like "a..b" fails as well as "../a". ReadFile takes
    // the empty result as a refusal.
    if (rel.find("..") != std::string::npos) return "";
    return _root + "/" + rel;
}

std::optional<std::string> Resources::ReadFile(const std::string& rel) const {
    const std::string f = FullPath(rel);
    if (f.empty()) return std::nullopt;
    // Room for the JSON parser's padding: the parser then reads the text in place instead of
    // copying megabytes of track pieces again.
    return ReadWholeFile(f, kReadPadding);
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
    std::unique_ptr<nlohmann::json> parsed;
    if (_cache && path.find("..") == std::string::npos) {
        if (std::optional<nlohmann::json> cached = _cache->Find(path, FullPath(path + ".json")))
            parsed = std::make_unique<nlohmann::json>(std::move(*cached));
    }
    const auto text = parsed ? std::nullopt : ReadFile(path + ".json");
    if (text) {
        try {
            parsed = std::make_unique<nlohmann::json>(_parser->Parse(*text));
        } catch (const nlohmann::json::parse_error& e) {
            Log::Error("Malformed JSON in \"" + path + ".json\": " + e.what());
        }
    }
    auto* raw = parsed.get();
    // A missing or malformed file is stored as null, so it is not tried again until the map is
    // cleared.
    _jsonCache[path] = std::move(parsed);
    return raw;
}

}  // namespace engine
