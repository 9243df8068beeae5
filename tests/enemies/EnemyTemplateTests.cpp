// The shipped enemy templates: the states their behaviours play, effects that end themselves, stage 1's
// enemies in place, a shipped soldier running on stage 1's ground, and every enemy back from the pool whole.
#include "enemies/BoxSinhDan.h"
#include "enemies/EnemyNupBan.h"
#include "enemies/Gun1.h"
#include "enemies/Gun2.h"
#include "enemies/IEnemy1Attack.h"
#include "enemies/IEnemy2.h"
#include "enemies/IEnemyBasic.h"
#include "enemies/ISpawnEnemy2.h"
#include "enemies/SpawnItemBay.h"
#include "game/GameContent.h"
#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/content/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "player/BulletMove.h"
#include "player/IPlayerController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Checks the shipped assets themselves: every test loads the game's content, builds it into a
// fresh world and stops at once if either step failed. Some tests spawn templates far from the
// stage and inspect their tags, states and components. Others start stage 1, let it run for 270
// frames and then look at what is in play. The last sends every template through the pool and back
// to see that enemies return with full hit points.
struct Shipped
{
    // Declared before the world so that it is destroyed after it, since the world's objects are
    // spawned from templates this holds.
    game::GameContent content;
    pf::World world;
    bool ok = false;

    // The world is built only if loading succeeded, and one flag reports a failure of either.
    Shipped() { ok = content.Load(EF_ASSETS_DIR) && content.Build(world); }

    // The spot is far from the stage, so what is spawned here meets nothing of it. An unknown name
    // gives null, which the callers that loop over names assert against.
    pf::GameObject* Spawn(const char* name)
    {
        const pf::Template* t = content.content().FindTemplate(name);
        return t != nullptr ? world.pool().Spawn(t, {500.0f, 500.0f}) : nullptr;
    }
    // Counts objects, not components, and only those whose parents are active too.
    template <class B> int CountActive()
    {
        int n = 0;
        for (pf::GameObject* o : world.scene().objects())
        {
            B* b = o->GetComponent<B>();
            // The condition binds before the question mark, so an object adds 1 only if it has the
            // behaviour and is in play.
            n += b != nullptr && o->activeInHierarchy() ? 1 : 0;
        }
        return n;
    }
};

// The enemy behaviours of an object and its children that are in play.
void CollectEnemies(const pf::GameObject& o, std::vector<game::IEnemyBasic*>& out, bool top = true)
{
    if (top)
    {
        out.clear();
    }
    if (!o.activeInHierarchy())
    {
        return;
    }
    // Gathered apart and then appended, so the call that fills it cannot disturb what parents and
    // siblings already added.
    std::vector<game::IEnemyBasic*> own;
    o.GetComponents(own);
    out.insert(out.end(), own.begin(), own.end());
    for (const pf::GameObject* child : o.children())
    {
        CollectEnemies(*child, out, false);
    }
}

} // namespace

TEST(EnemyTemplates, CarryTheStatesTheirBehavioursPlay)
{
    Shipped g;
    ASSERT_TRUE(g.ok);
    // The numbered states run from Gun1_0 to Gun1_11, beside the two for opening and closing.
    std::vector<std::string> gun1 = {"Gun1_Open", "Gun1_Close"};
    for (int i = 0; i < 12; ++i)
    {
        gun1.push_back("Gun1_" + std::to_string(i));
    }
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"Enemy1Attack", {"1", "2", "3"}},
        {"Gun1", gun1},
        {"Gun2", {"Gun2", "Gun2_1", "Gun2_2"}},
        {"EnemyNupBan", {"StatusDungBan"}},
        {"Enemy2", {"Run", "Jump"}},
        {"BoxSinhDan", {"BoxDan", "BoxDanDong"}},
    };
    for (const auto& [name, states] : cases)
    {
        pf::GameObject* o = g.Spawn(name);
        ASSERT_NE(o, nullptr) << name;
        // The box is the one template here that is not tagged as an enemy.
        EXPECT_EQ(o->tag(), std::string(name) == "BoxSinhDan" ? "Untagged" : "enemy") << name;
        auto* ani = o->GetComponent<pf::Animator>();
        ASSERT_NE(ani, nullptr) << name;
        for (const std::string& s : states)
        {
            EXPECT_TRUE(ani->HasState(s)) << name << " " << s;
        }
        auto* trigger = o->GetComponent<pf::Collider>();
        ASSERT_NE(trigger, nullptr) << name;
        EXPECT_TRUE(trigger->isTrigger()) << name;
    }
    auto* rifleman = g.Spawn("Enemy1Attack")->GetComponent<game::IEnemy1Attack>();
    ASSERT_EQ(rifleman->AttackPositions.size(), 3u);
    // The order of the positions carries meaning: index 0 is the highest and index 2 the lowest.
    EXPECT_GT(rifleman->AttackPositions[0]->localPosition().y,
              rifleman->AttackPositions[1]->localPosition().y);
    EXPECT_GT(rifleman->AttackPositions[1]->localPosition().y,
              rifleman->AttackPositions[2]->localPosition().y);
    EXPECT_EQ(g.Spawn("EnemyNupBan")->GetComponent<game::EnemyNupBan>()->MaxHpEnemy, 0) << "killable";
    EXPECT_NE(g.Spawn("Enemy2")->GetComponent<game::IEnemy2>()->EnemyTransform, nullptr);
}

