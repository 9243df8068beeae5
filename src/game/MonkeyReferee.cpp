/*
 * Steers random play and judges the game frame by frame. Forward, Way and KeepLives say where to
 * go and keep the soldier supplied with lives; Check tests the rules in a fixed order, from the
 * controller's numbers through positions and stuck states to falls, pools and growth, and stops at
 * the first broken one with a sentence in what. Several rules are about duration: a member holds
 * the frame at which a condition began, so the frame passed in must not go back between calls, or
 * the unsigned differences would wrap.
 */
#include "game/MonkeyReferee.h"

#include "enemies/IEnemyBasic.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/Snapshot.h"
#include "game/StageTable.h"
#include "platform/anim/Tween.h"
#include "platform/content/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "player/IPlayerController.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace game
{

namespace
{

// The names Check accepts from FlowState; a state added there has to be added here too, or Check
// fails as soon as it appears.
constexpr const char* kFlowStates[] = {"home", "title",   "playing", "paused",
                                       "won",  "closing", "losing",  "lost"};
// Same order as the Count enum: one index picks the name, the cap, the sample and the history.
constexpr const char* kCountNames[] = {"scene objects", "active objects", "running routines",
                                       "active tweens"};

bool Finite(pf::Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

std::string Describe(pf::Vec2 v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

// Takes 60 frames as a second and rounds down, so 18001 frames read as 5 minutes.
std::string Minutes(std::uint64_t frames)
{
    return std::to_string(frames / 3600) + " minutes";
}

} // namespace

pf::Key MonkeyReferee::Forward()
{
    const StageInfo* stage = CurrentStage();
    if (stage == nullptr)
    {
        return pf::Key::Right;
    }
    // Rooms lead up only until their boss section, which goes on to the right like the remaining
    // kinds.
    if (stage->kind == StageKind::Vertical || (stage->kind == StageKind::Rooms && !InBossSection()))
    {
        return pf::Key::Up;
    }
    return pf::Key::Right;
}

pf::MonkeyWay MonkeyReferee::Way() const
{
    pf::MonkeyWay way;
    way.forward = Forward();
    way.pressOn = endlessLives;
    const StageInfo* stage = CurrentStage();
    const IGameController* gc = IGameController::Instance;
    // Without a stage or a controller only the direction and pressOn are filled in; the other
    // fields keep the defaults of MonkeyWay.
    if (stage == nullptr || gc == nullptr)
    {
        return way;
    }
    way.crouchFire = stage->kind == StageKind::Rooms && !InBossSection();
    way.climb = stage->kind == StageKind::Vertical;
    if (stage->holdIsBehind && gc->CameraPause && gc->Player != nullptr && gc->CameraObj != nullptr)
    {
        // The turning point lies 1 unit left of the view's centre: with the camera at x 10, a
        // soldier at 9.5 is sent left and one at 8.5 right, so he is steered back to that point
        // from both sides.
        const float centre = gc->CameraObj->transform().position().x;
        way.forward = gc->Player->transform().position().x > centre - 1.0f ? pf::Key::Left : pf::Key::Right;
    }
    return way;
}

void MonkeyReferee::KeepLives()
{
    IGameController* gc = IGameController::Instance;
    // A count of 0 or 1 becomes 2 and higher counts are kept. While checklose is set nothing is
    // added, so the death or loss under way is not disturbed.
    if (!endlessLives || gc == nullptr || gc->Mang >= 2 || gc->checklose)
    {
        return;
    }
    gc->Mang = 2;
}

// Works in two passes. The first covers the active objects without building any text and yields
// the count that Check samples later; the second walks all objects to find a name to report, and
// runs only when a position was not finite.
bool MonkeyReferee::CheckObjects(pf::World& world, std::string& what, int& activeObjects)
{
    const std::vector<pf::GameObject*>& active = world.scene().activeObjects();
    activeObjects = static_cast<int>(active.size());
    bool finite = true;
    for (const pf::GameObject* o : active)
    {
        finite = Finite(o->transform().position()) && finite;
    }
    if (finite)
    {
        return true;
    }
    // The line names the first such object in creation order.
    for (const pf::GameObject* o : world.scene().objects())
    {
        if (!o->activeInHierarchy())
        {
            continue;
        }
        const pf::Vec2 at = o->transform().position();
        if (!Finite(at))
        {
            what = "object \"" + o->name() + "\" (tag " + o->tag() + ") is at " + Describe(at);
            return false;
        }
    }
    return true;
}

bool MonkeyReferee::CheckGrowth(const std::array<int, kCountKinds>& counts, std::string& what)
{
    const int caps[kCountKinds] = {kMaxObjects, kMaxObjects, kMaxRoutines, kMaxTweens};
    for (int k = 0; k < kCountKinds; ++k)
    {
        // The caps are tested for all counts before any history changes, so an excess fails even
        // on the very first sample.
        if (counts[k] > caps[k])
        {
            what = std::string(kCountNames[k]) + ": " + std::to_string(counts[k]) + ", more than " +
                   std::to_string(caps[k]);
            return false;
        }
    }
    for (int k = 0; k < kCountKinds; ++k)
    {
        Growth& g = m_growth[k];
        if (counts[k] > g.high)
        {
            // The first sample only sets the mark, as high starts at -1. Later a sample above the
            // high adds one to the run and any other ends it: samples of 50, 60, 70, 65 and 80
            // give runs of 0, 1, 2, 0 and 1.
            g.risesInARow = g.high < 0 ? 0 : g.risesInARow + 1;
            g.high = counts[k];
        }
        else
        {
            g.risesInARow = 0;
        }
        if (g.risesInARow >= kGrowingSamples)
        {
            what = std::string(kCountNames[k]) + " keep growing: a new high of " + std::to_string(counts[k]) +
                   " in each of the last " + std::to_string(kGrowingSamples) + " minutes";
            return false;
        }
    }
    return true;
}

// Runs two clocks, one for the flow state and one for checkwin during play. Each restarts when its
// condition changes and fails once it has run for more than kStuckFrames. The playing state itself
// has no limit.
bool MonkeyReferee::CheckStuck(const char* state, std::uint64_t frame, std::string& what)
{
    const IGameController* gc = IGameController::Instance;
    const bool playing = std::strcmp(state, "playing") == 0;
    if (std::strcmp(state, m_state) != 0)
    {
        // Keeps the pointer, not a copy of the text, so the string passed in has to outlive this
        // call.
        m_state = state;
        m_stateSince = frame;
    }
    if (!playing && frame - m_stateSince > kStuckFrames)
    {
        what = std::string("the game stays ") + state + " for " + Minutes(frame - m_stateSince);
        return false;
    }
    // Leaving play ends the exit clock; coming back to it with checkwin still set starts a new
    // one.
    const bool exiting = gc->checkwin && playing;
    if (exiting != m_exiting)
    {
        m_exiting = exiting;
        m_exitingSince = frame;
    }
    if (exiting && frame - m_exitingSince > kStuckFrames)
    {
        what = "level " + std::to_string(gc->level) + " stays in its exit (checkwin) for " +
               Minutes(frame - m_exitingSince);
        return false;
    }
    return true;
}

// ---- How a game flows ----

bool MonkeyReferee::CheckEndPanels(std::string& what)
{
    const IGameController* gc = IGameController::Instance;
    // A panel that is not assigned counts as hidden, so it cannot break either rule below.
    auto shown = [](const pf::GameObject* o) { return o != nullptr && o->activeInHierarchy(); };
    const bool win = shown(gc->PanelWin);
    const bool lose = shown(gc->PanelLose);
    if (win && lose)
    {
        what = "the win and loss panels show together (level " + std::to_string(gc->level) + ")";
        return false;
    }
    if ((win || lose) && shown(gc->PanelHome))
    {
        what = std::string("the ") + (win ? "win" : "loss") + " panel shows over the home screen";
        return false;
    }
    return true;
}

// Uses the clocks of CheckStuck with a shorter limit. As kDeathFrames is 300, a condition that
// began at frame 1000 still passes at 1300 and fails at 1301. The start frame is set on both
// edges, so a respawn in time clears the wait.
bool MonkeyReferee::CheckDeathTimes(const char* state, std::uint64_t frame, std::string& what)
{
    const IGameController* gc = IGameController::Instance;
    const IPlayerController* player = gc->Player->GetComponent<IPlayerController>();
    const bool dead = player != nullptr && player->checkdie && std::strcmp(state, "playing") == 0;
    if (dead != m_dead)
    {
        m_dead = dead;
        m_deadSince = frame;
    }
    if (dead && frame - m_deadSince > kDeathFrames)
    {
        what = "the soldier stays dead (checkdie) while playing for " + std::to_string(frame - m_deadSince) +
               " frames (level " + std::to_string(gc->level) + ")";
        return false;
    }
    // In the two loss states checklose may stay up; anywhere else it has to drop within the limit.
    const bool noPause =
        gc->checklose && std::strcmp(state, "losing") != 0 && std::strcmp(state, "lost") != 0;
    if (noPause != m_noPause)
    {
        m_noPause = noPause;
        m_noPauseSince = frame;
    }
    if (noPause && frame - m_noPauseSince > kDeathFrames)
    {
        what = std::string("checklose stays true while ") + state + " for " +
               std::to_string(frame - m_noPauseSince) + " frames (level " + std::to_string(gc->level) + ")";
        return false;
    }
    return true;
}

bool MonkeyReferee::CheckFlow(const char* state, std::uint64_t frame, std::string& what)
{
    // The panels come first; when they fail, the clocks of CheckDeathTimes are not updated for
    // that frame.
    return CheckEndPanels(what) && CheckDeathTimes(state, frame, what);
}

// ---- end of the flow's checks ----

bool MonkeyReferee::Check(pf::World& world, std::uint64_t frame, std::string& what)
{
    const IGameController* gc = IGameController::Instance;
    // CheckStuck, CheckEndPanels, CheckDeathTimes and CheckFall rely on this test and use the
    // controller without one of their own, so it has to stay ahead of them.
    if (gc == nullptr || gc->Player == nullptr)
    {
        what = "the game controller or its player is gone";
        return false;
    }
    const char* state = FlowState(world);
    bool known = false;
    for (const char* s : kFlowStates)
    {
        known = known || std::strcmp(s, state) == 0;
    }
    if (!known)
    {
        what = std::string("flow state \"") + state + "\" is none of the game's";
        return false;
    }
    if (gc->Mang < 0 || gc->Mang > IEnemyBasic::kMaxMang)
    {
        what = "lives (Mang) " + std::to_string(gc->Mang) + " outside 0 to " +
               std::to_string(IEnemyBasic::kMaxMang);
        return false;
    }
    // One past the last stage is allowed: if StageCount() were 8, levels 1 to 9 would pass.
    if (gc->level < 1 || gc->level > StageCount() + 1)
    {
        what = "level " + std::to_string(gc->level) + " outside 1 to " + std::to_string(StageCount() + 1);
        return false;
    }
    if (gc->Score < 0)
    {
        what = "score " + std::to_string(gc->Score) + " below 0";
        return false;
    }
    const float scale = world.time().timeScale;
    // A scale of 0 passes; negative, infinite and NaN scales do not.
    if (!std::isfinite(scale) || scale < 0.0f)
    {
        what = "time scale " + std::to_string(scale);
        return false;
    }
    const pf::Vec2 player = gc->Player->transform().position();
    if (!Finite(player))
    {
        what = "the player is at " + Describe(player);
        return false;
    }
    // MainView falls back to a default view when there is no main camera, so a missing camera is
    // not reported here.
    const pf::Vec2 camera = MainView(world).centre;
    if (!Finite(camera))
    {
        what = "the camera is at " + Describe(camera);
        return false;
    }
    int activeObjects = 0;
    if (!CheckObjects(world, what, activeObjects))
    {
        return false;
    }
    if (!CheckStuck(state, frame, what))
    {
        return false;
    }
    if (!CheckFlow(state, frame, what))
    {
        return false;
    }
    if (!CheckFallsAndPiles(world, state, frame, what))
    {
        return false;
    }
    // With frames counted from 0, frame 3599 is the 3600th and takes the first sample; the next is
    // due at 7199. Frames before that end here, with the rules above already checked.
    if (frame + 1 < m_nextSample)
    {
        return true;
    }
    m_nextSample += kSampleFrames;
    // The order has to match Count. The second entry was filled in by CheckObjects above.
    const std::array<int, kCountKinds> counts = {world.scene().ObjectCount(), activeObjects,
                                                 world.scheduler().RunningCount(),
                                                 world.tweens().ActiveCount()};
    return CheckGrowth(counts, what);
}

// ---------------------------------------------------------------------------------------------------
// Falls and piles: the soldier falling for good, pooled kinds that keep more than their pools, the dead
// that stay; and how far random play got.

std::uint64_t MonkeyReferee::BossReachedAt(int level) const
{
    // A level out of range gives 0, the same answer as a boss not reached.
    return level >= 1 && level < static_cast<int>(m_bossReachedAt.size()) ? m_bossReachedAt[level] : 0;
}

void MonkeyReferee::NoteBoss(std::uint64_t frame)
{
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr || gc->level < 1 || gc->level >= static_cast<int>(m_bossReachedAt.size()))
    {
        return;
    }
    std::uint64_t& at = m_bossReachedAt[gc->level];
    // Only the first arrival is kept. It is stored as frame + 1, so a boss reached at frame 0
    // still differs from the 0 that means not reached.
    if (at == 0 && BossReached())
    {
        at = frame + 1;
    }
}

bool MonkeyReferee::CheckFall(pf::World& world, const char* state, std::string& what)
{
    const IGameController* gc = IGameController::Instance;
    const IPlayerController* player = IPlayerController::Instance;
    // Done ahead of the early return below, so a level change outside play also drops the ground
    // of the previous level.
    if (gc->level != m_groundLevel)
    {
        m_groundLevel = gc->level;
        m_groundKnown = false;
    }
    if (player == nullptr || std::strcmp(state, "playing") != 0)
    {
        return true;
    }
    // The lowest ground the stage has shown so far: the top of the lowest solid block on a layer the
    // soldier stands on.
    for (const pf::GameObject* o : world.scene().activeObjects())
    {
        // GroundMask holds one bit per layer: an object on layer 3 counts if the bit of value 8 is
        // set.
        if ((player->GroundMask & (1u << static_cast<unsigned>(o->layer()))) == 0)
        {
            continue;
        }
        const pf::Collider* c = o->GetComponent<pf::Collider>();
        if (c == nullptr || c->isTrigger() || !c->isInWorld())
        {
            continue;
        }
        const float top = c->bounds().max.y;
        // The minimum is carried from sample to sample, so ground that has since been deactivated
        // still counts until the level changes.
        m_lowestGround = m_groundKnown ? std::min(m_lowestGround, top) : top;
        m_groundKnown = true;
    }
    // A dead soldier's body falls on down a pit until his respawn.
    const float y = gc->Player->transform().position().y;
    // With the lowest top at -4 and a kFallDepth of 20, a soldier at y -24 passes and one at -24.5
    // fails. Until some ground has been seen there is nothing to measure against.
    if (!m_groundKnown || player->checkdie || y >= m_lowestGround - kFallDepth)
    {
        return true;
    }
    what = "the soldier is at y " + std::to_string(y) + ", more than " +
           std::to_string(static_cast<int>(kFallDepth)) + " below the lowest ground of level " +
           std::to_string(gc->level) + " (its top at " + std::to_string(m_lowestGround) + ")";
    return false;
}

// m_overPool pairs a kind with the frame at which it was first sampled above its size. Kinds that
// recovered are dropped first, so a later excess waits anew. Of those that stayed over for
// kOverPoolFrames, the one with the most active objects is reported.
bool MonkeyReferee::CheckPools(pf::World& world, std::uint64_t frame, std::string& what)
{
    const pf::ObjectPool& pool = world.pool();
    // Kinds that came back within their size are forgotten.
    m_overPool.erase(std::remove_if(m_overPool.begin(), m_overPool.end(),
                                    [&pool](const auto& over)
                                    { return pool.ActiveCount(over.first) <= pool.Size(over.first); }),
                     m_overPool.end());
    const pf::Template* worst = nullptr;
    int worstActive = 0;
    std::uint64_t worstSince = 0;
    pool.ForEachTemplate(
        [&](const pf::Template* t)
        {
            const int active = pool.ActiveCount(t);
            if (active <= pool.Size(t))
            {
                return;
            }
            auto it = std::find_if(m_overPool.begin(), m_overPool.end(),
                                   [t](const auto& over) { return over.first == t; });
            if (it == m_overPool.end())
            {
                // The first sighting only starts the wait: a kind noted at frame 600 can be
                // reported from frame 2400 on, if the samples in between still find it over its
                // size.
                m_overPool.emplace_back(t, frame);
                return;
            }
            if (frame - it->second < kOverPoolFrames)
            {
                return;
            }
            // The same kind is named whatever order the pool keeps its templates in.
            if (worst == nullptr || active > worstActive ||
                (active == worstActive && t->name() < worst->name()))
            {
                worst = t;
                worstActive = active;
                worstSince = it->second;
            }
        });
    if (worst == nullptr)
    {
        return true;
    }
    what = "pooled kind \"" + worst->name() + "\" keeps " + std::to_string(worstActive) +
           " active, more than its pool's " + std::to_string(pool.Size(worst)) + ", for " +
           std::to_string((frame - worstSince) / 60) + " s";
    return false;
}

bool MonkeyReferee::CheckDeadEnemies(pf::World& world, std::string& what)
{
    // Deaths are measured on the world's own frame count, not on the frame passed to Check.
    const std::uint64_t now = world.time().frameCount;
    for (const pf::GameObject* o : world.scene().activeObjects())
    {
        const IEnemyBasic* e = o->GetComponent<IEnemyBasic>();
        // An enemy exactly kDeadFrames after its death still passes; one frame more and it is
        // reported.
        if (e == nullptr || !e->killed() || now - e->killedFrame() <= kDeadFrames)
        {
            continue;
        }
        what = "enemy \"" + o->name() + "\" is still active at " + Describe(o->transform().position()) + " " +
               std::to_string((now - e->killedFrame()) / 60) + " s after its death";
        return false;
    }
    return true;
}

bool MonkeyReferee::CheckFallsAndPiles(pf::World& world, const char* state, std::uint64_t frame,
                                       std::string& what)
{
    // Stands ahead of the sampling gate, so the frame noted for a boss is not rounded up to the
    // next sample.
    NoteBoss(frame);
    if (frame < m_nextPileSample)
    {
        return true;
    }
    // Counted from the current frame and set before the checks run, so a sample that fails is also
    // followed by a full wait.
    m_nextPileSample = frame + kPileSampleFrames;
    return CheckFall(world, state, what) && CheckPools(world, frame, what) && CheckDeadEnemies(world, what);
}

} // namespace game
