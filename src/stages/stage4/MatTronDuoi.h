#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
}

namespace game
{

// A stage-4 target low in a room; a low one (cuathap) is hurt only by a crouching player's shots.
class MatTronDuoi : public IEnemyBasic
{
public:
    bool cuathap = false; // low: only a crouching player's bullets count

    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);
};

} // namespace game
