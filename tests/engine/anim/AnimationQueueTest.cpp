// A clip queued behind a one-shot of its layer starts when that one ends; one queued on an idle layer
// starts at once, and playing a clip drops what its layer had queued.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

using namespace engine;

class AnimationQueueTest : public WorldFixture {
protected:
    Animation* anim = nullptr;
    void SetUp() override {
        WorldFixture::SetUp();
        anim = &world().CreateObject("Runner").AddComponent<Animation>();
        anim->AddClip("jump", 0.5f);
        anim->AddClip("land", 0.5f);
        anim->AddClip("run", 1.f, Animation::Wrap::Loop);
        anim->AddClip("wave", 0.5f, Animation::Wrap::Once, 1);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.f / 60) world().Frame(1.f / 60);
    }
};

TEST_F(AnimationQueueTest, AQueuedClipFollowsTheOneShotOfItsLayer) {
    anim->Play("jump");
    EXPECT_TRUE(anim->CrossFadeQueued("land", 0.1f));
    EXPECT_TRUE(anim->CrossFadeQueued("wave", 0.1f)) << "another layer is idle: it starts now";
    EXPECT_TRUE(anim->IsPlaying("wave"));
    EXPECT_FALSE(anim->IsPlaying("land"));
    Run(0.6f);
    EXPECT_TRUE(anim->IsPlaying("land")) << "the jump ended";
    EXPECT_FALSE(anim->CrossFadeQueued("missing", 0.1f));
}

TEST_F(AnimationQueueTest, PlayingAClipDropsWhatItsLayerHadQueued) {
    anim->Play("jump");
    anim->CrossFadeQueued("land", 0.1f);
    anim->Play("run");
    Run(1.2f);
    EXPECT_TRUE(anim->IsPlaying("run"));
    EXPECT_FALSE(anim->IsPlaying("land"));
}
