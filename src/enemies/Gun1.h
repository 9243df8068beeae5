#pragma once

#include "enemies/IEnemyBasic.h"

namespace game
{

// The wall turret: opens when the player comes within half a view, turns through twelve aim sectors,
// fires every `time` seconds and closes for good once the player is half a view past it.
class Gun1 : public IEnemyBasic
{
public:
    float time = 1.0f;
    float CountTimeAttack = 0.0f;
    float Angle = 0.0f;
    pf::Vec2 Direct;
    bool isActive = false;
    bool isClose = false;

    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    // The sector of an aim angle: its animation state and the angle actually fired.
    static const char* Sector(float aim, float& fired);

    static void Register(pf::Registry& registry);

private:
    pf::Routine CreateBullet();
    void CallAngle();
};

} // namespace game
