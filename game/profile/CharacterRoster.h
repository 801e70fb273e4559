#pragma once
// The roster of playable characters and their model names, standing in for the characters table
// until it is loaded from data. Index 0 is the default character: a stored index outside the roster
// (a profile from a build with more characters, a damaged value) falls back to it.
#include <string>
#include <vector>

class CharacterRoster {
public:
    static const std::vector<std::string>& ModelNames();
    static constexpr int kDefaultCharacter = 0;
    static bool IsValid(int characterType);
    // The model name of the character, or of the default character when the index is out of range.
    static const std::string& ModelName(int characterType);
};
