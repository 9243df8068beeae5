#pragma once

#include "enemies/IEnemyBasic.h"
#include "platform/core/Handle.h"

namespace pf
{
class Registry;
}

namespace game
{

// A shell of the stage-5 boss: carried along its hooked path by the boss's tween, gone once it leaves
// the view; the player can shoot it down. One whose path ends in the view rests there as a hazard until
// the boss that sent it next hides, or is gone, so rested shells never pile up.
class BuletBossSt5 : public IEnemyBasic
{
public:
    // The boss that sent it, set by the boss at each spawn.
    void SetShooter(pf::GameObject* boss);

    void OnTick() override;
    void OnDisable() override;
    void OnTriggerEnter(pf::Collider& other) override;

    static void Register(pf::Registry& registry);

private:
    bool ShooterShown() const;
    bool ShooterGone() const;

    pf::ObjectHandle m_shooter;
    bool m_sent = false;         // a boss sent it (a shell placed by hand rests for good)
    bool m_shooterShown = false; // as last seen, so that the moment the boss hides is seen
};

} // namespace game
