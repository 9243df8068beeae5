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

// The game controller's catalogue entries that only stage 3 uses (its fields, named in the scene).
struct Stage3Catalogue
{
    const pf::Template* BuletBossState3 = nullptr; // the boss's shell
    const pf::Template* BossState3 = nullptr;      // the boss
    const pf::Template* HoatCanhMap3 = nullptr;    // the exit animation (ChuyenCanhMap3)
    const pf::Template* DaLan = nullptr;           // the rolling rock
    const pf::Template* BuletEnemyWater = nullptr; // the water soldier's grenade
};

// Stage 3, the waterfall: its behaviours and catalogue entries, registered with the game's classes.
void RegisterStage3(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue);
// The stage's exit once its boss has died (Boss3 is the boss root spawned from BossState3): the exit
// animation runs from the soldier to the middle and jumps, then the boss and it are recycled and the
// stage is won.
void ChuyenCanhMap3(pf::GameObject* Boss3);

} // namespace game
