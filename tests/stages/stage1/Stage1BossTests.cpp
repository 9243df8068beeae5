// Stage 1's boss wall: the core's hits and its destruction chain, the wall guns' lobbed shots and deaths,
// and the lobbed bullet's limits.
#include "EnemyFixture.h"

#include "enemies/ISpawnEnemy2.h"
#include "game/GameContent.h"
#include "platform/anim/Animator.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Settings.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "player/IPlayerController.h"
#include "stages/stage1/Boss1Controll.h"
#include "stages/stage1/Boss_Gun1.h"
#include "stages/stage1/BulletBoss1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Every activation of a probed template, with its time, place and rotation.
struct Spawned
{
    // The label that the tests filter by. A template builder sets it on the probe, and each
    // activation copies it into a record.
    std::string what;
    double time = 0.0;
    pf::Vec2 at;
    float rotation = 0.0f;
};
// Shared by every probe and kept in activation order, so a test can index into it to tell the
// first blast from the second. It outlives any one world, which is why the fixture empties it when
// it is built.
std::vector<Spawned> g_spawned;

// Records from OnEnable, so a pooled object that is activated again adds a second record. The
// label has to be set by the time the object is enabled, because it is copied at that moment and a
// later change would not reach the record.
class SpawnProbe : public pf::Behaviour
{
public:
    std::string what;
    void OnEnable() override
    {
        g_spawned.push_back({what, time().time, transform().position(), transform().eulerZ()});
    }
};

// Returns a copy in activation order. It does not grow with later spawns, so the tests call it
// again after running more frames.
std::vector<Spawned> Of(const char* what)
{
    std::vector<Spawned> out;
    for (const Spawned& s : g_spawned)
    {
        if (s.what == what)
        {
            out.push_back(s);
        }
    }
    return out;
}

// Compares each axis on its own against a tolerance of 0.001, enough for float rounding but far
// below the half-unit offsets that the blast checks tell apart.
bool Near(pf::Vec2 a, pf::Vec2 b)
{
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

// Replaces the shipped templates with small ones that carry a probe. The templates are members and
// are handed over by address, so they have to stay in place for as long as the world can spawn
// from them.
struct Stage1Fixture : test::GameFixture
{
    pf::CodeTemplate explosion{"EffectNoCau", [](pf::GameObject& root)
                               {
                                   root.SetTag("remove");
                                   root.AddComponent<SpawnProbe>()->what = "explosion";
                               }};
    // Carries the real BulletBoss1 behaviour on a body and a trigger circle, so its limits and
    // bursts are the game's own. The probe beside it only adds the record of each launch.
    pf::CodeTemplate lobbed{"Boss1Bullet", [](pf::GameObject& root)
                            {
                                root.SetTag("enemy");
                                root.AddComponent<pf::Rigidbody>();
                                root.AddComponent<pf::CircleCollider>(0.1f, pf::Vec2{}, true);
                                root.AddComponent<game::BulletBoss1>();
                                root.AddComponent<SpawnProbe>()->what = "lobbed";
                            }};
    // Just a trigger box with no behaviour that moves or retires it, so a shot found inactive
    // after a hit was consumed by whatever it was handed to.
    pf::CodeTemplate shot{"Shot", [](pf::GameObject& root) {
                              root.AddComponent<pf::BoxCollider>(pf::Vec2{0.2f, 0.2f}, pf::Vec2{}, true);
                          }};

    Stage1Fixture()
    {
        // The list is global and some tests build a new fixture on each pass of a loop. Without
        // this, records of an earlier pass would be counted in the next one.
        g_spawned.clear();
        gc->EffectNoCau = &explosion;
        gc->Boss1Bullet = &lobbed;
    }

    // A player bullet of the given tag, spawned far from everything so that only the test hands it over.
    pf::Collider& Shot(const char* tag)
    {
        pf::GameObject* o = world.pool().Spawn(&shot, {500.0f, 500.0f});
        // One template serves for all the bullet kinds, so the tag is set on the spawned object
        // before its collider is handed out.
        o->SetTag(tag);
        return *o->GetComponent<pf::Collider>();
    }
};

using test::kFall;
using test::kFallBlasts;

// The wall as the stage places it: a core, two guns, four parts, the background and the way out.
struct Wall
{
    pf::GameObject* root = nullptr;
    game::Boss1Controll* core = nullptr;
    pf::GameObject* guns[2] = {};
    pf::GameObject* parts[4] = {};
    pf::SpriteRenderer* background = nullptr;
    pf::GameObject* endMap = nullptr;

    // Builds everything under an inactive root and activates the root last, so the core and guns
    // are enabled only once their links and hit points are set. The wall falls on hit maxHp + 1:
    // the 21st with the default of 20, the first with 0.
    explicit Wall(pf::Scene& s, int maxHp = 20)
    {
        root = s.Create("Wall", nullptr, false);
        for (int i = 0; i < 2; ++i)
        {
            guns[i] = s.Create("Gun" + std::to_string(i + 1), root);
            // The guns stand at (5, 2) and (7, 2), the places where the first two blasts are
            // expected when the wall is brought down.
            guns[i]->transform().SetPosition({5.0f + 2.0f * i, 2.0f});
            guns[i]->AddComponent<game::Boss_Gun1>()->MaxHpEnemy = 5;
        }
        for (int i = 0; i < 4; ++i)
        {
            parts[i] = s.Create("Part" + std::to_string(i), root);
            // A column at x = 6 with y = 3, 2, 1 and 0 for parts 0 to 3. The blast positions of
            // the destruction chain are worked out from these.
            parts[i]->transform().SetPosition({6.0f, 3.0f - i});
        }
        pf::GameObject* bg = s.Create("BOSS_BG", root);
        background = bg->AddComponent<pf::SpriteRenderer>();
        // Neither of the values the tests look for (0 for a standing wall, 21 for a fallen one),
        // so reading 0 after activation proves that the core reset it.
        background->sortingOrder = 7;
        endMap = s.Create("EndMap", root);
        pf::GameObject* coreObject = s.Create("Core", root);
        coreObject->AddComponent<pf::BoxCollider>(pf::Vec2{1.0f, 1.0f}, pf::Vec2{}, true);
        core = coreObject->AddComponent<game::Boss1Controll>();
        core->MaxHpEnemy = maxHp;
        core->Boss_Gun1 = guns[0];
        core->Boss_Gun2 = guns[1];
        core->BOSS_BG = bg;
        core->EndMap = endMap;
        core->Boss_1.assign(parts, parts + 4);
        // Hidden beforehand: the core's activation must bring everything back.
        for (pf::GameObject* o : {guns[0], guns[1], parts[0], parts[3], endMap})
        {
            o->SetActive(false);
        }
        root->SetActive(true);
    }
};

} // namespace

TEST(Stage1Wall, TwentyHitsAreTakenAndTheTwentyFirstBringsTheWallDown)
{
    Stage1Fixture f;
    f.gc->Boss1Bullet = nullptr; // no lobbed shots in the way
    Wall wall(f.world.scene());
    EXPECT_EQ(wall.background->sortingOrder, 0);
    for (pf::GameObject* o : {wall.guns[0], wall.guns[1], wall.parts[0], wall.parts[3], wall.endMap})
    {
        EXPECT_TRUE(f.Active(o)) << o->name();
    }

    // Bullets that are not the player's (an enemy's, a ground's) change nothing and are not consumed.
    pf::Collider& enemyShot = f.Shot("enemy");
    wall.core->OnTriggerEnter(enemyShot);
    EXPECT_TRUE(f.Active(enemyShot.gameObject()));
    EXPECT_EQ(wall.core->HpEnemy, 20);

    const char* tags[] = {"danThuong", "danB", "danM", "danS", "danL", "danF"};
    for (int hit = 1; hit <= 20; ++hit)
    {
        // Starts at "danB" for hit 1 and wraps to "danThuong" at hit 6, so twenty hits try each of
        // the six tags at least three times.
        pf::Collider& bullet = f.Shot(tags[hit % 6]);
        wall.core->OnTriggerEnter(bullet);
        EXPECT_FALSE(f.Active(bullet.gameObject())) << "hit " << hit << " is consumed";
        EXPECT_EQ(wall.core->HpEnemy, 20 - hit);
        f.Frames(1);
    }
    EXPECT_TRUE(f.Active(wall.parts[0]));
    EXPECT_TRUE(Of("explosion").empty()) << "hits show no explosion and no spark";

    pf::Collider& last = f.Shot("danB");
    // Taken before the fatal hit, so the blast times further down are measured from the start of
    // the fall and not from the previous part.
    const double t0 = f.world.time().time;
    wall.core->OnTriggerEnter(last);
    EXPECT_TRUE(f.Active(last.gameObject())) << "the fatal bullet flies on";
    for (pf::GameObject* o : {wall.guns[0], wall.guns[1]})
    {
        EXPECT_FALSE(f.Active(o)) << o->name() << " goes with the first blast";
    }
    std::vector<Spawned> blasts = Of("explosion");
    // No frame has run since the hit, so these three blasts come from inside the call itself, the
    // two guns' first and in order.
    ASSERT_EQ(blasts.size(), 3u) << "the guns' blasts and the first of the wall's fall";
    EXPECT_TRUE(Near(blasts[0].at, {5.0f, 2.0f}));
    EXPECT_TRUE(Near(blasts[1].at, {7.0f, 2.0f}));

    // The wall burns through its fall before it opens: the way out and the deck stay until then.
    f.Seconds(kFall - 0.1f);
    EXPECT_TRUE(f.Active(wall.endMap));
    EXPECT_TRUE(f.Active(wall.parts[0]));
    f.Seconds(0.1f);
    for (pf::GameObject* o : {wall.endMap, wall.parts[0]})
    {
        EXPECT_FALSE(f.Active(o)) << o->name() << " goes as the fall ends";
    }
    // Two blasts for the guns plus the whole count of the fall, which includes the one already
    // seen at the moment of the hit.
    ASSERT_EQ(Of("explosion").size(), 2u + kFallBlasts);

    // Parts 1, 2 and 3 follow 0.3 s apart, each with three blasts below it; the background comes forward
    // with the last one.
    for (int part = 1; part <= 3; ++part)
    {
        // Each pass runs 0.25 s, then 0.05 s and one frame, so the clock gains a frame per part on
        // the 0.3 s rhythm. For part 3 the early check is at about 0.88 s, still before 0.9 s, and
        // the late one at about 0.95 s. More parts would use up that margin.
        f.Seconds(0.25f);
        EXPECT_TRUE(f.Active(wall.parts[part])) << part;
        EXPECT_EQ(wall.background->sortingOrder, 0);
        f.Seconds(0.05f + 1.0f / 60.0f);
        EXPECT_FALSE(f.Active(wall.parts[part])) << part;
        blasts = Of("explosion");
        ASSERT_EQ(blasts.size(), 2u + kFallBlasts + 3u * part);
        const pf::Vec2 p = wall.parts[part]->transform().position();
        // The three newest records belong to this part: left, right, then lower middle. For part 1
        // at (6, 2) they are (5.5, 1.5), (6.5, 1.5) and (6, 1). The position is still readable
        // although the part is inactive.
        EXPECT_TRUE(Near(blasts[blasts.size() - 3].at, p + pf::Vec2{-0.5f, -0.5f}));
        EXPECT_TRUE(Near(blasts[blasts.size() - 2].at, p + pf::Vec2{0.5f, -0.5f}));
        EXPECT_TRUE(Near(blasts[blasts.size() - 1].at, p + pf::Vec2{0.0f, -1.0f}));
        // Compared with the absolute schedule and a tolerance of one and a half frames (25 ms), so
        // a delay that built up from part to part would show.
        EXPECT_NEAR(blasts.back().time - t0, kFall + 0.3 * part, 1.5 / 60.0);
        f.Frames(0);
    }
    EXPECT_EQ(wall.background->sortingOrder, 21);
    EXPECT_TRUE(f.Active(wall.core->gameObject())) << "the core itself stays";
    EXPECT_EQ(f.gc->Score, 0) << "the wall gives no score";

    // A new activation of the stage rebuilds the wall.
    wall.root->SetActive(false);
    // The parts and the way out were switched off one by one, so activating the root alone would
    // leave them hidden. The core has to switch them on again and restore its hit points.
    wall.root->SetActive(true);
    EXPECT_EQ(wall.core->HpEnemy, 20);
    EXPECT_EQ(wall.background->sortingOrder, 0);
    for (pf::GameObject* o : {wall.guns[0], wall.guns[1], wall.parts[0], wall.parts[3], wall.endMap})
    {
        EXPECT_TRUE(f.Active(o)) << o->name();
    }
}

