/*
 * Turns a profile into the bytes of a save and back. The bytes hold a version, a counted list of
 * name and value texts, then two counted sections of upgrade amounts and upgrade tiers. Write
 * streams the fields out in one pass and sets the entry count afterwards. Read first gathers the
 * texts into a map and looks each field up by key, so their order does not matter and a missing
 * one gets a default; the upgrade sections are then read from the stream in the order they were
 * written. Unknown entry and upgrade names are skipped with a warning.
 */
#include "game/profile/ProfilePayload.h"

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/BinaryReader.h"
#include "engine/storage/BinaryWriter.h"
#include "game/profile/Globals.h"
#include "game/profile/PlayerInfo.h"
#include "game/profile/PlayerInfoKey.h"
#include "game/profile/ProfileCharacters.h"

// A character type as the save file names it: any value of the roster.
enum class ProfileCharacterKey : std::int32_t {};

// Character maps in the file are keyed by roster names and not by numbers. Name() gives "" for a
// number outside the roster, so such a key would lose its identity in the file; CharacterEntries
// drops it before it gets that far.
template <>
struct EnumText<ProfileCharacterKey> {
    static std::string_view Name(ProfileCharacterKey v) { return ProfileCharacters::Name(int(v)); }
    static std::optional<ProfileCharacterKey> Parse(std::string_view name) {
        const auto v = ProfileCharacters::Parse(name);
        return v ? std::optional(ProfileCharacterKey(*v)) : std::nullopt;
    }
};

// Both directions go to Helmets, so a name changed there changes what is written here, and
// Helmets::Parse must still accept the old name for existing saves to keep their helmets.
template <>
struct EnumText<Helmets::HelmType> {
    static std::string_view Name(Helmets::HelmType v) { return Helmets::ToString(v); }
    static std::optional<Helmets::HelmType> Parse(std::string_view name) { return Helmets::Parse(name); }
};

namespace {
using Key = PlayerInfoKey;
using engine::DateTime;

// The entries of a map keyed by character type whose key is a character of the roster, as
// (ProfileCharacterKey, value) pairs in the map's order: what the file's character maps hold.
template <typename V>
class CharacterEntries {
public:
    using Map = std::map<int, V>;
    // Filters while walking, without building a second map. It carries the end of the map so that
    // Skip() knows where to stop. Keys -1, 0 and 2 come out as 0 and 2 in a roster that has both.
    class Iterator {
    public:
        Iterator(typename Map::const_iterator at, typename Map::const_iterator end) : _at(at), _end(end) {
            // Skipping already here puts begin() on the first valid entry. If no key is valid it
            // lands on the end, equals end(), and the loop body never runs.
            Skip();
        }
        // The pair is made anew at each step, but its second half refers to the value inside the
        // map, so it is good only while that entry exists.
        std::pair<ProfileCharacterKey, const V&> operator*() const {
            return {ProfileCharacterKey(_at->first), _at->second};
        }
        Iterator& operator++() {
            ++_at;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return _at != other._at; }

    private:
        void Skip() {
            while (_at != _end && !ProfileCharacters::IsValid(_at->first)) ++_at;
        }
        typename Map::const_iterator _at, _end;
    };

    // Only a reference to the map is kept, so the map must outlive this object. Write() keeps to
    // that by wrapping the profile's own maps for the length of one call.
    explicit CharacterEntries(const Map& map) : _map(map) {}
    Iterator begin() const { return {_map.begin(), _map.end()}; }
    Iterator end() const { return {_map.end(), _map.end()}; }

private:
    const Map& _map;
};

// The way back from CharacterEntries: the typed keys of a parsed map become the plain numbers the
// profile uses. Different keys stay different numbers, so no entry overwrites another.
template <typename V>
std::map<int, V> FromCharacterKeys(const std::map<ProfileCharacterKey, V>& map) {
    std::map<int, V> out;
    for (const auto& [k, v] : map) out[int(k)] = v;
    return out;
}

// Puts ';' between records and none at the ends: two rewards A and B give "A;B", and an empty list
// gives an empty text. ReadPendingRewards cuts at ';', so a reward's own text must not contain
// one.
void AppendPendingRewards(std::string& out, const std::vector<CelebrationReward>& rewards) {
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (i) out.push_back(';');
        rewards[i].AppendTo(out);
    }
}

