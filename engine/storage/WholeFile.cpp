#include "engine/storage/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

namespace {

// One read, again when a signal broke it off: the bytes read, 0 at the end, -1 on a failure.
ssize_t ReadOnce(int fd, void* into, std::size_t size) {
    while (true) {
        const ssize_t n = ::read(fd, into, size);
        if (n >= 0 || errno != EINTR) return n;
    }
}

template <typename Bytes>
std::optional<Bytes> ReadWhole(const char* path, std::size_t spare) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    Bytes bytes;
    if (ok && st.st_size > 0) {
        bytes.reserve(std::size_t(st.st_size) + spare);
        bytes.resize(std::size_t(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ReadOnce(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            got += std::size_t(n);
        }
        bytes.resize(got);
    }
    char buffer[1 << 14];  // whatever the size did not tell (a pipe, or a file still growing)
    while (ok) {
        const ssize_t n = ReadOnce(fd, buffer, sizeof buffer);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t spare) {
    return ReadWhole<std::string>(path.c_str(), spare);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFileBytes(const char* path) {
    return ReadWhole<std::vector<std::uint8_t>>(path, 0);
}

}  // namespace engine
