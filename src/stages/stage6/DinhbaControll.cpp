/*
 * Thrusts a trap's prongs when the player is in range and enough time has passed since the last
 * thrust. OnTick starts the attack animation, which calls back Strike and EndAttack to switch the
 * harmful collider on and off. The clock is registered with RunClocks from OnCreate to OnDestroy.
 */
#include "stages/stage6/DinhbaControll.h"

#include "game/RunClocks.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "player/IPlayerController.h"

#include <cmath>

namespace game
{

DinhbaControll::DinhbaControll()
{
    RegisterOperation("Strike", &DinhbaControll::Strike);
    RegisterOperation("EndAttack", &DinhbaControll::EndAttack);
}

void DinhbaControll::OnCreate()
{
    animator = gameObject()->GetComponent<pf::Animator>();
    prongs = gameObject()->GetComponent<pf::Collider>();
    RunClocks::Keep(_time);
}

void DinhbaControll::OnDestroy()
{
    // Pairs with the Keep in OnCreate and must run before the field goes away with the object.
    RunClocks::Forget(_time);
}

void DinhbaControll::OnEnable()
{
    if (prongs != nullptr)
    {
        // A trap switched off in mid-thrust may have missed its EndAttack, so the collider is
        // forced off here.
        prongs->SetEnabled(false);
    }
    if (animator != nullptr)
    {
        animator->Play("Idle");
    }
}

void DinhbaControll::OnTick()
{
    _time += time().deltaTime;
    const IPlayerController* player = IPlayerController::Instance;
    // The clock has kept running while the player was away: with SpeedAtk at 2, someone arriving
    // after 10 s sets off a thrust at once, and the next comes 2 s later at the earliest.
    if (player == nullptr || !player->gameObject()->activeInHierarchy() || _time < SpeedAtk)
    {
        return;
    }
    if (std::fabs(transform().position().x - player->transform().position().x) > kRange)
    {
        return;
    }
    _time = 0.0f;
    if (animator != nullptr)
    {
        animator->Play("Attack", true);
    }
}

void DinhbaControll::Strike()
{
    if (prongs != nullptr)
    {
        prongs->SetEnabled(true);
    }
}

void DinhbaControll::EndAttack()
{
    if (prongs != nullptr)
    {
        prongs->SetEnabled(false);
    }
    if (animator != nullptr)
    {
        // OnTick does not go back to Idle by itself, so the return to rest depends on this call.
        animator->Play("Idle");
    }
}

void DinhbaControll::Register(pf::Registry& registry)
{
    registry.Class<DinhbaControll>("DinhbaControll").Field("SpeedAtk", &DinhbaControll::SpeedAtk);
}

} // namespace game
