#pragma once
// The board-like helmet: the attachment with the longest life. Started by a double tap or the in-run
// button when the profile holds one, it consumes one helmet, shows the equipped helmet model, switches
// on the abilities of the helmet type and its equipped themes, and survives one crash. After a crash
// it runs a short recovery (obstacles ahead cleared, a small jump) and then cools down; no new helmet
// starts until the cooldown ends.
//
// States: Ready (allowed, not cooling down, not active) -> Active -> Ready again when it runs out or is
// halted quietly, or -> Recovering -> Cooling down after a crash, until EndCooldown(). Whatever way it
// ends, its abilities are undone (ResetAbilitys), so a speed ramp, a squeezed collider, a held long
// magnet or paused super shoes never outlive the helmet.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/common/EnumNames.h"
#include "game/data/Helmets.h"
#include "game/pickups/CharacterAttachment.h"

namespace engine {
class GameObject;
}
class Game;
class LongMagnet;

class Helmet : public CharacterAttachment {
    ENGINE_COMPONENT(Helmet, CharacterAttachment)
public:
    enum class HelmAbility : std::int32_t {
        None = 0,
        Jumper = 1,
        Lowrider = 2,
        HighSpeed = 3,
        Speed = 4,
        DoubleJump = 5,
        Glider = 6,
        Teleport = 7,
        Vanity = 8,
    };
    static constexpr std::array<std::string_view, 9> kAbilityNames{
        "None", "Jumper", "Lowrider", "HighSpeed", "Speed", "DoubleJump", "Glider", "Teleport", "Vanity"};
    static std::string_view ToString(HelmAbility ability) { return NameOf(kAbilityNames, ability); }

    struct HelmetSelection {
        struct CustomSet {
            HelmAbility ability = HelmAbility::None;
            std::string modelTemplate;         // extra model under the helmet model, or empty
            std::string VanityFxTemplate;      // extra effect model, or empty
            std::string VanityMenuFxTemplate;  // the effect shown in the menus
            bool useDefaultmodel = true;       // with this theme equipped the base set still applies
            bool useSuperShoes = false;        // a jumper set also shows the super-shoes model
        };
        Helmets::HelmType helmType = Helmets::HelmType::normal;
        std::string helmetTemplate;
        // Entry 0 is the base set, 1 and 2 belong to the first and second theme.
        std::vector<CustomSet> customSets;
    };

    static Helmet* Instance();

    // --- authored
    std::vector<HelmetSelection> HelmetSelector;
    float slowMotionDistance = 90;
    float WaitForParticlesDelay = 1;
    float RemoveObstaclesDistance = 250;
    std::string CrashSound = "crash";
    std::string StartSound = "powerup";

    // --- state
    bool isActive = false;
    bool isInCooldown = false;
    bool isAllowed = true;

    // --- attachment hooks
    engine::Sequence Sequence() override;
    void Pause() override;
    void Resume() override;
    void Refresh() override;
    bool ShouldPauseInFlypack() const override { return true; }
    // Not while the recovery after a crash runs or the cooldown lasts: a double tap or the helmet
    // button then starts nothing, consumes nothing and leaves the recovery alone.
    bool CanRestart() const override;

    // Inactive, not cooling down, allowed: a new helmet may start.
    void EndCooldown();
    // The helmet template of the equipped type ("" when none is assigned).
    const std::string& GetHelmet() const;
    const std::vector<HelmetSelection::CustomSet>* GetCustomSets(Helmets::HelmType type) const;
    Helmets::HelmType GetCurrentEquippedHelmet() const;
    // Sets the ability flags of the equipped helmet's sets in use on `helm` and lists those abilities
    // (the list is the helmet's own, kept from one helmet to the next).
    const std::vector<HelmAbility>& SetupAbilitys(engine::GameObject* helm);
    // Which of a helmet's sets apply (the base set, the first and second theme's) with these themes
    // switched on: a theme may leave out the base set.
    static std::array<bool, 3> SetsInUse(const std::vector<HelmetSelection::CustomSet>& sets, bool firstTheme,
                                         bool secondTheme);
    // Paints a helmet model in the colour of its switched-on theme (the second over the first): the
    // parts in the model's main colour take the theme's colour, so a theme shows on the track and in
    // the shop alike. Nothing changes without a theme or a colour.
    static void PaintThemes(engine::GameObject& model, Helmets::HelmType type, bool firstTheme,
                            bool secondTheme);
    void ResetAbilitys();
    void PlayCrashSound();

