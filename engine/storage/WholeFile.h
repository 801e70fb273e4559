#pragma once
// Reading a file whole into memory, the one way the engine does it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The bytes of the file at `path`, read at once when its size can be told and in pieces after that;
// `spare` more bytes of room are reserved past the end (a parser's padding). Nothing when the file
// cannot be opened, is a folder, or a read fails.
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t spare = 0);
// The same, as bytes.
std::optional<std::vector<std::uint8_t>> ReadWholeFileBytes(const char* path);

}  // namespace engine
