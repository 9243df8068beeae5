/*
 * Takes a rock through a pause, a tremble and a fall. Enabling makes the body kinematic and turns
 * off the animator and collider, and Shake reverses all three when it finishes. During the fall,
 * touching land throws the rock upward and starts a routine that keeps its collider off for a
 * moment. It is recycled once it sinks below the main view or is shot down.
 */
#include "stages/stage3/DaLan.h"

#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace game
{

void DaLan::OnEnable()
{
    IEnemyBasic::OnEnable();
    if (colider == nullptr)
    {
        colider = gameObject()->GetComponent<pf::CircleCollider>();
    }
    if (_ani == nullptr)
    {
        _ani = gameObject()->GetComponent<pf::Animator>();
    }
    if (_rigidbody == nullptr)
    {
        _rigidbody = gameObject()->GetComponent<pf::Rigidbody>();
    }
    if (_ani != nullptr)
    {
        _ani->SetEnabled(false);
    }
    if (_rigidbody != nullptr)
    {
        _rigidbody->SetKinematic(true);
        _rigidbody->SetVelocity({0.0f, 0.0f}); // a recycled rock would drift on with its old fall
    }
    StartRoutine(Shake(0.02f));
    if (colider != nullptr)
    {
        // Off until Shake ends, so the hanging rock can neither be shot nor react to a ledge it
        // overlaps.
        colider->SetEnabled(false);
    }
}

pf::Routine DaLan::Shake(float shake)
{
    co_await pf::Wait(kPause);
    // Read after the pause and restored after the loop, so the random offsets never add up and the
    // fall starts from the resting point.
    const pf::Vec2 o = transform().position();
    float elapsed = 0.0f;
    while (elapsed < kTremble)
    {
        elapsed += time().deltaTime;
        const float damper = std::clamp(elapsed / 3.0f * 4.0f - 3.0f, 0.0f, 1.0f);
        const float r = random().Range(0.0f, 1.0f);
        // Maps r from 0..1 to -1..1, on x alone. With shake 0.02 and damper 0, r = 0.75 moves the
        // rock 0.01 to the right.
        transform().SetPosition({o.x + (2.0f * r - 1.0f) * (1.0f - damper) * shake, o.y});
        co_await pf::NextFrame();
    }
    transform().SetPosition(o);
    if (_ani != nullptr)
    {
        _ani->SetEnabled(true);
    }
    if (_rigidbody != nullptr)
    {
        _rigidbody->SetKinematic(false);
    }
    if (colider != nullptr)
    {
        colider->SetEnabled(true);
    }
}

void DaLan::OnTick()
{
    pf::ViewRect view;
    // Only the lower edge is tested, so a rock released above the view is kept until it has fallen
    // through.
    if (FindMainView(world(), view) && transform().position().y < view.bottom())
    {
        pool().Recycle(gameObject());
    }
}

pf::Routine DaLan::ColiderActive()
{
    if (colider != nullptr)
    {
        colider->SetEnabled(false);
    }
    // Gives the rock 0.8 seconds to get clear of the ledge it has just struck; bullets cannot hit
    // it during that time either.
    co_await pf::Wait(kUntouchable);
    if (colider != nullptr)
    {
        colider->SetEnabled(true);
    }
}

void DaLan::OnTriggerEnter(pf::Collider& other)
{
    IEnemyBasic::OnTriggerEnter(other);
    if (other.gameObject()->CompareTag(tags::Land))
    {
        if (_rigidbody != nullptr)
        {
            _rigidbody->SetKinematic(false);
            // Replaces the falling speed, so the bounce is equally strong after a short or a long
            // drop.
            _rigidbody->SetVelocity({0.0f, kBounce});
        }
        StartRoutine(ColiderActive());
    }
    // A rock with no hit points to spare was already put back in its pool by the base death.
    if (IsPlayerBullet(*other.gameObject()) && HpEnemy <= 0 && gameObject()->activeSelf())
    {
        Explode(transform().position());
        pool().Recycle(gameObject());
    }
}

void DaLan::Register(pf::Registry& registry)
{
    RegisterEnemy<DaLan>(registry, "DaLan");
}

} // namespace game
