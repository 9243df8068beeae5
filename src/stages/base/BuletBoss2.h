#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
}

namespace game
{

// A boss's slow shell that the player can shoot down: flown along a fixed angle (Init) or toward where
// the player stands (Init2, arriving there in 2 seconds whatever the distance).
class BuletBoss2 : public IEnemyBasic
{
public:
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    void Init(float angle);
    void Init2();

    // The same on a shell just spawned: nothing happens when the spawn gave nothing or no shell.
    static void Launch(pf::GameObject* shell, float angle);
    static void Aim(pf::GameObject* shell);

    pf::Vec2 direction() const { return Direct; }

    static void Register(pf::Registry& registry);

private:
    pf::Vec2 Direct; // the shell moves by half of it each second
};

} // namespace game