TEST(EnemyTemplates, EffectsEndThemselvesAndBodiesAreThrown)
{
    Shipped g;
    ASSERT_TRUE(g.ok);
    struct Case
    {
        const char* name;
        bool thrown;
    };
    for (const Case& c :
         {Case{"EffectNoCau", false}, Case{"EffectDanban", false}, Case{"EnemyDieEffect", true},
          Case{"EffectEnemy1Die", true}, Case{"EffectEnemy2Die", true}, Case{"EnemyDieWater", false}})
    {
        pf::GameObject* o = g.Spawn(c.name);
        ASSERT_NE(o, nullptr) << c.name;
        EXPECT_EQ(o->tag(), "remove") << c.name;
        // Only thrown bodies need physics, so having a rigidbody is what tells them from effects
        // that stay in place.
        EXPECT_EQ(o->GetComponent<pf::Rigidbody>() != nullptr, c.thrown) << c.name;
        // At 60 frames a second this is 1.5 s, by which time each clip must have ended its effect.
        // The object can still be read afterwards because it goes back to the pool and is not
        // destroyed.
        g.world.Run(90);
        EXPECT_FALSE(o->activeSelf()) << c.name << " ends by its clip's EndEffect";
        EXPECT_TRUE(o->isPooledIdle()) << c.name << " back in the pool";
    }
}

TEST(EnemyTemplates, StageOneIsPlayedAgainstEveryKind)
{
    Shipped g;
    ASSERT_TRUE(g.ok);
    game::IGameController* gc = game::IGameController::Instance;
    gc->btnHomeStartGame();
    // The stage gets 4.5 s to come up after the start button, and the other tests that play it
    // wait just as long.
    g.world.Run(270);
    // At least one of each kind is asked for, so the stage can gain enemies without breaking the
    // test.
    EXPECT_GE(g.CountActive<game::IEnemy1Attack>(), 1);
    EXPECT_GE(g.CountActive<game::Gun1>(), 1);
    EXPECT_GE(g.CountActive<game::Gun2>(), 1);
    EXPECT_GE(g.CountActive<game::EnemyNupBan>(), 1);
    EXPECT_GE(g.CountActive<game::BoxSinhDan>(), 1);
    EXPECT_GE(g.CountActive<game::SpawnItemBay>(), 1);
    EXPECT_GE(g.CountActive<game::ISpawnEnemy2>(), 1);
    EXPECT_TRUE(game::ISpawnEnemy2::_spawnenemy);
    EXPECT_NE(g.world.scene().FindWithTag("endspawn"), nullptr);
}

