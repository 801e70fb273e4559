#pragma once
// While a component loads its authored fields, the scene builder keeps one of these open: it says
// where the fields come from (template, object path, component) and notes which fields the
// component asked for. The field readers of engine/core/Json.h use it to name the template, the
// object, the component and the field in every warning, and when the component is done the
// builder warns once for each field nobody asked for. Only the innermost open scope counts; none
// is open outside a component's Load, so nothing of it outlives the load.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class FieldLoadScope {
public:
    FieldLoadScope(const nlohmann::json& data, std::string origin, std::string objectPath,
                   std::string component);
    ~FieldLoadScope();
    FieldLoadScope(const FieldLoadScope&) = delete;
    FieldLoadScope& operator=(const FieldLoadScope&) = delete;

    static FieldLoadScope* Current();

    // Notes that `value` (found under `key` in `parent`) was read; returns the field's name for
    // messages ("coinEffect.duration"), or the key alone when `parent` is not part of this entry.
    std::string Touch(const nlohmann::json& parent, const char* key, const nlohmann::json* value);
    // "Template "Prefabs/Character", object "Character", component Character, field "jumpHeight": "
    std::string Where(const std::string& field) const;
    // One warning for every field of the entry that was never read (the listed keys excepted).
    void WarnUnread(std::initializer_list<const char*> builderKeys) const;

private:
    bool FindPath(const nlohmann::json& within, const nlohmann::json& target, std::string& path,
                  int depth) const;

    const nlohmann::json& _data;
    std::string _origin, _objectPath, _component;
    std::vector<const nlohmann::json*> _touched;  // top-level values of the entry that were read
    FieldLoadScope* _outer;
};

}  // namespace engine
