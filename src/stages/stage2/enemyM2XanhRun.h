#pragma once

#include "stages/stage2/XanhSoldier.h"

namespace pf
{
class Registry;
class Rigidbody;
} // namespace pf

namespace game
{

// A stage-2 runner: he dashes straight across the far floor of a room and out the other side.
class enemyM2XanhRun : public XanhSoldier
{
public:
    float speed = 1.5f; // units per second

    enemyM2XanhRun() : XanhSoldier(false) {}

    void OnEnable() override;
    void OnTick() override;

    pf::Vec2 direction() const { return Direct; }

    static void Register(pf::Registry& registry);

    static constexpr float kRoomHalfWidth = 1.15f;

private:
    pf::Vec2 Direct = {-1.0f, 0.0f};
    pf::Rigidbody* _rigid = nullptr;
};

} // namespace game
