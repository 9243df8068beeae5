/*
 * Carries a game from the home screen through its stages to the win or loss panel, switching
 * panels and stage roots and keeping lives, score, stage time, records and stored progress.
 * StartRun opens a run with a title card and leaves StartGame waiting behind it; StartGame sets up
 * stage 1 itself and hands later stages to btnNextLv. A stage ends through CheckWin or CheckLose,
 * which exclude each other by two flags. Those ends, a new stage and the way home all pass through
 * ResetData, which clears the flow flags, stops the timed steps and sweeps spawned objects, so
 * whatever needs the old state has to run before it.
 */
#include "game/IGameController.h"

#include "ads/API.h"
#include "audio/SoundManagerController.h"
#include "enemies/ISpawnEnemy2.h"
#include "game/DifficultyTable.h"
#include "game/GameOptions.h"
#include "game/MainView.h"
#include "game/RunClocks.h"
#include "game/Show.h"
#include "game/StageGrid.h"
#include "game/StageRecords.h"
#include "game/StageTable.h"
#include "game/Tags.h"
#include "platform/anim/Tween.h"
#include "platform/content/Registry.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiImage.h"
#include "player/IPlayerController.h"

namespace game
{

// Set in OnCreate and cleared in OnDestroy, so it is null while no controller exists.
IGameController* IGameController::Instance = nullptr;
int IGameController::StartLevel = 1;
std::vector<std::pair<std::string, int>> IGameController::StartSettings;

IGameController::IGameController()
{
    // The strings are what the scene binds its buttons to, uneven capitals included; a renamed
    // method has to keep its string.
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

// Out-of-range indexes give null instead of reading past the list. This happens in normal play:
// after stage 8 is won, level is 9, and a list of eight entries is asked for index 8.
pf::GameObject* Entry(const std::vector<pf::GameObject*>& list, int index)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
    {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index)];
}

// Folds two cases into one null, no player object and a player without the component, so callers
// test a single pointer.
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

// Positions are set in x and y only, so each stage entry puts the camera's depth back separately
// with this value.
constexpr float kCameraZ = -10.0f;
constexpr float kTitleTime = 2.0f; // the stage title types in this long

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
    settings().SetNote(kStageReachedKey,
                       "StageReached: the furthest stage reached, 1 to " + std::to_string(StageCount()));
    settings().SetNote("TangMang", "TangMang: points toward the next extra life (one every 3000)");
    settings().SetNote("IsRemoveAds", "IsRemoveAds 1: no advertisements");
    settings().SetNote(kDifficultyKey, "difficulty: 0 easy, 1 normal, 2 hard");
    settings().SetNote(IPlayerController::kAutoFireKey, "autoFire 1: holding fire keeps firing every weapon");
    ApplyStoredChoices(settings());
    StageRecords::Note(settings());
    // These overwrite the stored values under the same keys, and do so before the sound setting is
    // read for the button's picture below.
    for (const auto& [key, value] : StartSettings)
    {
        settings().SetInt(key, value);
    }
    Show(JoyStickControl, false);
    Show(PanelMenu, false);
    CameraPause = false;
    // Any nonzero setting counts as muted and picks picture 1; a missing setting counts as 0,
    // sound on.
    ShowSoundPicture(BtnSound, SpritesSound[settings().GetInt("sound", 0) != 0 ? 1 : 0]);
}

void IGameController::OnTick()
{
    if (m_firstTick)
    {
        m_firstTick = false;
        // Back from watching a kept run: on the stage select it was begun from.
        if (world().watching().returned && StageGrid::Instance != nullptr && PanelHome != nullptr &&
            PanelHome->activeInHierarchy())
        {
            StageGrid::Instance->Open();
        }
    }
    TakeDroppedRun();
    // A stage's exit may raise checkwin before it calls CheckWin, so the steps of its outro are
    // left out of the time. A pause is left out through timeScale 0.
    if (m_clockRunning && time().timeScale > 0.0f && !checkwin && !checklose)
    {
        StageFrames += 1;
    }
}

void IGameController::StartStageClock()
{
    m_clockRunning = true;
    StageFrames = 0;
    // Score runs on from stage to stage, so a stage's own points are a difference: entered with
    // 5000 and won with 7200, it offers 2200.
    m_scoreAtEntry = Score;
}

