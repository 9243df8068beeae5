#pragma once

#include "audio/SoundManagerController.h"
#include "platform/core/Math.h"

namespace pf
{
class GameObject;
class Registry;
class Template;
template <class C> class ClassBuilder;
} // namespace pf

namespace game
{

class IGameController;

// How a stage is played: scrolling sideways, climbing upward, or a series of rooms seen from behind.
enum class StageKind
{
    Side,
    Vertical,
    Rooms,
};

// Where a respawned soldier is looked for: a box cast upward from just below the view's bottom,
// probeLeft units left of the view's centre and probeWidth wide; he appears rise above what it hits.
struct RespawnProbe
{
    float probeLeft = 0.0f;
    float probeWidth = 0.0f;
    float rise = 0.0f;
};

// The rooms of a base stage: the cores that follow room 1 in order, the boss room that follows the
// last, and whether its music loops.
struct RoomChain
{
    const pf::Template* const IGameController::*const* cores = nullptr; // room k + 1 follows room k
    int coreCount = 0;
    pf::GameObject* IGameController::*bossRoom = nullptr;
    bool bossMusicLoops = false;
};

// A stage folder's registration: its behaviours into the registry and its catalogue entries onto the
// game controller's class (stages/stageN/StageN.cpp).
using StageRegister = void (*)(pf::Registry& registry, pf::ClassBuilder<IGameController>& catalogue);
// A stage's part of every reset (IGameController::ResetData): what its own scene objects need put back.
using StageReset = void (*)(IGameController& gc);

// Everything that differs by stage. Adding a stage means adding its row in StageTable.cpp.
struct StageInfo
{
    int level = 0;
    const char* title = "";
    StageKind kind = StageKind::Side;
    int cameraStop = -1; // index into CameraMove::CameraEndMove that ends the scroll; -1: none
    SoundManagerController::Clip music = nullptr;
    bool bottomKillZone = false;      // the kill zone under the view (botDie) is on
    RespawnProbe respawn = {};        // unused in the rooms: the soldier drops in from above
    const char* bossMarker = nullptr; // the tag of the marker that starts the boss area
    // The boss the marker brings in after the entry delay, and where (nullptr: the map has it).
    const pf::Template* IGameController::*boss = nullptr;
    pf::Vec2 bossSpawn = {};
    const RoomChain* rooms = nullptr; // the base stages' rooms; nullptr elsewhere
    // While something holds the view (CameraPause) the way on is through it: random play turns to it
    // (the stage-5 tank stops left of the view's centre).
    bool holdIsBehind = false;
    StageRegister registerStage = nullptr;
    StageReset reset = nullptr; // nullptr: nothing of the stage's own to put back
};

// How many stages there are: the rows of the table. The closing screen comes after the last.
int StageCount();

// The row of a stage, or nullptr outside 1 to StageCount().
const StageInfo* FindStage(int level);
// The row whose boss-area marker carries this tag, or nullptr.
const StageInfo* FindStageByBossMarker(const char* tag);
// The row of the running stage (the game controller's level); nullptr without a controller.
const StageInfo* CurrentStage();

// The base stages (2 and 4) are played in rooms.
bool IsBaseStage();
// A base stage's boss section: the last room turned into a side view.
bool InBossSection();
// The running stage's boss is reached: its boss area entered, or a base stage's boss section begun.
bool BossReached();
// The running stage is played as a climb.
bool IsVerticalStage();

} // namespace game
