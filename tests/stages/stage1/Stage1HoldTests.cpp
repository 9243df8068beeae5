// The hold points: the screen stops, a wave of soldiers comes in, and the screen goes on once it is down.
#include "GameFixture.h"
#include "ShippedGame.h"

#include "enemies/IEnemy2.h"
#include "game/IGameController.h"
#include "game/MainView.h"
#include "game/Tags.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "player/IPlayerController.h"

#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "stages/stage1/HoldScreen.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Tries the hold marker on its own, with soldiers that are bare probe objects, and then in the
// shipped stage. The fixture sets the marker up while it is inactive and touches it by calling its
// trigger directly; each soldier adds itself to this global list as it is enabled, so the indexes
// follow the order of arrival. Switching a soldier off through the list stands for shooting him,
// and the results are read from CameraPause and the marker's own active state. Building a new
// fixture empties the list.
std::vector<pf::GameObject*> g_wave;

class WaveProbe : public pf::Behaviour
{
public:
    void OnEnable() override { g_wave.push_back(gameObject()); }
};

struct Hold : test::GameFixture
{
    pf::CodeTemplate soldier{"HoldSoldier", [](pf::GameObject& root) { root.AddComponent<WaveProbe>(); }};
    pf::GameObject* object = nullptr;
    game::HoldScreen* hold = nullptr;

    Hold()
    {
        g_wave.clear();
        object = world.scene().Create("Hold", nullptr, false);
        object->AddComponent<pf::BoxCollider>(pf::Vec2{1.0f, 8.0f}, pf::Vec2{}, true);
        hold = object->AddComponent<game::HoldScreen>();
        hold->EnemyTemplate = &soldier;
        hold->Wave = 3;
        hold->Interval = 1.0f;
        hold->MaxTime = 20.0f;
        object->SetActive(true);
    }
    void Touch() { hold->OnTriggerEnter(*playerObject->GetComponent<pf::BoxCollider>()); }
    int Standing() const
    {
        int n = 0;
        for (const pf::GameObject* s : g_wave)
        {
            n += Active(s) ? 1 : 0;
        }
        return n;
    }
};

} // namespace

TEST(Stage1Hold, TheScreenStopsUntilTheWholeWaveIsDownThenTheMarkerIsSpent)
{
    Hold h;
    pf::GameObject* ledge = h.Ground("Land", 0.0f, 1.0f, 0.0f);
    h.hold->OnTriggerEnter(*ledge->GetComponent<pf::Collider>());
    h.Seconds(0.5f);
    EXPECT_FALSE(h.gc->CameraPause) << "only the player stops the screen";
    EXPECT_TRUE(g_wave.empty());

    h.Touch();
    h.Seconds(0.1f);
    EXPECT_TRUE(h.gc->CameraPause);
    ASSERT_EQ(g_wave.size(), 1u) << "the first soldier comes at once";
    pf::ViewRect view;
    ASSERT_TRUE(game::FindMainView(h.world, view));
    EXPECT_GT(g_wave[0]->transform().position().x, view.right()) << "from beyond the right edge";

    // This makes 2.6 s since the touch, enough for soldiers at about 0, 1 and 2 s. A fourth would
    // be due at 3 s, inside the next wait.
    h.Seconds(2.5f);
    EXPECT_EQ(g_wave.size(), 3u) << "one a second, and no more than the wave";
    h.Touch();
    h.Seconds(3.0f);
    EXPECT_EQ(g_wave.size(), 3u) << "a second touch sends no second wave";

    // The middle soldier is left standing, so having the first and the last one down must not be
    // enough to let the screen go.
    g_wave[0]->SetActive(false);
    g_wave[2]->SetActive(false);
    h.Seconds(1.0f);
    EXPECT_TRUE(h.gc->CameraPause) << "one soldier still stands";
    EXPECT_EQ(h.Standing(), 1);

    g_wave[1]->SetActive(false);
    // Some 6.6 s have passed since the touch, so it is the fallen wave and not the 20 s limit that
    // ends the hold.
    h.Frames(2);
    EXPECT_FALSE(h.gc->CameraPause);
    EXPECT_FALSE(h.Active(h.object)) << "the marker is spent";
}

