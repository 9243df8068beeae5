// Stage 8's hive: the nests' clock and range, the crawlers' routes on floor and ceiling and the hit points
// they keep, the plants' range and aim, the core's fall, and the shipped pieces' animation events.
#include "EnemyFixture.h"
#include "ShippedGame.h"

#include "platform/core/Behaviour.h"
#include "stages/stage8/BossState8Controller.h"
#include "stages/stage8/EnemyBoss8.h"
#include "stages/stage8/HoaNhadanMap8.h"
#include "stages/stage8/SinhQuai8.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

// Shared by the tests here and filled by the probe in order of activation, so a position's index
// tells when its blast came. The fixture's constructor clears it; without that, blasts from an
// earlier test in the same process would upset the counts and indices in the core's test.
std::vector<pf::Vec2> g_explosions;

// Records from OnEnable, so a pooled instance that is reused is noted again at each activation,
// with the place it was given for that spawn.
class Probe : public pf::Behaviour
{
public:
    void OnEnable() override { g_explosions.push_back(transform().position()); }
};

// Adds to the base fixture the templates that the hive's enemies spawn from. The game controller
// gets the addresses of these members, so the templates have to live as long as the fixture that
// holds them.
struct Stage8Fixture : test::EnemyFixture
{
    pf::CodeTemplate explosion{"EffectNoCau", [](pf::GameObject& root)
                               {
                                   root.SetTag("remove");
                                   root.AddComponent<Probe>();
                               }};
    pf::CodeTemplate spit{"buletHoaNhaDan", [](pf::GameObject& root)
                          {
                              root.SetTag("enemy");
                              root.AddComponent<pf::CircleCollider>(0.1f, pf::Vec2{}, true);
                              root.AddComponent<game::BulletMove>()->Speed = 3.0f;
                          }};
    // Builds the floor or the ceiling variant. The lambda takes top and hp by value because it
    // runs when the pool builds an instance, long after this call has returned.
    static pf::CodeTemplate Crawler(const char* name, bool top, int hp)
    {
        return pf::CodeTemplate(
            name,
            [top, hp](pf::GameObject& root)
            {
                root.SetTag("enemy");
                root.AddComponent<pf::BoxCollider>(pf::Vec2{0.8f, 0.4f}, pf::Vec2{}, true);
                auto* c = root.AddComponent<game::EnemyBoss8>();
                c->isTop = top;
                // Both values are set: HpEnemy is what hits wear down, MaxHpEnemy the full value
                // the reuse test expects to see again.
                c->MaxHpEnemy = hp;
                c->HpEnemy = hp;
            });
    }
    pf::CodeTemplate floorCrawler = Crawler("EnemyBoss8", false, 2);
    pf::CodeTemplate ceilingCrawler = Crawler("EnemyBoss8Top", true, 2);

    Stage8Fixture()
    {
        // The soldier only marks a place: the shots these tests provoke pass through him.
        playerObject->GetComponent<pf::Collider>()->SetEnabled(false);
        player->boxdung->GetComponent<pf::Collider>()->SetEnabled(false);
        cameraObject->transform().SetPosition({10.0f, 0.0f}); // the view spans x 1.1 to 18.9
        g_explosions.clear();
        gc->EffectNoCau = &explosion;
        gc->buletHoaNhaDan = &spit;
        // The two states are given no clip, so no animation event fires in this fixture. That is
        // why the tests call CreatQuai and CreateBullet by hand; the events themselves are checked
        // on the shipped stage below.
        controller.AddState("Idle", nullptr);
        controller.AddState("Attack", nullptr);
    }
};

} // namespace

