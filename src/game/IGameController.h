#pragma once

#include "game/BestRuns.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiText.h"
#include "stages/stage2/Stage2.h"
#include "stages/stage3/Stage3.h"
#include "stages/stage4/Stage4.h"
#include "stages/stage5/Stage5.h"
#include "stages/stage6/Stage6.h"
#include "stages/stage7/Stage7.h"
#include "stages/stage8/Stage8.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pf
{
class Registry;
template <class C> class ClassBuilder;
} // namespace pf

namespace game
{

// The game controller: the catalogue of templates and scene objects every behaviour spawns and
// switches from, the stage roots, and the flow state of the running game. The entries only one stage
// uses are its stage folder's (StageNCatalogue, registered by the stage).
class IGameController : public pf::Behaviour,
                        public Stage2Catalogue,
                        public Stage3Catalogue,
                        public Stage4Catalogue,
                        public Stage5Catalogue,
                        public Stage6Catalogue,
                        public Stage7Catalogue,
                        public Stage8Catalogue
{
public:
    static IGameController* Instance;
    // The stage the home screen's start button begins (--level N, or a replay's "level N" line).
    static int StartLevel;
    // Settings a recording's game begins with, whatever the store holds (a kept run's --tangmang,
    // --touch-size, --left-handed, --scaling): key and value.
    static std::vector<std::pair<std::string, int>> StartSettings;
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
    pf::GameObject* CameraObj = nullptr;
    const pf::Template* HoatCanhMap2 = nullptr;
    pf::GameObject* botDie = nullptr;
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
    pf::UiText* TxtShare = nullptr; // the share button's label: "COPIED" for a moment after a copy
    pf::UiText* TxtVideo = nullptr; // the video button's label: "NO VIDEO" for a moment when there is none
    pf::GameObject* btnHomeWin = nullptr;
    pf::GameObject* btnNextWin = nullptr;
    // The win panel's time of the stage just won and its "NEW BEST" line (shown only after a win).
    pf::UiText* TxtTimeWin = nullptr;
    pf::GameObject* TimeWin = nullptr;
    pf::GameObject* NewBestWin = nullptr;
    bool checkwin = false;
    bool checklose = false;
    int Score = 0;
    // Steps of play since the soldier entered the stage being played (paused steps do not count).
    int StageFrames = 0;
    // The stored high score when this game began: the overlay shows the high score once it is beaten.
    int HiScoreAtStart = 0;
    std::array<const pf::Sprite*, 2> SpritesSound = {};
    pf::GameObject* BtnSound = nullptr;
    bool CameraPause = false;

    void OnCreate() override;
    void OnDestroy() override;
    void OnTick() override;

    // The on-screen buttons' handlers, bound by name in the scene.
    void btnHomeStartGame();
    void btnNextLv();
    void btnPause();
    void btnContinues();
    void btnHome();
    void BtnSettingSound();
    // Shares the best score (the device's share sheet, or a copy to its clipboard, then "COPIED").
    void BtnShare();
    static std::string ShareText(int score);
    void ShowVideoAds();
    // The loss panel's retry: the lost stage again from its start, with a fresh set of lives.
    void btnRetry();

    // A new game begun on a stage (1 to 8; anything else begins stage 1): the title card, then the stage.
    void StartRun(int stage);
    // The furthest stage reached, as stored (1 when none is).
    int StageReached();

    // The game flow: a stage won, the last life lost, a death burst for scene bindings.
    // One rule holds at a stage's end: once the last life is lost the stage can no longer be won, and once
    // the win has begun a later death cannot lose it.
    void CheckWin();
    void CheckLose();
    // A stage's exit begins (its boss is down, its outro starts): false, and nothing begins, when the last
    // life is already lost. (checkwin, which keeps deaths and the pause away, is the exit's own to set.)
    bool BeginWin();
    // The last life is lost in this stage: the loss panel is coming or shown.
    bool LastLifeLost() const { return m_lost; }
    // The stage's exit has begun: a death from now on costs nothing.
    bool WinBegun() const { return m_winning; }
    // The respawn after a death with lives left, run here so that hiding the soldier (a room transition)
    // does not stop it: after the delay he comes back through IPlayerController::Revive.
    void StartRespawn(float delay);
    bool RespawnPending() const;
    void ShowLose();
    void CreateEnemyDieEffect(pf::Vec2 position);

    // Types the title of the current level on TxtNameState in 2 s (then runs callback, for levels 1 to 8)
    // and refreshes the results texts and the stored high score at once.
    void ShowText(std::function<void()> callback);
    // Leaves a stage: clears the flow flags, switches every stage root off and sweeps spawned objects
    // back into the pool by tag.
    void ResetData();

    // The title of a stage, empty after the last one.
    static const char* StageTitle(int level);

    // Registers the class with the catalogue entries every stage shares; the stages add their own to it.
    static pf::ClassBuilder<IGameController> Register(pf::Registry& registry);

private:
    void ShowNote(pf::UiText* label, const char* note);
    void RestoreLabels();
    std::vector<pf::GameObject*> m_swept; // kept between resets, so that a reset allocates nothing
    bool m_lost = false;                  // the last life is lost: the stage cannot be won
    bool m_winning = false;               // the stage's exit has begun: it cannot be lost
    pf::RoutineHandle m_respawn;
    std::function<void()> m_titleTyped; // what ShowText runs once the title is typed
    pf::Routine TitleTyped();
    bool m_clockRunning = false;
    int m_scoreAtEntry = 0;
    // How this stage was begun, for its kept run: the first stage begun since the game started, from a
    // title card (START, CONTINUE, RETRY, a stage of the stage select), replays from the home screen;
    // any later one meets what earlier stages left in the pools and stage objects (and one begun from
    // the win panel carries their lives and weapon), and is not kept.
    BestRuns::Start m_runStart;
    bool m_runKeepable = false;
    int m_stagesBegun = 0;
    bool m_enteringFromTitle = false;
    bool m_firstTick = true;
    void KeepRun(int stage);
    // A run dropped on the window: watched at once from the home screen or the stage select.
    void TakeDroppedRun();
    pf::Routine StartGame();
    pf::Routine Lose();
    pf::Routine HoiSinh(float delay);
    // Stops the flow's own timed steps (the title card, the loss panel's delay, the stage-3 exit's end
    // "RecyCle", a respawn): what the stage being left had started must not run on into the next screen.
    void StopFlowRoutines();
    void MarkReached(int stage);
    // The soldier enters the stage: its clock starts.
    void StartStageClock();
    // A stage won: its record kept where beaten, and the win panel's time and "NEW BEST" line.
    void KeepRecord(int stage);
    void ShowWinTime(bool shown);
    void PlacePlayerAtTopLeft(float unitsFromLeftEdge);
    void ForgetLastRun();
    // Starts the random stream of the stage about to begin from the game's seed.
    void SeedStage();
};

} // namespace game
