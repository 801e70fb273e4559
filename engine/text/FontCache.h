#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/text/Font.h"

namespace engine {
class Resources;
}

namespace engine::text {

// The fonts of a world, baked once on first use and shared by every label
// (measuring headless, drawing in the window). A world service, so a fresh
// test world bakes its own.
class FontCache {
public:
    static constexpr const char* kDefaultFont = "Fonts/DejaVuSans.ttf";

    // The font at a path under the resource root; nullptr (logged once) when it cannot be read.
    const Font* Get(const Resources& resources, const std::string& path = kDefaultFont);

private:
    std::map<std::string, std::unique_ptr<Font>> _fonts;
};

}  // namespace engine::text