// Samples the state 0.1 s either side of each change: rest begins at 1 s, the heave at 4 s, rest
// again at 5 s, the next heave at 8 s. The heave thus restarts the four-second clock, and the
// one-second mark of that clock is what ends it.
TEST(Stage8Nest, HeavesEveryFourSecondsWithinEightUnitsAndRestsInBetween)
{
    Stage8Fixture f;
    game::SinhQuai8* nest = f.Enemy<game::SinhQuai8>(
        {10.0f, 0.0f}, 5, [&](game::SinhQuai8& n) { n.Enemyboss8 = &f.floorCrawler; });
    f.MovePlayer({4.0f, 0.0f}); // 6 units away
    f.Seconds(0.9f);
    // Before the clock reaches its first second the nest has not yet put itself in "Idle", so only
    // the absence of that state is checked.
    EXPECT_NE(f.State(*nest), "Idle");
    f.Seconds(0.2f);
    EXPECT_EQ(f.State(*nest), "Idle");
    f.Seconds(2.8f); // 3.9 s
    EXPECT_EQ(f.State(*nest), "Idle");
    f.Seconds(0.2f);
    EXPECT_EQ(f.State(*nest), "Attack");
    f.Seconds(1.0f); // 5.1 s
    EXPECT_EQ(f.State(*nest), "Idle");
    f.Seconds(2.8f); // 7.9 s
    EXPECT_EQ(f.State(*nest), "Idle");
    f.Seconds(0.2f);
    EXPECT_EQ(f.State(*nest), "Attack");

    nest->CreatQuai(); // what the "Attack" animation calls
    ASSERT_EQ(f.ActiveOf("EnemyBoss8").size(), 1u);

    f.MovePlayer({1.0f, 0.0f}); // 9 units away: the clock stands
    const float clock = nest->clock();
    f.Seconds(12.0f);
    EXPECT_FLOAT_EQ(nest->clock(), clock);
}

TEST(Stage8Crawler, RoutesOnFloorAndCeilingAreRelativeToTheSpawnAndEndInThePool)
{
    struct Case
    {
        bool top;
        pf::Vec2 at;
        float outY;
        float rotation;
    };
    for (const Case c : {Case{false, {50.0f, -2.0f}, -0.5f, 0.0f}, Case{true, {50.0f, 3.0f}, 1.5f, 180.0f}})
    {
        Stage8Fixture f;
        const pf::Template* source = c.top ? &f.ceilingCrawler : &f.floorCrawler;
        pf::GameObject* crawler = f.world.pool().Spawn(source, c.at, 0.0f);
        ASSERT_NE(crawler, nullptr);
        // Adding 360 before the remainder makes -180 and 180 read alike: -180 + 360 is 180, and
        // 540 leaves 180.
        EXPECT_NEAR(std::fmod(crawler->transform().eulerZ() + 360.0f, 360.0f), c.rotation, 1e-3f) << c.top;
        f.Seconds(0.4f);
        EXPECT_NEAR(crawler->transform().position().y, c.outY, 0.02f) << c.top;
        f.Seconds(0.3f);
        EXPECT_NEAR(crawler->transform().position().y, c.at.y, 0.02f) << c.top;
        EXPECT_NEAR(crawler->transform().position().x, 50.0f, 0.02f) << c.top;
        f.Seconds(3.0f); // halfway along a linear crawl
        EXPECT_NEAR(crawler->transform().position().x, 44.0f, 0.05f) << c.top;
        f.Seconds(2.9f);
        EXPECT_TRUE(crawler->activeSelf()) << c.top;
        // At 6.6 s the crawl has run 5.9 s at 2 units a second: 50 - 11.8 = 38.2. It ends at x 38
        // at about 6.7 s, between this check and the next.
        EXPECT_NEAR(crawler->transform().position().x, 38.2f, 0.05f) << c.top;
        f.Seconds(0.2f);
        EXPECT_FALSE(crawler->activeSelf()) << c.top;
        EXPECT_EQ(f.world.pool().IdleCount(source), 1) << c.top;
    }
}

TEST(Stage8Crawler, ComesBackWithFullHitPointsHoweverItLeft)
{
    Stage8Fixture f;
    pf::GameObject* crawler = f.world.pool().Spawn(&f.floorCrawler, {50.0f, -2.0f}, 0.0f);
    auto* c = crawler->GetComponent<game::EnemyBoss8>();
    c->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_EQ(c->HpEnemy, 1);
    // Longer than the whole route of about 6.7 s, so the crawler goes back to the pool by itself
    // with one hit point gone.
    f.Seconds(7.0f);
    ASSERT_FALSE(crawler->activeSelf());

    pf::GameObject* again = f.world.pool().Spawn(&f.floorCrawler, {20.0f, -2.0f}, 0.0f);
    // The pool must hand out the same instance; otherwise c would point at another crawler and the
    // hit point check below would prove nothing.
    ASSERT_EQ(again, crawler);
    EXPECT_EQ(c->HpEnemy, 2) << "worn down before it crawled home, it comes back whole";
    // With 2 hit points it takes three bullets: two bring it to 0 and leave it standing, the third
    // finds none left and kills it.
    c->OnTriggerEnter(*f.Shot("danThuong"));
    c->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_TRUE(crawler->activeSelf());
    c->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_FALSE(crawler->activeSelf());
    EXPECT_EQ(f.gc->Score, 100);
    // Shot down on the way, the base death put it back in the pool; the end of its crawl does not recycle
    // it a second time (which would destroy it).
    EXPECT_EQ(f.world.pool().IdleCount(&f.floorCrawler), 1);
    // Waits past the moment the interrupted crawl would have ended, so a leftover end-of-route
    // step would show up in the counts.
    f.Seconds(7.0f);
    EXPECT_EQ(f.world.pool().IdleCount(&f.floorCrawler), 1);
    EXPECT_EQ(f.world.pool().InstanceCount(&f.floorCrawler), 1);
    // Shot down, it comes back whole too.
    ASSERT_EQ(f.world.pool().Spawn(&f.floorCrawler, {20.0f, -2.0f}, 0.0f), crawler);
    EXPECT_EQ(c->HpEnemy, 2);
}

