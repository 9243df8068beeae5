#pragma once

#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiText.h"

#include <array>
#include <functional>
#include <vector>

namespace pf
{
class Registry;
}

namespace game
{

// The game controller: the catalogue of templates and scene objects every behaviour spawns and
// switches from, the stage roots, and the flow state of the running game.
class IGameController : public pf::Behaviour
{
public:
    static IGameController* Instance;
    // The stage the home screen's start button begins (--level N, or a replay's "level N" line).
    static int StartLevel;
    // The settings key of the furthest stage reached (1 to 8), which the home screen offers to continue.
    static constexpr const char* kStageReachedKey = "StageReached";

    IGameController();

    const pf::Template* EnemyDieEffect = nullptr;
    const pf::Template* EnemyDieWater = nullptr;
    const pf::Template* EffectNoCau = nullptr;
    const pf::Template* EffectDanban = nullptr;
    const pf::Template* EffectEnemy2Die = nullptr;
    const pf::Template* EffectEnemy1Die = nullptr;
    const pf::Template* Bullet = nullptr;
    const pf::Template* Boss1Bullet = nullptr;
    const pf::Template* Boss2bullet = nullptr;
    const pf::Template* BuletDo = nullptr;
    const pf::Template* ItemDanR = nullptr;
    const pf::Template* ItemDanM = nullptr;
    const pf::Template* ItemDanL = nullptr;
    const pf::Template* ItemDanF = nullptr;
    const pf::Template* ItemDanS = nullptr;
    const pf::Template* ItemDanB = nullptr;
    const pf::Template* ItemBay = nullptr;
    pf::GameObject* JoyStickControl = nullptr;
    pf::GameObject* PanelHome = nullptr;
    pf::GameObject* PanelWin = nullptr;
    pf::GameObject* PanelLose = nullptr;
    pf::GameObject* PanelPause = nullptr;
    pf::GameObject* PanelMenu = nullptr;
    pf::GameObject* BtnPause = nullptr;
    pf::GameObject* Player = nullptr;
    const pf::Template* PlayerEffecrRun = nullptr;
    const pf::Template* Nencua2 = nullptr;
    const pf::Template* Nencua3 = nullptr;
    const pf::Template* Nencua4 = nullptr;
    const pf::Template* Nencua5 = nullptr;
    pf::GameObject* BossMap2 = nullptr;
    const pf::Template* Cua2 = nullptr;
    const pf::Template* Cua3 = nullptr;
    const pf::Template* Cua4 = nullptr;
    const pf::Template* Cua5 = nullptr;
    const pf::Template* Cua6 = nullptr;
    const pf::Template* Cua7 = nullptr;
    const pf::Template* Cua8 = nullptr;
    pf::GameObject* BossState4 = nullptr;
    pf::GameObject* CameraObj = nullptr;
    const pf::Template* BossTronMap2 = nullptr;
    const pf::Template* BuletBossMap2 = nullptr;
    const pf::Template* BuletBossState3 = nullptr;
    const pf::Template* BossStateM4 = nullptr;
    const pf::Template* BuletBossState4 = nullptr;
    const pf::Template* BossState3 = nullptr;
    const pf::Template* BossState5 = nullptr;
    const pf::Template* HoatCanhMap2 = nullptr;
    const pf::Template* HoatCanhMap3 = nullptr;
    const pf::Template* DaLan = nullptr;
    pf::GameObject* botDie = nullptr;
    const pf::Template* BuletEnemyWater = nullptr;
    const pf::Template* EnemyDoMap2Run = nullptr;
    const pf::Template* EnemyDoMap2Nhay = nullptr;
    std::vector<pf::GameObject*> State;
    std::vector<pf::GameObject*> DataState;
    int status_map2 = 0;
    int sinhboss = 0;
    bool _manboss_bool = false;
    // The soldier has entered the running stage's boss area (its "inbossN" marker); a reset clears it.
    bool inBossArea = false;
    int level = 1;
    int Mang = 0;
    pf::UiText* TxtScoreLose = nullptr;
    pf::UiText* TxtMangLose = nullptr;
    pf::UiText* TxtNameState = nullptr;
    pf::UiText* TxtScoreWin = nullptr;
    pf::UiText* TxtMangWin = nullptr;
    pf::UiText* TxtHiScoreWin = nullptr;
    pf::UiText* TxtHiScoreLose = nullptr;
    pf::GameObject* btnHomeWin = nullptr;
    pf::GameObject* btnNextWin = nullptr;
    bool checkwin = false;
    bool checklose = false;
    int Score = 0;
    // The stored high score when this game began: the overlay shows the high score once it is beaten.
    int HiScoreAtStart = 0;
    std::array<const pf::Sprite*, 2> SpritesSound = {};
    pf::GameObject* BtnSound = nullptr;
    const pf::Template* BoomSt5 = nullptr;
    bool CameraPause = false;
    const pf::Template* TankSt5 = nullptr;
    const pf::Template* Bulet_BossSt5 = nullptr;
    pf::GameObject* CuaState5 = nullptr;
    pf::GameObject* CuaMap6 = nullptr;
    const pf::Template* buletHoaNhaDan = nullptr;
    const pf::Template* buletDragon = nullptr;

    void OnCreate() override;
    void OnDestroy() override;

    // The on-screen buttons' handlers, bound by name in the scene.
    void btnHomeStartGame();
    void btnNextLv();
    void btnPause();
    void btnContinues();
    void btnHome();
    void BtnSettingSound();
    void BtnShare();
    void ShowVideoAds();
    // The loss panel's retry: the lost stage again from its start, with a fresh set of lives.
    void btnRetry();

    // A new game begun on a stage (1 to 8; anything else begins stage 1): the title card, then the stage.
    void StartRun(int stage);
    // The furthest stage reached, as stored (1 when none is).
    int StageReached();

    // The game flow: a stage won, the last life lost, the stage-3 exit, a death burst for scene bindings.
    void CheckWin();
    void CheckLose();
    void ShowLose();
    void ChuyenCanhMap3(pf::GameObject* Boss3);
    void CreateEnemyDieEffect(pf::Vec2 position);

    // Types the title of the current level on TxtNameState in 2 s (then runs callback, for levels 1 to 8)
    // and refreshes the results texts and the stored high score at once.
    void ShowText(std::function<void()> callback);
    // Leaves a stage: clears the flow flags, switches every stage root off and sweeps spawned objects
    // back into the pool by tag.
    void ResetData();

    // The title of a stage, empty after the last one.
    static const char* StageTitle(int level);

    static void Register(pf::Registry& registry);

private:
    std::vector<pf::GameObject*> m_swept; // kept between resets, so that a reset allocates nothing
    pf::Routine StartGame();
    pf::Routine Lose();
    pf::Routine RecyCle(pf::ObjectHandle obj, pf::ObjectHandle obj2);
    void MarkReached(int stage);
    void PlacePlayerAtTopLeft(float unitsFromLeftEdge);
    // Starts the random stream of the stage about to begin from the game's seed.
    void SeedStage();
};

} // namespace game
