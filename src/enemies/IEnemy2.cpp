/*
 * Moves a soldier who runs while there is ground under his feet, and hands him back to the pool
 * when he is done. A tick probes the ground, then the edge ahead, the view's bounds and last the
 * wall ahead; once in a pit he skips all of this and only falls. The temperament drawn at
 * activation decides between jumping and turning at an edge. The sprite's flip and Direct both
 * hold the facing, so a turn during the run goes through Face to keep them equal.
 */
#include "enemies/IEnemy2.h"

#include "audio/SoundManagerController.h"
#include "game/CollisionLayers.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteRenderer.h"
#include "player/IPlayerController.h"

namespace game
{

namespace
{

constexpr float kHeight = 1.4f; // from his feet to the top of his head

// Uses the player's own ground mask, so that both stand on the same layers; with no player or a
// zero mask it is the ground layer alone.
std::uint32_t GroundMask()
{
    const IPlayerController* player = IPlayerController::Instance;
    return player != nullptr && player->GroundMask != 0 ? player->GroundMask : 1u << kLayerGround;
}

} // namespace

void IEnemy2::OnEnable()
{
    // The base goes first because it fetches sprite, which is used below.
    IEnemyBasic::OnEnable();
    rd = random().Range(0, 50);
    Direct = {-1.0f, 0.0f};
    if (sprite != nullptr)
    {
        sprite->flipX = false;
    }
    // A body that left the pool falling must not come back with its old speed.
    if (auto* body = gameObject()->GetComponent<pf::Rigidbody>())
    {
        body->SetVelocity({0.0f, 0.0f});
    }
    _inPit = false;
    SetBodySolid(true);
}

// Works on direct children whose collider is solid and leaves triggers alone. OnEnable must call
// it with true, or a soldier reused after a pit would still lack his solid body.
void IEnemy2::SetBodySolid(bool solid)
{
    pf::Transform& root = transform();
    for (int i = 0; i < root.childCount(); ++i)
    {
        pf::GameObject* child = root.GetChild(i)->gameObject();
        const pf::Collider* c = child->GetComponent<pf::Collider>();
        if (c != nullptr && !c->isTrigger())
        {
            child->SetActive(solid);
        }
    }
}

void IEnemy2::DropIntoPit()
{
    if (_inPit)
    {
        return;
    }
    _inPit = true;
    SetBodySolid(false);
    if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Jump");
    }
}

pf::Transform& IEnemy2::Feet() const
{
    return EnemyTransform != nullptr ? *EnemyTransform : transform();
}

bool IEnemy2::facingRight() const
{
    return sprite != nullptr ? sprite->flipX : Direct.x > 0.0f;
}

void IEnemy2::Face(bool right)
{
    if (sprite != nullptr)
    {
        sprite->flipX = right;
    }
    Direct = {right ? 1.0f : -1.0f, 0.0f};
}

// Replaces the body's velocity instead of adding to it. The body may sit on the soldier himself or
// on the feet's object or its parents; without one he does not jump.
void IEnemy2::Jump()
{
    pf::Rigidbody* body = gameObject()->GetComponent<pf::Rigidbody>();
    if (body == nullptr)
    {
        body = Feet().gameObject()->GetComponentInParent<pf::Rigidbody>();
    }
    if (body == nullptr)
    {
        return;
    }
    pf::Random& r = random();
    float vx = facingRight() ? r.Range(1.5f, 2.5f) : r.Range(-2.5f, -1.5f);
    float vy = r.Range(3.0f, 5.0f);
    body->SetVelocity({vx, vy});
}

void IEnemy2::OnTick()
{
    pf::PhysicsWorld& physics = world().physics();
    const std::uint32_t ground = GroundMask();
    pf::Transform& feet = Feet();
    if (_inPit)
    {
        // Falling down the pit: back to the pool once he is wholly below the view.
        pf::ViewRect view;
        // With the view's bottom at -5 he is recycled below -6.4, when his head is out of sight
        // too. With no main view he goes at once.
        if (!FindMainView(world(), view) || Position().y + kHeight < view.bottom())
        {
            pool().Recycle(gameObject());
        }
        return;
    }
    _hit = physics.BoxCast(feet.position(), {0.4f, 0.1f}, 3.0f, {0.0f, 0.0f}, 0.5f, ground);
    if (_hit && _hit.collider->gameObject()->CompareTag(tags::BoxDie))
    {
        // Coming down on a pit's kill zone: his trigger box rides above it and never touches it, and
        // the pit's walls would turn him back and forth there for good.
        DropIntoPit();
        return;
    }
    if (_hit)
    {
        if (EnemyAni != nullptr)
        {
            EnemyAni->Play("Run");
        }
        feet.SetPosition(feet.position() + Direct * (kRunSpeed * time().deltaTime));
        // Looks half a unit ahead and 0.1 down: no ground there, or water, counts as an edge.
        _hit = physics.Raycast(feet.position() + Direct / 2.0f, {0.0f, -1.0f}, 0.1f, ground);
        bool ledge = !_hit || _hit.collider->gameObject()->CompareTag(tags::Water);
        if (ledge && rd < kJumperBelow)
        {
            Jump();
        }
        else if (ledge && rd > kJumperBelow - 1)
        {
            // A draw of 40, say, turns him right here and leaves 24, which is below the limit of
            // 26, so he jumps at the next edge.
            Face(true);
            rd = kJumperBelow - 2;
        }
    }
    else if (EnemyAni != nullptr)
    {
        EnemyAni->Play("Jump");
    }

    pf::ViewRect view;
    if (FindMainView(world(), view))
    {
        // Well past either side, or below the view by more than half its width.
        pf::Vec2 p = Position();
        if (p.x > view.right() + 3.0f || p.x < view.left() - 3.0f ||
            p.y < view.centre.y - view.halfWidth - 1.0f)
        {
            pool().Recycle(gameObject());
            return;
        }
    }

    pf::Vec2 ahead = {facingRight() ? 1.0f : -1.0f, 0.0f};
    // Starting half a unit up keeps the ray off the level ground he runs on.
    if (physics.Raycast(feet.position() + pf::Vec2{0.0f, 0.5f}, ahead, 0.1f, ground))
    {
        Face(!facingRight());
    }
}

void IEnemy2::OnTriggerEnter(pf::Collider& other)
{
    pf::GameObject* o = other.gameObject();
    const IGameController* gc = IGameController::Instance;
    if (o->CompareTag(tags::BoxDie))
    {
        DropIntoPit();
        return;
    }
    if (o->CompareTag(tags::Water))
    {
        if (gc != nullptr)
        {
            SpawnAt(gc->EnemyDieWater, Position());
        }
        pool().Recycle(gameObject());
        return;
    }
    // From here on one bullet kills: the base's hit rule is not called, so HpEnemy plays no part.
    if (!IsPlayerBullet(*o))
    {
        return;
    }
    if (gc != nullptr)
    {
        SpawnThrown(gc->EffectEnemy1Die, Position(), {1.0f, 4.0f});
    }
    SoundManagerController::Play(&SoundManagerController::EnemyDie);
    if (gc != nullptr)
    {
        SpawnAt(gc->EffectDanban, o->transform().position());
    }
    pool().Recycle(gameObject());
    // A DanL bullet stays in play after the hit; the other player bullets are spent.
    if (!o->CompareTag(tags::DanL))
    {
        pool().Recycle(o);
    }
}

void IEnemy2::Register(pf::Registry& registry)
{
    RegisterEnemy<IEnemy2>(registry, "IEnemy2").Field("EnemyTransform", &IEnemy2::EnemyTransform);
}

} // namespace game
