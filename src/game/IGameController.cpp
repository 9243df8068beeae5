#include "game/IGameController.h"

#include "ads/API.h"
#include "audio/SoundManagerController.h"
#include "game/MainView.h"
#include "game/StageTable.h"
#include "game/Tags.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"
#include "player/IPlayerController.h"

#include <cmath>

namespace game
{

IGameController* IGameController::Instance = nullptr;
int IGameController::StartLevel = 1;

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
    RegisterOperation("btnRetry", &IGameController::btnRetry);
}

namespace
{

void Show(pf::GameObject* object, bool active)
{
    if (object != nullptr)
    {
        object->SetActive(active);
    }
}

pf::GameObject* Entry(const std::vector<pf::GameObject*>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
    {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)];
}

IPlayerController* PlayerOf(pf::GameObject* player)
{
    return player != nullptr ? player->GetComponent<IPlayerController>() : nullptr;
}

void ShowSoundPicture(pf::GameObject* button, const pf::Sprite* sprite)
{
    pf::UiImage* image = button != nullptr ? button->GetComponent<pf::UiImage>() : nullptr;
    if (image != nullptr)
    {
        image->sprite = sprite;
    }
}

constexpr float kCameraZ = -10.0f;

} // namespace

const char* IGameController::StageTitle(int level)
{
    const StageInfo* stage = FindStage(level);
    return stage != nullptr ? stage->title : "";
}

void IGameController::OnCreate()
{
    Instance = this;
    // The settings file is read by people too.
    settings().SetNote("sound", "sound 0: music and effects play; sound 1: muted");
    settings().SetNote("MaxScore", "MaxScore: the high score");
    settings().SetNote(kStageReachedKey, "StageReached: the furthest stage reached, 1 to 8");
    settings().SetNote("TangMang", "TangMang: points toward the next extra life (one every 3000)");
    settings().SetNote("IsRemoveAds", "IsRemoveAds 1: no advertisements");
    Show(JoyStickControl, false);
    Show(PanelMenu, false);
    CameraPause = false;
    ShowSoundPicture(BtnSound, SpritesSound[settings().GetInt("sound", 0) != 0 ? 1 : 0]);
}

