#pragma once

#include "enemies/IEnemyBasic.h"
#include "platform/core/GameObject.h"

namespace pf
{
class Registry;
}

namespace game
{

// A round armoured lens in a stage-4 wall: it cracks in three steps as it is hit (on its MatTron
// display); one that only counts hits (checkAn false) lets every bullet through and never breaks.
class MatTronState4 : public IEnemyBasic
{
public:
    bool checkAn = false;              // also take the base hit rule: consume the bullet, can die
    pf::GameObject* MatTron = nullptr; // the display whose states show the damage

    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);

    static constexpr int kStep = 5; // hits between two looks
};

} // namespace game