TEST(Stage1Wall, AFallenCoreLetsFurtherBulletsFlyOn)
{
    Stage1Fixture f;
    f.gc->Boss1Bullet = nullptr;
    Wall wall(f.world.scene(), 0);
    wall.core->OnTriggerEnter(f.Shot("danThuong")); // kills at once with no hit points
    pf::Collider& falling = f.Shot("danM");
    f.Frames(1);
    wall.core->OnTriggerEnter(falling);
    EXPECT_TRUE(f.Active(falling.gameObject())) << "the fall lets bullets through";
    // One frame of the fall has already run above, so this ends exactly at kFall.
    f.Seconds(kFall - 1.0f / 60.0f);
    // Counted from the end of the fall, 0.45 s lies between the loss of part 1 at 0.3 s and that
    // of part 2 at 0.6 s, so the next bullet arrives in the middle of the chain.
    f.Seconds(0.45f);
    EXPECT_FALSE(f.Active(wall.parts[1]));
    EXPECT_TRUE(f.Active(wall.parts[2]));

    // During the destruction and after it: no blast comes again, the chain keeps its own time, and the
    // bullet is not consumed.
    pf::Collider& during = f.Shot("danS");
    wall.core->OnTriggerEnter(during);
    // Two from the guns, the fall's own, and three from part 1. A bullet that restarted the fall
    // would add to this at once.
    EXPECT_EQ(Of("explosion").size(), 2u + kFallBlasts + 3u);
    EXPECT_TRUE(f.Active(during.gameObject()));
    f.Seconds(0.2f); // 0.65 s after the first bullet
    EXPECT_FALSE(f.Active(wall.parts[2]));
    // Brings the chain to 0.95 s, just past the loss of part 3 at 0.9 s. Had the bullet above
    // restarted the chain, part 3 would still be standing.
    f.Seconds(0.3f);
    EXPECT_FALSE(f.Active(wall.parts[3]));
    EXPECT_EQ(wall.background->sortingOrder, 21);

    const std::size_t before = Of("explosion").size();
    pf::Collider& after = f.Shot("danF");
    wall.core->OnTriggerEnter(after);
    f.Seconds(1.0f);
    EXPECT_EQ(Of("explosion").size(), before);
    EXPECT_TRUE(f.Active(after.gameObject()));
    EXPECT_EQ(f.gc->Score, 0);

    // A new activation of the wall stands it up again, ready to fall once more.
    wall.core->gameObject()->SetActive(false);
    wall.core->gameObject()->SetActive(true);
    wall.core->OnTriggerEnter(f.Shot("danThuong"));
    // The same three blasts that the first fall begins with, two for the guns and one for the
    // wall, which shows that the fallen state was cleared.
    EXPECT_EQ(Of("explosion").size(), before + 3u);
}

