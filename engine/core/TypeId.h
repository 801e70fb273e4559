#pragma once
// Type identity without RTTI casts: every component class declares ENGINE_COMPONENT(Self, Base),
// which gives it a unique static id and an IsTypeOf() that walks its base chain. Lookups then use a
// checked static_cast instead of dynamic_cast.

namespace engine {

using TypeId = const void*;

template <typename T>
TypeId TypeIdOf() {
    static const char tag = 0;
    return &tag;
}

}  // namespace engine

#define ENGINE_COMPONENT(Self, Base)                                                                    \
public:                                                                                                 \
    static ::engine::TypeId StaticType() { return ::engine::TypeIdOf<Self>(); }                         \
    bool IsTypeOf(::engine::TypeId t) const override { return t == StaticType() || Base::IsTypeOf(t); } \
    const char* TypeName() const override { return #Self; }                                             \
                                                                                                        \
private:
