/*
 * Keeps a list of coin lines and switches their coins together. Joining the list hides a line's
 * coins and leaving it through RemoveLine or ClearTopLevelLines shows them. The refs can go empty,
 * so they are tested before use.
 */
#include "game/track/CoinLineManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/track/CoinLine.h"

ENGINE_REGISTER_COMPONENT(CoinLineManager);

CoinLineManager* CoinLineManager::Instance() { return engine::SceneInstance<CoinLineManager>(); }

void CoinLineManager::AddLine(CoinLine& line) {
    // Runs before the duplicate check, so adding a listed line again still hides it.
    line.ToggleCoinVisibility(false);
    for (auto& l : topLevelPlaced)
        if (l.get() == &line) return;
    topLevelPlaced.push_back(&line);
}

void CoinLineManager::RemoveLine(CoinLine& line) {
    line.ToggleCoinVisibility(true);
    // Also drops refs whose line is gone.
    std::erase_if(topLevelPlaced, [&line](const engine::Ref<CoinLine>& l) { return !l || l.get() == &line; });
}

void CoinLineManager::ClearTopLevelLines() {
    for (auto& l : topLevelPlaced)
        if (CoinLine* line = l.get()) line->ToggleCoinVisibility(true);
    topLevelPlaced.clear();
}

void CoinLineManager::ToggleLines(bool visible) {
    for (auto& l : topLevelPlaced)
        if (CoinLine* line = l.get()) line->ToggleCoinVisibility(visible);
}