// The plant's cycle is two seconds: it attacks at 2 s, is back at rest by 3.1 s and attacks again
// at 4 s. The first position is in range, as the root of 3 squared plus 2.65 squared is about 4.0.
TEST(Stage8Plant, SpitsAtTheSoldierWithinFiveUnitsOfTrueDistance)
{
    Stage8Fixture f;
    game::HoaNhadanMap8* plant = f.Enemy<game::HoaNhadanMap8>({10.0f, 0.0f}, 3);
    f.MovePlayer({13.0f, 2.65f}); // about 4 units away, diagonally
    f.Seconds(1.9f);
    EXPECT_EQ(f.State(*plant), "Idle");
    f.Seconds(0.2f);
    EXPECT_EQ(f.State(*plant), "Attack");
    f.Seconds(1.0f); // 3.1 s
    EXPECT_EQ(f.State(*plant), "Idle");
    f.Seconds(1.0f); // 4.1 s
    EXPECT_EQ(f.State(*plant), "Attack");

    plant->CreateBullet(); // what the "Attack" animation calls
    std::vector<pf::GameObject*> shots = f.ActiveOf("buletHoaNhaDan");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->transform().position().x, 10.0f, 1e-3f);
    EXPECT_NEAR(shots[0]->transform().position().y, 0.0f, 1e-3f);
    const pf::Vec2 v = shots[0]->GetComponent<game::BulletMove>()->Direct;
    // Comparing angles leaves the bullet's speed out of it; the shot starts at the plant's own
    // centre, so the expected aim is simply 3 across and 2.65 up.
    EXPECT_NEAR(std::atan2(v.y, v.x), std::atan2(2.65f, 3.0f), 1e-3f);

    // 4 across and 3.1 up is 5.06 away: out of reach, where a test of x alone would still fire.
    f.MovePlayer({14.0f, 3.1f});
    const float clock = plant->CountTimeAttack;
    f.Seconds(5.0f);
    EXPECT_FLOAT_EQ(plant->CountTimeAttack, clock);
}