void IGameController::ShowWinTime(bool shown)
{
    Show(TimeWin, shown);
    // Hiding the time hides the best line with it, but showing the time leaves that line alone,
    // since only KeepRecord knows whether it was earned.
    if (!shown)
    {
        Show(NewBestWin, false);
    }
}

void IGameController::KeepRecord(int stage)
{
    // The running clock doubles as a latch: the first call stops it, so a second call for the same
    // stage, or one after CheckLose, records nothing.
    if (!m_clockRunning)
    {
        return;
    }
    m_clockRunning = false;
    const StageRecords::Beaten beaten =
        StageRecords::Offer(settings(), stage, StageFrames, Score - m_scoreAtEntry);
    if (TxtTimeWin != nullptr)
    {
        char text[16];
        StageRecords::FormatTime(StageFrames, text, sizeof text);
        TxtTimeWin->SetText(text);
    }
    ShowWinTime(FindStage(stage) != nullptr);
    Show(NewBestWin, beaten.time);
    if (beaten.time)
    {
        KeepRun(stage);
    }
}

void IGameController::KeepRun(int stage)
{
    const pf::InputTape& tape = world().tape();
    const std::string path = BestRuns::PathOf(settings(), stage);
    // A run is kept only if it was the first begun, from its title card, on this very stage, with
    // a tape that is on and complete and a path to write to. Failing any of these leaves the file
    // of an earlier best as it was.
    if (!m_runKeepable || m_runStart.stage != stage || !tape.enabled() || tape.overflowed() || path.empty())
    {
        return;
    }
    // A run whose difficulty or auto fire changed on the way (from the pause panel) would not replay.
    std::vector<std::pair<std::string, std::string>> choices = m_runStart.settings;
    // The lists are compared entry by entry and in order, so this relies on RecordChoices updating
    // an entry where it stands; a second appended copy would count as a change and no run would be
    // kept.
    RecordChoices(choices);
    if (choices != m_runStart.settings)
    {
        return;
    }
    // The end frame is counted from 0 like the start frame in StartRun: with frameCount at 500,
    // the last frame is 499.
    const std::string text = BestRuns::Compose(m_runStart, tape, time().frameCount - 1, world().bindings());
    std::string error;
    if (!pf::SaveFileAtomically(path, text, error))
    {
        pf::Log("%s", error.c_str());
        return;
    }
    pf::host::PersistSettings();
}

void IGameController::TakeDroppedRun()
{
    const std::string path = world().TakeDroppedFile();
    if (path.empty())
    {
        return;
    }
    StageGrid* grid = StageGrid::Instance;
    // The home panel stands for both screens here: the stage select counts only while PanelHome is
    // active as well.
    const bool atHome = PanelHome != nullptr && PanelHome->activeInHierarchy();
    if (!atHome)
    {
        pf::Log("a dropped run plays from the home screen or the stage select");
        return;
    }
    // Opened before the file is read, so that the stage select is already up when a refusal is
    // said on it.
    if (grid != nullptr && !grid->gameObject()->activeInHierarchy())
    {
        grid->Open();
    }
    std::string text;
    std::string error;
    int stage = 1;
    // Check runs only on text that Read delivered, so error holds the message of the first step
    // that failed.
    if (!BestRuns::Read(path, text, error) || !BestRuns::Check(text, stage, error))
    {
        if (grid != nullptr)
        {
            grid->Say(error);
        }
        return;
    }
    world().RequestWatch(path);
}

