#pragma once
// The active power-up attachments of the character, advanced by the run controller once per frame.
// A plain object owned by `Game`: it holds weak handles to the attachments it found in the scene and
// the list of those that run, in the order they were first added. Re-adding a running attachment
// restarts it with a fresh sequence; the old sequence is dropped without its end step.
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class World;
}

class CharacterAttachment;
class CoinMagnetAttachment;
class ScoreMultiplierAttachment;
class SuperShoes;
class Helmet;

class CharacterAttachmentCollection {
public:
    // Finds the attachments in the world's current scene.
    explicit CharacterAttachmentCollection(engine::World& world);
    CharacterAttachmentCollection();

    // Starts `a`, or restarts it when it is already active.
    void Add(CharacterAttachment& a);
    bool IsActive(const CharacterAttachment& a) const;
    // Advances every active, unpaused attachment one step and drops those whose sequence ended.
    void Update();
    // The jetpack or pogo stick starts: attachments that ask for it are paused.
    void PauseInFlypackMode();
    void ResumeAll();
    void HaltAll();
    void HaltAllQuietly();

    // The attachments found in the scene (none when the scene has no such component).
    ::CoinMagnetAttachment* CoinMagnet() const { return coinMagnet.get(); }
    ::ScoreMultiplierAttachment* Multiplier() const { return multiplier.get(); }
    ::Helmet* Helmet() const { return helmet.get(); }
    ::SuperShoes* SuperShoes() const { return superShoes.get(); }
    std::size_t ActiveCount() const { return modifiers.size(); }

private:
    void Find(engine::World& world);

    engine::Ref<::CoinMagnetAttachment> coinMagnet;
    std::vector<engine::Ref<CharacterAttachment>> finished;
    engine::Ref<::ScoreMultiplierAttachment> multiplier;
    engine::Ref<::Helmet> helmet;
    std::vector<engine::Ref<CharacterAttachment>> modifiers;
    engine::Ref<::SuperShoes> superShoes;
};
