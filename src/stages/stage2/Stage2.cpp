/*
 * Ties stage 2 into the game: one function registers its behaviours and catalogue fields, the
 * other puts the stage back to its starting state on a reset.
 */
#include "stages/stage2/Stage2.h"

#include "game/IGameController.h"
#include "game/Show.h"
#include "platform/content/Registry.h"
#include "stages/stage2/BossMap2Control.h"
#include "stages/stage2/Gun_BossMap2.h"
#include "stages/stage2/Lightboss.h"
#include "stages/stage2/enemyM2XanhRun.h"
#include "stages/stage2/enemyM2xanh.h"

namespace game
{

void RegisterStage2(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue)
{
    BossMap2Control::Register(registry);
    Gun_BossMap2::Register(registry);
    Lightboss::Register(registry);
    enemyM2xanh::Register(registry);
    enemyM2XanhRun::Register(registry);
    // The builder is for IGameController while the members belong to Stage2Catalogue, so the
    // controller has to inherit that struct. Scene data finds the fields by these strings, so a
    // renamed string loses its entry.
    catalogue.Field("Nencua2", &Stage2Catalogue::Nencua2)
        .Field("Nencua3", &Stage2Catalogue::Nencua3)
        .Field("Nencua4", &Stage2Catalogue::Nencua4)
        .Field("Nencua5", &Stage2Catalogue::Nencua5)
        .Field("BossMap2", &Stage2Catalogue::BossMap2)
        .Field("BossTronMap2", &Stage2Catalogue::BossTronMap2)
        .Field("BuletBossMap2", &Stage2Catalogue::BuletBossMap2);
}

void ResetStage2(IGameController& gc)
{
    Show(gc.BossMap2, false);
}

} // namespace game
