#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class GameObject;
class Registry;
} // namespace pf

namespace game
{

// The core of the waterfall's boss: as its animation opens it, it glows and then drops a fan of three
// shells, and its death wins the stage, handing the boss over to the exit.
class BanDanBossState3 : public IEnemyBasic
{
public:
    pf::GameObject* Cue = nullptr; // the glow that warns of the fan

    BanDanBossState3();

    // Called by the core's animation: the glow, and after it three shells downward, 30 degrees apart.
    void BanDan();

    void OnEnable() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void Fallen() override;
    static constexpr pf::Vec2 kFallHalf = {1.2f, 1.8f};

    static void Register(pf::Registry& registry);

private:
    pf::Routine Fan(float lead);
    void Fire(); // the fan itself
};

} // namespace game
