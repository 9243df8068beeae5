#pragma once

#include "enemies/IEnemyBasic.h"

namespace pf
{
class Registry;
class Rigidbody;
} // namespace pf

namespace game
{

// A stage-2 runner: he dashes straight across the far floor of a room and out the other side.
class enemyM2XanhRun : public IEnemyBasic
{
public:
    float speed = 1.5f; // units per second
    int ID = 0;         // 1: leaves the room's weapon when killed

    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    pf::Vec2 direction() const { return Direct; }

    static void Register(pf::Registry& registry);

    static constexpr float kRoomHalfWidth = 1.15f;

private:
    pf::Vec2 Direct = {-1.0f, 0.0f};
    pf::Rigidbody* _rigid = nullptr;
};

} // namespace game
