/*
 * Fills the registry with the game's layers, ground kinds and behaviour classes. GameContent calls
 * it once the engine's components are registered and before its content object is made with that
 * registry. Layers and ground kinds come first, then the shared classes, then each stage's own
 * through the stage table. The builder returned for IGameController is kept through the whole
 * function, because the stages add to it at the end.
 */
#include "game/GameRegistry.h"

#include "ads/API.h"
#include "audio/SoundManagerController.h"
#include "enemies/AttackCue.h"
#include "enemies/BossLooks.h"
#include "enemies/BoxSinhDan.h"
#include "enemies/EnemyNupBan.h"
#include "enemies/Gun1.h"
#include "enemies/Gun2.h"
#include "enemies/IEnemy1Attack.h"
#include "enemies/IEnemy2.h"
#include "enemies/IEnemyBasic.h"
#include "enemies/ISpawnEnemy2.h"
#include "enemies/ISpawnEnemyMap2.h"
#include "enemies/ItemBay.h"
#include "enemies/SpawnItemBay.h"
#include "game/BaseStageCard.h"
#include "game/BossBar.h"
#include "game/CameraMove.h"
#include "game/ClosingScreen.h"
#include "game/CollisionLayers.h"
#include "game/ControlHints.h"
#include "game/ControlsCard.h"
#include "game/IGameController.h"
#include "game/LeavePrompt.h"
#include "game/LoadMapControll.h"
#include "game/MenuSounds.h"
#include "game/OptionsPanel.h"
#include "game/Parallax.h"
#include "game/PauseKeys.h"
#include "game/PitLook.h"
#include "game/QuitPrompt.h"
#include "game/ReCycleObj.h"
#include "game/RemoveEffect.h"
#include "game/ScoreOverlay.h"
#include "game/ScreenShake.h"
#include "game/ShowName.h"
#include "game/SoundSettingPicture.h"
#include "game/StageGrid.h"
#include "game/StageSelect.h"
#include "game/StageTable.h"
#include "game/Tags.h"
#include "game/UiFlipbook.h"
#include "game/WatchBar.h"
#include "game/WeaponBadge.h"
#include "platform/content/Registry.h"
#include "player/Bullet4.h"
#include "player/Bullet5.h"
#include "player/BulletMove.h"
#include "player/ButtonControl.h"
#include "player/IPlayerController.h"
#include "player/JoytickControl.h"
#include "player/JoytickListener.h"
#include "player/TouchControls.h"
#include "player/TouchLayout.h"
#include "stages/base/BossBomb.h"
#include "stages/base/BuletBoss2.h"
#include "stages/base/HoatCanh.h"
#include "stages/base/HoatCanhMap2.h"
#include "stages/base/NenCua.h"

namespace game
{

// The one list of the game's shared classes, with their public fields: add each new one here. A stage's
// own are registered by its folder (stages/stageN/StageN.cpp), through its row of the stage table.
void RegisterGameBehaviours(pf::Registry& r)
{
    // Ties each layer's name to the constant the code uses. The two agree only through this list,
    // so a layer added or renamed on one side has to be changed here as well.
    r.Layer("Default", kLayerDefault);
    r.Layer("UI", kLayerUi);
    r.Layer("Ground", kLayerGround);
    r.Layer("Player", kLayerPlayer);
    r.Layer("Enemy", kLayerEnemy);
    r.Layer("Item", kLayerItem);
    r.Layer("Bullet", kLayerBullet);
    r.Layer("EnemyBody", kLayerEnemyBody);

    // A map's ground rectangles: solid boxes on the ground layer; the ledge is one-way.
    r.GroundLayer("Ground");
    r.GroundKind(tags::Land, true);
    // These four tags share one kind, false meaning not one-way: unlike the ledge above, they
    // can't be dropped through. A new ground tag needs a GroundKind call of its own or a place in
    // this list.
    for (const char* tag : {tags::LandBottom, tags::Beda, tags::Water, tags::BoxDie})
    {
        r.GroundKind(tag, false);
    }

    // Kept rather than dropped like the other results, since registerStage takes it below so that
    // a stage can add its entries to the controller's class.
    pf::ClassBuilder<IGameController> catalogue = IGameController::Register(r);
    BaseStageCard::Register(r);
    BossBar::Register(r);
    ScreenShake::Register(r);
    PitLook::Register(r);
    WeaponBadge::Register(r);
    // Registered by name alone, with no fields. A class that gains a field to be set from outside
    // needs a Field call, as the classes with a Register of their own make.
    r.Class<LoadMapControll>("LoadMapControll");
    r.Class<ReCycleObj>("ReCycleObj");
    r.Class<RemoveEffect>("RemoveEffect");
    CameraMove::Register(r);
    r.Class<ShowName>("ShowName");
    IPlayerController::Register(r);
    BulletMove::Register(r);
    Bullet4::Register(r);
    Bullet5::Register(r);
    JoytickControl::Register(r);
    JoytickListener::Register(r);
    ButtonControl::Register(r);
    TouchControls::Register(r);
    TouchLayout::Register(r);
    PauseKeys::Register(r);
    OptionsPanel::Register(r);
    ControlsCard::Register(r);
    ControlHints::Register(r);
    QuitPrompt::Register(r);
    LeavePrompt::Register(r);
    ScoreOverlay::Register(r);
    SoundSettingPicture::Register(r);
    UiFlipbook::Register(r);
    MenuSounds::Register(r);
    AttackCue::Register(r);
    BossLooks::Register(r);
    StageSelect::Register(r);
    StageGrid::Register(r);
    WatchBar::Register(r);
    SoundManagerController::Register(r);
    API::Register(r);
    Parallax::Register(r);
    IEnemyBasic::Register(r);
    IEnemy1Attack::Register(r);
    Gun1::Register(r);
    Gun2::Register(r);
    EnemyNupBan::Register(r);
    IEnemy2::Register(r);
    ISpawnEnemy2::Register(r);
    ISpawnEnemyMap2::Register(r);
    ItemBay::Register(r);
    BoxSinhDan::Register(r);
    SpawnItemBay::Register(r);
    ClosingScreen::Register(r); // after the last stage

    // The base stages' rooms, shared by stages 2 and 4.
    r.Layer("RoomFloor", kLayerRoomFloor);
    // Registered here once because two stages use them. If each of those stages registered them
    // itself, the loop below would register the same classes twice.
    NenCua::Register(r);
    HoatCanh::Register(r);
    HoatCanhMap2::Register(r);
    BossBomb::Register(r);
    BuletBoss2::Register(r);

    // Each stage's own behaviours and catalogue entries, in stage order.
    for (int n = 1; n <= StageCount(); ++n)
    {
        // The row is used without a null check, so FindStage must know every number from 1 to
        // StageCount(). A stage added to the table is registered here with no change to this
        // function.
        FindStage(n)->registerStage(r, catalogue);
    }
}

} // namespace game
