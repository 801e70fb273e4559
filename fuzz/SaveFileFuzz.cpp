// libFuzzer entry point for the save file's readers (see SaveFileFuzzBody.h).
#include <cstddef>
#include <cstdint>

#include "SaveFileFuzzBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SaveFileFuzzOne(data, size);
    return 0;
}
