#pragma once
// Read-only resources rooted at assets/: the text resource "Text/Upgrades" is assets/Text/Upgrades.txt,
// a template "Prefabs/Coin" is assets/Prefabs/Coin.json. Parsed templates are cached.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine {

class AssetCache;
class JsonParser;

class Resources {
public:
    Resources();
    ~Resources();
    // A new root drops the parsed templates; the build's own assets folder also brings the build's
    // asset cache (the binary form of its JSON), any other root none until UseCache names one.
    void SetRoot(const std::string& root);
    const std::string& root() const { return _root; }
    // The build's assets folder, or $LANEWAY_ASSETS when set.
    static std::string DefaultRoot();

    std::optional<std::string> LoadText(const std::string& path) const;  // path + ".txt"
    bool TextExists(const std::string& path) const;
    // Template or scene JSON (path + ".json"); nullptr when missing or malformed (logged with the file).
    const nlohmann::json* LoadJson(const std::string& path) const;
    std::optional<std::string> ReadFile(const std::string& relativePath) const;  // any file, as is
    std::string FullPath(const std::string& relativePath) const;
    // Reads templates through the asset cache `file` ("" for none), checked against the JSON files.
    void UseCache(const std::string& file);
    const AssetCache* cache() const { return _cache.get(); }

private:
    std::string _root;
    std::unique_ptr<JsonParser> _parser;
    std::unique_ptr<AssetCache> _cache;
    mutable std::map<std::string, std::unique_ptr<nlohmann::json>> _jsonCache;
};

}  // namespace engine
