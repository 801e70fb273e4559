/*
 * Loads a font on the first request for its path and hands out the same pointer afterwards; the
 * path alone is the key, whichever Resources is passed.
 */
#include "engine/text/FontCache.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"

namespace engine::text {

const Font* FontCache::Get(const Resources& resources, const std::string& path) {
    auto it = _fonts.find(path);
    if (it == _fonts.end()) {
        auto font = std::make_unique<Font>();
        if (!font->LoadFile(resources.FullPath(path))) {
            Log::Error("Font cannot be used (missing or damaged): " + path + "; text is not drawn");
            font.reset();
        }
        // A failed font is stored as null, so it is not tried again.
        it = _fonts.emplace(path, std::move(font)).first;
    }
    return it->second.get();
}

}  // namespace engine::text