// The core starts with one hit point. The bullet takes it to 0 and leaves it standing; the next
// contact, here not a bullet, starts the fall, and the heart goes only when that fall ends.
TEST(Stage8Core, WithNoHitPointsLeftAnyContactTearsOutTheHeartInFourExplosions)
{
    Stage8Fixture f;
    pf::GameObject* heart = f.world.scene().Create("TimObj");
    game::BossState8Controller* core = f.Enemy<game::BossState8Controller>(
        {20.0f, 1.0f}, 1, [&](game::BossState8Controller& c) { c.TimObj = heart; });
    core->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_TRUE(f.Active(core->gameObject()));
    EXPECT_TRUE(f.Active(heart));
    // The fixture has disabled this collider, so physics would not report the contact; the handler
    // is called directly with it.
    core->OnTriggerEnter(*f.playerObject->GetComponent<pf::Collider>()); // the soldier's own body
    f.Seconds(test::kFall - 0.1f);
    EXPECT_TRUE(f.Active(heart)) << "the core burns through its fall first";
    f.Seconds(0.1f);
    EXPECT_FALSE(f.Active(core->gameObject()));
    EXPECT_FALSE(f.Active(heart));
    // Offsets from the core at (20, 1), in spawn order: one right, none, one right and one down,
    // one down. A change of order in the core's code fails this test.
    const pf::Vec2 expected[] = {{21.0f, 1.0f}, {20.0f, 1.0f}, {21.0f, 0.0f}, {20.0f, 0.0f}};
    // The blasts of the fall come first, so the final four start at index kFallBlasts. Asserting
    // the size also keeps the indexing below within bounds.
    ASSERT_EQ(g_explosions.size(), test::kFallBlasts + 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(g_explosions[test::kFallBlasts + i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(g_explosions[test::kFallBlasts + i].y, expected[i].y, 1e-4f) << i;
    }
    EXPECT_EQ(f.gc->Score, 0); // no bullet: no base death
}

TEST(Stage8Shipped, NestsAndPlantsFireThroughTheirAnimationsAndTheCoreHoldsTheHeart)
{
    test::ShippedGame game;
    ASSERT_NE(game.gc, nullptr);
    game.PressStart(8);
    game.Seconds(3.5f);
    ASSERT_EQ(game.gc->level, 8);
    game::SinhQuai8* nest = nullptr;
    game::HoaNhadanMap8* plant = nullptr;
    game::BossState8Controller* core = nullptr;
    for (pf::GameObject* o : game.world.scene().objects())
    {
        // The scene's list also holds inactive objects, so these are skipped to leave only pieces
        // that are in play.
        if (!o->activeInHierarchy())
        {
            continue;
        }
        if (auto* n = o->GetComponent<game::SinhQuai8>(); n != nullptr && nest == nullptr)
        {
            nest = n;
        }
        if (auto* p = o->GetComponent<game::HoaNhadanMap8>(); p != nullptr && plant == nullptr)
        {
            plant = p;
        }
        if (auto* c = o->GetComponent<game::BossState8Controller>())
        {
            core = c;
        }
    }
    ASSERT_TRUE(nest != nullptr && plant != nullptr && core != nullptr);
    ASSERT_NE(core->TimObj, nullptr);
    EXPECT_TRUE(core->TimObj->activeInHierarchy());

    // Far from the soldier, each "Attack" animation's event lets out a crawler or spits.
    auto active = [&](const char* name)
    {
        int n = 0;
        for (pf::GameObject* o : game.world.scene().objects())
        {
            // Objects that did not come from the pool have no template, so the null check must
            // come before the name is read.
            n += o->activeInHierarchy() && o->poolTemplate() != nullptr && o->poolTemplate()->name() == name;
        }
        return n;
    };
    // Counted beforehand because the nests may already have let some out on their own; the test
    // looks for exactly one more.
    const int crawlers = active("EnemyBoss8");
    // Playing the clip directly bypasses the clock and the range test, so what is checked is that
    // the shipped clip's event reaches the component.
    nest->gameObject()->GetComponent<pf::Animator>()->Play("Attack", true);
    plant->gameObject()->GetComponent<pf::Animator>()->Play("Attack", true);
    game.Seconds(0.5f);
    EXPECT_EQ(active("EnemyBoss8"), crawlers + 1);
    EXPECT_NE(plant->Direct.x, 0.0f); // it aimed: the shot itself left the view at once
}

TEST(ClosingScreen, AfterTheLastStageShowsTheCreditsWithTheScoresAndLeadsHome)
{
    test::ShippedGame game;
    ASSERT_NE(game.gc, nullptr);
    // The stored best is set above the score of 48100, so it stays as it is and the two labels
    // must show different numbers; swapped labels would fail.
    game.world.settings().SetInt("MaxScore", 52000);
    game.gc->level = 9;
    game.gc->Score = 48100;
    game.gc->btnNextLv();
    game.Seconds(0.5f);
    pf::GameObject* panel = game.world.scene().Find("Canvas/PanelClosing");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_TRUE(game.gc->State[8]->activeInHierarchy());
    EXPECT_FALSE(game.gc->Player->activeInHierarchy());
    EXPECT_EQ(game.world.scene().Find("Canvas/PanelClosing/TxtScoreEnd")->GetComponent<pf::UiText>()->text(),
              "48100");
    EXPECT_EQ(
        game.world.scene().Find("Canvas/PanelClosing/TxtHiScoreEnd")->GetComponent<pf::UiText>()->text(),
        "52000");

    // Going home has to undo the closing screen: both its panel and its stage root are switched
    // off again.
    game.gc->btnHome();
    game.Seconds(0.5f);
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_FALSE(game.gc->State[8]->activeInHierarchy());
    EXPECT_TRUE(game.gc->PanelHome->activeInHierarchy());
}
