/*
 * Gives soldiers a common life cycle around the Xuly routine that a subclass supplies. Activation
 * shrinks the soldier to nothing and starts the routine; deactivation undoes the movement, so the
 * next run begins from the same place.
 */
#include "stages/stage4/RoomTweenSoldier.h"

#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace game
{

void RoomTweenSoldier::OnEnable()
{
    transform().SetLocalScale({0.0f, 0.0f});
    IEnemyBasic::OnEnable();
    StartRoutine("Xuly", Xuly());
}

void RoomTweenSoldier::OnStart()
{
    post = transform().position();
    _hasSpot = true;
}

void RoomTweenSoldier::OnDisable()
{
    if (_hasSpot)
    {
        transform().SetPosition(post);
    }
    // A tween left running would drag the soldier off the spot just restored.
    world().tweens().Kill(transform());
}

void RoomTweenSoldier::PlayState(const std::string& state)
{
    if (EnemyAni != nullptr && !state.empty())
    {
        EnemyAni->Play(state);
    }
}

void RoomTweenSoldier::SetFlip(bool flip)
{
    if (sprite != nullptr)
    {
        sprite->flipX = flip;
    }
}

void RoomTweenSoldier::Leave()
{
    gameObject()->SetActive(false);
}

} // namespace game