TEST(EnemyTemplates, AShippedSoldierLandsOnStageOneGroundAndRunsLeft)
{
    Shipped g;
    ASSERT_TRUE(g.ok);
    game::IGameController::Instance->btnHomeStartGame();
    g.world.Run(270);
    const pf::Template* t = g.content.content().FindTemplate("Enemy2");
    pf::GameObject* s = g.world.pool().Spawn(t, {3.0f, 0.0f});
    auto* e = s->GetComponent<game::IEnemy2>();
    // Replaces the temperament given on activation, so the run is the same each time.
    e->SetTemperament(10);
    g.world.Run(60); // falls onto whatever ground is under it
    ASSERT_TRUE(s->activeSelf());
    const pf::Vec2 landed = s->transform().position();
    g.world.Run(30);
    ASSERT_TRUE(s->activeSelf());
    EXPECT_NEAR(s->transform().position().y, landed.y, 0.02f) << "standing on the ground";
    // Thirty frames are half a second, which gives 1.25 units. The tolerance is a little more than
    // the 0.04 covered in one frame.
    EXPECT_NEAR(s->transform().position().x, landed.x - 1.25f, 0.05f) << "running left at 2.5 units a second";
    EXPECT_EQ(s->GetComponent<pf::Animator>()->currentStateName(), "Run");
}

TEST(EnemyTemplates, AShippedSniperAimsItsFirstShotAtThePlayerOnEitherSide)
{
    // The sign is the direction in which the shot must fly. With -1 the sniper stands 5 units to
    // the player's right and must fire left, and with 1 the reverse.
    for (float side : {-1.0f, 1.0f})
    {
        Shipped g;
        ASSERT_TRUE(g.ok);
        game::IGameController* gc = game::IGameController::Instance;
        gc->btnHomeStartGame();
        g.world.Run(270);
        gc->Player->GetComponent<game::IPlayerController>()->_baove = true;
        const pf::Vec2 player = gc->Player->transform().position();
        pf::GameObject* s = g.Spawn("EnemyNupBan");
        ASSERT_NE(s, nullptr);
        s->transform().SetPosition(player + pf::Vec2{-5.0f * side, 0.0f});
        // Its first shot comes 2 s after the player is in range, 0.55 s after it stands up.
        std::vector<pf::GameObject*> shots;
        // Three seconds leave one to spare after the 2 s wait, and the loop ends on the first
        // frame that shows a shot.
        for (int i = 0; i < 3 * 60 && shots.empty(); ++i)
        {
            g.world.Run(1);
            std::vector<pf::GameObject*> enemies;
            g.world.scene().FindAllWithTag("enemy", enemies);
            for (pf::GameObject* o : enemies)
            {
                // Enemy bullets share their tag with the enemies, so the bullet's behaviour is
                // what tells them apart.
                if (o->GetComponent<game::BulletMove>() != nullptr)
                {
                    shots.push_back(o);
                }
            }
        }
        ASSERT_EQ(shots.size(), 1u) << side;
        // Multiplying by the side makes a correct shot positive in both cases.
        EXPECT_GT(shots[0]->GetComponent<game::BulletMove>()->Direct.x * side, 0.0f)
            << (side < 0.0f ? "the player on its left" : "the player on its right");
        EXPECT_EQ(s->GetComponent<pf::SpriteRenderer>()->flipX, side > 0.0f) << "facing the way it fires";
    }
}

TEST(EnemyTemplates, EveryEnemyComesBackFromThePoolWithFullHitPoints)
{
    Shipped g;
    ASSERT_TRUE(g.ok);
    std::vector<game::IEnemyBasic*> enemies;
    int kinds = 0;
    for (const pf::Template* t : g.content.content().templates())
    {
        pf::GameObject* o = g.world.pool().Spawn(t, {500.0f, 500.0f});
        ASSERT_NE(o, nullptr);
        CollectEnemies(*o, enemies);
        // Templates without an enemy behaviour in play are put back and not counted.
        if (enemies.empty())
        {
            g.world.pool().Recycle(o);
            continue;
        }
        kinds += 1;
        for (game::IEnemyBasic* e : enemies)
        {
            e->HpEnemy = 0; // killed, or worn down, in its last life
        }
        g.world.pool().Recycle(o);
        // It must be the very same object, since the behaviours collected in its first life are
        // read again below. No frame runs in between, so the hit points can only have been
        // restored by the pool's round trip.
        ASSERT_EQ(g.world.pool().Spawn(t, {500.0f, 500.0f}), o) << t->name();
        for (game::IEnemyBasic* e : enemies)
        {
            EXPECT_EQ(e->HpEnemy, e->MaxHpEnemy) << t->name() << ": " << e->gameObject()->name();
        }
        g.world.pool().Recycle(o);
    }
    // Keeps the test from passing on nothing, as it would if the templates failed to show any
    // enemies.
    EXPECT_GT(kinds, 40);
}
