/*
 * Keeps integer counters in arrays indexed by enum value, each beside an array of listener lists
 * with the same index. Both enum Set overloads check the index, drop an unchanged value, store and
 * then invoke, but only the Stat one raises the dirty flag, because TempStat values are not saved.
 * Access by name resolves through ParseStat and continues in the Stat overloads. Clear and Copy go
 * through Set as well, while Parse fills a fresh object's array directly.
 */
#include "game/profile/Statistics.h"

#include "engine/core/Log.h"
#include "game/profile/Globals.h"

namespace {
bool InRange(int index, int count) { return index >= 0 && index < count; }
}  // namespace

int Statistics::operator[](Stat stat) const {
    const int i = int(stat);
    return InRange(i, kStatCount) ? _values[i] : 0;
}

void Statistics::Set(Stat stat, int value) {
    const int i = int(stat);
    // The equality test keeps a repeated value from marking the profile for saving or waking
    // listeners.
    if (!InRange(i, kStatCount) || _values[i] == value) return;
    _values[i] = value;
    _dirty = true;
    // Invoked after the store, so a handler that reads this counter back sees the new value.
    if (_statChangedHandlers[i]) _statChangedHandlers[i]->Invoke(stat, value);
}

int Statistics::operator[](TempStat stat) const {
    const int i = int(stat);
    return InRange(i, kTempStatCount) ? _tempStatValues[i] : 0;
}

void Statistics::Set(TempStat stat, int value) {
    const int i = int(stat);
    if (!InRange(i, kTempStatCount) || _tempStatValues[i] == value) return;
    _tempStatValues[i] = value;
    if (_tempStatChangedHandlers[i]) _tempStatChangedHandlers[i]->Invoke(stat, value);
}

int Statistics::operator[](std::string_view name) const {
    const auto stat = ParseStat(name);
    if (!stat) {
        engine::Log::Warning("Unknown statistic \"" + std::string(name) + "\"");
        return 0;
    }
    return (*this)[*stat];
}

void Statistics::Set(std::string_view name, int value) {
    const auto stat = ParseStat(name);
    if (!stat) {
        engine::Log::Warning("Unknown statistic \"" + std::string(name) + "\", not changed");
        return;
    }
    Set(*stat, value);
}

engine::EventHandle Statistics::AddStatChangedHandler(Stat stat, Handler handler) {
    const int i = int(stat);
    if (!InRange(i, kStatCount)) return 0;
    auto& list = _statChangedHandlers[i];
    // Later subscribers to the same counter share this list; the Remove and Any methods treat a
    // null list as having no listeners.
    if (!list) list = std::make_unique<engine::Event<Stat, int>>();
    return list->Add(std::move(handler));
}

void Statistics::RemoveStatChangedHandler(Stat stat, engine::EventHandle handle) {
    const int i = int(stat);
    if (InRange(i, kStatCount) && _statChangedHandlers[i]) _statChangedHandlers[i]->Remove(handle);
}

bool Statistics::AnyListenerForStat(Stat stat) const {
    const int i = int(stat);
    return InRange(i, kStatCount) && _statChangedHandlers[i] && !_statChangedHandlers[i]->Empty();
}

engine::EventHandle Statistics::AddTempStatChangedHandler(TempStat stat, TempHandler handler) {
    const int i = int(stat);
    if (!InRange(i, kTempStatCount)) return 0;
    auto& list = _tempStatChangedHandlers[i];
    if (!list) list = std::make_unique<engine::Event<TempStat, int>>();
    return list->Add(std::move(handler));
}

void Statistics::RemoveTempStatChangedHandler(TempStat stat, engine::EventHandle handle) {
    const int i = int(stat);
    if (InRange(i, kTempStatCount) && _tempStatChangedHandlers[i])
        _tempStatChangedHandlers[i]->Remove(handle);
}

void Statistics::Clear() {
    // TempStat values are left alone; only the saved counters are reset.
    for (int i = 0; i < kStatCount; ++i) Set(Stat(i), 0);
}

void Statistics::Copy(const Statistics& src) {
    // Listeners run during the loop, so one that reads a later counter still sees its value from
    // before the copy. Listeners and TempStat values are not taken from src.
    for (int i = 0; i < kStatCount; ++i) Set(Stat(i), src._values[i]);
}

std::string Statistics::ToString() const {
    std::string out;
    AppendTo(out);
    return out;
}

void Statistics::AppendTo(std::string& out) const {
    bool first = true;
    for (int i = 0; i < kStatCount; ++i) {
        // Zeros can be left out because Parse starts from all zeros. Values 3, 0, 5 for A, B, C
        // give "A=3;C=5".
        if (_values[i] == 0) continue;
        if (!first) out += ';';
        first = false;
        out += ::ToString(Stat(i));
        out += '=';
        Globals::AppendInt(out, _values[i]);
    }
}

Statistics Statistics::Parse(std::string_view text) {
    Statistics s;
    if (text.empty()) return s;
    for (const std::string_view pair : Globals::Split(text, ';')) {
        if (pair.empty()) continue;
        const auto parts = Globals::SplitFirst(pair, '=');
        if (!parts) throw SaveFormatError("A statistic without a value: '" + std::string(pair) + "'");
        const auto value = Globals::TryParseInt(parts->second);
        if (!value) throw SaveFormatError("A statistic that is not a number: '" + std::string(pair) + "'");
        const auto stat = ParseStat(parts->first);
        if (!stat) {
            engine::Log::Warning("Unknown statistic \"" + std::string(parts->first) +
                                 "\" in the saved statistics, skipped");
            continue;
        }
        // Written past Set, so loading leaves the result not dirty. If a name occurs twice, the
        // last value stands.
        s._values[int(*stat)] = *value;
    }
    return s;
}
