/*
 * Registers stage 7's boss and gun, then adds the shell's template to the game controller's
 * catalogue so that the scene can set it by name.
 */
#include "stages/stage7/Stage7.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "stages/stage7/BossState7Controll.h"
#include "stages/stage7/BoxBoss7Attk.h"

namespace game
{

void RegisterStage7(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue)
{
    BossState7Controll::Register(registry);
    BoxBoss7Attk::Register(registry);
    catalogue.Field("Boss2bullet", &Stage7Catalogue::Boss2bullet);
}

} // namespace game
