/*
 * Registers the stage 5 behaviours and adds the stage's catalogue fields to the game controller's
 * class, so that scene data can fill them by name.
 */
#include "stages/stage5/Stage5.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "stages/stage5/Boss_St5.h"
#include "stages/stage5/BuletBossSt5.h"
#include "stages/stage5/SpawnBoomSt5.h"
#include "stages/stage5/SpwanTank.h"
#include "stages/stage5/TankSt5.h"
#include "stages/stage5/enemyPhaoSt5.h"

namespace game
{

void RegisterStage5(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue)
{
    Boss_St5::Register(registry);
    BuletBossSt5::Register(registry);
    SpwanTank::Register(registry);
    TankSt5::Register(registry);
    enemyPhaoSt5::Register(registry);
    SpawnBoomSt5::Register(registry);
    // The strings are the names the scene uses: renaming a member here must leave its string
    // alone. The members belong to Stage5Catalogue but are entered in the controller's builder.
    catalogue.Field("BossState5", &Stage5Catalogue::BossState5)
        .Field("BoomSt5", &Stage5Catalogue::BoomSt5)
        .Field("TankSt5", &Stage5Catalogue::TankSt5)
        .Field("Bulet_BossSt5", &Stage5Catalogue::Bulet_BossSt5)
        .Field("CuaState5", &Stage5Catalogue::CuaState5)
        .Field("BuletDo", &Stage5Catalogue::BuletDo);
}

} // namespace game
