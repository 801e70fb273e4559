#include "game/data/RewardManager.h"

#include "engine/core/World.h"


RewardManager& RewardManager::Instance() { return engine::World::Current().Service<RewardManager>(); }

