#pragma once
// Component types by name, so templates can create them. A type registers once in its .cpp:
//   ENGINE_REGISTER_COMPONENT(Coin);
// The registry is fixed at program start (it is configuration, not state: nothing to reset).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const std::string& name, Factory factory);
    template <typename T>
    static bool Register(const std::string& name) {
        return Register(name, [] { return std::make_unique<T>(); });
    }
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);

private:
    static std::map<std::string, Factory>& Table();
};

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT(Type) \
    static const bool _engine_registered_##Type = ::engine::ComponentRegistry::Register<Type>(#Type)
