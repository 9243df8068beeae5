#pragma once

#include "platform/core/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace pf
{
class GameObject;
class Registry;
class UiButton;
class UiText;
} // namespace pf

namespace game
{

// The stage select: the eight stages as a grid, each with its name, best score and best time; the
// stages reached can be played, the others show locked (they take the focus, and say so when pressed). The
// focus (keys, gamepad) or a first tap picks a stage reached; Return, a second tap or PLAY begins it; WATCH
// plays its best run and EXPORT writes it out.
class StageGrid : public pf::Behaviour
{
public:
    std::vector<pf::UiButton*> Tiles;    // stage 1 first
    std::vector<pf::UiText*> TileNames;  // "STAGE 3"
    std::vector<pf::UiText*> TileTitles; // "WATERFALL"
    std::vector<pf::UiText*> TileBests;  // "BEST 1200" or "LOCKED"
    std::vector<pf::UiText*> TileTimes;  // "1:23.45"
    pf::UiText* TxtStatus = nullptr;     // one line: what WATCH, EXPORT or a dropped file did
    pf::GameObject* WatchButton = nullptr;
    pf::GameObject* ExportButton = nullptr;

    StageGrid();
    void OnEnable() override;
    void OnTick() override;
    void OnDestroy() override;
    static void Register(pf::Registry& registry);

    // The buttons' handlers, bound by name in the scene.
    void Open();
    void Back();
    void BtnPlay();
    void BtnWatch();
    void BtnExport();

    // The stage picked (1 to 8).
    int selected() const { return m_selected; }
    // Shows one line under the grid (and nothing more).
    void Say(std::string_view line);
    // The stage select in the scene, or nullptr.
    static StageGrid* Instance;
    // The stage whose run was last sent to be watched: the stage select opens on it when the game is
    // built again after the watching.
    static int Watched;

private:
    void Hook();
    void Refresh();
    void Select(int stage);
    // Reached, so it can be played.
    bool IsOpen(int stage) const;
    void TileClicked(int stage);
    // The picked stage's kept run, read and checked; false (and the line said) when there is none or
    // it cannot be played.
    bool KeptRun(std::string& path, std::string& text);

    bool m_hooked = false;
    int m_selected = 1;
    int m_reached = 1;
};

} // namespace game
