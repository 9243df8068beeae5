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

// The game controller's catalogue entries that only stage 5 uses (its fields, named in the scene).
struct Stage5Catalogue
{
    const pf::Template* BossState5 = nullptr;    // the boss
    const pf::Template* BoomSt5 = nullptr;       // the falling bomb
    const pf::Template* TankSt5 = nullptr;       // the tank
    const pf::Template* Bulet_BossSt5 = nullptr; // the boss's shot
    pf::GameObject* CuaState5 = nullptr;         // the boss's gate
    const pf::Template* BuletDo = nullptr;       // the tank's and the cannons' red shell
};

// Stage 5, the snow field: its behaviours and catalogue entries, registered with the game's classes.
void RegisterStage5(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue);

} // namespace game
