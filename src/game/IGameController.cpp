#include "game/IGameController.h"

#include "platform/Registry.h"

namespace game
{

IGameController* IGameController::Instance = nullptr;

IGameController::IGameController()
{
    RegisterOperation("btnHomeStartGame", &IGameController::btnHomeStartGame);
    RegisterOperation("btnNextLv", &IGameController::btnNextLv);
    RegisterOperation("btnPause", &IGameController::btnPause);
    RegisterOperation("btnContinues", &IGameController::btnContinues);
    RegisterOperation("btnHome", &IGameController::btnHome);
    RegisterOperation("BtnSettingSound", &IGameController::BtnSettingSound);
    RegisterOperation("BtnShare", &IGameController::BtnShare);
    RegisterOperation("ShowVideoAds", &IGameController::ShowVideoAds);
}

void IGameController::OnCreate() { Instance = this; }

void IGameController::OnDestroy()
{
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

// The game flow behind these buttons comes with the menus; until then they do nothing.
void IGameController::btnHomeStartGame() {}
void IGameController::btnNextLv() {}
void IGameController::btnPause() {}
void IGameController::btnContinues() {}
void IGameController::btnHome() {}
void IGameController::BtnSettingSound() {}
void IGameController::BtnShare() {}
void IGameController::ShowVideoAds() {}

void IGameController::Register(pf::Registry& registry)
{
    registry.Class<IGameController>("IGameController")
        .Field("EnemyDieEffect", &IGameController::EnemyDieEffect)
        .Field("EnemyDieWater", &IGameController::EnemyDieWater)
        .Field("EffectNoCau", &IGameController::EffectNoCau)
        .Field("EffectDanban", &IGameController::EffectDanban)
        .Field("EffectEnemy2Die", &IGameController::EffectEnemy2Die)
        .Field("EffectEnemy1Die", &IGameController::EffectEnemy1Die)
        .Field("Bullet", &IGameController::Bullet)
        .Field("Boss1Bullet", &IGameController::Boss1Bullet)
        .Field("Boss2bullet", &IGameController::Boss2bullet)
        .Field("BuletDo", &IGameController::BuletDo)
        .Field("ItemDanR", &IGameController::ItemDanR)
        .Field("ItemDanM", &IGameController::ItemDanM)
        .Field("ItemDanL", &IGameController::ItemDanL)
        .Field("ItemDanF", &IGameController::ItemDanF)
        .Field("ItemDanS", &IGameController::ItemDanS)
        .Field("ItemDanB", &IGameController::ItemDanB)
        .Field("ItemBay", &IGameController::ItemBay)
        .Field("JoyStickControl", &IGameController::JoyStickControl)
        .Field("PanelHome", &IGameController::PanelHome)
        .Field("PanelWin", &IGameController::PanelWin)
        .Field("PanelLose", &IGameController::PanelLose)
        .Field("PanelPause", &IGameController::PanelPause)
        .Field("PanelMenu", &IGameController::PanelMenu)
        .Field("BtnPause", &IGameController::BtnPause)
        .Field("Player", &IGameController::Player)
        .Field("PlayerEffecrRun", &IGameController::PlayerEffecrRun)
        .Field("Nencua2", &IGameController::Nencua2)
        .Field("Nencua3", &IGameController::Nencua3)
        .Field("Nencua4", &IGameController::Nencua4)
        .Field("Nencua5", &IGameController::Nencua5)
        .Field("BossMap2", &IGameController::BossMap2)
        .Field("Cua2", &IGameController::Cua2)
        .Field("Cua3", &IGameController::Cua3)
        .Field("Cua4", &IGameController::Cua4)
        .Field("Cua5", &IGameController::Cua5)
        .Field("Cua6", &IGameController::Cua6)
        .Field("Cua7", &IGameController::Cua7)
        .Field("Cua8", &IGameController::Cua8)
        .Field("BossState4", &IGameController::BossState4)
        .Field("CameraObj", &IGameController::CameraObj)
        .Field("BossTronMap2", &IGameController::BossTronMap2)
        .Field("BuletBossMap2", &IGameController::BuletBossMap2)
        .Field("BuletBossState3", &IGameController::BuletBossState3)
        .Field("BossStateM4", &IGameController::BossStateM4)
        .Field("BuletBossState4", &IGameController::BuletBossState4)
        .Field("BossState3", &IGameController::BossState3)
        .Field("BossState5", &IGameController::BossState5)
        .Field("HoatCanhMap2", &IGameController::HoatCanhMap2)
        .Field("HoatCanhMap3", &IGameController::HoatCanhMap3)
        .Field("DaLan", &IGameController::DaLan)
        .Field("botDie", &IGameController::botDie)
        .Field("BuletEnemyWater", &IGameController::BuletEnemyWater)
        .Field("EnemyDoMap2Run", &IGameController::EnemyDoMap2Run)
        .Field("EnemyDoMap2Nhay", &IGameController::EnemyDoMap2Nhay)
        .Field("State", &IGameController::State)
        .Field("DataState", &IGameController::DataState)
        .Field("status_map2", &IGameController::status_map2)
        .Field("sinhboss", &IGameController::sinhboss)
        .Field("_manboss_bool", &IGameController::_manboss_bool)
        .Field("level", &IGameController::level)
        .Field("Mang", &IGameController::Mang)
        .Field("TxtScoreLose", &IGameController::TxtScoreLose)
        .Field("TxtMangLose", &IGameController::TxtMangLose)
        .Field("TxtNameState", &IGameController::TxtNameState)
        .Field("TxtScoreWin", &IGameController::TxtScoreWin)
        .Field("TxtMangWin", &IGameController::TxtMangWin)
        .Field("TxtHiScoreWin", &IGameController::TxtHiScoreWin)
        .Field("TxtHiScoreLose", &IGameController::TxtHiScoreLose)
        .Field("btnHomeWin", &IGameController::btnHomeWin)
        .Field("btnNextWin", &IGameController::btnNextWin)
        .Field("checkwin", &IGameController::checkwin)
        .Field("checklose", &IGameController::checklose)
        .Field("Score", &IGameController::Score)
        .Field("SpritesSound", &IGameController::SpritesSound)
        .Field("BtnSound", &IGameController::BtnSound)
        .Field("BoomSt5", &IGameController::BoomSt5)
        .Field("CameraPause", &IGameController::CameraPause)
        .Field("TankSt5", &IGameController::TankSt5)
        .Field("Bulet_BossSt5", &IGameController::Bulet_BossSt5)
        .Field("CuaState5", &IGameController::CuaState5)
        .Field("CuaMap6", &IGameController::CuaMap6)
        .Field("buletHoaNhaDan", &IGameController::buletHoaNhaDan)
        .Field("buletDragon", &IGameController::buletDragon);
}

} // namespace game
