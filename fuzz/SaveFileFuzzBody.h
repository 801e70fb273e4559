#pragma once
// One fuzz input through the save file's readers: the slot container and every payload codec.
#include <cstddef>
#include <cstdint>

// The first byte picks the road: even, the bytes are a slot file read through FileUtil::Load;
// odd, they are a payload (wrapped in an intact container). Every payload is read into a profile,
// and read again entry by entry with every text entry going through each text decoder. Readers may reject the
// input; they must never crash, hang or allocate beyond it, and what they accept must survive a write and a
// read unchanged.
void SaveFileFuzzOne(const std::uint8_t* data, std::size_t size);
