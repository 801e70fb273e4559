// What a player hears: a scripted session through the real game scene, mixed by the same software
// mixer as the window (one frame of samples after each frame), holds every dodge, coin, stumble and
// crash sound the game started, at the level it started it at; and the music is muffled on the menu
// after a run and clear in the next run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/mixer/Mixer.h"
#include "engine/audio/mixer/SourceMixer.h"
#include "engine/core/World.h"
#include "game/run/Game.h"
#include "game/ui/UIScreenController.h"
#include "support/GameSceneFixture.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;
constexpr int kChunk = kRate / 60;  // one frame of samples at 1/60 s

class RunSoundOutputTest : public GameSceneFixture {
protected:
    struct Start {
        AudioSystem::PlayRecord record;
        std::size_t at = 0;  // first output sample it can be heard in
    };
    enum class Place { Other, Menu, Run };

    // One frame, then its samples: what the window back end does with --audio-out.
    void Frame(Place place) {
        Step();
        sources.Sync(world().audio);
        auto& played = world().audio.played;
        for (; seen < played.size(); ++seen) starts.push_back({played[seen], output.size()});
        const bool musicAlone = mixer.PlayingCount() == 1;
        output.resize(output.size() + kChunk);
        mixer.Mix(output.data() + output.size() - kChunk, kChunk);
        if (musicAlone && place != Place::Other)
            (place == Place::Menu ? menuChunks : runChunks).push_back(output.size() - kChunk);
    }
    bool FrameUntil(Place place, const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            Frame(place);
            if (done()) return true;
        }
        return false;
    }
    void Press(Key key, Place place) {
        headless().Play({{0, key, {}}});  // a key as the window plays it: arrows swipe
        Frame(place);
    }
    bool Playing() const { return std::string(game->PlayStateName()) == "playing"; }
    bool OnGameOver() const {
        const std::string* top = ui->GetTopScreenName();
        return top && *top == "GameoverUI" && ui->GetCurrentPopupName().empty();
    }

    // How much of the started sound is in the output: the output's projection on the clip as the
    // mixer plays it (volume, pitch, master volume). 1 when it is there at its level, about 0 when
    // it is missing, whatever else plays over it.
    float Presence(const Start& s) {
        auto clip = world().audio.GetClip(s.record.clip);
        if (!clip || clip->samples.empty()) return 0;
        const double step = double(s.record.pitch) * clip->sampleRate / kRate;
        const float gain = s.record.volume * world().audio.masterVolume;
        const std::size_t n =
            std::min<std::size_t>(std::size_t(double(clip->samples.size() - 1) / step), kRate / 8);
        double dot = 0, self = 0;
        for (std::size_t i = 0; i < n && s.at + i < output.size(); ++i) {
            const double pos = double(i) * step;
            const auto k = std::size_t(pos);
            const float x = gain * (clip->samples[k] +
                                    (clip->samples[k + 1] - clip->samples[k]) * float(pos - double(k)));
            dot += double(output[s.at + i]) * x;
            self += double(x) * x;
        }
        return self > 0 ? float(dot / self) : 0.f;
    }

    // Share of the music's energy above its slope: small for muffled music.
    float Brightness(const std::vector<std::size_t>& chunks) const {
        double energy = 0, slope = 0;
        for (std::size_t c : chunks)
            for (std::size_t i = c + 1; i < c + kChunk; ++i) {
                energy += double(output[i]) * output[i];
                slope += double(output[i] - output[i - 1]) * (output[i] - output[i - 1]);
            }
        return energy > 0 ? float(std::sqrt(slope / energy)) : 0.f;
    }

    audio::Mixer mixer{kRate};
    audio::SourceMixer sources{mixer};
    std::vector<float> output;
    std::vector<Start> starts;
    std::size_t seen = 0;
    std::vector<std::size_t> menuChunks, runChunks;
};

}  // namespace

TEST_F(RunSoundOutputTest, ARunsSoundsReachTheOutputAndTheMenuMusicIsMuffled) {
    world().audio.keepRecords = 1u << 20;
    world().audio.played.clear();
    Frame(Place::Other);

    // Run 1: a dodge to the left lane, then into the side wall there (a stumble) and the guard.
    Press(Key::Return, Place::Other);
    ASSERT_TRUE(FrameUntil(
        Place::Other, [&] { return Playing(); }, 600))
        << "the run starts";
    for (int i = 0; i < 40; ++i) Frame(Place::Other);
    Press(Key::Left, Place::Other);
    for (int i = 0; i < 30; ++i) Frame(Place::Other);
    Press(Key::Left, Place::Other);
    ASSERT_TRUE(FrameUntil(
        Place::Other, [&] { return !ui->GetCurrentPopupName().empty(); }, 600))
        << "the revive offer comes after the guard";
    Press(Key::Escape, Place::Other);  // declined
    ASSERT_TRUE(FrameUntil(
        Place::Other, [&] { return OnGameOver(); }, 600));
    for (int i = 0; i < 60; ++i) Frame(Place::Menu);

    // Run 2: straight on down the middle until something stops it.
    Press(Key::Return, Place::Other);
    ASSERT_TRUE(FrameUntil(
        Place::Other, [&] { return Playing(); }, 600))
        << "the next run starts";
    ASSERT_TRUE(FrameUntil(
        Place::Run, [&] { return game->isDead; }, 60 * 90))
        << "the run ends in a crash";

    std::map<std::string, float> weakest;  // per sound, the least of it heard in any of its plays
    for (const Start& s : starts) {
        if (s.record.loop) continue;
        const float p = Presence(s);
        auto [it, added] = weakest.emplace(s.record.clip, p);
        if (!added) it->second = std::min(it->second, p);
    }
    std::set<std::string> stumbles;
    for (const auto& [clip, p] : weakest)
        if (clip.rfind("stumble", 0) == 0) stumbles.insert(clip);
    ASSERT_TRUE(weakest.count("dodge"));
    ASSERT_TRUE(weakest.count("coin"));
    ASSERT_TRUE(weakest.count("crash"));
    ASSERT_FALSE(stumbles.empty());
    std::vector<std::string> checked{"dodge", "coin", "crash"};
    checked.insert(checked.end(), stumbles.begin(), stumbles.end());
    for (const std::string& clip : checked) {
        // A voice may be cut for a newer sound, so the least heard play may be shorter, never silent.
        EXPECT_GT(weakest[clip], 0.5f) << clip << " is heard";
        EXPECT_LT(weakest[clip], 1.3f) << clip << " is not louder than it was started";
    }

    ASSERT_GE(menuChunks.size(), 30u);
    ASSERT_GE(runChunks.size(), 30u);
    const float menu = Brightness(menuChunks), run = Brightness(runChunks);
    EXPECT_LT(menu, 0.5f * run) << "the menu's music is muffled, the run's clear (" << menu << " vs " << run
                                << ")";
}