// The profile section as it is read: the entries by key, with the typed look-ups of each encoding.
class Entries {
public:
    Entries(std::map<Key, std::string> entries, const std::string& source)
        : _entries(std::move(entries)), _source(source) {}

    // Null means the entry is absent, which is different from present but empty. The pointer leads
    // into this object's map and is valid only as long as the object.
    const std::string* Find(Key k) const {
        auto it = _entries.find(k);
        return it == _entries.end() ? nullptr : &it->second;
    }
    // The default replaces an absent entry only; a stored empty text is returned empty.
    std::string Text(Key k, const std::string& missing = "") const {
        const std::string* t = Find(k);
        return t ? *t : missing;
    }
    // The default serves twice: for an absent entry, and as the fallback handed to the conversion
    // of the stored text. Bool() and Date() work the same way.
    int Int(Key k, int missing = 0) const {
        const std::string* t = Find(k);
        return t ? Globals::StringToInt(*t, missing) : missing;
    }
    // For values stored as 64-bit numbers, such as event times, which Int() could not carry in
    // full. The fallback is fixed at 0.
    std::int64_t Long(Key k) const {
        const std::string* t = Find(k);
        return t ? Globals::StringToLong(*t, 0) : 0;
    }
    bool Bool(Key k, bool missing = false) const {
        const std::string* t = Find(k);
        return t ? Globals::StringToBool(*t, missing) : missing;
    }
    DateTime Date(Key k, DateTime missing) const {
        const std::string* t = Find(k);
        return t ? Globals::StringToDateTime(*t, missing) : missing;
    }
    // An absent entry quietly gives the normal helmet, while a name that is present but unknown
    // gives it with a warning.
    Helmets::HelmType Helmet(Key k) const {
        const std::string* t = Find(k);
        if (!t) return Helmets::HelmType::normal;
        if (const auto v = ParseEnumExact<Helmets::HelmType>(*t)) return *v;
        Warn(k, *t, "is not a known helmet; the default helmet is used");
        return Helmets::HelmType::normal;
    }
    void Warn(Key k, std::string_view name, std::string_view what) const {
        engine::Log::Warning(_source + ": entry " + std::string(ToString(k)) + ", \"" + std::string(name) +
                             "\" " + std::string(what) + ".");
    }
    const std::string& source() const { return _source; }

private:
    std::map<Key, std::string> _entries;
    std::string _source;
};

std::map<Key, std::string> ReadProfileSection(engine::BinaryReader& reader, const std::string& source) {
    std::map<Key, std::string> entries;
    const std::int32_t count = reader.ReadCount(2);
    for (std::int32_t i = 0; i < count; ++i) {
        // Name and value are both read before the name is judged, so an unknown entry is passed
        // over whole and the next read starts at the next entry.
        std::string name = reader.ReadString();
        std::string value = reader.ReadString();
        // If a key occurs twice, the later value replaces the earlier one.
        if (const auto key = ParsePlayerInfoKey(name))
            entries[*key] = std::move(value);
        else
            engine::Log::Warning(source + ": profile entry \"" + name + "\" is not a known key; skipped.");
    }
    return entries;
}

// Writes every entry of the map, zeros included, as a name and a number after the count.
// ReadUpgradeSection expects exactly this shape.
void WriteUpgradeSection(engine::BinaryWriter& writer, const std::map<PropType, int>& map) {
    writer.WriteInt32(std::int32_t(map.size()));
    for (const auto& [type, value] : map) {
        writer.WriteString(ToString(type));
        writer.WriteInt32(value);
    }
}

// Sets each stored entry into the map (names in any letter case); unknown names are skipped.
void ReadUpgradeSection(engine::BinaryReader& reader, std::map<PropType, int>& map, const std::string& source,
                        const char* section) {
    const std::int32_t count = reader.ReadCount(5);
    for (std::int32_t i = 0; i < count; ++i) {
        // As with the profile entries, the whole record is read before the name is checked;
        // skipping early would leave its number to be taken for the start of the next record.
        const std::string name = reader.ReadString();
        const std::int32_t value = reader.ReadInt32();
        const auto type = ParsePropType(name);
        if (!type) {
            engine::Log::Warning(source + ": " + section + " \"" + name +
                                 "\" is not a known upgrade; skipped.");
            continue;
        }
        if (value < 0)
            engine::Log::Warning(source + ": " + section + " \"" + name + "\" is negative; read as 0.");
        // A stored -2 becomes 0. A known type the map does not yet hold is added, and of two
        // records for one type the later one counts.
        map[*type] = std::max(0, value);
    }
}

