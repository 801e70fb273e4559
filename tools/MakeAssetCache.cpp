// `laneway_assetcache ASSETS FILE`: the build's step that writes the asset cache (the binary form of
// every JSON file under ASSETS) to FILE. The game checks each entry against its JSON file when it
// loads it, so a cache left behind by an older build is never used for a changed file.
#include <cstdio>
#include <string>

#include "engine/storage/AssetCache.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: laneway_assetcache ASSETS FILE\n");
        return 2;
    }
    std::string error;
    if (!engine::AssetCache::Write(argv[1], argv[2], &error)) {
        std::fprintf(stderr, "laneway_assetcache: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
