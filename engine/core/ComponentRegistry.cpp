/*
 * Keeps one factory per type name: registering a name again replaces its factory, and creating an
 * unknown name gives null.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Table() {
    // Built on first use, so static initialisers in different files may register in any order.
    static std::map<std::string, Factory> table;
    return table;
}

bool ComponentRegistry::Register(const std::string& name, Factory factory) {
    Table()[name] = std::move(factory);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return Table().count(name) != 0; }

}  // namespace engine
