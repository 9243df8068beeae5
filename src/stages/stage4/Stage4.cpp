/*
 * Makes stage 4's classes and controller fields known to the registry by name, and switches the
 * boss room off on a reset. RoomTweenSoldier is abstract and has no entry of its own: its fields
 * come in through the two soldiers built on it.
 */
#include "stages/stage4/Stage4.h"

#include "game/IGameController.h"
#include "game/Show.h"
#include "platform/content/Registry.h"
#include "stages/stage4/BossState4Control.h"
#include "stages/stage4/LightbossM4.h"
#include "stages/stage4/MatTronDuoi.h"
#include "stages/stage4/MatTronState4.h"
#include "stages/stage4/MatthanBanDan.h"
#include "stages/stage4/RoomTint.h"
#include "stages/stage4/enemyBossState4Xanh.h"
#include "stages/stage4/enemyState4.h"

namespace game
{

void RegisterStage4(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue)
{
    BossState4Control::Register(registry);
    LightbossM4::Register(registry);
    MatTronState4::Register(registry);
    MatTronDuoi::Register(registry);
    enemyState4::Register(registry);
    enemyBossState4Xanh::Register(registry);
    MatthanBanDan::Register(registry);
    RoomTint::Register(registry);
    // These members belong to Stage4Catalogue but go into the controller's builder, so
    // IGameController has to inherit from that struct; each string is the name the scene uses for
    // the field.
    catalogue.Field("Cua2", &Stage4Catalogue::Cua2)
        .Field("Cua3", &Stage4Catalogue::Cua3)
        .Field("Cua4", &Stage4Catalogue::Cua4)
        .Field("Cua5", &Stage4Catalogue::Cua5)
        .Field("Cua6", &Stage4Catalogue::Cua6)
        .Field("Cua7", &Stage4Catalogue::Cua7)
        .Field("Cua8", &Stage4Catalogue::Cua8)
        .Field("BossState4", &Stage4Catalogue::BossState4)
        .Field("BossStateM4", &Stage4Catalogue::BossStateM4)
        .Field("BuletBossState4", &Stage4Catalogue::BuletBossState4);
}

void ResetStage4(IGameController& gc)
{
    Show(gc.BossState4, false);
}

} // namespace game
