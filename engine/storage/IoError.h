#pragma once
// The error a storage routine raises when bytes cannot be read or written: a damaged or truncated
// file, a failed write. Callers that own a whole operation (loading a profile) catch it and fall
// back; it never crosses a component's boundary.
#include <stdexcept>
#include <string>

namespace engine {

class IoError : public std::runtime_error {
public:
    explicit IoError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