// The first min(stored, length) values into a zeroed array of its own length.
void ReadFixedList(const Entries& e, Key k, std::vector<int>& values) {
    // Clearing first means that an absent entry or a short list leaves zeros and not old values.
    // For an array of 4, stored values 7 and 8 give 7, 8, 0, 0, while of six stored values the
    // last two are dropped. The array's length never changes.
    std::fill(values.begin(), values.end(), 0);
    const std::string* t = e.Find(k);
    if (!t) return;
    const std::vector<int> stored = Globals::convertAllStringToInt(*t);
    std::copy_n(stored.begin(), std::min(stored.size(), values.size()), values.begin());
}

// Each record is judged alone: one that cannot be parsed is logged and dropped, and the rewards
// around it are kept in their order.
std::vector<CelebrationReward> ReadPendingRewards(const Entries& e) {
    std::vector<CelebrationReward> rewards;
    const std::string* t = e.Find(Key::PendingRewards);
    if (!t) return rewards;
    for (std::string_view record : Globals::Split(*t, ';')) {
        // An empty piece is not an error: the text of an empty list has nothing in it, and a
        // doubled ';' leaves a gap between two records.
        if (record.empty()) continue;
        std::string error;
        if (auto r = CelebrationReward::Parse(record, &error))
            rewards.push_back(*r);
        else
            engine::Log::Error(e.source() + ": pending reward \"" + std::string(record) + "\" dropped (" +
                               error + ").");
    }
    return rewards;
}
}  // namespace

// Produces the same bytes as the overload below, with buffers of its own. PlayerInfo::Save uses
// the other one, so that its buffers are reused from save to save.
std::vector<std::uint8_t> ProfilePayload::Write(const PlayerInfo& p) {
    engine::BinaryWriter writer(kTypicalSize);
    std::string text;
    Write(p, writer, text);
    return writer.Take();
}

