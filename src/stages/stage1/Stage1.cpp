/*
 * Registers the behaviours of stage 1 by passing the registry to each class's own Register.
 */
#include "stages/stage1/Stage1.h"

#include "game/IGameController.h"
#include "platform/content/Registry.h"
#include "stages/stage1/BedaMove.h"
#include "stages/stage1/Boss1Controll.h"
#include "stages/stage1/Boss_Gun1.h"
#include "stages/stage1/BulletBoss1.h"
#include "stages/stage1/CayCau.h"
#include "stages/stage1/HoldScreen.h"

namespace game
{

// A new behaviour for this stage needs its line here; the catalogue stays unnamed because nothing
// is added to it.
void RegisterStage1(pf::Registry& registry, pf::ClassBuilder<IGameController>& /*catalogue*/)
{
    BedaMove::Register(registry);
    Boss1Controll::Register(registry);
    Boss_Gun1::Register(registry);
    BulletBoss1::Register(registry);
    CayCau::Register(registry);
    HoldScreen::Register(registry);
}

} // namespace game
