#pragma once
// The profile's lifetime counters, one integer per Stat, plus the unsaved per-run TempStat values.
// Every change goes through Set, which stores a different value, marks the object dirty (so the
// profile's SaveIfDirty writes it) and tells that counter's listeners; setting the same value does
// nothing. Listener lists are made on the first subscription, so an object nobody watches stays
// small. The saved text is "Name=value" for each non-zero counter, joined by ";".
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/profile/Stat.h"
#include "game/profile/TempStat.h"

class Statistics {
public:
    static constexpr int kStatCount = 32;
    static constexpr int kTempStatCount = 4;
    using Handler = std::function<void(Stat, int)>;
    using TempHandler = std::function<void(TempStat, int)>;

    Statistics() = default;
    Statistics(Statistics&&) = default;
    Statistics& operator=(Statistics&&) = default;

    int operator[](Stat stat) const;
    void Set(Stat stat, int value);
    void Increment(Stat stat) { Set(stat, (*this)[stat] + 1); }
    int operator[](TempStat stat) const;
    void Set(TempStat stat, int value);
    // By name, ignoring case. An unknown name reads 0 and changes nothing (with a warning).
    int operator[](std::string_view name) const;
    void Set(std::string_view name, int value);

    engine::EventHandle AddStatChangedHandler(Stat stat, Handler handler);
    void RemoveStatChangedHandler(Stat stat, engine::EventHandle handle);
    bool AnyListenerForStat(Stat stat) const;
    engine::EventHandle AddTempStatChangedHandler(TempStat stat, TempHandler handler);
    void RemoveTempStatChangedHandler(TempStat stat, engine::EventHandle handle);

    // Every counter to 0, through Set (listeners of changed counters are told).
    void Clear();
    // Every counter to src's value, through Set.
    void Copy(const Statistics& src);

    std::string ToString() const;
    // Adds the saved text to the end of `out`.
    void AppendTo(std::string& out) const;
    // Reads the saved text: an empty text gives all zeros; an unknown name is skipped with a
    // warning; a pair without "=" or a value that is not an integer raises SaveFormatError.
    static Statistics Parse(std::string_view text);

    bool dirty() const { return _dirty; }
    void ClearDirty() { _dirty = false; }

private:
    std::array<int, kStatCount> _values{};
    std::array<int, kTempStatCount> _tempStatValues{};
    std::array<std::unique_ptr<engine::Event<Stat, int>>, kStatCount> _statChangedHandlers;
    std::array<std::unique_ptr<engine::Event<TempStat, int>>, kTempStatCount> _tempStatChangedHandlers;
    bool _dirty = false;
};
