#pragma once

#include "platform/input/Input.h"

#include <array>
#include <cstdint>
#include <string>

namespace pf
{
class World;
}

namespace game
{

// The referee of random play: which way the running stage goes on, and what must hold after every
// frame of a game (positions that are numbers, lives within the cap, a flow state players can name,
// counts that stop growing, no screen the game never leaves).
class MonkeyReferee
{
public:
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

    // Endless lives: before the soldier's last life is gone, lives are topped up to two, so random play
    // (which dies often) still reaches a stage's later parts and its boss. Off, the game is untouched.
    bool endlessLives = false;
    void KeepLives();

    // False, with what is wrong in what, when the game after this frame breaks a rule.
    bool Check(pf::World& world, std::uint64_t frame, std::string& what);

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

    std::array<Growth, kCountKinds> m_growth{};
    std::uint64_t m_nextSample = kSampleFrames;
    const char* m_state = ""; // the flow state's name (FlowState's own strings)
    std::uint64_t m_stateSince = 0;
    bool m_exiting = false; // checkwin: a stage's exit sequence or a room transition runs
    std::uint64_t m_exitingSince = 0;
};

} // namespace game
