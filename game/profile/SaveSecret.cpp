/*
 * Reads the environment on every call and returns a fresh copy.
 */
#include "game/profile/SaveSecret.h"

#include <cstdlib>

std::string SaveSecret::Get() {
    const char* v = std::getenv(kEnvironmentVariable);
    return v && *v ? std::string(v) : std::string(kDefault);
}
