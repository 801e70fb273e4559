#pragma once
// A pickup spawn point on a track piece: one authored pickup object of each kind as children, of
// which the spawner shows at most one each time the piece is laid. The letter and the mystery box are
// never chosen here; they stay as the piece's creation left them (switched off).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/track/Randomizer.h"

class SpawnUpgrade : public Randomizer {
    ENGINE_COMPONENT(SpawnUpgrade, Randomizer)
public:
    engine::Ref<engine::GameObject> dailyLetter;
    engine::Ref<engine::GameObject> doubleScoreMultiplier;
    engine::Ref<engine::GameObject> flypackPickup;
    engine::Ref<engine::GameObject> superShoes;
    engine::Ref<engine::GameObject> magnetBooster;
    engine::Ref<engine::GameObject> mysteryBox;
    engine::Ref<engine::GameObject> gem;

    void PerformRandomizer(std::vector<engine::GameObject*>& objects) override;
    bool IsSpawnPoint() const override { return true; }

    // Authored child names, one per reference (defaults: "DailyLetter", "DoubleMultiplier",
    // "Flypack", "SuperShoes", "CoinMagnet", "Chest", "Gem").
    void Load(const nlohmann::json& data) override;
    void Awake() override;
    // Resolves the references from the child names (also done on first use).
    void Resolve();

private:
    std::array<std::string, 7> _names{
        "DailyLetter", "DoubleMultiplier", "Flypack", "SuperShoes", "CoinMagnet", "Chest", "Gem"};
    bool _resolved = false;
};
