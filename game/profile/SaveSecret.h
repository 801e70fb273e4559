#pragma once
// The secret text mixed into every save copy's digest, so an edited copy is rejected. It is a
// setting: the environment variable LANEWAY_SAVE_SECRET replaces the built-in text (a build that
// must read files from an older one keeps the default). It is never written to the log.
#include <string>
#include <string_view>

class SaveSecret {
public:
    static constexpr std::string_view kDefault = "Lw7#rails&guards!Q2v;coins~9xTk^ride%Z4m@runway*51s";
    static constexpr const char* kEnvironmentVariable = "LANEWAY_SAVE_SECRET";
    // The setting's value, or the built-in text when it is unset or empty.
    static std::string Get();
};
