/*
 * Runs the soldier through a chain in which the end of one tween starts the next part: Xuly waits
 * and runs him inward, DropDown plays the attack and drops him, and Leave switches him off.
 */
#include "stages/stage4/enemyBossState4Xanh.h"

#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game
{

pf::Routine enemyBossState4Xanh::Xuly()
{
    co_await pf::Wait(Time);
    PlayState(Run);
    transform().SetLocalScale({1.0f, 1.0f});
    const float x = Position().x;
    // The sign of x picks the way to the middle: from x = 4 he runs to 1.5, from -4 to -1.5, both
    // at 1 unit per second.
    if (x > 0.0f)
    {
        world()
            .tweens()
            .LocalMoveX(transform(), x - kRunIn, kRunInTime)
            .SetEase(pf::Ease::Linear)
            .OnComplete(this, &enemyBossState4Xanh::DropDown);
        SetFlip(false);
    }
    else if (x < 0.0f)
    {
        world()
            .tweens()
            .LocalMoveX(transform(), x + kRunIn, kRunInTime)
            .SetEase(pf::Ease::Linear)
            .OnComplete(this, &enemyBossState4Xanh::DropDown);
        SetFlip(true);
    }
}

void enemyBossState4Xanh::DropDown()
{
    PlayState(Attack);
    world()
        .tweens()
        .LocalMoveY(transform(), Position().y - kDrop, kDropTime)
        .SetEase(pf::Ease::InBack)
        .OnComplete(static_cast<RoomTweenSoldier*>(this), &RoomTweenSoldier::Leave);
}

void enemyBossState4Xanh::Register(pf::Registry& registry)
{
    RegisterSoldier<enemyBossState4Xanh>(registry, "enemyBossState4Xanh");
}

} // namespace game
