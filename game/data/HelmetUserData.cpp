#include "game/data/HelmetUserData.h"

#include <vector>

#include "engine/core/Log.h"

namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

const char* Flag(bool on) { return on ? "True" : "False"; }

}  // namespace

bool HelmetUserData::FromString(const std::string& text) {
    _userData.clear();
    if (text.empty()) return true;
    for (const std::string& entry : Split(text, ';')) {
        if (entry.empty()) continue;
        const auto eq = entry.find('=');
        const std::string name = entry.substr(0, eq);
        const std::optional<Helmets::HelmType> helm = Helmets::Parse(name);
        if (!helm) {
            engine::Log::Error("Unknown helmet in the helmet customisation data: " + name);
            _userData.clear();
            return false;
        }
        const std::vector<std::string> themes =
            Split(eq == std::string::npos ? "" : entry.substr(eq + 1), ',');
        if (themes.size() < 1 || themes.size() > 2) {
            engine::Log::Warning("Incorrect number of themes for a specific helm.");
            continue;
        }
        for (const std::string& theme : themes) {
            const auto hash = theme.find('#');
            const std::optional<HelmetThemes::ThemeIdentifier> id =
                HelmetThemes::ParseThemeIdentifier(theme.substr(0, hash));
            const std::vector<std::string> flags =
                Split(hash == std::string::npos ? "" : theme.substr(hash + 1), ':');
            if (flags.size() != 3) {
                engine::Log::Warning("Incorrect number of values for a specific theme.");
                continue;
            }
            if (!id || *id == HelmetThemes::ThemeIdentifier::none) continue;
            _userData[*helm][*id] = {flags[0] == "True", flags[1] == "True", flags[2] == "True"};
        }
    }
    return true;
}

std::string HelmetUserData::UserDataToString() const {
    std::string out;
    AppendUserDataTo(out);
    return out;
}

void HelmetUserData::AppendUserDataTo(std::string& out) const {
    bool firstHelm = true;
    for (const auto& [helm, themes] : _userData) {
        if (themes.empty()) continue;
        if (!firstHelm) out += ';';
        firstHelm = false;
        out += Helmets::ToString(helm);
        out += '=';
        bool first = true;
        for (const auto& [id, d] : themes) {
            if (!first) out += ',';
            first = false;
            out += HelmetThemes::ToString(id);
            out += '#';
            out += Flag(d.ownsTheme);
            out += ':';
            out += Flag(d.isThemeActive);
            out += ':';
            out += Flag(d.themeHasBeenSeen);
        }
    }
}

const HelmetUserData::UserData* HelmetUserData::Find(Helmets::HelmType helm,
                                                     HelmetThemes::ThemeIdentifier id) const {
    auto h = _userData.find(helm);
    if (h == _userData.end()) return nullptr;
    auto t = h->second.find(id);
    return t == h->second.end() ? nullptr : &t->second;
}

bool HelmetUserData::IsThemeOwned(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id) const {
    const UserData* d = Find(helm, id);
    return d && d->ownsTheme;
}

bool HelmetUserData::IsThemeActive(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id) const {
    const UserData* d = Find(helm, id);
    return d && d->isThemeActive;
}

bool HelmetUserData::HasThemeBeenSeen(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id) const {
    const UserData* d = Find(helm, id);
    return d && d->themeHasBeenSeen;
}

void HelmetUserData::SetThemeOwned(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id) {
    if (id == HelmetThemes::ThemeIdentifier::none) {
        engine::Log::Error("Trying to acquire an invalid theme.");
        return;
    }
    _dirty = true;
    auto& themes = _userData[helm];
    auto it = themes.find(id);
    if (it != themes.end())
        it->second.ownsTheme = true;
    else
        themes[id] = {true, false, true};
}

void HelmetUserData::SetThemeActive(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id, bool active) {
    if (id == HelmetThemes::ThemeIdentifier::none) {
        engine::Log::Error("Trying to activate an invalid theme.");
        return;
    }
    _dirty = true;
    auto h = _userData.find(helm);
    if (h != _userData.end()) {
        auto t = h->second.find(id);
        if (t != h->second.end() && t->second.ownsTheme) {
            t->second.isThemeActive = active;
            return;
        }
    }
    engine::Log::Error("Theme id " + std::string(HelmetThemes::ToString(id)) + " for helm " +
                       std::string(Helmets::ToString(helm)) +
                       " is not owned or data is not available. Activation aborted.");
}

void HelmetUserData::SetThemeSeen(Helmets::HelmType helm, HelmetThemes::ThemeIdentifier id, bool seen) {
    if (id == HelmetThemes::ThemeIdentifier::none) {
        engine::Log::Error("Trying to set an invalid theme as seen.");
        return;
    }
    _dirty = true;
    auto& themes = _userData[helm];
    auto it = themes.find(id);
    if (it != themes.end())
        it->second.themeHasBeenSeen = seen;
    else
        themes[id] = {false, false, seen};
}

void HelmetUserData::Clear() {
    _userData.clear();
    _dirty = true;
}
