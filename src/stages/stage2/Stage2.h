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

// The game controller's catalogue entries that only stage 2 uses (its fields, named in the scene).
struct Stage2Catalogue
{
    const pf::Template* Nencua2 = nullptr;       // room 2's core
    const pf::Template* Nencua3 = nullptr;       // room 3's core
    const pf::Template* Nencua4 = nullptr;       // room 4's core
    const pf::Template* Nencua5 = nullptr;       // room 5's core
    pf::GameObject* BossMap2 = nullptr;          // the boss room
    const pf::Template* BossTronMap2 = nullptr;  // the boss, brought in by the fourth light
    const pf::Template* BuletBossMap2 = nullptr; // the boss's shell
};

// Stage 2, the first base: its behaviours and catalogue entries, registered with the game's classes.
void RegisterStage2(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue);
// The stage's part of every reset: the boss room is switched off.
void ResetStage2(IGameController& gc);

} // namespace game
