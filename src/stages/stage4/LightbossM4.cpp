/*
 * Sets up the shared light behaviour with a threshold of two and the controller's BossStateM4
 * member.
 */
#include "stages/stage4/LightbossM4.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"

namespace game
{

LightbossM4::LightbossM4() : Lightboss(kLightsBeforeBossM4, &IGameController::BossStateM4)
{
}

void LightbossM4::Register(pf::Registry& registry)
{
    RegisterEnemy<LightbossM4>(registry, "LightbossM4");
}

} // namespace game
