#include "engine/storage/WholeFile.h"

#include <sys/stat.h>

#include <cstdio>

namespace engine {

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t spare) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string bytes;
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) {
        bytes.reserve(std::size_t(st.st_size) + spare);
        bytes.resize(std::size_t(st.st_size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    }
    char buffer[1 << 14];  // whatever the size did not tell (a pipe, or a file still growing)
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace engine
