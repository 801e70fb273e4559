/*
 * Gives states without their own Begin() a sequence that idles one frame.
 */
#include "game/run/CharacterState.h"

engine::Sequence CharacterState::Begin() { co_await engine::NextFrame(); }
