// The collapsing bridge: its segments go one after another once the player has stepped on it.
#include "GameFixture.h"

#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "stages/stage1/CayCau.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Touches a bridge by hand and times, frame by frame, when its segments and then the bridge itself
// go inactive and where the blasts appear. The fixture builds the bridge inactive, hands it its
// segments and then activates it, while a probe on the explosion template writes each blast
// position into this global list. The list is shared by the fixtures here and emptied when one is
// built, so its indexes count from the newest bridge.
std::vector<pf::Vec2> g_blasts;

class BlastProbe : public pf::Behaviour
{
public:
    void OnEnable() override { g_blasts.push_back(transform().position()); }
};

struct Bridge : test::GameFixture
{
    pf::CodeTemplate explosion{"EffectNoCau", [](pf::GameObject& root) { root.AddComponent<BlastProbe>(); }};
    pf::GameObject* object = nullptr;
    game::CayCau* bridge = nullptr;
    std::vector<pf::GameObject*> segments;

    explicit Bridge(int count)
    {
        g_blasts.clear();
        gc->EffectNoCau = &explosion;
        pf::Scene& s = world.scene();
        // Created inactive so that the collider, the component and its list of segments are in
        // place before the activation that ends the constructor.
        object = s.Create("Bridge", nullptr, false);
        object->AddComponent<pf::BoxCollider>(pf::Vec2{3.0f, 0.5f}, pf::Vec2{}, true);
        bridge = object->AddComponent<game::CayCau>();
        for (int i = 0; i < count; ++i)
        {
            pf::GameObject* seg = s.Create("Segment", object, false); // the activation shows them
            seg->transform().SetPosition({10.0f + i, -3.0f});
            segments.push_back(seg);
        }
        bridge->Listchild = segments;
        object->SetActive(true);
    }
    pf::Collider& PlayerCollider() { return *playerObject->GetComponent<pf::BoxCollider>(); }
    int Standing() const
    {
        int n = 0;
        for (const pf::GameObject* seg : segments)
        {
            n += Active(seg) ? 1 : 0;
        }
        return n;
    }
};

} // namespace

TEST(Stage1Bridge, SegmentsGoHalfASecondAfterTheFirstStepThenEverySixTenths)
{
    Bridge b(3);
    EXPECT_EQ(b.Standing(), 3);

    pf::GameObject* ledge = b.Ground("Land", 0.0f, 1.0f, 0.0f);
    b.bridge->OnTriggerEnter(*ledge->GetComponent<pf::Collider>());
    b.Seconds(1.0f);
    EXPECT_EQ(b.Standing(), 3) << "only the player sets it off";

    const double t0 = b.world.time().time;
    b.bridge->OnTriggerEnter(b.PlayerCollider());
    // Segment k goes 0.5 + 0.6 k s after the touch; two more blasts follow it 0.05 s apart.
    std::vector<double> gone;
    std::vector<double> blastTimes;
    double bridgeGone = 0.0;
    for (int frame = 0; frame < 150; ++frame)
    {
        // About 1.0 s in: the first segment went at 0.5 s and the second is due at 1.1 s, so a
        // restarted count would show in the later times.
        if (frame == 60)
        {
            b.bridge->OnTriggerEnter(b.PlayerCollider()); // stepping on it again changes nothing
        }
        // The state is noted before the step, so a change is dated to the frame that made it.
        const int standing = b.Standing();
        const std::size_t blasts = g_blasts.size();
        const bool was = b.Active(b.object);
        b.Frames(1);
        const double t = b.world.time().time - t0;
        if (b.Standing() < standing)
        {
            gone.push_back(t);
        }
        for (std::size_t i = blasts; i < g_blasts.size(); ++i)
        {
            blastTimes.push_back(t);
        }
        if (was && !b.Active(b.object))
        {
            bridgeGone = t;
        }
    }
    // A frame adds one entry however many segments it takes, so two going together would fail
    // here. The sizes also guard the indexes below, up to 3 * 2 + 2 = 8.
    ASSERT_EQ(gone.size(), 3u);
    ASSERT_EQ(g_blasts.size(), 9u);
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(gone[k], 0.5 + 0.6 * k, 2.5 / 60.0) << k;
        EXPECT_NEAR(blastTimes[3 * k], gone[k], 1e-9) << k;
        EXPECT_NEAR(blastTimes[3 * k + 1] - gone[k], 0.05, 1.5 / 60.0) << k;
        EXPECT_NEAR(blastTimes[3 * k + 2] - gone[k], 0.1, 1.5 / 60.0) << k;
        const pf::Vec2 p = b.segments[k]->transform().position();
        // For the second segment, at (11, -3), the blasts are due at (10.5, -3.5), (11, -4) and
        // (11.5, -3.5), in that order.
        EXPECT_NEAR(g_blasts[3 * k].x, p.x - 0.5f, 1e-4f);
        EXPECT_NEAR(g_blasts[3 * k].y, p.y - 0.5f, 1e-4f);
        EXPECT_NEAR(g_blasts[3 * k + 1].x, p.x, 1e-4f);
        EXPECT_NEAR(g_blasts[3 * k + 1].y, p.y - 1.0f, 1e-4f);
        EXPECT_NEAR(g_blasts[3 * k + 2].x, p.x + 0.5f, 1e-4f);
        EXPECT_NEAR(g_blasts[3 * k + 2].y, p.y - 0.5f, 1e-4f);
    }
    // The last segment goes at 0.5 + 0.6 * 2 = 1.7 s and its third blast comes 0.1 s later.
    EXPECT_NEAR(bridgeGone, 1.8, 3.5 / 60.0);
    EXPECT_FALSE(b.Active(b.object)) << "gone by 1.8 s";

    // The next activation rebuilds it, ready to fall again.
    b.object->SetActive(true);
    EXPECT_EQ(b.Standing(), 3);
    EXPECT_FALSE(b.bridge->collapsing());
    b.bridge->OnTriggerEnter(b.PlayerCollider());
    b.Seconds(0.55f);
    EXPECT_EQ(b.Standing(), 2);
}

TEST(Stage1Bridge, DeactivationStopsACollapseAndAnEmptyBridgeGoesAtOnce)
{
    Bridge b(3);
    b.bridge->OnTriggerEnter(b.PlayerCollider());
    // One segment is down and two are still due, at 1.1 and 1.7 s. The 2 s run after the reset
    // would show them falling if the collapse had gone on.
    b.Seconds(0.6f);
    b.object->SetActive(false); // a stage reset in the middle
    b.object->SetActive(true);
    b.Seconds(2.0f);
    EXPECT_EQ(b.Standing(), 3);

    Bridge empty(0);
    empty.bridge->OnTriggerEnter(empty.PlayerCollider());
    // No frame is run in between: with no segments to wait for, the bridge is already inactive
    // when the call returns.
    EXPECT_FALSE(empty.Active(empty.object));
}
