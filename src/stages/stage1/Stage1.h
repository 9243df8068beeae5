#pragma once

namespace pf
{
class Registry;
template <class C> class ClassBuilder;
} // namespace pf

namespace game
{

class IGameController;

// Stage 1, the jungle: its behaviours, registered with the game's classes.
void RegisterStage1(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue);

} // namespace game