TEST(Stage1Wall, AOnePartWallFallsInTheFrameItsFallEnds)
{
    Stage1Fixture f;
    f.gc->Boss1Bullet = nullptr;
    Wall wall(f.world.scene(), 0);
    // With a single part there is nothing left to drop at 0.3 s steps, so the background has to
    // come forward as the fall ends and not wait for a chain step that never comes.
    wall.core->Boss_1.resize(1);
    wall.core->OnTriggerEnter(f.Shot("danL"));
    EXPECT_TRUE(f.Active(wall.parts[0]));
    f.Seconds(kFall);
    EXPECT_FALSE(f.Active(wall.parts[0]));
    EXPECT_EQ(wall.background->sortingOrder, 21);
}

namespace
{

// A gun on its own with the firing animation (0.5 s, played once) and a resting state.
struct Gun
{
    // The clips point at this sprite, the controller at the clips and the animator at the
    // controller. A Gun therefore has to stay where it was built and outlive the frames run with
    // it, as a copy would still point into the first one.
    pf::Sprite frame;
    pf::AnimationClip rest;
    pf::AnimationClip fire;
    pf::AnimatorController controller;
    pf::GameObject* object = nullptr;
    game::Boss_Gun1* gun = nullptr;
    pf::Animator* animator = nullptr;

    Gun(pf::Scene& s, float time, int maxHp = 3)
    {
        rest.frames = {&frame};
        fire.frames = {&frame, &frame, &frame, &frame};
        // Four frames at 8 per second make the 0.5 s animation. It ends well before the next start
        // a second later, so the starts stay distinct.
        fire.framesPerSecond = 8.0f;
        fire.loop = false;
        controller.AddState("rest", &rest);
        controller.AddState("Boss1_Gun1", &fire);
        object = s.Create("Gun", nullptr, false);
        object->transform().SetPosition({2.0f, 1.0f});
        object->AddComponent<pf::SpriteRenderer>();
        animator = object->AddComponent<pf::Animator>();
        animator->SetController(&controller);
        gun = object->AddComponent<game::Boss_Gun1>();
        gun->time = time;
        // Offset of the muzzle from the gun: with the gun at (2, 1), bullets leave from (1.5,
        // 1.25), the point the tests compare against.
        gun->_post = {-0.5f, 0.25f};
        gun->MaxHpEnemy = maxHp;
    }
};

// Runs the gun for some seconds and notes when its firing animation started over.
std::vector<double> AnimationStarts(Stage1Fixture& f, Gun& g, float seconds)
{
    std::vector<double> starts;
    // A huge value stands for "not firing". Entering the firing state then reads as a drop, just
    // like a restart from a later point of the clip, while staying in another state compares equal
    // and adds nothing.
    float last = 1e9f;
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
    {
        f.Frames(1);
        const float t = g.animator->currentStateName() == "Boss1_Gun1" ? g.animator->normalizedTime() : 1e9f;
        if (t < last)
        {
            starts.push_back(f.world.time().time);
        }
        last = t;
    }
    return starts;
}

} // namespace

