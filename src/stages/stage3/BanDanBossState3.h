#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
}

namespace game
{

// The core of the waterfall's boss: its animation drops fans of three shells, and its death wins the
// stage, handing the boss over to the exit.
class BanDanBossState3 : public IEnemyBasic
{
public:
    BanDanBossState3();

    // Called by the core's animation: three shells downward, 30 degrees apart.
    void BanDan();

    void OnEnable() override;
    void OnTriggerEnter(pf::Collider& other) override;
    void Fallen() override;
    static constexpr pf::Vec2 kFallHalf = {1.2f, 1.8f};

    static void Register(pf::Registry& registry);
};

} // namespace game
