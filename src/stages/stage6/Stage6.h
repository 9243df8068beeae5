#pragma once

namespace pf
{
class GameObject;
class Registry;
class Template;
template <class C> class ClassBuilder;
} // namespace pf

namespace game
{

class IGameController;

// The game controller's catalogue entries that only stage 6 uses (its fields, named in the scene).
struct Stage6Catalogue
{
    pf::GameObject* CuaMap6 = nullptr;         // the boss's gate, flattened when the boss dies
    const pf::Template* buletDragon = nullptr; // the dragon heads' fireball
};

// Stage 6, the energy zone: its behaviours and catalogue entries, registered with the game's classes.
void RegisterStage6(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue);
// The stage's part of every reset: the boss's gate stands again.
void ResetStage6(IGameController& gc);

} // namespace game
