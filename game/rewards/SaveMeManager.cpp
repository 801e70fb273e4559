#include "game/rewards/SaveMeManager.h"

#include "engine/core/World.h"

SaveMeManager& SaveMeManager::Instance() { return engine::World::Current().Service<SaveMeManager>(); }