    bool IsDoubleJump() const { return isDoubleJump; }
    bool IsGlider() const { return isGlider; }
    bool IsHighSpeedHelm() const { return isHighSpeedHelm; }
    bool IsJumper() const { return isJumper; }
    bool IsLowrider() const { return isLowrider; }
    bool IsSpeedHelm() const { return isSpeedHelm; }
    bool IsTeleporter() const { return isTeleporter; }
    bool IsVanity() const { return isVanity; }
    bool IsVTol() const { return isVTol; }
    // The recovery after a crash is running (the helmet is gone, the cooldown has begun).
    bool IsRecovering() const { return recovering; }
    engine::GameObject* CurrentModel() const;
    // The equipped helmet's model, built and painted as a run starts and kept switched off under the
    // helmet bone, so that the run's first helmet builds nothing; null when none is waiting.
    engine::GameObject* SpareModel() const { return _spare.get(); }

    engine::Event<> OnEndHelmet;
    engine::Event<> OnJump;
    engine::Event<> OnJumpFromWater;
    engine::Event<> OnRun;
    engine::Event<> OnSpeedEnd;
    engine::Event<> OnSpeedStart;
    engine::Event<engine::GameObject*, const std::vector<HelmAbility>&> OnSwitchToHelmet;

    void Load(const nlohmann::json& data) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<HelmAbility> _abilities = [] {  // with room for the three sets
        std::vector<HelmAbility> room;
        room.reserve(3);
        return room;
    }();
    void StartHelmet();
    void EndHelmet();
    void ExpiryEffects();
    void CrashEffects();
    void RecoveryJump();
    void DestroyHelm();
    void ApplySet(const HelmetSelection::CustomSet& set, engine::GameObject* helm);
    void InitializeThruster(engine::GameObject* helm, int jumpStyle);
    void SetHelmetRootActive(bool active);
    void EnsureFound();
    // What a model of the equipped helmet is built from and painted with.
    struct Look {
        const std::string* templ = nullptr;  // the selection's own template name
        Helmets::HelmType type{};
        bool firstTheme = false, secondTheme = false;
        bool operator==(const Look&) const = default;
    };
    Look EquippedLook() const;
    // Builds the equipped helmet's model under the helmet bone, placed and painted.
    engine::GameObject* BuildModel(const Look& look);
    void PrepareSpare();
    void DropSpare();

    std::map<Helmets::HelmType, std::vector<HelmetSelection::CustomSet>> HelmtypeCustomSets;
    std::map<Helmets::HelmType, std::string> helmetThatMatchHelmType;
    engine::Ref<engine::GameObject> helmetRoot;
    engine::Ref<LongMagnet> longMagnet;
    engine::Ref<engine::GameObject> helm;
    std::vector<engine::Ref<engine::GameObject>> moduleModels;

    bool isDoubleJump = false;
    bool isGlider = false;
    bool isHighSpeedHelm = false;
    bool isJumper = false;
    bool isLowrider = false;
    bool isSpeedHelm = false;
    bool isTeleporter = false;
    bool isVanity = false;
    bool isVTol = false;
    bool recovering = false;
    bool recoveryCutShort = false;
    engine::EventHandle gameEndedHandle = 0;
    engine::Ref<engine::GameObject> _spare;
    Look _spareLook;
    engine::Ref<Game> _game;
    engine::EventHandle _introHandle = 0;
};
