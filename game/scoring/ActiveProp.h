#pragma once
// One running power-up: its kind, the seconds it has left and the game time it started. Records are
// shared (std::shared_ptr): the statistics may drop a record from their list while the attachment
// that registered it still watches its timeLeft, so nobody ever holds a pointer into the list.
#include "game/common/PropType.h"

struct ActiveProp {
    PropType type = PropType::_notset;
    float timeLeft = 0;
    float timeActivated = 0;
};