void IGameController::OnDestroy()
{
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

void IGameController::btnHomeStartGame()
{
    StartRun(StartLevel);
}

void IGameController::btnRetry()
{
    if (PanelLose == nullptr || !PanelLose->activeInHierarchy())
    {
        return;
    }
    Mang = 3;
    IPlayerController* player = PlayerOf(Player);
    if (player != nullptr && player->PlayerRender != nullptr)
    {
        player->PlayerRender->flipX = false;
    }
    StartRun(level);
}

int IGameController::StageReached()
{
    const int stored = settings().GetInt(kStageReachedKey, 1);
    return FindStage(stored) != nullptr ? stored : 1;
}

void IGameController::MarkReached(int stage)
{
    if (FindStage(stage) != nullptr && stage > StageReached())
    {
        settings().SetInt(kStageReachedKey, stage);
        settings().Flush();
    }
}

void IGameController::StartRun(int stage)
{
    level = FindStage(stage) != nullptr ? stage : 1;
    Score = 0;
    HiScoreAtStart = settings().GetInt("MaxScore", 0);
    MarkReached(level);
    world().ReserveForPlay(); // the pool's spares and the engine's lists, before the stage starts
    ResetData();
    Show(PanelHome, false);
    Show(PanelLose, false);
    Show(btnHomeWin, false);
    Show(btnNextWin, false);
    Show(PanelWin, true); // without its buttons: the title card
    ShowText([] { API::HideBanner(); });
    StartRoutine("StartGame", StartGame());
}

pf::Routine IGameController::StartGame()
{
    co_await pf::Wait(3.0f);
    Show(btnHomeWin, true);
    Show(btnNextWin, true);
    Show(PanelWin, false);
    if (level != 1)
    {
        // A game begun on a later stage (--level) starts it as the next-stage button would, plain weapon.
        btnNextLv();
        if (IPlayerController* player = PlayerOf(Player))
        {
            player->_bulletIndex = 0;
            player->AnItemR = false;
        }
        co_return;
    }
    SoundManagerController::PlayMusic(&SoundManagerController::SoundState1, true);
    SeedStage();
    Show(Entry(State, 0), true);
    if (CameraObj != nullptr)
    {
        CameraObj->transform().SetPosition({0.0f, 0.0f});
        CameraObj->transform().SetLocalZ(kCameraZ);
    }
    PlacePlayerAtTopLeft(2.5f);
    if (IPlayerController* player = PlayerOf(Player))
    {
        player->PlayerReSet();
        player->_bulletIndex = 0;
        player->AnItemR = false;
    }
    Show(JoyStickControl, true);
    Show(PanelMenu, true);
    Show(Entry(DataState, level - 1), true);
}

void IGameController::PlacePlayerAtTopLeft(float unitsFromLeftEdge)
{
    if (Player == nullptr)
    {
        return;
    }
    // A player that was riding a platform of the last stage would stay inside its inactive root.
    Player->transform().SetParent(nullptr);
    Player->SetActive(true);
    const pf::ViewRect view = MainView(world());
    Player->transform().SetPosition({unitsFromLeftEdge - view.halfWidth, view.halfHeight});
    Player->transform().SetLocalZ(transform().localZ());
}

void IGameController::SeedStage()
{
    // Every stage draws from the game's seed afresh, so it plays the same whether it was reached by
    // winning the stages before it or begun on its own: what the last stage drew does not carry over.
    random().Seed(world().seed());
}

void IGameController::btnNextLv()
{
    world().ReserveForPlay(); // the pool's spares and the engine's lists, before the stage starts
    ResetData();
    SeedStage();
    Show(Entry(State, level - 1), true);
    Show(PanelWin, false);
    if (pf::Camera* cam = world().mainCamera())
    {
        cam->transform().SetPosition({0.0f, 0.0f});
        cam->transform().SetLocalZ(kCameraZ);
    }
    const StageInfo* stage = FindStage(level);
    if (stage == nullptr)
    {
        return; // the closing screen
    }
    IPlayerController* player = PlayerOf(Player);
    if (Player != nullptr)
    {
        Player->transform().SetParent(nullptr);
        Player->SetActive(true);
    }
    if (player != nullptr)
    {
        player->PlayerReSet();
        player->StartRoutine("DoimauGameObj", player->DoimauGameObj());
    }
    SoundManagerController::PlayMusic(stage->music, true);
    if (stage->kind != StageKind::Side)
    {
        if (Player != nullptr)
        {
            Player->transform().SetPosition({0.0f, 0.0f});
        }
        Show(botDie, stage->bottomKillZone);
    }
    else
    {
        PlacePlayerAtTopLeft(2.0f);
    }
    Show(JoyStickControl, true);
    Show(PanelMenu, true);
    Show(Entry(DataState, level - 1), true);
    API::HideBanner();
}

void IGameController::ResetData()
{
    checklose = false;
    checkwin = false;
    _manboss_bool = false;
    inBossArea = false;
    CameraPause = false;
    sinhboss = 0;
    Show(BossMap2, false);
    Show(BossState4, false);
    if (CuaMap6 != nullptr)
    {
        CuaMap6->transform().SetLocalScale({1.0f, 1.0f});
    }
    for (pf::GameObject* root : State)
    {
        Show(root, false);
    }
    for (pf::GameObject* root : DataState)
    {
        Show(root, false);
    }
    for (const char* tag : tags::SweptAtReset)
    {
        scene().FindAllWithTag(tag, m_swept);
        for (pf::GameObject* object : m_swept)
        {
            // Recycling an object switches off its children too; those are no longer in play.
            if (object->activeInHierarchy())
            {
                pool().Recycle(object);
            }
        }
    }
}

void IGameController::CheckWin()
{
    checkwin = true;
    Show(PanelMenu, false);
    Show(PanelWin, true);
    Show(Player, false);
    level += 1;
    MarkReached(level);
    ShowText(
        [this]
        {
            if (PanelWin != nullptr && PanelWin->activeInHierarchy())
            {
                API::ShowBanner();
            }
            API::ShowFull();
        });
    Show(JoyStickControl, false);
    ResetData();
}

void IGameController::CheckLose()
{
    if (checkwin)
    {
        return; // a stage being won cannot be lost
    }
    SoundManagerController::PlayMusic(&SoundManagerController::SoundLose, false);
    checklose = true;
    Show(JoyStickControl, false);
    StartRoutine("Lose", Lose());
}

pf::Routine IGameController::Lose()
{
    co_await pf::Wait(2.0f);
    ShowLose();
}

void IGameController::ShowLose()
{
    Show(PanelMenu, false);
    Show(PanelLose, true);
    Show(Player, false);
    ShowText(
        []
        {
            API::ShowFull();
            API::ShowBanner();
        });
    Show(JoyStickControl, false);
    ResetData();
}

void IGameController::ChuyenCanhMap3(pf::GameObject* Boss3)
{
    IPlayerController* player = IPlayerController::Instance;
    const pf::Vec2 at = player != nullptr ? player->transform().position() : pf::Vec2{};
    pf::GameObject* t = pool().Spawn(HoatCanhMap3, at);
    if (t == nullptr)
    {
        return;
    }
    const float x0 = t->transform().position().x;
    pf::ObjectHandle exit(t);
    pf::ObjectHandle boss(Boss3);
    world()
        .tweens()
        .MoveX(t->transform(), 0.0f, std::fabs(x0) * 0.5f)
        .OnComplete(
            [this, exit, boss]
            {
                pf::GameObject* obj = exit.Get();
                if (obj == nullptr)
                {
                    return;
                }
                if (pf::Animator* ani = obj->GetComponent<pf::Animator>())
                {
                    ani->Play("HoatCanhJump");
                }
                if (pf::Rigidbody* body = obj->GetComponent<pf::Rigidbody>())
                {
                    body->SetVelocity({0.0f, 6.0f});
                }
                StartRoutine(RecyCle(exit, boss));
            });
}

pf::Routine IGameController::RecyCle(pf::ObjectHandle obj, pf::ObjectHandle obj2)
{
    co_await pf::Wait(0.8f);
    if (pf::GameObject* o = obj.Get())
    {
        pool().Recycle(o);
    }
    if (pf::GameObject* o = obj2.Get())
    {
        pool().Recycle(o);
    }
    CheckWin();
}

void IGameController::CreateEnemyDieEffect(pf::Vec2 position)
{
    pool().Spawn(EnemyDieEffect, position, 0.0f);
}

void IGameController::ShowText(std::function<void()> callback)
{
    const char* title = StageTitle(level);
    if (TxtNameState != nullptr)
    {
        TxtNameState->SetText("");
        if (title[0] != '\0')
        {
            TxtNameState->SetText(title);
            world()
                .tweens()
                .Typewriter(*TxtNameState, 2.0f)
                .SetEase(pf::Ease::Linear)
                .OnComplete(
                    [callback = std::move(callback)]() mutable
                    {
                        if (callback)
                        {
                            callback();
                        }
                    });
        }
    }
    auto setNumber = [](pf::UiText* text, int value)
    {
        if (text != nullptr)
        {
            text->SetNumber(value);
        }
    };
    setNumber(TxtMangLose, Mang);
    setNumber(TxtMangWin, Mang);
    setNumber(TxtScoreLose, Score);
    setNumber(TxtScoreWin, Score);
    if (Score > settings().GetInt("MaxScore", 0))
    {
        settings().SetInt("MaxScore", Score);
    }
    settings().Flush(); // the stage is over: the score and lives of this run go to disk now
    const int best = settings().GetInt("MaxScore", 0);
    setNumber(TxtHiScoreLose, best);
    setNumber(TxtHiScoreWin, best);
}

void IGameController::btnPause()
{
    if (checkwin || checklose)
    {
        return;
    }
    SoundManagerController::Play(&SoundManagerController::SoundPause);
    Show(PanelPause, true);
    Show(BtnPause, false);
    time().timeScale = 0.0f;
    settings().Flush();
    Show(JoyStickControl, false);
    API::ShowFull();
}

void IGameController::btnContinues()
{
    time().timeScale = 1.0f;
    Show(BtnPause, true);
    Show(PanelPause, false);
    Show(JoyStickControl, true);
}

void IGameController::btnHome()
{
    time().timeScale = 1.0f;
    Mang = 3;
    SoundManagerController::PlayMusic(&SoundManagerController::SoundHome, false);
    IPlayerController* player = PlayerOf(Player);
    if (player != nullptr && player->PlayerRender != nullptr)
    {
        player->PlayerRender->flipX = false;
    }
    Show(JoyStickControl, false);
    Show(PanelPause, false);
    Show(PanelMenu, false);
    Show(BtnPause, true);
    Show(PanelHome, true);
    Show(PanelWin, false);
    Show(PanelLose, false);
    Show(Player, false);
    if (Player != nullptr)
    {
        Player->transform().SetParent(nullptr);
    }
    ResetData();
    API::ShowBanner();
}

void IGameController::BtnSettingSound()
{
    SoundManagerController* sm = SoundManagerController::Instance;
    if (settings().GetInt("sound", 0) != 0)
    {
        ShowSoundPicture(BtnSound, SpritesSound[0]);
        settings().SetInt("sound", 0);
        if (sm != nullptr)
        {
            sm->ResumeBackgoundSound();
        }
        return;
    }
    ShowSoundPicture(BtnSound, SpritesSound[1]);
    settings().SetInt("sound", 1);
    if (sm != nullptr)
    {
        sm->StopBackgoundSound();
    }
}

void IGameController::BtnShare()
{
}

void IGameController::ShowVideoAds()
{
    API::ShowVideo();
}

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
