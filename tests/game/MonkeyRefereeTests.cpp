// The referee of random play: the rules every frame of a game must keep, and the way forward.
#include "ShippedGame.h"

#include "enemies/IEnemyBasic.h"
#include "game/MonkeyReferee.h"
#include "game/Snapshot.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "player/IPlayerController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using game::MonkeyReferee;

namespace
{

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The shipped game a few seconds into stage 1.
struct PlayingGame : test::ShippedGame
{
    PlayingGame()
    {
        gc->btnHomeStartGame();
        Seconds(3.0f);
    }
};

} // namespace

TEST(MonkeyReferee, AHealthyGameKeepsEveryRuleAndEachBrokenOneIsNamed)
{
    PlayingGame g;
    ASSERT_NE(g.gc, nullptr);
    MonkeyReferee referee;
    std::string what;
    for (std::uint64_t frame = 0; frame < 600; ++frame)
    {
        g.world.Step();
        ASSERT_TRUE(referee.Check(g.world, frame, what)) << what;
    }

    pf::GameObject* enemy = nullptr;
    for (pf::GameObject* o : g.world.scene().objects())
    {
        if (o->activeInHierarchy() && o->tag() == "enemy" && o != g.gc->Player)
        {
            enemy = o;
            break;
        }
    }
    ASSERT_NE(enemy, nullptr);
    const pf::Vec2 enemyAt = enemy->transform().localPosition();
    const pf::Vec2 playerAt = g.gc->Player->transform().localPosition();

    struct Case
    {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
        const char* expected; // the start of the line
    };
    const Case cases[] = {
        {"too many lives", [&] { g.gc->Mang = 7; }, [&] { g.gc->Mang = 3; }, "lives (Mang) 7 outside 0 to 6"},
        {"lives below zero", [&] { g.gc->Mang = -1; }, [&] { g.gc->Mang = 3; }, "lives (Mang) -1"},
        {"no such stage", [&] { g.gc->level = 0; }, [&] { g.gc->level = 1; }, "level 0 outside 1 to 9"},
        {"score below zero", [&] { g.gc->Score = -100; }, [&] { g.gc->Score = 0; }, "score -100"},
        {"player lost in space",
         [&] {
             g.gc->Player->transform().SetLocalPosition({kNaN, 1.0f});
         },
         [&] { g.gc->Player->transform().SetLocalPosition(playerAt); }, "the player is at (nan"},
        {"enemy lost in space",
         [&] {
             enemy->transform().SetLocalPosition({1.0f, INFINITY});
         },
         [&] { enemy->transform().SetLocalPosition(enemyAt); }, "object \""},
        {"time scale", [&] { g.world.time().timeScale = kNaN; }, [&] { g.world.time().timeScale = 1.0f; },
         "time scale nan"},
    };
    std::uint64_t frame = 600;
    for (const Case& c : cases)
    {
        c.spoil();
        EXPECT_FALSE(referee.Check(g.world, frame++, what)) << c.name;
        EXPECT_EQ(what.rfind(c.expected, 0), 0u) << c.name << ": " << what;
        c.mend();
        EXPECT_TRUE(referee.Check(g.world, frame++, what)) << c.name << ": " << what;
    }
}

// Only active objects are looked at, each on the frame it comes into play, and the line names the
// first broken one in creation order wherever it sits in the hierarchy.
TEST(MonkeyReferee, ABrokenPositionIsCaughtWhenItComesIntoPlay)
{
    PlayingGame g;
    ASSERT_NE(g.gc, nullptr);
    MonkeyReferee referee;
    std::string what;
    pf::Scene& scene = g.world.scene();
    pf::GameObject* holder = scene.Create("holder", nullptr, false);
    pf::GameObject* first = scene.Create("first", holder);
    pf::GameObject* parent = scene.Create("parent");
    pf::GameObject* second = scene.Create("second", parent);
    first->transform().SetLocalPosition({kNaN, 0.0f});
    EXPECT_TRUE(referee.Check(g.world, 0, what)) << what; // under an inactive holder

    // A parent pushed off to infinity takes its child along.
    parent->transform().SetLocalPosition({INFINITY, 0.0f});
    EXPECT_FALSE(referee.Check(g.world, 1, what));
    EXPECT_EQ(what.rfind("object \"parent\"", 0), 0u) << what;
    parent->transform().SetLocalPosition({0.0f, 0.0f});
    second->transform().SetLocalPosition({0.0f, -INFINITY});
    EXPECT_FALSE(referee.Check(g.world, 2, what));
    EXPECT_EQ(what.rfind("object \"second\"", 0), 0u) << what;

    second->transform().SetLocalPosition({0.0f, 0.0f});
    holder->SetActive(true);
    EXPECT_FALSE(referee.Check(g.world, 3, what));
    EXPECT_EQ(what.rfind("object \"first\"", 0), 0u) << what;

    // Under the broken second, the holder is broken too, and made before it.
    second->transform().SetLocalPosition({0.0f, -INFINITY});
    holder->transform().SetParent(&second->transform(), false);
    EXPECT_FALSE(referee.Check(g.world, 4, what));
    EXPECT_EQ(what.rfind("object \"holder\"", 0), 0u) << what;
}

