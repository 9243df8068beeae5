/*
 * Registers the stage 6 behaviours and catalogue fields, and on a reset restores the gate that the
 * boss's death flattened.
 */
#include "stages/stage6/Stage6.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "stages/stage6/BossState6Controll.h"
#include "stages/stage6/DauRongControll.h"
#include "stages/stage6/DinhbaControll.h"
#include "stages/stage6/TuongGaiControll.h"
#include "stages/stage6/luaphun.h"

namespace game
{

void RegisterStage6(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue)
{
    BossState6Controll::Register(registry);
    luaphun::Register(registry);
    DauRongControll::Register(registry);
    TuongGaiControll::Register(registry);
    DinhbaControll::Register(registry);
    // The strings are the names used in the scene and must stay as they are if a member is
    // renamed.
    catalogue.Field("CuaMap6", &Stage6Catalogue::CuaMap6).Field("buletDragon", &Stage6Catalogue::buletDragon);
}

void ResetStage6(IGameController& gc)
{
    if (gc.CuaMap6 != nullptr)
    {
        // Undoes the ScaleY to 0 from BossState6Controll::Die. The value is fixed, so it relies on
        // the gate's full size being a scale of 1 on both axes.
        gc.CuaMap6->transform().SetLocalScale({1.0f, 1.0f});
    }
}

} // namespace game
