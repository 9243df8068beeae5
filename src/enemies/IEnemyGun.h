#pragma once

#include "enemies/IEnemyBasic.h"

namespace game
{

// A gun that stays shut until the player comes within half a view, then fires every FirePeriod()
// seconds while he is near, and shuts for good once he is past it: the base of the wall turret and the
// pop-up cannon. A fatal hit blows it up.
class IEnemyGun : public IEnemyBasic
{
public:
    float CountTimeAttack = 0.0f;
    float* RunClock() override { return &CountTimeAttack; }
    float Angle = 0.0f;
    pf::Vec2 Direct;
    bool isActive = false;
    bool isClose = false;

    void OnEnable() override;
    void OnTick() override;
    void OnTriggerEnter(pf::Collider& other) override;

    // Registers a gun class with the enemy's and the gun's fields; chain its own on the result.
    template <class C> static pf::ClassBuilder<C> RegisterGun(pf::Registry& registry, const char* name)
    {
        auto builder = RegisterEnemy<C>(registry, name);
        builder.Field("CountTimeAttack", &IEnemyGun::CountTimeAttack)
            .Field("Angle", &IEnemyGun::Angle)
            .Field("Direct", &IEnemyGun::Direct)
            .Field("isActive", &IEnemyGun::isActive)
            .Field("isClose", &IEnemyGun::isClose);
        return builder;
    }

protected:
    // Whether the player, at this distance along the stage's axis, has gone past for good.
    virtual bool IsPast(float distance, float halfView) const = 0;
    virtual float FirePeriod() const = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Fire() = 0;
};

} // namespace game
