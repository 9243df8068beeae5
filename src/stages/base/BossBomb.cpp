/*
 * Runs a bomb through two phases told apart by m_dropping: hanging as a warning with collider and
 * gravity off, then falling with both on. OnEnable restarts the warning at each activation, OnTick
 * counts it down and makes the switch, and the bomb returns to the pool on touching floor or
 * soldier, or once below the view.
 */
#include "stages/base/BossBomb.h"

#include "audio/SoundManagerController.h"
#include "enemies/AttackCue.h"
#include "game/MainView.h"
#include "game/Tags.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game
{

void BossBomb::OnEnable()
{
    IEnemyBasic::OnEnable();
    m_dropping = false;
    AttackCue* cue = AttackCue::On(gameObject());
    m_wait = AttackCue::LeadOf(cue);
    if (cue != nullptr)
    {
        cue->Show();
    }
    SetHarmful(false);
}

void BossBomb::SetHarmful(bool harmful)
{
    if (auto* body = gameObject()->GetComponent<pf::Rigidbody>())
    {
        // Stopped in both phases, so a reused bomb hangs still and each drop starts from rest.
        body->SetVelocity({0.0f, 0.0f});
        body->SetGravityScale(harmful ? Fall : 0.0f);
    }
    if (auto* collider = gameObject()->GetComponent<pf::Collider>())
    {
        collider->SetEnabled(harmful);
    }
}

void BossBomb::OnTick()
{
    if (!m_dropping)
    {
        m_wait -= time().deltaTime;
        if (m_wait <= 0.0f)
        {
            m_dropping = true;
            SetHarmful(true);
        }
        return;
    }
    pf::ViewRect view;
    // Catches a bomb that met no floor; without a view it simply falls on.
    if (FindMainView(world(), view) && Position().y < view.bottom())
    {
        pool().Recycle(gameObject());
    }
}

void BossBomb::OnTriggerEnter(pf::Collider& other)
{
    const pf::GameObject* o = other.gameObject();
    if (!m_dropping || (!o->CompareTag(tags::LandBottom) && !o->CompareTag(tags::Player)))
    {
        return; // the soldier's bullets pass: a bomb is dodged, not shot
    }
    // Read before recycling, so the blast does not depend on what the pool does with the object.
    const pf::Vec2 at = Position();
    pool().Recycle(gameObject());
    Explode(at);
    SoundManagerController::Play(&SoundManagerController::EnemyDie);
}

pf::GameObject* BossBomb::DropOver(pf::World& world, const pf::Template* bomb)
{
    pf::Vec2 player;
    pf::ViewRect view;
    if (bomb == nullptr || !PlayerPosition(player) || !FindMainView(world, view))
    {
        return nullptr;
    }
    // With the view's top at y = 5 the bomb hangs at 3.6. The soldier's x is taken once, so
    // stepping aside works.
    return world.pool().Spawn(bomb, {player.x, view.top() - kUnderTop}, 0.0f);
}

void BossBomb::Register(pf::Registry& registry)
{
    RegisterEnemy<BossBomb>(registry, "BossBomb").Field("Fall", &BossBomb::Fall);
}

} // namespace game