TEST(Stage1Hold, NoOneIsHeldForGoodAWaveThatIsNotShotLetsTheScreenGoAtMaxTime)
{
    Hold h;
    h.Touch();
    // The checks sit on either side of MaxTime, at 19.5 and 20.5 s, and no soldier is switched off
    // in between.
    h.Seconds(19.5f);
    EXPECT_TRUE(h.gc->CameraPause);
    EXPECT_EQ(h.Standing(), 3);
    h.Seconds(1.0f);
    EXPECT_FALSE(h.gc->CameraPause);
    EXPECT_FALSE(h.Active(h.object));
}

TEST(Stage1Hold, TheShippedStageHoldsTheScreenOnGroundAndSendsRunningSoldiers)
{
    test::ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    g.gc->btnHomeStartGame();
    g.Seconds(4.5f);
    std::vector<pf::GameObject*> holds;
    g.world.scene().FindAllWithTag(game::tags::Hold, holds);
    ASSERT_GE(holds.size(), 2u);
    std::vector<pf::GameObject*> grounds;
    g.world.scene().FindAllWithTag(game::tags::LandBottom, grounds);
    for (pf::GameObject* o : holds)
    {
        const game::HoldScreen* h = o->GetComponent<game::HoldScreen>();
        ASSERT_NE(h, nullptr);
        EXPECT_NE(h->EnemyTemplate, nullptr);
        EXPECT_GT(h->Wave, 0);
        const float x = o->transform().position().x;
        bool onGround = false;
        for (const pf::GameObject* ground : grounds)
        {
            const pf::Bounds b = ground->GetComponent<pf::BoxCollider>()->bounds();
            // One box must cover the whole stretch: for a hold at x = 50 it has to start left of
            // 47 and end right of 51. Two boxes that meet inside the stretch do not count.
            onGround = onGround || (b.min.x < x - 3.0f && b.max.x > x + 1.0f);
        }
        EXPECT_TRUE(onGround) << "a hold point stands on solid ground, not by a pit or a pool: " << x;
    }

    // The player walks into the first: the screen stops and the wave runs in from the right.
    pf::GameObject* first = holds[0];
    // The leftmost hold is picked by x, so the order of the search result does not matter.
    for (pf::GameObject* o : holds)
    {
        first = o->transform().position().x < first->transform().position().x ? o : first;
    }
    const float x = first->transform().position().x;
    g.gc->CameraObj->transform().SetPosition({x - 1.0f, 0.0f});
    // He starts 1.5 short of the marker, just above the standing height of about -3, and has 60
    // steps at heading 0, to the right, to walk into it.
    g.gc->Player->transform().SetPosition({x - 1.5f, -2.9f});
    game::IPlayerController* p = g.player();
    for (int frame = 0; frame < 60; ++frame)
    {
        p->_baove = true;
        p->JoytickMove(0.0f);
        g.world.Run(1);
    }
    p->EndMove();
    EXPECT_TRUE(g.gc->CameraPause);
    // Taken once the screen is held, this is both the line a runner must be to the right of and
    // the reference for the check that the camera has not moved.
    const float cameraX = g.gc->CameraObj->transform().position().x;
    int runners = 0;
    for (pf::GameObject* o : g.world.scene().objects())
    {
        runners += o->activeInHierarchy() && o->GetComponent<game::IEnemy2>() != nullptr &&
                           o->transform().position().x > cameraX
                       ? 1
                       : 0;
    }
    EXPECT_GE(runners, 1);
    g.Seconds(2.0f);
    EXPECT_NEAR(g.gc->CameraObj->transform().position().x, cameraX, 1e-4f) << "the screen stays put";
}