TEST(Stage1Wall, GunsLobABulletUpAndLeftTimeSecondsIntoEachSecondlyAnimation)
{
    // One delay shorter than the one-second cycle and one longer. With 1.5 s the next animation
    // begins before the shot of the previous one is out, so a gun that kept only one pending shot
    // would fail.
    for (float time : {0.5f, 1.5f})
    {
        Stage1Fixture f;
        Gun g(f.world.scene(), time);
        g.object->SetActive(true);
        std::vector<double> starts = AnimationStarts(f, g, 4.2f);
        ASSERT_GE(starts.size(), 4u) << time;
        for (std::size_t i = 1; i < starts.size(); ++i)
        {
            EXPECT_NEAR(starts[i] - starts[i - 1], 1.0, 1.5 / 60.0) << time;
        }
        std::vector<Spawned> shots = Of("lobbed");
        ASSERT_GE(shots.size(), 2u) << time;
        for (std::size_t i = 0; i < shots.size(); ++i)
        {
            // Shot i is paired with animation i, even where animation i + 1 has started in
            // between. That holds as long as no shot is dropped or doubled.
            EXPECT_NEAR(shots[i].time - starts[i], time, 1.5 / 60.0) << time << " shot " << i;
            EXPECT_TRUE(Near(shots[i].at, {1.5f, 1.25f})) << "from the muzzle";
        }
        // Counted from the first animation, a 0.5 s delay gives shots at about 0.5, 1.5, 2.5 and
        // 3.5 s, and the next at 4.5 s is past the 4.2 s run. A 1.5 s delay loses the first of
        // these and leaves three.
        EXPECT_EQ(shots.size(), time < 1.0f ? 4u : 3u) << "one a second, whatever the delay";
    }

    // The velocity each lobbed bullet was given, read back in the frame it left the muzzle.
    Stage1Fixture f;
    Gun g(f.world.scene(), 0.5f);
    g.object->SetActive(true);
    int seen = 0;
    // 600 frames are ten seconds, or roughly one bullet a second, and the loop ends early once ten
    // have been read.
    for (int i = 0; i < 600 && seen < 10; ++i)
    {
        const std::size_t before = Of("lobbed").size();
        f.Frames(1);
        if (Of("lobbed").size() == before)
        {
            continue;
        }
        std::vector<pf::GameObject*> found;
        f.world.scene().FindAllWithTag("enemy", found);
        for (pf::GameObject* o : found)
        {
            // Bullets from earlier seconds carry the same tag but have moved away, so the position
            // picks out the one that has just left.
            if (Near(o->transform().position(), {1.5f, 1.25f}))
            {
                pf::Vec2 v = o->GetComponent<pf::Rigidbody>()->velocity();
                EXPECT_GE(v.x, -3.5f);
                EXPECT_LE(v.x, -2.0f);
                EXPECT_GE(v.y, 2.0f);
                EXPECT_LE(v.y, 3.0f);
                ++seen;
            }
        }
    }
    // Keeps the test from passing without any velocity having been read, since the range checks
    // sit inside the search.
    EXPECT_GE(seen, 5);
}

TEST(Stage1Wall, AGunDiesOnItsFourthHitWithTwoBlastsAndTheScore)
{
    Stage1Fixture f;
    Gun g(f.world.scene(), 0.5f, 3);
    g.object->SetActive(true);
    f.Frames(2);

    pf::Collider& pass = f.Shot("danB");
    // The core counts this tag as a hit, as the wall test shows, so the two accept different sets
    // of bullets.
    g.gun->OnTriggerEnter(pass);
    EXPECT_TRUE(f.Active(pass.gameObject())) << "the guns ignore \"danB\"";
    // Three hits use up the three hit points and the gun still stands; it takes one more to kill
    // it, the same rule as for the core.
    for (int hit = 1; hit <= 3; ++hit)
    {
        g.gun->OnTriggerEnter(f.Shot("danThuong"));
        EXPECT_TRUE(f.Active(g.object));
    }
    EXPECT_TRUE(Of("explosion").empty());
    g.gun->OnTriggerEnter(f.Shot("danM"));
    EXPECT_FALSE(f.Active(g.object));
    std::vector<Spawned> blasts = Of("explosion");
    ASSERT_EQ(blasts.size(), 2u);
    // Both blasts are at the gun's own position, not at its muzzle.
    EXPECT_TRUE(Near(blasts[0].at, {2.0f, 1.0f}));
    EXPECT_TRUE(Near(blasts[1].at, {2.0f, 1.0f}));
    EXPECT_EQ(f.gc->Score, 100);

    const std::size_t shots = Of("lobbed").size();
    // At one shot a second a living gun would have fired about three more times in this span.
    f.Seconds(3.0f);
    EXPECT_EQ(Of("lobbed").size(), shots) << "a dead gun stops firing";
}

