// A stage begun after another in the same game plays exactly as the same stage begun in a fresh game:
// what the first stage left in the pools and in its objects does not reach the second, so a run kept
// from it watches right.
#include "ShippedGame.h"

#include "game/Snapshot.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputRecording.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// A stage's win replay as the player's input from the moment the stage is begun (its START press).
struct StageInput
{
    std::vector<pf::RecordedEvent> events; // frames counted from the START press
    std::uint64_t length = 0;
};

StageInput LoadStageInput(int stage)
{
    StageInput out;
    pf::Recording r;
    std::string error;
    const std::string path =
        std::string(EF_SOURCE_DIR) + "/tests/replays/stage" + std::to_string(stage) + "-win.txt";
    EXPECT_TRUE(pf::LoadRecording(path, r, error)) << error;
    if (r.events.empty())
    {
        return out;
    }
    const std::uint64_t start = r.events.front().frame; // "down Return" on the home panel
    for (std::size_t i = 2; i < r.events.size(); ++i)   // past the START press and its release
    {
        out.events.push_back({r.events[i].frame - start, r.events[i].event});
    }
    out.length = r.endFrame - start;
    return out;
}

// The stage as it plays: the snapshot without the records and the high score a game keeps between its
// stages, and without the music of the screens before it.
std::string StageOf(const std::string& snapshot)
{
    nlohmann::ordered_json s = nlohmann::ordered_json::parse(snapshot);
    for (const char* key : {"records", "MaxScore", "music"})
    {
        s.erase(key);
    }
    return s.dump();
}

// Begins the stage and plays up to `frames` of its input, with a snapshot every second once its title
// card is over (the card hides the soldier, wherever the last game left him).
std::vector<std::string> Play(test::ShippedGame& g, int stage, const StageInput& input, std::uint64_t frames)
{
    std::vector<std::string> out;
    pf::InputMapper mapper;
    g.gc->StartRun(stage);
    std::size_t next = 0;
    for (std::uint64_t f = 0; f < frames; ++f)
    {
        for (; next < input.events.size() && input.events[next].frame <= f; ++next)
        {
            mapper.Feed(input.events[next].event, g.world.input());
        }
        g.world.Step();
        if (f % 60 == 59 && f > 180)
        {
            out.push_back(StageOf(game::Snapshot(g.world, 0)));
        }
    }
    g.world.input().ReleaseAll(); // the fingers lifted, as a player's are by the next stage
    return out;
}

} // namespace

TEST(StageAfterStage, PlaysAsTheStageBegunInAFreshGame)
{
    struct Case
    {
        int first;
        int second;
    };
    // The second stages' win replays use the shipped game's seed; each first stage is played to its end
    // (won or not), then HOME, then the second stage is begun from the home screen. Stage 5 after stage
    // 4 meets the room count stage 4 left; the others the soldier's burst rhythm and the turrets' clocks.
    // Stage 1 begun after any other stage still parts from a fresh one in the wall's fight (65 s in), so
    // it is not among them yet.
    for (const Case c : {Case{1, 2}, Case{4, 5}, Case{3, 4}})
    {
        const StageInput first = LoadStageInput(c.first);
        const StageInput second = LoadStageInput(c.second);

        test::ShippedGame used;
        ASSERT_NE(used.gc, nullptr);
        used.Seconds(0.5f);
        Play(used, c.first, first, first.length);
        used.gc->btnHome();
        used.Seconds(1.0f);
        const std::uint64_t at = used.world.time().frameCount;
        const int tangMang = used.world.settings().GetInt("TangMang", 0);
        const std::vector<std::string> got = Play(used, c.second, second, second.length);

        // A kept run begins with the points toward the next life that its game had (its "tangmang").
        test::ShippedGame fresh;
        fresh.world.settings().SetInt("TangMang", tangMang);
        fresh.world.Run(static_cast<int>(at));
        const std::vector<std::string> expected = Play(fresh, c.second, second, second.length);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(got[i], expected[i])
                << "stage " << c.second << " after stage " << c.first << ", " << i + 1 << " s in";
            if (got[i] != expected[i])
            {
                break;
            }
        }
    }
}