// Whatever the writer held is discarded, and room is scratch space whose content is lost. Once
// both have grown large enough, later saves can reuse their memory.
void ProfilePayload::Write(const PlayerInfo& p, engine::BinaryWriter& writer, std::string& room) {
    writer.Clear();
    writer.WriteInt32(kVersion);
    // The count has to stand before the entries but is known only after them, since task progress
    // is not always written. Its position is remembered here and the 0 is replaced at the end.
    const std::size_t countAt = writer.size();
    writer.WriteInt32(0);  // the number of entries, set at the end
    std::int32_t count = 0;
    // Every entry passes through this one lambda, directly or by way of the others, and so the
    // count matches what was written. An entry written to the writer by any other route would make
    // Read stop too early and take the leftover for an upgrade section.
    auto text = [&](Key k, std::string_view v) {
        writer.WriteString(ToString(k));
        writer.WriteString(v);
        ++count;
    };
    // A value made in `room` (emptied first), then written as the entry's.
    auto made = [&](Key k, auto&& make) {
        // The Append functions add to the end of the text, so without this the previous entry's
        // value would lead the new one.
        room.clear();
        make(room);
        text(k, room);
    };
    // Takes 64 bits, so plain counters and long timestamps go through the same path without being
    // cut.
    auto integer = [&](Key k, std::int64_t v) { made(k, [v](std::string& t) { Globals::AppendInt(t, v); }); };
    auto flag = [&](Key k, bool v) { text(k, Globals::BoolText(v)); };
    auto date = [&](Key k, DateTime v) { made(k, [v](std::string& t) { Globals::AppendDateTime(t, v); }); };
    const TopRunData& top = p._topRunData;

    // Several keys use other words than the fields they store: MysteryBoxes for chests, Mission
    // for tasks, Hoverboard for helmets. Read must pair the same key with the same field. The
    // key's text is what the file holds, so changing it would turn existing entries into unknown
    // ones that are skipped.
    integer(Key::AmountOfCoins, p._amountOfCoins);
    integer(Key::HighestScore, p._highestScore);
    text(Key::DailyWord, p._dailyWord);
    // The mask is stored as a signed number and cast back in Read. With only the top bit set it is
    // written as -2147483648, which returns to the same bits.
    integer(Key::DailyWordUnlockMask, int(p._dailyWordUnlockedMask));
    date(Key::DailyWordExpireTime, p._dailyWordExpireTime);
    flag(Key::DailyWordPayedOut, p._dailyWordPayedOut);
    flag(Key::DailyLandingPayedOut, p._dailyLandingPayedOut);
    integer(Key::CurrentCharacter, p._currentCharacter);
    integer(Key::CurrentMissionSet, p._currentTaskSet);
    integer(Key::AmountOfMysteryBoxesOpened, p._amountOfChestesOpened);
    integer(Key::AmountOfSuperMysteryBoxesOpened, p._amountOfSuperChestesOpened);
    flag(Key::HasFirstMBKey, p._hasReceivedFirstMBKey);
    flag(Key::HasFirstSMBKey, p._hasReceivedFirstSMBKey);
    flag(Key::TutorialCompleted, p._tutorialCompleted);
    made(Key::PendingTopRunList, [&](std::string& t) { top.AppendPendingTo(t); });
    text(Key::TopRunWeekString, top.weekString);
    flag(Key::DoubleCoins, p._hasDoubleCoins);
    integer(Key::PendingTopRunBronzeMedal, top.bronzeMedals);
    integer(Key::PendingTopRunGoldMedal, top.goldMedals);
    integer(Key::PendingTopRunSliverMedal, top.silverMedals);
    integer(Key::NumberOfRunsSinceLastGuideline, p._numberOfRunsSinceLastGuideline);
    flag(Key::HasShownHoverboardPopup, p._hasShownHelmetPopup);
    integer(Key::WeeklyHighestScore, p._weeklyHighestScore);
    flag(Key::HasShownHoverboardCustomizationPopup, p._hasShownHelmetCustmoizationPopup);
    flag(Key::HasShownTurboHeadstartIntroductionPopup, p._hasShownTurboHeadstartIntroductionPopup);
    flag(Key::ShouldShowHoverboardPopup, p._shouldShowHelmetPopup);
    flag(Key::ShouldShowDuelsBreadcrumb, p._shouldShowDuelsBreadcrumb);
    flag(Key::HasShownMission1Popup, p._hasShownTask1Popup);
    flag(Key::ShouldShowMission1Popup, p._shouldShowTask1Popup);
    flag(Key::ShouldShownPlayerMenuPopup, p._shouldShowPlayerMenuPopup);
    flag(Key::HasShownPlayerMenuPopup, p._hasShownPlayerMenuPopup);
    flag(Key::HasShownMission2Popup, p._hasShownTask2Popup);
    flag(Key::ShouldShowMission2Popup, p._shouldShowTask2Popup);
    flag(Key::HasShownKeysPopup, p._hasShownKeysPopup);
    text(Key::Country, top.countryCode);
    // Written only when a set is active and has progress, which also guards the dereference below.
    // Read takes the absent entry to mean no progress.
    if (p._currentTaskSet >= 0 && p._currentTaskProgress)
        made(Key::CurrentMissionSetProgress,
             [&](std::string& t) { Globals::AppendAllInt(t, *p._currentTaskProgress); });
    made(Key::CollectedCharacterTokens,
         [&](std::string& t) { Globals::AppendAllInt(t, p._collectedCharacterTokens); });
    made(Key::AchievementProgress, [&](std::string& t) { Globals::AppendAllInt(t, p.achievementProgress); });
    integer(Key::DailyWordInRow, p._dailyWordInRow);
    integer(Key::DailyLandingInRow, p._dailyLandingInRow);
    integer(Key::DailyWordLastPayoutDayOfYear, p._dailyWordLastPayoutDayOfYear);
    integer(Key::DailyLandingLastPayoutDayOfYear, p._dailyLandingLastPayoutDayOfYear);
    integer(Key::MissionCompletedSum, p._taskCompletedSum);
    made(Key::HasHoverboardsBeenSeen,
         [&](std::string& t) { Globals::AppendEnumBoolDictionary(t, p._hasHelmetBeenSeen); });
    made(Key::UnlockedHoverboardTypes,
         [&](std::string& t) { Globals::AppendEnumBoolDictionary(t, p._helmetUnlockStatus); });
    made(Key::CurrentHoverboard, [&](std::string& t) { Globals::AppendEnum(t, p._currentHelmet); });
    made(Key::PreviousHoverboard, [&](std::string& t) { Globals::AppendEnum(t, p._previousHelmet); });
    integer(Key::BreadCrumbsShownOnFrontPage, p._numberOfBreadCrumbsShownOnFrontPage);
    integer(Key::UnreportedGames, p._unreportedGames);
    integer(Key::UnreportedGamesTimestamp, p._unreportedGamesTimestamp);
    made(Key::HistoryOfInapp,
         [&](std::string& t) { Globals::AppendStringStringDictionary(t, p._inappHistory); });
    // The maps keyed by character go through CharacterEntries, so an entry for a number outside
    // the roster is left out of the save and is gone after the next load.
    made(Key::HasCharacterBeenSeen, [&](std::string& t) {
        Globals::AppendEnumBoolDictionary(t, CharacterEntries(p._hasCharacterBeenSeen));
    });
    flag(Key::NeverAskForRating, p._neverAskForRating);
    text(Key::LastVersionRated, p._lastVersionRated);
    integer(Key::AmountOfKeys, p._amountOfKeys);
    text(Key::LastPlayDate, p._lastPlayDate);
    made(Key::CharacterThemesUnlocked, [&](std::string& t) {
        Globals::AppendEnumIntArrayDictionary(t, CharacterEntries(p._characterThemesUnlocked));
    });
    made(Key::CharacterLastSelectedThemes, [&](std::string& t) {
        Globals::AppendEnumIntDictionary(t, CharacterEntries(p._lastSelectedThemes));
    });
    made(Key::CharacterThemesSeen, [&](std::string& t) {
        Globals::AppendEnumIntArrayDictionary(t, CharacterEntries(p._characterThemesSeen));
    });
    made(Key::PendingRewards, [&](std::string& t) { AppendPendingRewards(t, p._pendingRewards); });
    flag(Key::RemoteNotificationsEnabled, p._remoteNotificationsEnabled);
    flag(Key::IsFreshInstall, p._isFreshInstall);
    integer(Key::LastEventID, p._lastEventID);
    text(Key::LastEventItemID, p._lastEventItemID);
    integer(Key::LastTimeAnEventHasBeenTried, p._lastTimeAnEventHasBeenTried);
    integer(Key::LastTimeAnEventWasStarted, p._lastTimeAnEventWasStarted);
    integer(Key::LastTimeEventPopupHasBeenForcedShown, p._lastTimeEventPopupHasBeenForcedShown);
    date(Key::DailyInterstitialExpireTime, p._dailyInterstitialsTimeLeft);
    date(Key::LastTimeInterstitialWasSeen, p._lastTimeInterstitialWasSeen);
    date(Key::LastTimeInterstitialProviderHasChanged, p._lastTimeInterstitialProviderHasChanged);
    date(Key::HourlyInterstitialExpireTime, p._hourlyInterstitialsTimeLeft);
    integer(Key::NumberOfInterstitialsPerDay, p._numberOfInterstitialsPerDay);
    integer(Key::NumberOfInterstitialsPerHour, p._numberOfInterstitialsPerHour);
    integer(Key::InterstitialProviderListVersion, p._interstitialProviderListVersion);
    flag(Key::IsSaveMePopupEnabled, p._isSaveMePopupEnabled);
    integer(Key::NumberOfRuns, p._numberOfRuns);
    integer(Key::LastCharacterSentToServer, p._lastCharacterSentToServer);
    integer(Key::LastCharacterThemeSentToServer, p._lastCharacterThemeSentToServer);
    date(Key::LastTimeAVideoForKeysWasSeen, p._lastTimeAVideoForKeysWasSeen);
    date(Key::LastTimeAppWasUpdatedOrInstalled, p._lastTimeAppWasUpdatedOrInstalled);
    date(Key::FirstInstallDate, p._firstInstallDate);
    made(Key::Stats, [&](std::string& t) { p._stats.AppendTo(t); });
    made(Key::HoverboardCustomizationData, [&](std::string& t) { p._helmetUserData.AppendUserDataTo(t); });
    made(Key::CollectCoinsDummyData, [&](std::string& t) { p._collectCoinsDummyData.AppendTo(t); });
    text(Key::PlayerName, top.playerName);
    integer(Key::AmountOfMiniMysteryBoxesOpened, p._amountOfMiniChestesOpened);

    // Counts the text entries alone; each upgrade section below starts with a count of its own.
    writer.SetInt32At(countAt, count);
    // Nothing in the bytes tells the two sections apart, so amounts before tiers is part of the
    // format. Swapped on one side only, tiers would load as amounts.
    WriteUpgradeSection(writer, p._upgradeAmounts);
    WriteUpgradeSection(writer, p._upgradeTiers);
}

