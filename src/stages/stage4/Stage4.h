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

// The game controller's catalogue entries that only stage 4 uses (its fields, named in the scene).
struct Stage4Catalogue
{
    const pf::Template* Cua2 = nullptr;            // room 2's core
    const pf::Template* Cua3 = nullptr;            // room 3's core
    const pf::Template* Cua4 = nullptr;            // room 4's core
    const pf::Template* Cua5 = nullptr;            // room 5's core
    const pf::Template* Cua6 = nullptr;            // room 6's core
    const pf::Template* Cua7 = nullptr;            // room 7's core
    const pf::Template* Cua8 = nullptr;            // room 8's core
    pf::GameObject* BossState4 = nullptr;          // the boss room
    const pf::Template* BossStateM4 = nullptr;     // the boss's eye, brought in by the lights
    const pf::Template* BuletBossState4 = nullptr; // the boss's shell
};

// Stage 4, the second base: its behaviours and catalogue entries, registered with the game's classes.
void RegisterStage4(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue);
// The stage's part of every reset: the boss room is switched off.
void ResetStage4(IGameController& gc);

} // namespace game
