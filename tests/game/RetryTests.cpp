// RETRY after a loss is a new game: the stage plays exactly as when it is begun from the home screen.
#include "ShippedGame.h"

#include "game/Snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Snapshots of the stage every second for ten seconds once the title card is over (it hides the soldier,
// whatever the last game left him), the frame number left out.
std::vector<std::string> PlayFromStart(test::ShippedGame& g)
{
    std::vector<std::string> out;
    g.Seconds(3.0f);
    for (int second = 1; second <= 10; ++second)
    {
        g.Seconds(1.0f);
        std::string s = game::Snapshot(g.world, 0);
        out.push_back(s);
    }
    return out;
}

} // namespace

TEST(Retry, PlaysEveryStageAsAFreshStartDoes)
{
    for (int stage = 1; stage <= 8; ++stage)
    {
        test::ShippedGame fresh;
        ASSERT_NE(fresh.gc, nullptr);
        fresh.gc->StartRun(stage);
        const std::vector<std::string> expected = PlayFromStart(fresh);

        test::ShippedGame again;
        again.gc->StartRun(stage);
        again.Seconds(6.0f); // into the stage
        again.gc->Mang = 1;
        again.player()->Xulymang();
        again.Seconds(3.0f); // the loss panel
        ASSERT_TRUE(again.gc->PanelLose->activeInHierarchy()) << "stage " << stage;
        again.gc->btnRetry();
        const std::vector<std::string> got = PlayFromStart(again);
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            ASSERT_EQ(got[i], expected[i]) << "stage " << stage << ", " << i + 1 << " s after RETRY";
        }
    }
}
