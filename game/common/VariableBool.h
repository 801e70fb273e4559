#pragma once
// A boolean that is true while at least one holder is registered (the squeezed collider of a roll is
// held by the roll, a helmet ability, ...). Adding a holder twice counts once.
#include <algorithm>
#include <vector>

#include "engine/core/Event.h"

class VariableBool {
public:
    using Holder = const void*;

    VariableBool() { _holders.reserve(4); }  // a few holders at once take no heap in play

    bool Value() const { return !_holders.empty(); }
    operator bool() const { return Value(); }
    void Add(Holder h) {
        const bool before = Value();
        if (std::find(_holders.begin(), _holders.end(), h) == _holders.end()) _holders.push_back(h);
        Changed(before);
    }
    void Remove(Holder h) {
        const bool before = Value();
        std::erase(_holders, h);
        Changed(before);
    }
    void Clear() {
        const bool before = Value();
        _holders.clear();
        Changed(before);
    }
    bool Holds(Holder h) const { return std::find(_holders.begin(), _holders.end(), h) != _holders.end(); }
    void FireOnChange() { OnChange.Invoke(Value()); }

    engine::Event<bool> OnChange;

private:
    void Changed(bool before) {
        if (before != Value()) OnChange.Invoke(Value());
    }
    std::vector<Holder> _holders;
};
