#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
}

namespace game
{

// A light of stage 2's boss room: shooting out the fourth one (and any after it) brings the boss in.
class Lightboss : public IEnemyBasic
{
public:
    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);

    static constexpr int kLightsBeforeBoss = 3; // lights that only count
};

} // namespace game
