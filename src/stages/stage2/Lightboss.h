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
    using BossField = const pf::Template* IGameController::*;

    Lightboss();

    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);

    static constexpr int kLightsBeforeBoss = 3; // lights that only count

protected:
    // A light of another base stage: its own count of lights before the boss, and its boss.
    Lightboss(int lightsBeforeBoss, BossField boss);

private:
    int _lightsBeforeBoss;
    BossField _boss;
};

} // namespace game
