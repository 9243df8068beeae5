#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
}

namespace game
{

// A light of stage 4's boss room: shooting out the third one (and any after it) brings the boss in.
class LightbossM4 : public IEnemyBasic
{
public:
    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);

    static constexpr int kLightsBeforeBoss = 2; // lights that only count
};

} // namespace game
