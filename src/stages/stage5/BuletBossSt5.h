#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
}

namespace game
{

// A shell of the stage-5 boss: carried along its hooked path by the boss's tween, gone once it leaves
// the view; the player can shoot it down.
class BuletBossSt5 : public IEnemyBasic
{
public:
    void OnTick() override;
    void OnDisable() override;
    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);
};

} // namespace game
