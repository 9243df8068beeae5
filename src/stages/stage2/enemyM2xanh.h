#pragma once

#include "platform/physics/Physics.h"
#include "stages/stage2/XanhSoldier.h"

namespace pf
{
class Registry;
class Rigidbody;
class Transform;
} // namespace pf

namespace game
{

// A stage-2 rifleman on the far floor of a room: he hops across toward and past the middle once a
// second, crouches when he lands and, standing, may fire at the player once a second.
class enemyM2xanh : public XanhSoldier
{
public:
    pf::Transform* Boxdung = nullptr; // the foot point the ground ray starts from

    enemyM2xanh() : XanhSoldier(true) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnTick() override;

    void Jump();
    void Attack();

    pf::Vec2 jump() const { return JumpE; }
    bool standing() const { return checkdown; }

    static void Register(pf::Registry& registry);

    static constexpr float kRoomHalfWidth = 1.15f;

private:
    pf::Vec2 JumpE = {0.5f, 4.0f};
    pf::Rigidbody* _rigid = nullptr;
    pf::RaycastHit _hit;
    bool checkdown = false;
};

} // namespace game
