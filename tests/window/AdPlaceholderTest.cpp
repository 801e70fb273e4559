// The local advertising package in the window: a rewarded video is a visible overlay (the accent bar
// across its top, the red close button in the corner) that a click on the close button ends early,
// and an interstitial covers the screen until it closes by itself.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/World.h"
#include "game/platform/LocalAdsPackage.h"
#include "window/WindowTestSupport.h"

namespace {

bool Near(const engine::gl::Image::Pixel& p, int r, int g, int b) {
    return std::abs(p.r - r) < 30 && std::abs(p.g - g) < 30 && std::abs(p.b - b) < 30;
}

}  // namespace

TEST_F(WindowTest, RewardedVideoIsAVisibleOverlayWithACloseButton) {
    LocalAdsPackage ads(world(), LocalAdsPackage::Mode::ready, /*drawn*/ true);
    ads.videoLength = 30.f;
    ads.ShowRewardedVideo();
    ads.Update();
    ASSERT_TRUE(ads.videoPlaying());
    const engine::gl::Image image = Shoot("video.png", 3);
    if (const char* keep = std::getenv("LANEWAY_KEEP_SHOTS"))
        engine::gl::WritePng(std::string(keep) + "/video.png", image);
    // 1280x720: the accent bar sits 251 px above the centre, the close button in the top-right corner.
    EXPECT_TRUE(Near(image.At(640, 360 - 251 + 1), 255, 199, 31)) << "the accent bar";
    EXPECT_TRUE(Near(image.At(1280 - 24 - 10, 24 + 10), 217, 61, 51)) << "the close button";
    EXPECT_TRUE(Near(image.At(40, 680), 5, 8, 15)) << "the dark backdrop";
    ads.CloseVideo();
    ads.Update();
    EXPECT_FALSE(ads.videoPlaying());
    EXPECT_EQ(world().clock.timeScale, 1.f);
}
