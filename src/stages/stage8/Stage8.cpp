/*
 * Registers stage 8's boss, nest, crawler and plant, then adds the spit's template to the game
 * controller's catalogue. The boss fires that same template, so both depend on this one entry.
 */
#include "stages/stage8/Stage8.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "stages/stage8/BossState8Controller.h"
#include "stages/stage8/EnemyBoss8.h"
#include "stages/stage8/HoaNhadanMap8.h"
#include "stages/stage8/SinhQuai8.h"

namespace game
{

void RegisterStage8(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue)
{
    BossState8Controller::Register(registry);
    SinhQuai8::Register(registry);
    EnemyBoss8::Register(registry);
    HoaNhadanMap8::Register(registry);
    catalogue.Field("buletHoaNhaDan", &Stage8Catalogue::buletHoaNhaDan);
}

} // namespace game