TEST(Stage1Wall, LobbedBulletsLeaveByTheSidesAndTheBottomButMayRiseAboveTheView)
{
    // Half the view is 8.9 by 5 units, so the cases sit just inside and just outside the edges:
    // 8.7 stays and 9.0 goes, -4.9 stays and -5.1 goes. Heights of 7 and 20 are above the top edge
    // at 5 and stay.
    struct Case
    {
        pf::Vec2 at;
        bool stays;
    };
    // The camera stands at the origin: the view is 17.8 by 10 units.
    const Case cases[] = {
        {{0.0f, 7.0f}, true},  {{8.7f, -4.9f}, true},  {{-8.7f, 20.0f}, true}, {{0.0f, -5.1f}, false},
        {{9.0f, 0.0f}, false}, {{-9.0f, 0.0f}, false}, {{30.0f, 2.0f}, false},
    };
    for (const Case& c : cases)
    {
        Stage1Fixture f;
        pf::GameObject* b = f.world.pool().Spawn(&f.lobbed, c.at);
        // Without gravity the bullet is judged where it was placed, which matters for the cases
        // that lie only 0.1 from the bottom edge.
        b->GetComponent<pf::Rigidbody>()->SetGravityScale(0.0f);
        f.Frames(1);
        EXPECT_EQ(f.Active(b), c.stays) << c.at.x << ", " << c.at.y;
    }
}

TEST(Stage1Wall, LobbedBulletsBurstOnTheLowestGroundAndOnThePlayerOnly)
{
    struct Case
    {
        const char* tag;
        bool bursts;
    };
    const Case cases[] = {{"LandBottom", true}, {"Player", true}, {"Land", false}, {"Water", false}};
    for (const Case& c : cases)
    {
        Stage1Fixture f;
        // Spawned with a rotation of 30 degrees so that the check below can tell whether the blast
        // takes over the bullet's rotation.
        pf::GameObject* b = f.world.pool().Spawn(&f.lobbed, {1.0f, 2.0f}, 30.0f);
        pf::GameObject* other = f.world.scene().Create("other");
        other->SetTag(c.tag);
        b->GetComponent<game::BulletBoss1>()->OnTriggerEnter(*other->AddComponent<pf::BoxCollider>());
        EXPECT_EQ(f.Active(b), !c.bursts) << c.tag;
        std::vector<Spawned> blasts = Of("explosion");
        ASSERT_EQ(blasts.size(), c.bursts ? 1u : 0u) << c.tag;
        if (c.bursts)
        {
            EXPECT_TRUE(Near(blasts[0].at, {1.0f, 2.0f}));
            EXPECT_NEAR(blasts[0].rotation, 30.0f, 1e-3f);
        }
    }

    // Under real physics: lobbed from the gun, it falls onto the ground and bursts there.
    Stage1Fixture f;
    f.Ground("LandBottom", -10.0f, 10.0f, -3.0f);
    pf::GameObject* b = f.world.pool().Spawn(&f.lobbed, {2.0f, 1.0f});
    // At 2.5 units a second to the left, three seconds carry it from x = 2 to -5.5 at the
    // furthest. That is still over the ground and inside the view's left edge at -8.9, so it ends
    // on the ground and not by leaving the view.
    b->GetComponent<pf::Rigidbody>()->SetVelocity({-2.5f, 2.5f});
    f.Seconds(3.0f);
    EXPECT_FALSE(f.Active(b));
    std::vector<Spawned> blasts = Of("explosion");
    ASSERT_EQ(blasts.size(), 1u);
    // The blast is placed at the bullet's centre, so the margin has to cover its 0.1 radius and
    // the distance it falls within a step.
    EXPECT_NEAR(blasts[0].at.y, -3.0f, 0.4f);
}

