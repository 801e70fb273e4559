#pragma once
// An observable value: setting Value raises OnChange only when it differs; FireOnChange() always raises.
#include "engine/core/Event.h"

template <typename T>
class Variable {
public:
    Variable() = default;
    explicit Variable(T initial) : _value(std::move(initial)) {}

    const T& Value() const { return _value; }
    void SetValue(const T& v) {
        if (v == _value) return;
        _value = v;
        OnChange.Invoke(_value);
    }
    Variable& operator=(const T& v) {
        SetValue(v);
        return *this;
    }
    operator const T&() const { return _value; }
    void FireOnChange() { OnChange.Invoke(_value); }

    engine::Event<T> OnChange;

private:
    T _value{};
};
