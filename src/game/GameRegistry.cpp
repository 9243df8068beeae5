#include "game/GameRegistry.h"

#include "ads/API.h"
#include "audio/SoundManagerController.h"
#include "game/CameraMove.h"
#include "game/CollisionLayers.h"
#include "game/IGameController.h"
#include "game/LoadMapControll.h"
#include "game/ReCycleObj.h"
#include "game/RemoveEffect.h"
#include "game/ShowName.h"
#include "platform/Registry.h"
#include "player/Bullet4.h"
#include "player/Bullet5.h"
#include "player/BulletMove.h"
#include "player/IPlayerController.h"
#include "player/KeyboardJoytick.h"
#include "stages/BedaMove.h"

namespace game
{

// The one list of the game's classes: add each new behaviour here, with its public fields.
void RegisterGameBehaviours(pf::Registry& r)
{
    r.Layer("Default", kLayerDefault);
    r.Layer("UI", kLayerUi);
    r.Layer("Ground", kLayerGround);
    r.Layer("Player", kLayerPlayer);
    r.Layer("Enemy", kLayerEnemy);
    r.Layer("Item", kLayerItem);
    r.Layer("Bullet", kLayerBullet);

    IGameController::Register(r);
    r.Class<LoadMapControll>("LoadMapControll");
    r.Class<ReCycleObj>("ReCycleObj");
    r.Class<RemoveEffect>("RemoveEffect");
    CameraMove::Register(r);
    r.Class<ShowName>("ShowName");
    IPlayerController::Register(r);
    BulletMove::Register(r);
    Bullet4::Register(r);
    Bullet5::Register(r);
    r.Class<KeyboardJoytick>("KeyboardJoytick");
    SoundManagerController::Register(r);
    API::Register(r);
    BedaMove::Register(r);
}

} // namespace game