namespace
{

// Stage 1 as shipped, started from the home screen, with the soldier spawners switched off.
struct ShippedWall
{
    // Declared before the world because members are destroyed in reverse order: the world goes
    // first, while the content it was built from still exists.
    game::GameContent content;
    pf::World world;
    game::IGameController* gc = nullptr;
    game::IPlayerController* player = nullptr;
    game::Boss1Controll* core = nullptr;

    ShippedWall()
    {
        // On failure the pointers stay null, and the test stops at its check of the core instead
        // of running without a stage.
        if (!content.Load(EF_ASSETS_DIR) || !content.Build(world))
        {
            return;
        }
        gc = game::IGameController::Instance;
        player = gc->Player->GetComponent<game::IPlayerController>();
        gc->btnHomeStartGame();
        world.Run(7 * 60); // the title card and the landing
        for (pf::GameObject* o : world.scene().objects())
        {
            if (auto* c = o->GetComponent<game::Boss1Controll>(); c != nullptr && o->activeInHierarchy())
            {
                core = c;
            }
        }
        game::ISpawnEnemy2::_spawnenemy = false;
    }
    // The event is only queued, so the world has to run before it has an effect. A key stays down
    // until its release is queued as well.
    void Key(pf::Key key, bool down)
    {
        world.input().Queue({down ? pf::InputEvent::Kind::KeyDown : pf::InputEvent::Kind::KeyUp,
                             static_cast<std::uint8_t>(key),
                             0,
                             {}});
    }
};

} // namespace

TEST(Stage1Wall, ASoldierWhoWalksUpToTheShutterAndFiresHitsTheCore)
{
    // Still pressing against the shutter, and standing still in front of it.
    for (bool pressing : {true, false})
    {
        ShippedWall g;
        ASSERT_NE(g.core, nullptr);
        g.player->_baove = true; // the wall guns stay out of this
        const pf::Vec2 core = g.core->transform().position();
        const pf::Vec2 start = g.gc->Player->transform().position();
        g.gc->Player->transform().SetPosition({core.x - 6.0f, start.y + 0.5f});
        g.Key(pf::Key::Right, true);
        g.world.Run(4 * 60); // into the closed gateway, until the shutter stops the soldier
        // The way out is switched off when the wall's fall ends, so finding it active confirms
        // that the gateway is still closed and that the soldier was stopped by it.
        ASSERT_TRUE(g.core->EndMap->activeSelf());
        // The level muzzles (standing and lying) start clear of the core, so their bullets cross it.
        const float coreLeft =
            core.x - g.core->gameObject()->GetComponent<pf::BoxCollider>()->size().x / 2.0f;
        for (int muzzle : {0, 4})
        {
            EXPECT_LT(g.player->AttackPos1[muzzle]->position().x, coreLeft - 0.1f) << muzzle;
        }
        if (!pressing)
        {
            g.Key(pf::Key::Right, false);
            // Ten frames without the key let him come to rest, so this pass fires from a stand
            // while the other one fires with Right still held.
            g.world.Run(10);
        }
        // Every weapon: plain, M, L, F and S.
        for (int weapon = 0; weapon < 5; ++weapon)
        {
            g.player->_bulletIndex = weapon;
            // Read again for each weapon, because the damage adds up on the same wall. The core
            // must still have hit points before the shot, as a fallen one lets bullets through and
            // the comparison would prove nothing.
            const int hp = g.core->HpEnemy;
            ASSERT_GT(hp, 0);
            g.Key(pf::Key::Z, true);
            g.world.Run(2);
            g.Key(pf::Key::Z, false);
            // Gives the bullets 40 frames, about two thirds of a second, to cross from the muzzle
            // to the core before the hit points are compared.
            g.world.Run(40);
            // Asks only for a loss and not for an exact amount, so a weapon that lands several
            // hits from one press passes too.
            EXPECT_LT(g.core->HpEnemy, hp) << (pressing ? "pressing right, " : "standing, ") << "weapon "
                                           << weapon << ": a shot from the closest stand reaches the core";
        }
    }
}
