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
#include "game/QuitPrompt.h"
#include "game/ReCycleObj.h"
#include "game/RemoveEffect.h"
#include "game/ScoreOverlay.h"
#include "game/ScreenShake.h"
#include "game/ShowName.h"
#include "game/SoundSettingPicture.h"
#include "game/StageGrid.h"
#include "game/StageSelect.h"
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
#include "stages/stage1/BedaMove.h"
#include "stages/stage1/Boss1Controll.h"
#include "stages/stage1/Boss_Gun1.h"
#include "stages/stage1/BulletBoss1.h"
#include "stages/stage1/CayCau.h"
#include "stages/stage1/HoldScreen.h"
#include "stages/stage2/BossMap2Control.h"
#include "stages/stage2/Gun_BossMap2.h"
#include "stages/stage2/Lightboss.h"
#include "stages/stage2/enemyM2XanhRun.h"
#include "stages/stage2/enemyM2xanh.h"
#include "stages/stage3/BanDanBossState3.h"
#include "stages/stage3/BossState3.h"
#include "stages/stage3/DaLan.h"
#include "stages/stage3/EnemyWater.h"
#include "stages/stage3/ScollBgWater.h"
#include "stages/stage3/SpawnDa.h"
#include "stages/stage3/TayQuai.h"
#include "stages/stage4/BossState4Control.h"
#include "stages/stage4/LightbossM4.h"
#include "stages/stage4/MatTronDuoi.h"
#include "stages/stage4/MatTronState4.h"
#include "stages/stage4/MatthanBanDan.h"
#include "stages/stage4/RoomTint.h"
#include "stages/stage4/enemyBossState4Xanh.h"
#include "stages/stage4/enemyState4.h"
#include "stages/stage5/Boss_St5.h"
#include "stages/stage5/BuletBossSt5.h"
#include "stages/stage5/SpawnBoomSt5.h"
#include "stages/stage5/SpwanTank.h"
#include "stages/stage5/TankSt5.h"
#include "stages/stage5/enemyPhaoSt5.h"
#include "stages/stage6/BossState6Controll.h"
#include "stages/stage6/DauRongControll.h"
#include "stages/stage6/DinhbaControll.h"
#include "stages/stage6/TuongGaiControll.h"
#include "stages/stage6/luaphun.h"
#include "stages/stage7/BossState7Controll.h"
#include "stages/stage7/BoxBoss7Attk.h"
#include "stages/stage8/BossState8Controller.h"
#include "stages/stage8/EnemyBoss8.h"
#include "stages/stage8/HoaNhadanMap8.h"
#include "stages/stage8/SinhQuai8.h"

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
    r.Layer("EnemyBody", kLayerEnemyBody);

    // A map's ground rectangles: solid boxes on the ground layer; the ledge is one-way.
    r.GroundLayer("Ground");
    r.GroundKind(tags::Land, true);
    for (const char* tag : {tags::LandBottom, tags::Beda, tags::Water, tags::BoxDie})
    {
        r.GroundKind(tag, false);
    }

    IGameController::Register(r);
    BaseStageCard::Register(r);
    BossBar::Register(r);
    ScreenShake::Register(r);
    WeaponBadge::Register(r);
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
    BedaMove::Register(r);
    Boss1Controll::Register(r);
    Boss_Gun1::Register(r);
    BulletBoss1::Register(r);
    CayCau::Register(r);
    HoldScreen::Register(r);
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

    // The base stages' rooms, and stage 2.
    r.Layer("RoomFloor", kLayerRoomFloor);
    NenCua::Register(r);
    HoatCanh::Register(r);
    HoatCanhMap2::Register(r);
    BossBomb::Register(r);
    BuletBoss2::Register(r);
    BossMap2Control::Register(r);
    Gun_BossMap2::Register(r);
    Lightboss::Register(r);
    LightbossM4::Register(r);
    enemyM2xanh::Register(r);
    enemyM2XanhRun::Register(r);

    // Stage 3, the waterfall.
    EnemyWater::Register(r);
    SpawnDa::Register(r);
    DaLan::Register(r);
    ScollBgWater::Register(r);
    BossState3::Register(r);
    BanDanBossState3::Register(r);
    TayQuai::Register(r);

    // Stage 4.
    BossState4Control::Register(r);
    MatTronState4::Register(r);
    MatTronDuoi::Register(r);
    enemyState4::Register(r);
    enemyBossState4Xanh::Register(r);
    MatthanBanDan::Register(r);
    RoomTint::Register(r);

    // Stage 5, the snow field.
    Boss_St5::Register(r);
    BuletBossSt5::Register(r);
    SpwanTank::Register(r);
    TankSt5::Register(r);
    enemyPhaoSt5::Register(r);
    SpawnBoomSt5::Register(r);

    // Stage 6, the energy zone (the dragon heads spit the base stages' boss shell).
    BossState6Controll::Register(r);
    luaphun::Register(r);
    DauRongControll::Register(r);
    TuongGaiControll::Register(r);
    DinhbaControll::Register(r);

    // Stages 7 and 8, and the closing screen after them.
    BossState7Controll::Register(r);
    BoxBoss7Attk::Register(r);
    BossState8Controller::Register(r);
    SinhQuai8::Register(r);
    EnemyBoss8::Register(r);
    HoaNhadanMap8::Register(r);
    ClosingScreen::Register(r);
}

} // namespace game
