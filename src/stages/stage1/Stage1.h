#pragma once

#include "game/StageFwd.h"

namespace game
{

// Stage 1, the jungle: its behaviours, registered with the game's classes.
void RegisterStage1(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue);

} // namespace game
