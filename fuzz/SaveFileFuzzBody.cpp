/*
 * Drives the save readers with one input and turns a broken round trip into an abort, which
 * libFuzzer reports as a crash, while the readers' declared errors count as ordinary rejections.
 * SaveFileFuzzOne gets a payload out of an in-memory store and hands it to ReadPayload. That reads
 * it as a whole profile first, then walks it again with a separate reader and gives the strings it
 * finds to DecodeText. The store, the profiles and the reader are locals, so these start fresh for
 * each input.
 */
#include "SaveFileFuzzBody.h"

#include <cstdlib>
#include <exception>
#include <string>

#include "engine/storage/BinaryReader.h"
#include "engine/storage/MemoryFileStore.h"
#include "game/profile/CollectCoinsDummyData.h"
#include "game/profile/FileUtil.h"
#include "game/profile/Globals.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/ProfilePayload.h"
#include "game/profile/Statistics.h"
#include "game/profile/TopRunData.h"

namespace {

const std::string kSecret = "fuzz";

// Aborts instead of throwing, because DecodeText runs under a catch of std::exception in
// ReadPayload that would swallow a thrown failure.
void Check(bool ok) {
    if (!ok) std::abort();
}

void DecodeText(const std::string& text) {
    (void)Globals::StringToInt(text, 0);
    (void)Globals::StringToLong(text, 0);
    (void)Globals::StringToBool(text, false);
    const engine::DateTime date = Globals::StringToDateTime(text, engine::DateTime());
    // The fallback differs from the one used above, so text that fails to parse back yields
    // MaxValue and shows up as a mismatch.
    const engine::DateTime again =
        Globals::StringToDateTime(Globals::DateTimeToString(date), engine::DateTime::MaxValue());
    // The text form keeps whole seconds, so the part below a second is cut before comparing: if a
    // second had 10 ticks, 57 would have to come back as 50.
    Check(again.ticks() == date.ticks() - date.ticks() % engine::DateTime::kTicksPerSecond);
    try {
        const auto ints = Globals::convertAllStringToInt(text);
        Check(Globals::convertAllStringToInt(Globals::convertAllIntToString(ints)) == ints);
    } catch (const SaveFormatError&) {
    }
    const auto flags = Globals::convertStringToEnumBoolDictionary<PropType>(text);
    Check(Globals::convertStringToEnumBoolDictionary<PropType>(
              Globals::convertEnumBoolDictionaryToString(flags)) == flags);
    const auto amounts = Globals::convertStringToEnumIntDictionary<PropType>(text);
    Check(Globals::convertStringToEnumIntDictionary<PropType>(
              Globals::convertEnumIntDictionaryToString(amounts)) == amounts);
    (void)Globals::convertStringToEnumIntArrayDictionary<PropType>(text);
    const auto map = Globals::convertStringToStringStringDictionary(text);
    Check(Globals::convertStringToStringStringDictionary(
              Globals::convertStringStringDictionaryToString(map)) == map);
    try {
        const Statistics stats = Statistics::Parse(text);
        // Compares two written forms, not the input, which may spell the same statistics in
        // another way.
        Check(Statistics::Parse(stats.ToString()).ToString() == stats.ToString());
    } catch (const SaveFormatError&) {
    }
    TopRunData topRuns;
    topRuns.PendingFromString(text);
    TopRunData topRunsAgain;
    topRunsAgain.PendingFromString(topRuns.PendingToString());
    Check(topRunsAgain.pending == topRuns.pending);
    (void)CollectCoinsDummyData(text);
}

// The payload read as the profile reads it. A read either fills the whole profile or raises one of
// its two errors; what it accepts, a write keeps: read back, the profile writes the same bytes.
void ReadProfile(std::span<const std::uint8_t> payload) {
    PlayerInfo profile;  // no world: a new profile
    try {
        ProfilePayload::Read(payload, profile, "fuzz");
    } catch (const engine::IoError&) {
        return;
    } catch (const SaveFormatError&) {
        return;
    }
    const std::vector<std::uint8_t> written = ProfilePayload::Write(profile);
    PlayerInfo again;
    ProfilePayload::Read(written, again, "fuzz");
    Check(ProfilePayload::Write(again) == written);
}

void ReadPayload(std::span<const std::uint8_t> payload) {
    ReadProfile(payload);
    // Starts again at the front of the payload. The reads below follow its layout, each beginning
    // where the one before stopped, so their order matters and an error ends the walk.
    engine::BinaryReader r(payload);
    try {
        (void)r.ReadInt32();
        for (const auto& [key, value] : FileUtil::ReadEnumStringDictionary<PropType>(r)) DecodeText(value);
        (void)FileUtil::ReadEnumIntDictionary<PropType>(r);
        (void)FileUtil::ReadEnumIntDictionary<PropType>(r);
    } catch (const std::exception&) {
    }
}

}  // namespace

void SaveFileFuzzOne(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is nothing to choose the road by, and size - 1 would wrap round
    // to a huge length.
    if (size == 0) return;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    engine::MemoryFileStore store;
    if ((data[0] & 1) == 0) {
        store.Put("playerdata.0", std::vector<std::uint8_t>(rest.begin(), rest.end()));
        try {
            const auto payload = FileUtil::Load(store, "/playerdata", kSecret);
            ReadPayload(payload);
        } catch (const engine::IoError&) {
        }
        return;
    }
    // No try on this road: a payload that was just saved has to load again, so an error from Save
    // or Load escapes and ends the run.
    FileUtil::Save(store, "/playerdata", rest, kSecret);
    const auto payload = FileUtil::Load(store, "/playerdata", kSecret);
    Check(FileUtil::ArraysAreEqual(payload, rest));
    ReadPayload(payload);
}
