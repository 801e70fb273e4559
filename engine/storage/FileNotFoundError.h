#pragma once
// Raised when a file that an operation needs does not exist at all (as opposed to existing but
// being unreadable or damaged, which is an IoError).
#include "engine/storage/IoError.h"

namespace engine {

class FileNotFoundError : public IoError {
public:
    explicit FileNotFoundError(const std::string& message) : IoError(message) {}
};

}  // namespace engine
