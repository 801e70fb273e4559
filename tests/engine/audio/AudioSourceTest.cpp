// A source's clip is made when the source first plays, not when it wakes: a scene's many sources
// wake at load, and its first frame must not wait for clips they may play later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

using namespace engine;

class AudioSourceTest : public WorldFixture {};

TEST_F(AudioSourceTest, TheClipIsMadeAtTheFirstPlayOrAtWakeWhenItPlaysOnWake) {
    std::vector<std::string> made;
    world().audio.loader = [&](const std::string& name) {
        made.push_back(name);
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->sampleRate = 1000;
        clip->samples.assign(100, 0.5f);
        return std::shared_ptr<const AudioClip>(clip);
    };
    GameObject& speaker = world().CreateObject("Later");
    speaker.SetActive(false);
    AudioSource& later = speaker.AddComponent<AudioSource>();
    later.clipName = "later";
    speaker.SetActive(true);
    GameObject& music = world().CreateObject("Music");
    music.SetActive(false);
    AudioSource& onWake = music.AddComponent<AudioSource>();
    onWake.clipName = "music";
    onWake.playOnAwake = true;
    music.SetActive(true);
    EXPECT_EQ(made, std::vector<std::string>{"music"});
    EXPECT_TRUE(onWake.isPlaying());

    later.Play();
    later.Play();
    EXPECT_EQ(made, (std::vector<std::string>{"music", "later"})) << "made once, at the first play";
    ASSERT_NE(later.clip, nullptr);
    EXPECT_TRUE(later.isPlaying());
}

// A name the loader is told to expect is still loaded only when first asked for, once; a miss is
// remembered like any other, and a clip handed over directly is kept as it is.
TEST_F(AudioSourceTest, AnExpectedClipIsLoadedAtItsFirstUseOnceAndAMissIsRemembered) {
    std::vector<std::string> asked;
    world().audio.loader = [&](const std::string& name) -> std::shared_ptr<const AudioClip> {
        asked.push_back(name);
        if (name == "missing") return nullptr;
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        return clip;
    };
    AudioSystem& audio = world().audio;
    for (const char* name : {"coin", "missing", "given"}) audio.Expect(name);
    auto given = std::make_shared<AudioClip>();
    given->name = "given";
    audio.AddClip(given);
    EXPECT_TRUE(asked.empty()) << "expecting a name loads nothing";

    EXPECT_NE(audio.GetClip("coin"), nullptr);
    EXPECT_NE(audio.GetClip("coin"), nullptr);
    EXPECT_EQ(audio.GetClip("missing"), nullptr);
    EXPECT_EQ(audio.GetClip("missing"), nullptr);
    EXPECT_EQ(audio.GetClip("given"), given);
    EXPECT_EQ(asked, (std::vector<std::string>{"coin", "missing"}))
        << "each loaded once, the given one never";
}