// A pool that fills up and then stays is fine; objects that pile up minute after minute are a leak.
TEST(MonkeyReferee, CountsThatKeepGrowingAreALeak)
{
    PlayingGame g;
    ASSERT_NE(g.gc, nullptr);
    const std::uint64_t minute = MonkeyReferee::kSampleFrames;
    std::string what;

    MonkeyReferee warm;
    for (int k = 1; k <= 30; ++k)
    {
        if (k <= 5)
        {
            g.world.scene().Create("pool instance");
        }
        ASSERT_TRUE(warm.Check(g.world, minute * static_cast<std::uint64_t>(k) - 1, what))
            << k << ": " << what;
    }

    MonkeyReferee leaking;
    bool caught = false;
    int k = 1;
    for (; k <= 30 && !caught; ++k)
    {
        g.world.scene().Create("leak");
        caught = !leaking.Check(g.world, minute * static_cast<std::uint64_t>(k) - 1, what);
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(k - 1, MonkeyReferee::kGrowingSamples + 1); // the first look sets the high
    EXPECT_EQ(what.rfind("scene objects keep growing", 0), 0u) << what;
}

TEST(MonkeyReferee, AScreenTheGameNeverLeavesIsStuck)
{
    std::string what;
    {
        test::ShippedGame g; // on the home screen
        ASSERT_NE(g.gc, nullptr);
        MonkeyReferee referee;
        EXPECT_TRUE(referee.Check(g.world, 0, what)) << what;
        EXPECT_TRUE(referee.Check(g.world, MonkeyReferee::kStuckFrames, what)) << what;
        EXPECT_FALSE(referee.Check(g.world, MonkeyReferee::kStuckFrames + 1, what));
        EXPECT_EQ(what, "the game stays home for 5 minutes");
    }
    // A stage's exit that never ends is stuck too, though the state is "playing".
    PlayingGame g;
    ASSERT_NE(g.gc, nullptr);
    MonkeyReferee referee;
    g.gc->checkwin = true;
    EXPECT_TRUE(referee.Check(g.world, 10, what)) << what;
    EXPECT_FALSE(referee.Check(g.world, 11 + MonkeyReferee::kStuckFrames, what));
    EXPECT_EQ(what.rfind("level 1 stays in its exit", 0), 0u) << what;
}

TEST(MonkeyReferee, EndlessLivesTopUpTheLastLifeOnly)
{
    PlayingGame g;
    ASSERT_NE(g.gc, nullptr);
    MonkeyReferee referee;
    g.gc->Mang = 1;
    referee.KeepLives();
    EXPECT_EQ(g.gc->Mang, 1); // off: the game is untouched

    referee.endlessLives = true;
    referee.KeepLives();
    EXPECT_EQ(g.gc->Mang, 2);
    g.gc->Mang = 5;
    referee.KeepLives();
    EXPECT_EQ(g.gc->Mang, 5);
    g.gc->Mang = 0;
    g.gc->checklose = true; // the loss has begun: it is played out
    referee.KeepLives();
    EXPECT_EQ(g.gc->Mang, 0);
}

TEST(MonkeyReferee, ForwardIsUpInTheRoomsAndOnTheClimbRightElsewhere)
{
    test::ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    struct Case
    {
        int level;
        bool bossSection;
        pf::Key forward;
    };
    for (const Case c :
         {Case{1, false, pf::Key::Right}, Case{2, false, pf::Key::Up}, Case{2, true, pf::Key::Right},
          Case{3, false, pf::Key::Up}, Case{4, false, pf::Key::Up}, Case{8, false, pf::Key::Right}})
    {
        g.gc->level = c.level;
        g.gc->_manboss_bool = c.bossSection;
        EXPECT_EQ(MonkeyReferee::Forward(), c.forward) << "level " << c.level;
    }
}

// How a game flows: panels that end a stage at once, and deaths that outlast the respawn.
TEST(MonkeyReferee, AGameEndsOneWayAndEveryDeathEnds)
{
    struct Case
    {
        const char* name;
        std::function<void(PlayingGame&)> spoil;
        std::uint64_t allowed; // frames the state may last before it breaks the rule
        const char* expected;
    };
    const Case cases[] = {
        {"won and lost",
         [](PlayingGame& g)
         {
             g.gc->PanelWin->SetActive(true);
             g.gc->PanelLose->SetActive(true);
         },
         0, "the win and loss panels show together"},
        {"won at home",
         [](PlayingGame& g)
         {
             g.gc->PanelHome->SetActive(true);
             g.gc->PanelWin->SetActive(true);
         },
         0, "the win panel shows over the home screen"},
        {"lost at home",
         [](PlayingGame& g)
         {
             g.gc->PanelHome->SetActive(true);
             g.gc->PanelLose->SetActive(true);
         },
         0, "the loss panel shows over the home screen"},
        {"dead for good", [](PlayingGame& g) { g.player()->checkdie = true; }, MonkeyReferee::kDeathFrames,
         "the soldier stays dead (checkdie) while playing"},
        {"no pause for good", [](PlayingGame& g) { g.gc->checklose = true; }, MonkeyReferee::kDeathFrames,
         "checklose stays true while playing"},
    };
    for (const Case& c : cases)
    {
        PlayingGame g;
        MonkeyReferee referee;
        std::string what;
        c.spoil(g);
        for (std::uint64_t frame = 0; c.allowed > 0 && frame <= c.allowed; ++frame)
        {
            ASSERT_TRUE(referee.Check(g.world, 100 + frame, what))
                << c.name << " at " << frame << ": " << what;
        }
        EXPECT_FALSE(referee.Check(g.world, 100 + (c.allowed > 0 ? c.allowed + 1 : 0), what)) << c.name;
        EXPECT_EQ(what.rfind(c.expected, 0), 0u) << c.name << ": " << what;
    }
    // The last life's loss may take its time: "losing" then "lost" are not playing.
    PlayingGame g;
    MonkeyReferee referee;
    std::string what;
    g.gc->Mang = 0;
    g.gc->checklose = true;
    g.player()->checkdie = true;
    EXPECT_TRUE(referee.Check(g.world, 100, what)) << what;
    EXPECT_TRUE(referee.Check(g.world, 101 + 2 * MonkeyReferee::kDeathFrames, what)) << what;
}

// ---------------------------------------------------------------------------------------------------
// Falls and piles.

namespace
{

// Looks at the game once a second of frames from `from`, until a look breaks a rule or `seconds` pass;
// the number of looks that kept every rule.
int LooksKept(MonkeyReferee& referee, pf::World& world, std::uint64_t& frame, int seconds, std::string& what)
{
    for (int look = 0; look < seconds; ++look, frame += MonkeyReferee::kPileSampleFrames)
    {
        if (!referee.Check(world, frame, what))
        {
            return look;
        }
    }
    return seconds;
}

// An enemy that keeps its life from one activation to the next, the way the hive's crawlers keep their
// hit points, and forgets to forget its death.
struct LingeringEnemy : game::IEnemyBasic
{
    void OnEnable() override {}
};

} // namespace

// Alive and more than 20 below the lowest ground while playing, the soldier falls for good; his dead body
// may fall on down a pit until the respawn.
TEST(MonkeyReferee, ASoldierFarBelowTheLowestGroundFallsForGood)
{
    PlayingGame g;
    ASSERT_NE(g.gc, nullptr);
    g.Seconds(3.0f); // past the title card
    ASSERT_STREQ(game::FlowState(g.world), "playing");
    MonkeyReferee referee;
    std::string what;
    std::uint64_t frame = 0;
    ASSERT_EQ(LooksKept(referee, g.world, frame, 2, what), 2) << what;
    auto* player = g.gc->Player->GetComponent<game::IPlayerController>();
    const pf::Vec2 at = g.gc->Player->transform().position();
    g.gc->Player->transform().SetPosition(
        {at.x, -24.0f}); // stage 1's lowest ground, its kill zones, is at -4.5
    EXPECT_EQ(LooksKept(referee, g.world, frame, 1, what), 1) << what;
    g.gc->Player->transform().SetPosition({at.x, -25.0f});
    player->checkdie = true;
    EXPECT_EQ(LooksKept(referee, g.world, frame, 1, what), 1) << what;
    player->checkdie = false;
    g.gc->Player->transform().SetPosition({at.x, -25.0f});
    EXPECT_EQ(LooksKept(referee, g.world, frame, 1, what), 0);
    EXPECT_EQ(what.rfind("the soldier is at y -25", 0), 0u) << what;
    EXPECT_NE(what.find("below the lowest ground of level 1"), std::string::npos) << what;
}

// A pooled kind may outgrow its pool for a moment (a burst of fire), but one that keeps more than its
// pool's size active for half a minute is a pile.
TEST(MonkeyReferee, AKindKeptOverItsPoolsSizeIsAPile)
{
    PlayingGame g;
    ASSERT_NE(g.gc, nullptr);
    const pf::Template* shell = g.gc->Bulet_BossSt5;
    const int size = g.world.pool().Size(shell);
    ASSERT_GT(size, 0);
    std::vector<pf::GameObject*> shells;
    for (int i = 0; i <= size; ++i)
    {
        shells.push_back(g.world.pool().Spawn(shell, {200.0f + static_cast<float>(i), 0.0f}));
    }
    MonkeyReferee referee;
    std::string what;
    std::uint64_t frame = 0;
    const int half = static_cast<int>(MonkeyReferee::kOverPoolFrames / MonkeyReferee::kPileSampleFrames);
    EXPECT_EQ(LooksKept(referee, g.world, frame, half - 1, what), half - 1) << "a burst: " << what;
    g.world.pool().Recycle(shells.back()); // back within the pool for a moment: the clock starts again
    EXPECT_EQ(LooksKept(referee, g.world, frame, 1, what), 1) << what;
    shells.back() = g.world.pool().Spawn(shell, {199.0f, 0.0f});
    EXPECT_EQ(LooksKept(referee, g.world, frame, half + 5, what), half);
    EXPECT_EQ(what, "pooled kind \"Bulet_BossSt5\" keeps " + std::to_string(size + 1) +
                        " active, more than its pool's " + std::to_string(size) + ", for 30 s");
}

// A death leaves the scene at once: a killed enemy still active five seconds on stays behind.
TEST(MonkeyReferee, AKilledEnemyThatStaysActiveIsCaught)
{
    PlayingGame g;
    ASSERT_NE(g.gc, nullptr);
    pf::GameObject* o = g.world.scene().Create("lingering");
    auto* enemy = o->AddComponent<LingeringEnemy>();
    pf::GameObject* bullet = g.world.scene().Create("bullet");
    bullet->SetTag("danThuong");
    auto* hit = bullet->AddComponent<pf::BoxCollider>(pf::Vec2{0.1f, 0.1f});
    MonkeyReferee referee;
    std::string what;
    std::uint64_t frame = 0;
    enemy->OnTriggerEnter(*hit); // the last hit point: the base death switches it off
    ASSERT_TRUE(enemy->killed());
    EXPECT_FALSE(o->activeSelf());
    o->SetActive(true); // and its next activation leaves it marked dead
    g.Seconds(5.5f);
    frame = g.world.time().frameCount;
    EXPECT_EQ(LooksKept(referee, g.world, frame, 1, what), 0);
    EXPECT_EQ(what.rfind("enemy \"lingering\" is still active at", 0), 0u) << what;
}

// Each stage's kind: crouch-fire in the rooms (not in their boss section), climb on the climb, turn to the
// tank that holds stage 5's view, and press on with endless lives.
TEST(MonkeyReferee, TheWayTeachesEachStagesKind)
{
    test::ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    struct Case
    {
        int level;
        bool bossSection;
        bool held; // the view held, the soldier right of its centre
        pf::Key forward;
        bool crouchFire;
        bool climb;
    };
    const Case cases[] = {
        {1, false, false, pf::Key::Right, false, false}, {1, false, true, pf::Key::Right, false, false},
        {2, false, false, pf::Key::Up, true, false},     {2, true, false, pf::Key::Right, false, false},
        {3, false, false, pf::Key::Up, false, true},     {4, false, false, pf::Key::Up, true, false},
        {5, false, false, pf::Key::Right, false, false}, {5, false, true, pf::Key::Left, false, false},
    };
    MonkeyReferee referee;
    const pf::Vec2 camera = g.gc->CameraObj->transform().position();
    for (const Case& c : cases)
    {
        g.gc->level = c.level;
        g.gc->_manboss_bool = c.bossSection;
        g.gc->CameraPause = c.held;
        g.gc->Player->transform().SetPosition({camera.x + 3.0f, 0.0f});
        const pf::MonkeyWay way = referee.Way();
        EXPECT_EQ(way.forward, c.forward) << "level " << c.level;
        EXPECT_EQ(way.crouchFire, c.crouchFire) << "level " << c.level;
        EXPECT_EQ(way.climb, c.climb) << "level " << c.level;
        EXPECT_FALSE(way.pressOn);
    }
    referee.endlessLives = true;
    EXPECT_TRUE(referee.Way().pressOn);
}