void IGameController::OnDestroy()
{
    // If another controller has already put itself in Instance, that one stays.
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

void IGameController::btnHomeStartGame()
{
    // As the game is made, a game starts with the lives it has (the scene's, or three after Home); the
    // other difficulties start with their own.
    if (CurrentDifficulty() != Difficulty::Normal)
    {
        Mang = CurrentDifficultyInfo().lives;
    }
    StartRun(StartLevel);
}

void IGameController::btnRetry()
{
    // StartRun hides the loss panel, so a second press of the button finds it closed and neither
    // refills the lives nor restarts the title card.
    if (PanelLose == nullptr || !PanelLose->activeInHierarchy())
    {
        return;
    }
    Mang = CurrentDifficultyInfo().lives;
    IPlayerController* player = PlayerOf(Player);
    if (player != nullptr && player->PlayerRender != nullptr)
    {
        player->PlayerRender->flipX = false;
    }
    // A loss leaves level unchanged, so this is still the lost stage. The score starts again from
    // 0 in StartRun.
    StartRun(level);
}

int IGameController::StageReached()
{
    const int stored = settings().GetInt(kStageReachedKey, 1);
    // A stored number without a stage, such as 0 or 12, reads as stage 1.
    return FindStage(stored) != nullptr ? stored : 1;
}

void IGameController::MarkReached(int stage)
{
    // Progress only rises: replaying stage 2 after reaching 5 leaves 5 stored. Winning the last
    // stage passes a number that has no stage, and nothing is stored.
    if (FindStage(stage) != nullptr && stage > StageReached())
    {
        settings().SetInt(kStageReachedKey, stage);
        settings().Flush();
    }
}

void IGameController::StartRun(int stage)
{
    level = FindStage(stage) != nullptr ? stage : 1;
    // The kept run of this stage begins here: its input is taken from the next frame on.
    m_runStart.seed = world().seed();
    m_runStart.stage = level;
    m_runStart.settings.clear();
    for (const RecordedSetting& r : kRecordedSettings)
    {
        // Only values a recording can name (the sliders' steps); others are left to the replay's defaults.
        const std::string value = std::to_string(settings().GetInt(r.key, 0));
        // A setting missing from the store is left out, except --tangmang, which is offered with
        // the default 0. The points toward the next life are thus written down even when none were
        // stored.
        if ((settings().HasKey(r.key) || std::string_view(r.option) == "--tangmang") &&
            OptionAccepts(r.option, value))
        {
            // Skips the two leading dashes: "--tangmang" is recorded as "tangmang".
            m_runStart.settings.emplace_back(r.option + 2, value);
        }
    }
    // The difficulty and auto fire it is played with: a run kept on hard replays on hard.
    RecordChoices(m_runStart.settings);
    // The frame count includes the step being run; the tape counts frames from 0, as recordings do.
    m_runStart.frame = time().frameCount - 1;
    // Tested before the count goes up: the first run finds 0 and can be kept, while a retry after
    // it finds at least 1 and cannot.
    m_runKeepable = m_stagesBegun == 0;
    m_stagesBegun += 1;
    world().tape().Mark(m_runStart.frame);
    Score = 0;
    HiScoreAtStart = settings().GetInt("MaxScore", 0);
    MarkReached(level);
    world().ReserveForPlay(); // the pool's spares and the engine's lists, before the stage starts
    // Also stops a StartGame still waiting from an earlier start, so two title cards never run
    // side by side. For the same reason the new StartGame has to be started after this call.
    ResetData();
    ForgetLastRun();
    Show(PanelHome, false);
    Show(PanelLose, false);
    Show(btnHomeWin, false);
    Show(btnNextWin, false);
    ShowWinTime(false);
    m_clockRunning = false;
    Show(PanelWin, true); // without its buttons: the title card
    // The title types for 2 s while StartGame waits 3 s, so the finished title stands for about a
    // second before the card closes.
    ShowText([] { API::HideBanner(); });
    StartRoutine("StartGame", StartGame());
}

pf::Routine IGameController::StartGame()
{
    co_await pf::Wait(3.0f);
    // StartRun hid these two for the title card; they are switched back on here so that the panel
    // has its buttons when the stage is won.
    Show(btnHomeWin, true);
    Show(btnNextWin, true);
    Show(PanelWin, false);
    if (level != 1)
    {
        // A game begun on a later stage (--level) starts it as the next-stage button would, plain weapon.
        m_enteringFromTitle = true;
        // The ResetData in this call stops the StartGame routine, which is the one running. A
        // stopped routine still runs to its next wait, and there is none left, so the weapon lines
        // below are carried out.
        btnNextLv();
        if (IPlayerController* player = PlayerOf(Player))
        {
            player->_bulletIndex = 0;
            player->AnItemR = false;
        }
        co_return;
    }
    SoundManagerController::PlayMusic(&SoundManagerController::SoundState1, true);
    // Seeded before the stage root is switched on, so that a draw made while its objects wake
    // already comes from the new stream.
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
    // Started last, so the title card's wait is not part of the stage's time.
    StartStageClock();
}

// Called from StartRun only. A stage entered from the win panel skips it, and the soldier keeps
// what he carries from the stage before.
void IGameController::ForgetLastRun()
{
    // A run begun anew plays as in a new game: what an earlier run left in the soldier and in the
    // stages' objects does not carry into it (a run kept from it must replay from the home screen).
    if (IPlayerController* player = PlayerOf(Player))
    {
        player->ForgetLastRun();
    }
    RunClocks::Restart();
    status_map2 = 0; // the base stages' room reached
}

// The corner is measured from the world's origin, not from the camera, so the camera has to stand
// at (0, 0) first, as both callers see to. With a half width of 10 and a half height of 6, a
// distance of 2.5 puts the player at (-7.5, 6).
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
    // The depth comes from the controller's own transform, since SetPosition covers only x and y.
    Player->transform().SetLocalZ(transform().localZ());
}

