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

    static void Register(pf::Registry& registry);
};

} // namespace game
