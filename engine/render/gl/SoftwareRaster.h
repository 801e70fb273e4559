#pragma once

namespace engine::gl {

// Mesa's software rasteriser splits each frame into as many threads as the process may use cores.
// On a machine of two or three cores that leaves it no slack: a thread that waits for its core (the
// game, the display server) holds the whole frame back. With a few threads more the work evens out
// (on two cores the slowest frames came down by a quarter). Call before the first GL context is
// made; an LP_NUM_THREADS the player set is kept, and other GL drivers ignore it.
void PrepareSoftwareRaster();

// The rasteriser threads PrepareSoftwareRaster asks for when the process may use `cores` cores: 0
// for enough cores (Mesa's own choice stands).
int SoftwareRasterThreads(int cores);

}  // namespace engine::gl
