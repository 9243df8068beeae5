#pragma once

#include "platform/input/Input.h"
#include "platform/input/MonkeyInput.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pf
{
class Template;
class World;
} // namespace pf

namespace game
{

// The referee of random play: which way the running stage goes on, and what must hold after every
// frame of a game (positions that are numbers, lives within the cap, a flow state players can name,
// counts that stop growing, no screen the game never leaves).
class MonkeyReferee
{
public:
    MonkeyReferee();

    // Counts are looked at once a minute of game time; one that reached a new high at each of
    // kGrowingSamples looks in a row keeps growing.
    static constexpr std::uint64_t kSampleFrames = 60 * 60;
    static constexpr int kGrowingSamples = 10;
    // No screen but the stage itself stays up this long (the monkey presses on within seconds).
    static constexpr std::uint64_t kStuckFrames = 5 * 60 * 60;
    // A soldier dead, or the no-pause flag of a death (checklose) up, for longer than this outside the
    // loss is a death that never ends (the respawn takes 3 s).
    static constexpr std::uint64_t kDeathFrames = 5 * 60;
    // Far above anything a stage needs.
    static constexpr int kMaxObjects = 60000;
    static constexpr int kMaxRoutines = 20000;
    static constexpr int kMaxTweens = 20000;

    // Up on the climbing stage and in the base stages' rooms (the soldier shoots into the screen),
    // Right elsewhere.
    static pf::Key Forward();
    // How random play gets on in the running stage: the way forward, crouching to fire in the rooms
    // now and then, climbing on the climb, turning to what holds the view where that is behind, and
    // with endless lives pressing on (seldom a pause, whose other buttons may leave the stage).
    pf::MonkeyWay Way() const;

    // Endless lives: before the soldier's last life is gone, lives are topped up to two, so random play
    // (which dies often) still reaches a stage's later parts and its boss. Off, the game is untouched.
    bool endlessLives = false;
    void KeepLives();

    // False, with what is wrong in what, when the game after this frame breaks a rule.
    bool Check(pf::World& world, std::uint64_t frame, std::string& what);

    // Falls and piles. The soldier alive this far below the lowest ground of his stage, while playing, is
    // falling for good (a dead one's body falls on down a pit until his respawn).
    static constexpr float kFallDepth = 20.0f;
    // A killed enemy still active this long after its death stays behind.
    static constexpr std::uint64_t kDeadFrames = 5 * 60;
    // A pooled kind more active than its pool's size for this long keeps more than its pool (a burst
    // may outgrow it for a moment; a pile stays).
    static constexpr std::uint64_t kOverPoolFrames = 30 * 60;
    // The pools, the dead and the lowest ground are looked at once a second.
    static constexpr std::uint64_t kPileSampleFrames = 60;

    // The first frame random play reached the boss of a stage (1 to StageCount()), or 0 when it did not.
    std::uint64_t BossReachedAt(int level) const;

private:
    enum Count
    {
        kObjects,
        kActiveObjects,
        kRoutines,
        kTweens,
        kCountKinds
    };
    struct Growth
    {
        int high = -1;
        int risesInARow = 0;
    };

    bool CheckObjects(pf::World& world, std::string& what, int& activeObjects);
    bool CheckGrowth(const std::array<int, kCountKinds>& counts, std::string& what);
    bool CheckStuck(const char* state, std::uint64_t frame, std::string& what);

    // ---- How a game flows: one end to a stage, a death that always ends ----
    bool CheckFlow(const char* state, std::uint64_t frame, std::string& what);
    bool CheckEndPanels(std::string& what);
    bool CheckDeathTimes(const char* state, std::uint64_t frame, std::string& what);
    bool m_dead = false; // checkdie while playing
    std::uint64_t m_deadSince = 0;
    bool m_noPause = false; // checklose outside "losing" and "lost"
    std::uint64_t m_noPauseSince = 0;
    // ---- end of the flow's checks ----

    // Falls and piles, and how far random play got (kept apart from the checks above).
    bool CheckFallsAndPiles(pf::World& world, const char* state, std::uint64_t frame, std::string& what);
    bool CheckFall(pf::World& world, const char* state, std::string& what);
    bool CheckPools(pf::World& world, std::uint64_t frame, std::string& what);
    bool CheckDeadEnemies(pf::World& world, std::string& what);
    void NoteBoss(std::uint64_t frame);

    std::array<Growth, kCountKinds> m_growth{};
    std::uint64_t m_nextSample = kSampleFrames;
    const char* m_state = ""; // the flow state's name (FlowState's own strings)
    std::uint64_t m_stateSince = 0;
    bool m_exiting = false; // checkwin: a stage's exit sequence or a room transition runs
    std::uint64_t m_exitingSince = 0;

    // Falls and piles.
    int m_groundLevel = 0; // the stage whose lowest ground is known
    bool m_groundKnown = false;
    float m_lowestGround = 0.0f; // the top of the lowest ground seen since that stage began
    std::uint64_t m_nextPileSample = 0;
    std::vector<std::pair<const pf::Template*, std::uint64_t>> m_overPool; // kinds over their size, since
    std::vector<std::uint64_t> m_bossReachedAt; // by level, 1 to StageCount() (0 unused)
};

} // namespace game
