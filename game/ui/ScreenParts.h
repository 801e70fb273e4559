#pragma once
// Small look-ups the shop and reward screens share: a named child's widget, shown or hidden, with
// its text set. A part missing from a template is skipped, so a designer's rename never crashes.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace screen_parts {

template <typename T>
T* Find(engine::GameObject& root, const std::string& child) {
    engine::Transform* t = root.transform().Find(child);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

inline engine::GameObject* Object(engine::GameObject& root, const std::string& child) {
    engine::Transform* t = root.transform().Find(child);
    return t ? &t->gameObject() : nullptr;
}

inline void Show(engine::GameObject& root, const std::string& child, bool shown) {
    if (engine::GameObject* o = Object(root, child)) o->SetActive(shown);
}

// 12,500 for 12500.
std::string Thousands(long long value);

// Sets the text of the child's label or button.
void SetText(engine::GameObject& root, const std::string& child, const std::string& text);

}  // namespace screen_parts
