#pragma once
// Raised while reading the save file's payload when a value breaks a rule that fails the whole load
// (an enumeration name that is not defined, an int list item that is not a number). The profile's
// load catches it, with every other read error, and starts a new profile instead.
#include <stdexcept>
#include <string>

class SaveFormatError : public std::runtime_error {
public:
    explicit SaveFormatError(const std::string& message) : std::runtime_error(message) {}
};