// Assigns the fields of p one after another, so an exception leaves it partly filled, and the
// caller must then load another copy or reset it, as PlayerInfo::Load does. Fields the save does
// not hold are left as they were. The source is used only to name the file in log messages.
void ProfilePayload::Read(std::span<const std::uint8_t> bytes, PlayerInfo& p, const std::string& source) {
    engine::BinaryReader reader(bytes);
    reader.ReadInt32();  // the version: every version so far reads the same way
    // The whole text section is consumed before any field is set, which leaves the reader at the
    // start of the upgrade amounts, read last.
    const Entries e(ReadProfileSection(reader, source), source);
    // Taken once, so that all defaults based on it count from the same instant.
    const DateTime utcNow = PlayerInfo::UtcNow();

    // A negative balance is raised to 0: a stored -50 loads as 0. Keys and character tokens get
    // the same treatment below, while the scores are taken as stored.
    p._amountOfCoins = std::max(0, e.Int(Key::AmountOfCoins));
    p._highestScore = e.Int(Key::HighestScore);
    p._dailyWord = e.Text(Key::DailyWord);
    p._dailyWordUnlockedMask = std::uint32_t(e.Int(Key::DailyWordUnlockMask));
    p._dailyWordExpireTime = e.Date(Key::DailyWordExpireTime, utcNow);
    p._dailyWordPayedOut = e.Bool(Key::DailyWordPayedOut);
    p._dailyLandingPayedOut = e.Bool(Key::DailyLandingPayedOut);
    p._currentCharacter = e.Int(Key::CurrentCharacter);
    // The number may come from a roster of another size. With 10 characters, 9 is kept while 10 or
    // -1 becomes 0, so that later code finds a character of the roster.
    if (!ProfileCharacters::IsValid(p._currentCharacter)) {
        e.Warn(Key::CurrentCharacter, std::to_string(p._currentCharacter),
               "is not a character of this version; the first character is used");
        p._currentCharacter = 0;
    }
    // The default has to be given here, because the usual 0 would mean the first set and not none.
    // Anything lower, such as -7, is raised to -1 as well.
    p._currentTaskSet = std::max(-1, e.Int(Key::CurrentMissionSet, -1));
    p._amountOfChestesOpened = e.Int(Key::AmountOfMysteryBoxesOpened);
    p._amountOfSuperChestesOpened = e.Int(Key::AmountOfSuperMysteryBoxesOpened);
    p._hasReceivedFirstMBKey = e.Bool(Key::HasFirstMBKey);
    p._hasReceivedFirstSMBKey = e.Bool(Key::HasFirstSMBKey);
    p._tutorialCompleted = e.Bool(Key::TutorialCompleted);
    TopRunData& top = p._topRunData;
    top.PendingFromString(e.Text(Key::PendingTopRunList));
    top.weekString = e.Text(Key::TopRunWeekString);
    p._hasDoubleCoins = e.Bool(Key::DoubleCoins);
    top.bronzeMedals = e.Int(Key::PendingTopRunBronzeMedal);
    top.goldMedals = e.Int(Key::PendingTopRunGoldMedal);
    top.silverMedals = e.Int(Key::PendingTopRunSliverMedal);
    p._numberOfRunsSinceLastGuideline = e.Int(Key::NumberOfRunsSinceLastGuideline);
    p._hasShownHelmetPopup = e.Bool(Key::HasShownHoverboardPopup);
    p._weeklyHighestScore = e.Int(Key::WeeklyHighestScore);
    p._hasShownHelmetCustmoizationPopup = e.Bool(Key::HasShownHoverboardCustomizationPopup);
    p._hasShownTurboHeadstartIntroductionPopup = e.Bool(Key::HasShownTurboHeadstartIntroductionPopup);
    p._shouldShowHelmetPopup = e.Bool(Key::ShouldShowHoverboardPopup);
    p._shouldShowDuelsBreadcrumb = e.Bool(Key::ShouldShowDuelsBreadcrumb);
    p._hasShownTask1Popup = e.Bool(Key::HasShownMission1Popup);
    p._shouldShowTask1Popup = e.Bool(Key::ShouldShowMission1Popup);
    p._shouldShowPlayerMenuPopup = e.Bool(Key::ShouldShownPlayerMenuPopup);
    p._hasShownPlayerMenuPopup = e.Bool(Key::HasShownPlayerMenuPopup);
    p._hasShownTask2Popup = e.Bool(Key::HasShownMission2Popup);
    p._shouldShowTask2Popup = e.Bool(Key::ShouldShowMission2Popup);
    p._hasShownKeysPopup = e.Bool(Key::HasShownKeysPopup);
    // "CN" fills in only for a save without this entry; a country stored as empty stays empty.
    top.countryCode = e.Text(Key::Country, "CN");
    // Reset first, so that progress from before this load does not survive a save without the
    // entry. An empty text counts as absent too.
    p._currentTaskProgress.reset();
    if (const std::string* t = e.Find(Key::CurrentMissionSetProgress); t && !t->empty())
        p._currentTaskProgress = Globals::convertAllStringToInt(*t);
    ReadFixedList(e, Key::CollectedCharacterTokens, p._collectedCharacterTokens);
    // Only the tokens are limited to 0 and above; achievement progress keeps its stored values.
    for (int& tokens : p._collectedCharacterTokens) tokens = std::max(0, tokens);
    ReadFixedList(e, Key::AchievementProgress, p.achievementProgress);
    p._dailyWordInRow = e.Int(Key::DailyWordInRow);
    p._dailyLandingInRow = e.Int(Key::DailyLandingInRow);
    p._dailyWordLastPayoutDayOfYear = e.Int(Key::DailyWordLastPayoutDayOfYear);
    p._dailyLandingLastPayoutDayOfYear = e.Int(Key::DailyLandingLastPayoutDayOfYear);
    p._taskCompletedSum = e.Int(Key::MissionCompletedSum);
    p._hasHelmetBeenSeen =
        Globals::convertStringToEnumBoolDictionary<Helmets::HelmType>(e.Text(Key::HasHoverboardsBeenSeen));
    p._helmetUnlockStatus =
        Globals::convertStringToEnumBoolDictionary<Helmets::HelmType>(e.Text(Key::UnlockedHoverboardTypes));
    p._currentHelmet = e.Helmet(Key::CurrentHoverboard);
    p._previousHelmet = e.Helmet(Key::PreviousHoverboard);
    p._numberOfBreadCrumbsShownOnFrontPage = e.Int(Key::BreadCrumbsShownOnFrontPage);
    p._unreportedGames = e.Int(Key::UnreportedGames);
    p._unreportedGamesTimestamp = e.Long(Key::UnreportedGamesTimestamp);
    p._inappHistory = Globals::convertStringToStringStringDictionary(e.Text(Key::HistoryOfInapp));
    // Names become ProfileCharacterKey values in the parser, then the plain numbers the profile's
    // maps are keyed by. The three theme maps below take the same two steps.
    p._hasCharacterBeenSeen = FromCharacterKeys(
        Globals::convertStringToEnumBoolDictionary<ProfileCharacterKey>(e.Text(Key::HasCharacterBeenSeen)));
    p._neverAskForRating = e.Bool(Key::NeverAskForRating);
    p._lastVersionRated = e.Text(Key::LastVersionRated);
    // Without the entry the player gets 5 keys, as a new profile does, but a stored 0 stays 0 and
    // a stored -3 becomes 0.
    p._amountOfKeys = std::max(0, e.Int(Key::AmountOfKeys, 5));
    p._lastPlayDate = e.Text(Key::LastPlayDate);
    p._characterThemesUnlocked =
        FromCharacterKeys(Globals::convertStringToEnumIntArrayDictionary<ProfileCharacterKey>(
            e.Text(Key::CharacterThemesUnlocked)));
    p._lastSelectedThemes = FromCharacterKeys(Globals::convertStringToEnumIntDictionary<ProfileCharacterKey>(
        e.Text(Key::CharacterLastSelectedThemes)));
    p._characterThemesSeen =
        FromCharacterKeys(Globals::convertStringToEnumIntArrayDictionary<ProfileCharacterKey>(
            e.Text(Key::CharacterThemesSeen)));
    p._pendingRewards = ReadPendingRewards(e);
    // Not part of the save. The pending list has just been replaced, so a note of the last added
    // reward from before would no longer belong to it.
    p._lastAddedReward.reset();
    // This flag and the next default to true when absent, matching InitNew(), whereas most others
    // default to false.
    p._remoteNotificationsEnabled = e.Bool(Key::RemoteNotificationsEnabled, true);
    p._isFreshInstall = e.Bool(Key::IsFreshInstall, true);
    p._lastEventID = e.Long(Key::LastEventID);
    p._lastEventItemID = e.Text(Key::LastEventItemID);
    p._lastTimeAnEventHasBeenTried = e.Long(Key::LastTimeAnEventHasBeenTried);
    p._lastTimeAnEventWasStarted = e.Long(Key::LastTimeAnEventWasStarted);
    p._lastTimeEventPopupHasBeenForcedShown = e.Long(Key::LastTimeEventPopupHasBeenForcedShown);
    // The same 24 hours, and 1 hour for the hourly limit below, that InitNew() gives a new
    // profile.
    p._dailyInterstitialsTimeLeft = e.Date(Key::DailyInterstitialExpireTime, utcNow.AddHours(24));
    p._lastTimeInterstitialWasSeen = e.Date(Key::LastTimeInterstitialWasSeen, DateTime::MinValue());
    p._lastTimeInterstitialProviderHasChanged =
        e.Date(Key::LastTimeInterstitialProviderHasChanged, DateTime::MinValue());
    p._hourlyInterstitialsTimeLeft = e.Date(Key::HourlyInterstitialExpireTime, utcNow.AddHours(1));
    p._numberOfInterstitialsPerDay = e.Int(Key::NumberOfInterstitialsPerDay);
    p._numberOfInterstitialsPerHour = e.Int(Key::NumberOfInterstitialsPerHour);
    p._interstitialProviderListVersion = e.Int(Key::InterstitialProviderListVersion);
    // The default is the tutorial flag read above, so this line must stay after it: a save without
    // the entry enables the popup for a player who has finished the tutorial and leaves it off for
    // one who has not.
    p._isSaveMePopupEnabled = e.Bool(Key::IsSaveMePopupEnabled, p._tutorialCompleted);
    p._numberOfRuns = e.Int(Key::NumberOfRuns);
    p._lastCharacterSentToServer = e.Int(Key::LastCharacterSentToServer);
    p._lastCharacterThemeSentToServer = e.Int(Key::LastCharacterThemeSentToServer);
    p._lastTimeAVideoForKeysWasSeen = e.Date(Key::LastTimeAVideoForKeysWasSeen, DateTime::MinValue());
    // The default here is local time, as in InitNew(), and not the UTC instant used for the expiry
    // times.
    p._lastTimeAppWasUpdatedOrInstalled = e.Date(Key::LastTimeAppWasUpdatedOrInstalled, PlayerInfo::Now());
    p._firstInstallDate = e.Date(Key::FirstInstallDate, DateTime::MinValue());
    p._stats = Statistics::Parse(e.Text(Key::Stats));
    // Other unknown names are skipped or replaced, but this one rejects the whole copy:
    // PlayerInfo::Load catches the exception and goes on to the next file.
    if (!p._helmetUserData.FromString(e.Text(Key::HoverboardCustomizationData)))
        throw SaveFormatError("HoverboardCustomizationData: an unknown helmet");
    // Filling in the stored data is not a change by the player, so it should not by itself call
    // for a new save.
    p._helmetUserData.ClearDirty();
    p._collectCoinsDummyData = CollectCoinsDummyData(e.Text(Key::CollectCoinsDummyData));
    top.playerName = e.Text(Key::PlayerName);
    p._amountOfMiniChestesOpened = e.Int(Key::AmountOfMiniMysteryBoxesOpened);

    // A section need not name every type, and those it leaves out must load as 0. Without this,
    // the 3 helmets from InitNew() would remain when the save has no helmet record. The entries
    // themselves stay, so the next save lists them again.
    for (auto& [type, amount] : p._upgradeAmounts) amount = 0;
    for (auto& [type, tier] : p._upgradeTiers) tier = 0;
    // Amounts first, then tiers, as written: each call stops right after its last record, where
    // the next section's count begins.
    ReadUpgradeSection(reader, p._upgradeAmounts, source, "upgrade amount");
    ReadUpgradeSection(reader, p._upgradeTiers, source, "upgrade tier");
}