void IGameController::SeedStage()
{
    // Every stage draws from the game's seed afresh, so it plays the same whether it was reached by
    // winning the stages before it or begun on its own: what the last stage drew does not carry over.
    random().Seed(world().seed());
    ResetDifficultyCounters();
    ISpawnEnemy2::RestartClocks();
}

void IGameController::btnNextLv()
{
    // There are two ways in: the win panel's button, with level already raised by CheckWin, and
    // StartGame, which sets this flag just before the call. The flag is good for one call and is
    // cleared at once, so the next press of the button counts as a win-panel start.
    if (!m_enteringFromTitle)
    {
        m_runKeepable = false; // begun from the win panel, with what the stage before it left
        m_stagesBegun += 1;
    }
    m_enteringFromTitle = false;
    world().ReserveForPlay(); // the pool's spares and the engine's lists, before the stage starts
    ResetData();
    SeedStage();
    Show(Entry(State, level - 1), true);
    Show(PanelWin, false);
    ShowWinTime(false);
    m_clockRunning = false;
    if (pf::Camera* cam = world().mainCamera())
    {
        cam->transform().SetPosition({0.0f, 0.0f});
        cam->transform().SetLocalZ(kCameraZ);
    }
    const StageInfo* stage = FindStage(level);
    // After the last stage only the State entry for that number, if there is one, has been
    // switched on. No player, music, controls or clock follow.
    if (stage == nullptr)
    {
        return; // the closing screen
    }
    IPlayerController* player = PlayerOf(Player);
    // CheckWin hid the soldier, so he is made active again before he is reset and a routine is
    // started on him.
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
    // Stages of the other kinds start the soldier in the middle and take botDie from their table
    // entry. Side stages bring him in at the top left, 2 units from the edge where stage 1 uses
    // 2.5.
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
    StartStageClock();
    API::HideBanner();
}

