/*
 * Runs a routine beside the inherited flight that turns the child picture, started on enable and
 * stopped on disable so that each use from the pool has its own.
 */
#include "player/Bullet4.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace game
{

void Bullet4::OnEnable()
{
    BulletMove::OnEnable();
    _routine = StartRoutine(AutoRotate());
}

void Bullet4::OnDisable()
{
    StopRoutine(_routine);
    BulletMove::OnDisable();
}

void Bullet4::OnTick()
{
    BulletMove::OnTick();
}

void Bullet4::InitBullet(pf::Vec2 position, float angle)
{
    BulletMove::InitBullet(position, angle);
}

pf::Routine Bullet4::AutoRotate()
{
    for (;;)
    {
        co_await pf::Wait(time().deltaTime);
        if (BulletTransform != nullptr)
        {
            // A fixed turn each time the wait ends, not scaled by elapsed time: twelve of them
            // make a full circle.
            BulletTransform->SetEulerZ(BulletTransform->eulerZ() - 30.0f);
        }
    }
}

void Bullet4::Register(pf::Registry& registry)
{
    BulletMove::RegisterFields(registry.Class<Bullet4>("Bullet4"))
        .Field("BulletTransform", &Bullet4::BulletTransform);
}

} // namespace game
