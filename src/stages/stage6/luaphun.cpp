/*
 * Switches a fire jet between its burning and stopped animations by the player's horizontal
 * distance.
 */
#include "stages/stage6/luaphun.h"

#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "player/IPlayerController.h"

#include <cmath>

namespace game
{

void luaphun::OnStart()
{
    animator = gameObject()->GetComponent<pf::Animator>();
}

void luaphun::OnTick()
{
    if (animator == nullptr)
    {
        return;
    }
    const IPlayerController* player = IPlayerController::Instance;
    // An absent or inactive player counts as far away, so the jet goes out; at exactly kRange it
    // still burns.
    const bool near = player != nullptr && player->gameObject()->activeInHierarchy() &&
                      std::fabs(transform().position().x - player->transform().position().x) <= kRange;
    animator->Play(near ? "luamap6" : "luamap6stop");
}

void luaphun::Register(pf::Registry& registry)
{
    registry.Class<luaphun>("luaphun");
}

} // namespace game
