#pragma once

#include "player/BulletMove.h"

namespace pf
{
class Transform;
}

namespace game
{

// A bullet whose picture spins clockwise while it flies straight (weapon F).
class Bullet4 : public BulletMove
{
public:
    pf::Transform* BulletTransform = nullptr; // the spun picture, a child of the bullet

    void OnEnable() override;
    void OnDisable() override;
    void OnTick() override;
    void InitBullet(pf::Vec2 position, float angle) override;

    static void Register(pf::Registry& registry);

private:
    pf::Routine AutoRotate();

    pf::RoutineHandle _routine;
};

} // namespace game
