/*
 * Keeps the list of running power-ups and steps their sequences. Add puts an attachment in the
 * list or restarts it, and Update steps the list and removes the entries that ended. The pause and
 * halt calls only change state on the attachments themselves; the list changes in Add and Update
 * alone.
 */
#include "game/pickups/CharacterAttachmentCollection.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/pickups/CharacterAttachment.h"
#include "game/pickups/CharacterAttachmentAudio.h"
#include "game/pickups/CharacterAttachmentGrant.h"
#include "game/pickups/CoinMagnetAttachment.h"
#include "game/pickups/Helmet.h"
#include "game/pickups/ScoreMultiplierAttachment.h"
#include "game/pickups/SuperShoes.h"

CharacterAttachmentCollection::CharacterAttachmentCollection(engine::World& world) { Find(world); }

CharacterAttachmentCollection::CharacterAttachmentCollection() {
    if (engine::World* world = engine::World::CurrentOrNull()) Find(*world);
}

void CharacterAttachmentCollection::Find(engine::World& world) {
    coinMagnet = world.FindObjectOfType<::CoinMagnetAttachment>(true);
    multiplier = world.FindObjectOfType<::ScoreMultiplierAttachment>(true);
    helmet = world.FindObjectOfType<::Helmet>(true);
    superShoes = world.FindObjectOfType<::SuperShoes>(true);
    // Room for every kind running at once, and the power-ups' sound service made now rather than at
    // the first power-up of a run.
    modifiers.reserve(8);
    finished.reserve(8);
    world.Service<CharacterAttachmentAudio>();
}

void CharacterAttachmentCollection::Add(CharacterAttachment& a) {
    // An attachment is listed at most once. A running one that refuses a restart keeps its present
    // sequence untouched; otherwise Refresh runs before the sequence is replaced.
    if (!IsActive(a)) {
        modifiers.emplace_back(&a);
    } else {
        if (!a.CanRestart()) return;
        a.Refresh();
    }
    a.current = a.Sequence();
}

bool CharacterAttachmentCollection::IsActive(const CharacterAttachment& a) const {
    return std::any_of(modifiers.begin(), modifiers.end(), [&](const auto& m) { return m.get() == &a; });
}

void CharacterAttachmentCollection::Update() {
    // Grants come before the empty check, so a power-up granted into an empty list is still
    // stepped in this same call.
    if (engine::World* world = engine::World::CurrentOrNull())
        if (auto* grant = world->ServiceIfExists<CharacterAttachmentGrant>()) grant->FireIfDue();
    if (modifiers.empty()) return;
    finished.clear();
    // Index loop: an attachment's step may add another attachment (the list then grows behind us).
    for (std::size_t i = 0; i < modifiers.size(); ++i) {
        // Read again from the list on each pass, because an Add during a step can move the
        // vector's storage. A handle whose attachment is gone yields null and is dropped.
        CharacterAttachment* a = modifiers[i].get();
        if (!a) {
            finished.push_back(modifiers[i]);
            continue;
        }
        if (a->Paused()) continue;
        if (!a->current.Step()) finished.push_back(modifiers[i]);
    }
    // Removal waits until the stepping is over, so no index shifts under the loop above. One null
    // entry here clears all null handles at once.
    for (const auto& f : finished) {
        CharacterAttachment* gone = f.get();
        std::erase_if(modifiers, [&](const auto& m) { return m.get() == gone; });
    }
    finished.clear();
}

void CharacterAttachmentCollection::PauseInFlypackMode() {
    for (const auto& m : modifiers)
        if (CharacterAttachment* a = m.get(); a && a->ShouldPauseInFlypack()) a->Pause();
}

void CharacterAttachmentCollection::ResumeAll() {
    for (const auto& m : modifiers)
        if (CharacterAttachment* a = m.get()) a->Resume();
}

// Only raises the flag; the entry leaves the list when its sequence ends in Update. A paused
// attachment is not stepped there, so it stays listed until it is resumed.
void CharacterAttachmentCollection::HaltAll() {
    for (const auto& m : modifiers)
        if (CharacterAttachment* a = m.get()) a->stop = CharacterAttachment::StopFlag::Halt;
}

void CharacterAttachmentCollection::HaltAllQuietly() {
    for (const auto& m : modifiers)
        if (CharacterAttachment* a = m.get()) a->stop = CharacterAttachment::StopFlag::HaltQuietly;
}
