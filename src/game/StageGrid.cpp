/*
 * Runs the stage select panel: it fills the tiles from the stage table and the stored records,
 * keeps one picked stage, and starts, replays or exports it. Opening the panel works out the
 * furthest stage and the pick, and on later ticks the pick follows the focused tile. Play, watch
 * and export act on that pick, the last two after the kept run has been read and checked. The
 * static Watched carries the stage across the rebuild of the game that follows a watched run.
 */
#include "game/StageGrid.h"

#include "game/BestRuns.h"
#include "game/IGameController.h"
#include "game/StageRecords.h"
#include "game/StageTable.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace game
{

StageGrid* StageGrid::Instance = nullptr;
int StageGrid::Watched = 0;

namespace
{
constexpr pf::Color kPicked = {0.94f, 0.75f, 0.25f, 1.0f};
constexpr pf::Color kPlain = pf::Color::White();
constexpr pf::Color kLocked = {0.45f, 0.5f, 0.6f, 0.8f};

// Maps a stage number, counted from 1, to its list entry: stage 3 reads index 2. Stage 0 or a
// number past the end of the list gives null, which callers must allow for.
template <typename T> T* At(const std::vector<T*>& list, int stage)
{
    const int i = stage - 1;
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : nullptr;
}

void SetText(pf::UiText* text, std::string_view s)
{
    if (text != nullptr)
    {
        text->SetText(s);
    }
}

// "STAGE 3 WATERFALL" without its "STAGE 3 ".
std::string_view NameOf(const char* title)
{
    std::string_view t(title);
    // For STAGE 3 WATERFALL the search starts at index 6, finds the space at 7, and the name
    // begins at 8. Numbers of two digits work the same way.
    const std::size_t space = t.find(' ', std::strlen("STAGE "));
    // A title without the prefix or the second space is returned whole.
    return t.rfind("STAGE ", 0) == 0 && space != std::string_view::npos ? t.substr(space + 1) : t;
}
} // namespace

// Instance is set at construction, before the panel is first enabled, and the operations are
// registered under the names the scene binds.
StageGrid::StageGrid()
{
    Instance = this;
    RegisterOperation("Open", &StageGrid::Open);
    RegisterOperation("Back", &StageGrid::Back);
    RegisterOperation("BtnPlay", &StageGrid::BtnPlay);
    RegisterOperation("BtnWatch", &StageGrid::BtnWatch);
    RegisterOperation("BtnExport", &StageGrid::BtnExport);
}

void StageGrid::OnDestroy()
{
    if (Instance == this)
    {
        Instance = nullptr;
    }
}

void StageGrid::Hook()
{
    // OnEnable runs at each opening. A second listener would handle one tap twice: the first call
    // picks the tile and the next begins its stage.
    if (m_hooked)
    {
        return;
    }
    m_hooked = true;
    for (std::size_t i = 0; i < Tiles.size(); ++i)
    {
        if (Tiles[i] != nullptr)
        {
            const int stage = static_cast<int>(i) + 1;
            Tiles[i]->AddListener(pf::UiButtonEvent::Click, [this, stage] { TileClicked(stage); });
        }
    }
}

void StageGrid::OnEnable()
{
    Instance = this;
    Hook();
    IGameController* gc = IGameController::Instance;
    m_reached = gc != nullptr ? gc->StageReached() : 1;
    // IsOpen compares with m_reached, so that must be set first. Coming back from a watched run
    // reopens on its stage if that is open; otherwise the furthest one is picked.
    m_selected = world().watching().returned && IsOpen(Watched) ? Watched : m_reached;
    Watched = 0; // once: later openings begin on the furthest stage again
    SetText(TxtStatus, "");
    Refresh();
    // The furthest stage reached has the focus as the panel opens.
    for (std::size_t i = 0; i < Tiles.size(); ++i)
    {
        if (Tiles[i] != nullptr)
        {
            Tiles[i]->mainButton = static_cast<int>(i) + 1 == m_selected;
        }
    }
}

void StageGrid::Refresh()
{
    char time[16];
    for (int stage = 1; stage <= static_cast<int>(Tiles.size()); ++stage)
    {
        const StageInfo* info = FindStage(stage);
        const bool open = IsOpen(stage);
        if (pf::UiButton* tile = At(Tiles, stage))
        {
            // A locked tile still takes the focus, so the arrows cross the grid as it is drawn.
            tile->normalColor = open ? kPlain : kLocked;
        }
        // A tile beyond the stage table gets an empty title and, as IsOpen fails, shows as locked.
        SetText(At(TileTitles, stage), info != nullptr ? NameOf(info->title) : "");
        if (pf::UiText* name = At(TileNames, stage))
        {
            name->color = stage == m_selected ? kPicked : kPlain;
        }
        if (!open)
        {
            SetText(At(TileBests, stage), "LOCKED");
            SetText(At(TileTimes, stage), "");
            continue;
        }
        SetText(At(TileBests, stage), "BEST " + std::to_string(StageRecords::BestScore(settings(), stage)));
        StageRecords::FormatTime(StageRecords::BestTime(settings(), stage), time, sizeof time);
        SetText(At(TileTimes, stage), time);
    }
}

bool StageGrid::IsOpen(int stage) const
{
    return FindStage(stage) != nullptr && stage <= m_reached;
}

void StageGrid::Select(int stage)
{
    // OnTick calls this for the focused tile tick after tick, so returning early on the same stage
    // keeps the status line from being wiped at once.
    if (stage == m_selected || !IsOpen(stage))
    {
        return;
    }
    m_selected = stage;
    SetText(TxtStatus, "");
    Refresh();
}

void StageGrid::TileClicked(int stage)
{
    // The picked tile begins its stage (the focus picks as it moves, so Return begins the focused one);
    // a tap on another tile picks that one first.
    if (!IsOpen(stage))
    {
        Say("STAGE " + std::to_string(stage) + " IS LOCKED: WIN STAGE " + std::to_string(stage - 1) +
            " FIRST");
        return;
    }
    if (stage == m_selected)
    {
        BtnPlay();
        return;
    }
    Select(stage);
    // The focus must move too, or the next tick would pick the tile that still has it.
    world().ui().SetFocus(At(Tiles, stage));
}

void StageGrid::OnTick()
{
    // While another panel has the focus, its keys must not move the pick or close this one.
    if (world().ui().focusedPanel() != gameObject()->GetComponent<pf::UiPanel>())
    {
        return;
    }
    // The pick follows the focus among the tiles of stages reached (a locked one keeps the last pick,
    // so the focus can cross it on its way to WATCH or EXPORT).
    const pf::UiButton* focused = world().ui().focusedButton();
    for (std::size_t i = 0; i < Tiles.size(); ++i)
    {
        if (Tiles[i] != nullptr && Tiles[i] == focused)
        {
            Select(static_cast<int>(i) + 1);
        }
    }
    const pf::Input& in = input();
    if (in.GetKeyDown(pf::Key::Escape) || in.GetKeyDown(pf::Key::Pause) || in.GetKeyDown(pf::Key::Back) ||
        in.GetPadButtonDown(pf::PadButton::B))
    {
        Back();
    }
}

void StageGrid::Open()
{
    gameObject()->SetActive(true);
}

void StageGrid::Back()
{
    gameObject()->SetActive(false);
}

void StageGrid::BtnPlay()
{
    IGameController* gc = IGameController::Instance;
    if (gc == nullptr || FindStage(m_selected) == nullptr)
    {
        return;
    }
    if (!IsOpen(m_selected))
    {
        return;
    }
    gameObject()->SetActive(false);
    gc->StartRun(m_selected);
}

// Leaves path and text filled for the picked stage on success. The check runs on the text that
// Read has just loaded, and each failure puts its reason on the status line.
bool StageGrid::KeptRun(std::string& path, std::string& text)
{
    path = BestRuns::PathOf(settings(), m_selected);
    std::string error;
    int stage = 0;
    if (path.empty() || !std::filesystem::exists(path))
    {
        Say("NO RUN OF STAGE " + std::to_string(m_selected) + " IS KEPT YET");
        return false;
    }
    if (!BestRuns::Read(path, text, error) || !BestRuns::Check(text, stage, error))
    {
        Say(error);
        return false;
    }
    return true;
}

void StageGrid::BtnWatch()
{
    std::string path;
    std::string text;
    if (!KeptRun(path, text))
    {
        return;
    }
    SetText(TxtStatus, "");
    // Stored before the request, for OnEnable to find once the game is built again.
    Watched = m_selected;
    world().RequestWatch(path);
}

void StageGrid::BtnExport()
{
    std::string path;
    std::string text;
    if (!KeptRun(path, text))
    {
        return;
    }
    std::string where;
    std::string error;
    if (!pf::host::ExportFile("eightfronts-stage" + std::to_string(m_selected) + "-best.txt", text, where,
                              error))
    {
        Say(error);
        return;
    }
    Say("SAVED TO " + where);
}

void StageGrid::Say(std::string_view line)
{
    SetText(TxtStatus, line);
    // A string_view need not end in a null character, so the length is passed as the precision.
    pf::Log("%.*s", static_cast<int>(line.size()), line.data());
}

void StageGrid::Register(pf::Registry& registry)
{
    registry.Class<StageGrid>("StageGrid")
        .Field("Tiles", &StageGrid::Tiles)
        .Field("TileNames", &StageGrid::TileNames)
        .Field("TileTitles", &StageGrid::TileTitles)
        .Field("TileBests", &StageGrid::TileBests)
        .Field("TileTimes", &StageGrid::TileTimes)
        .Field("TxtStatus", &StageGrid::TxtStatus)
        .Field("WatchButton", &StageGrid::WatchButton)
        .Field("ExportButton", &StageGrid::ExportButton);
}

} // namespace game