void IGameController::ResetData()
{
    StopFlowRoutines();
    checklose = false;
    checkwin = false;
    m_lost = false;
    m_winning = false;
    _manboss_bool = false;
    inBossArea = false;
    CameraPause = false;
    sinhboss = 0;
    // Runs the reset of every stage that has one, not just the current one, because level may
    // already name the next stage: CheckWin raises it before calling here.
    for (int n = 1; n <= StageCount(); ++n)
    {
        if (const StageReset reset = FindStage(n)->reset)
        {
            reset(*this);
        }
    }
    for (pf::GameObject* root : State)
    {
        Show(root, false);
    }
    for (pf::GameObject* root : DataState)
    {
        Show(root, false);
    }
    // The roots are off by now, so an object parented under one fails the activeInHierarchy test
    // and stays with its stage; only tagged objects still active elsewhere go back to the pool.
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

// The names must match those given to StartRoutine. "TitleTyped" is left out on purpose: CheckWin
// and ShowLose call ShowText and then ResetData, which would otherwise drop the callback before
// the title is typed.
void IGameController::StopFlowRoutines()
{
    // A routine may stop itself here (the loss panel's delay ends in ShowLose): it runs to its next wait.
    for (const char* name : {"StartGame", "Lose", "RecyCle", "HoiSinh"})
    {
        StopRoutine(name);
    }
}

// May be called more than once for a stage: an exit calls it when it begins, and CheckWin asks
// again at the end and still gets true. ResetData clears both flags for the next stage.
bool IGameController::BeginWin()
{
    if (m_lost)
    {
        return false;
    }
    m_winning = true;
    return true;
}

void IGameController::StartRespawn(float delay)
{
    // A new respawn replaces one still waiting, so Revive is not called twice for overlapping
    // deaths.
    StopRoutine("HoiSinh");
    m_respawn = StartRoutine("HoiSinh", HoiSinh(delay));
}

bool IGameController::RespawnPending() const
{
    // Asks the scheduler rather than keeping a flag, so nothing has to be cleared when the respawn
    // finishes or ResetData stops it.
    return world().scheduler().IsRunning(m_respawn);
}

pf::Routine IGameController::HoiSinh(float delay)
{
    co_await pf::Wait(delay);
    if (IPlayerController* player = PlayerOf(Player))
    {
        player->Revive();
    }
}

void IGameController::CheckWin()
{
    if (!BeginWin())
    {
        return; // the last life is lost: the loss panel is coming
    }
    checkwin = true;
    Show(PanelMenu, false);
    Show(PanelWin, true);
    Show(Player, false);
    // Has to come before level is raised. Winning stage 3 records stage 3; from the next line on
    // level is 4, which is what gets marked as reached, titled by ShowText and begun by btnNextLv.
    KeepRecord(level);
    level += 1;
    MarkReached(level);
    ShowText(
        [this]
        {
            // This runs 2 s later, when the next stage may already have begun; the banner belongs
            // to the panel and is skipped if the panel has closed.
            if (PanelWin != nullptr && PanelWin->activeInHierarchy())
            {
                API::ShowBanner();
            }
            API::ShowFull();
        });
    Show(JoyStickControl, false);
    // Last, because it clears checkwin and the begun win that were set above.
    ResetData();
}

void IGameController::CheckLose()
{
    if (m_winning || m_lost)
    {
        return; // a stage being won cannot be lost
    }
    SoundManagerController::PlayMusic(&SoundManagerController::SoundLose, false);
    // Set at once, though the panel comes only after the delay in Lose: in those 2 s BeginWin
    // refuses and a further call here returns early. ResetData in ShowLose clears it.
    m_lost = true;
    checklose = true;
    m_clockRunning = false;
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
    // A retry within the 2 s replaces this callback with StartRun's own, as that calls ShowText
    // again.
    ShowText(
        []
        {
            API::ShowFull();
            API::ShowBanner();
        });
    Show(JoyStickControl, false);
    ResetData();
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
        // After the last stage there is no title: the text stays blank and the callback is not
        // run.
        if (title[0] != '\0')
        {
            TxtNameState->SetText(title);
            world().tweens().Typewriter(*TxtNameState, kTitleTime).SetEase(pf::Ease::Linear);
            // What follows the title is the flow's, not the text's: it comes even when the panel is closed
            // early (the next stage pressed at once), and only going home stops it.
            m_titleTyped = std::move(callback);
            StopRoutine("TitleTyped");
            StartRoutine("TitleTyped", TitleTyped());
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
    // Read back after the update, so a new record shows at once: with 4000 stored, a score of 5200
    // shows 5200 and a score of 3000 shows 4000.
    const int best = settings().GetInt("MaxScore", 0);
    setNumber(TxtHiScoreLose, best);
    setNumber(TxtHiScoreWin, best);
}

pf::Routine IGameController::TitleTyped()
{
    co_await pf::Wait(kTitleTime);
    // Moved out before it is called, so a callback that itself leads to ShowText can store a new
    // one without it being cleared afterwards. The explicit null is needed because a moved-from
    // function has no guaranteed state.
    std::function<void()> callback = std::move(m_titleTyped);
    m_titleTyped = nullptr;
    if (callback)
    {
        callback();
    }
}

void IGameController::btnPause()
{
    // No pause while a win's exit or the loss delay runs; both are on their way to a panel of
    // their own.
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
    m_clockRunning = false;
    // Home can be pressed from the pause panel, where time stands still; without this the next
    // run's timed waits would start in stopped time.
    time().timeScale = 1.0f;
    StopRoutine("TitleTyped"); // no banner or advertisement for the screen just left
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
    // btnPause hid this button and only btnContinues shows it otherwise, so leaving from the pause
    // panel has to bring it back for the next run.
    Show(BtnPause, true);
    Show(PanelHome, true);
    Show(PanelWin, false);
    Show(PanelLose, false);
    Show(Player, false);
    if (Player != nullptr)
    {
        // Detached before ResetData switches the stage roots off, so he does not stay under a
        // platform of the stage being left.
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
        // Stored before the manager is called, so a read of the setting from there already finds
        // the new state.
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

std::string IGameController::ShareText(int score)
{
    return "MY BEST IN EIGHT FRONTS: " + std::to_string(score);
}

void IGameController::BtnShare()
{
    // A share sheet says what happened itself; a copy is said here.
    const std::string text = ShareText(settings().GetInt("MaxScore", 0));
    if (world().shareText && world().shareText(text))
    {
        return;
    }
    ShowNote(TxtShare, "COPIED");
}

void IGameController::ShowVideoAds()
{
    if (!API::CheckHasVideo())
    {
        ShowNote(TxtVideo, "NO VIDEO");
    }
    API::ShowVideo();
}

void IGameController::ShowNote(pf::UiText* label, const char* note)
{
    if (label == nullptr)
    {
        return;
    }
    label->SetText(note);
    // Gives each note its full 2 s: with a second note 1.5 s after the first, the first timer
    // would wipe it after half a second. Cancelled, the note stands until 3.5 s.
    CancelInvoke(&IGameController::RestoreLabels);
    Invoke(&IGameController::RestoreLabels, 2.0f);
}

// One timer serves both labels, so both are put back whichever of them showed a note.
void IGameController::RestoreLabels()
{
    if (TxtShare != nullptr)
    {
        TxtShare->SetText("SHARE");
    }
    if (TxtVideo != nullptr)
    {
        TxtVideo->SetText("VIDEO");
    }
}

pf::ClassBuilder<IGameController> IGameController::Register(pf::Registry& registry)
{
    // The quoted names are what content uses, so they stay when a member is renamed. Running state
    // such as StageFrames, HiScoreAtStart, inBossArea and the private members is not registered
    // here and cannot be set through these fields.
    return registry.Class<IGameController>("IGameController")
        .Field("EnemyDieEffect", &IGameController::EnemyDieEffect)
        .Field("EnemyDieWater", &IGameController::EnemyDieWater)
        .Field("EffectNoCau", &IGameController::EffectNoCau)
        .Field("EffectDanban", &IGameController::EffectDanban)
        .Field("EffectEnemy2Die", &IGameController::EffectEnemy2Die)
        .Field("EffectEnemy1Die", &IGameController::EffectEnemy1Die)
        .Field("Bullet", &IGameController::Bullet)
        .Field("Boss1Bullet", &IGameController::Boss1Bullet)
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
        .Field("CameraObj", &IGameController::CameraObj)
        .Field("HoatCanhMap2", &IGameController::HoatCanhMap2)
        .Field("botDie", &IGameController::botDie)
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
        .Field("TxtShare", &IGameController::TxtShare)
        .Field("TxtVideo", &IGameController::TxtVideo)
        .Field("TxtScoreWin", &IGameController::TxtScoreWin)
        .Field("TxtMangWin", &IGameController::TxtMangWin)
        .Field("TxtHiScoreWin", &IGameController::TxtHiScoreWin)
        .Field("TxtHiScoreLose", &IGameController::TxtHiScoreLose)
        .Field("btnHomeWin", &IGameController::btnHomeWin)
        .Field("btnNextWin", &IGameController::btnNextWin)
        .Field("TxtTimeWin", &IGameController::TxtTimeWin)
        .Field("TimeWin", &IGameController::TimeWin)
        .Field("NewBestWin", &IGameController::NewBestWin)
        .Field("checkwin", &IGameController::checkwin)
        .Field("checklose", &IGameController::checklose)
        .Field("Score", &IGameController::Score)
        .Field("SpritesSound", &IGameController::SpritesSound)
        .Field("BtnSound", &IGameController::BtnSound)
        .Field("CameraPause", &IGameController::CameraPause);
}

} // namespace game
