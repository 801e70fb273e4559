/*
 * Converts a reward record to and from its comma-separated save text. The two name tables serve
 * both directions for origin and type, and AppendTo writes the fields in the same order in which
 * Parse indexes them, so a change to one needs the matching change in the other. Parse starts from
 * ReadDefaults, checks the fields from left to right and stops at the first bad one.
 */
#include "game/rewards/CelebrationReward.h"

#include <charconv>
#include <vector>

#include "game/common/EnumNames.h"
#include "game/profile/Globals.h"
#include "game/profile/ProfileCharacters.h"

namespace {
// These names go into the save text and are matched exactly on reading, so renaming one makes
// saved rewards that hold it fail to parse.
constexpr EnumName<CelebrationRewardOrigin> kOrigins[] = {
    {CelebrationRewardOrigin::Notset, "Notset"},
    {CelebrationRewardOrigin::Chest, "Chest"},
    {CelebrationRewardOrigin::SuperChest, "SuperChest"},
    {CelebrationRewardOrigin::CharacterUnlock, "CharacterUnlock"},
    {CelebrationRewardOrigin::HelmetUnlock, "HelmetUnlock"},
    {CelebrationRewardOrigin::NewHighScore, "NewHighScore"},
    {CelebrationRewardOrigin::Award, "Award"},
    {CelebrationRewardOrigin::TopRun, "TopRun"},
    {CelebrationRewardOrigin::ChestMini, "ChestMini"},
};

constexpr EnumName<CelebrationRewardType> kTypes[] = {
    {CelebrationRewardType::_notset, "_notset"},     {CelebrationRewardType::coins, "coins"},
    {CelebrationRewardType::powerup, "powerup"},     {CelebrationRewardType::symbol, "symbol"},
    {CelebrationRewardType::trophy, "trophy"},       {CelebrationRewardType::medal, "medal"},
    {CelebrationRewardType::keys, "keys"},           {CelebrationRewardType::specialHelm, "specialHelm"},
    {CelebrationRewardType::character, "character"}, {CelebrationRewardType::highscore, "highscore"},
    {CelebrationRewardType::topRun, "topRun"},
};

template <typename E, std::size_t N>
std::optional<E> ExactValueOf(const EnumName<E> (&table)[N], std::string_view name) {
    for (const auto& e : table)
        if (e.name == name) return e.value;
    return std::nullopt;
}

// Succeeds only when the number fills the whole text. On failure out may already be changed: "12x"
// stores 12 and returns false, so callers must discard it.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// Tries the abilities from 0 up to Vanity, so an ability numbered above Vanity would not be found
// until the loop's bound is moved.
std::optional<Helmet::HelmAbility> ParseAbility(std::string_view name) {
    for (int i = 0; i <= int(Helmet::HelmAbility::Vanity); ++i)
        if (Helmet::ToString(Helmet::HelmAbility(i)) == name) return Helmet::HelmAbility(i);
    return std::nullopt;
}

}  // namespace

std::string_view ToString(CelebrationRewardOrigin origin) { return NameOf(kOrigins, origin); }
std::string_view ToString(CelebrationRewardType type) { return NameOf(kTypes, type); }
std::optional<CelebrationRewardOrigin> ParseCelebrationRewardOrigin(std::string_view name) {
    return ExactValueOf(kOrigins, name);
}
std::optional<CelebrationRewardType> ParseCelebrationRewardType(std::string_view name) {
    return ExactValueOf(kTypes, name);
}

std::string CelebrationReward::ToString() const {
    std::string s;
    AppendTo(s);
    return s;
}

void CelebrationReward::AppendTo(std::string& out) const {
    auto field = [&out](std::string_view v) {
        out.append(v);
        out.push_back(',');
    };
    // Takes 64 bits so that Uid passes through unshortened; the int fields simply widen.
    auto number = [&out](std::int64_t v) {
        Globals::AppendInt(out, v);
        out.push_back(',');
    };
    // The argument is the member, which hides the enum of the same name here. The leading :: is
    // needed because the class's own ToString hides the free functions.
    field(::ToString(CelebrationRewardOrigin));
    field(::ToString(rewardType));
    number(amount);
    field(ProfileCharacters::Name(characterType));
    number(characterThemeIndex);
    field(Helmets::ToString(helmType));
    field(Helmet::ToString(helmPower));
    field(::ToString(powerupType));
    number(Uid);
    number(rank);
    number(score);
}

CelebrationReward CelebrationReward::ReadDefaults() {
    CelebrationReward r;
    // Differs from a newly constructed record, which has character 0 and helmet notset.
    r.characterType = 9;
    r.helmType = Helmets::HelmType::normal;
    return r;
}

std::optional<CelebrationReward> CelebrationReward::Parse(std::string_view text, std::string* error) {
    CelebrationReward r = ReadDefaults();
    // AppendTo ends the last field with a comma too. One is dropped so that score is the last
    // part; a text without it is read the same way.
    if (!text.empty() && text.back() == ',') text.remove_suffix(1);
    const std::vector<std::string_view> f = Globals::Split(text, ',');
    // A short or empty text counts as success with the defaults, so error stays untouched. Parts
    // after the eleventh are ignored.
    if (f.size() < 11) return r;
    // For an amount of "12x" the reason reads: bad amount "12x". A caller that passes no error
    // string just gets nothing back.
    auto fail = [&](const char* field, std::string_view value) -> std::optional<CelebrationReward> {
        if (error) *error = std::string("bad ") + field + " \"" + std::string(value) + "\"";
        return std::nullopt;
    };
    auto origin = ParseCelebrationRewardOrigin(f[0]);
    if (!origin) return fail("origin", f[0]);
    auto type = ParseCelebrationRewardType(f[1]);
    if (!type) return fail("reward type", f[1]);
    if (!ParseNumber(f[2], r.amount)) return fail("amount", f[2]);
    auto character = ProfileCharacters::Parse(f[3]);
    if (!character) return fail("character type", f[3]);
    if (!ParseNumber(f[4], r.characterThemeIndex)) return fail("theme index", f[4]);
    auto helm = Helmets::Parse(f[5]);
    // Converting back and comparing insists on the exact spelling AppendTo writes, even where
    // Parse would take another. The power-up type below is checked the same way.
    if (!helm || Helmets::ToString(*helm) != f[5]) return fail("helmet type", f[5]);
    auto ability = ParseAbility(f[6]);
    if (!ability) return fail("helmet ability", f[6]);
    auto prop = ParsePropType(f[7]);
    if (!prop || ::ToString(*prop) != f[7]) return fail("power-up type", f[7]);
    if (!ParseNumber(f[8], r.Uid)) return fail("Uid", f[8]);
    if (!ParseNumber(f[9], r.rank)) return fail("rank", f[9]);
    if (!ParseNumber(f[10], r.score)) return fail("score", f[10]);
    // The named fields are copied once all eleven have passed; the numbers were read straight into
    // r, which is dropped on failure.
    r.CelebrationRewardOrigin = *origin;
    r.rewardType = *type;
    r.characterType = *character;
    r.helmType = *helm;
    r.helmPower = *ability;
    r.powerupType = *prop;
    return r;
}
