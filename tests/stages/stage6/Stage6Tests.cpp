// Stage 6 as shipped: the running boss (wake-up, run, turn and throws, its kept facing, its death and the
// gate), the dragon head's cycle and its death by any touch, the trident's period, the fire jet's reach.
#include "ShippedGame.h"

#include "audio/SoundManagerController.h"
#include "game/IGameController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/UiText.h"
#include "player/IPlayerController.h"
#include "stages/base/BuletBoss2.h"
#include "stages/stage6/BossState6Controll.h"
#include "stages/stage6/DauRongControll.h"
#include "stages/stage6/DinhbaControll.h"
#include "stages/stage6/TuongGaiControll.h"
#include "stages/stage6/luaphun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

using game::BossState6Controll;

constexpr float kFloor = -3.0f;
constexpr float kStopX = 90.47f; // the arena's camera stop

struct Stage6 : test::ShippedGame
{
    Stage6()
    {
        gc->level = 6;
        gc->btnNextLv(); // the stage's roots, the soldier at the top left
    }

    void Frames(int n) { world.Run(n); }

    // The soldier on the floor at x, the camera with him (up to the arena's stop).
    void PutPlayer(float x)
    {
        gc->CameraObj->transform().SetPosition({std::fmin(x, kStopX), 0.0f});
        gc->Player->transform().SetPosition({x, kFloor});
    }

    template <class T> T* Find(const char* name)
    {
        pf::GameObject* o = world.scene().Find(std::string("DataState6/") + name);
        return o != nullptr ? o->GetComponent<T>() : nullptr;
    }

    BossState6Controll* Boss() { return Find<BossState6Controll>("Boss/BossState6"); }

    // The active pool instances of a template.
    std::vector<pf::GameObject*> Spawned(const pf::Template* source)
    {
        std::vector<pf::GameObject*> out;
        for (const char* tag : {"enemy", "remove"})
        {
            std::vector<pf::GameObject*> found;
            world.scene().FindAllWithTag(tag, found);
            for (pf::GameObject* o : found)
            {
                if (o->poolTemplate() == source && o->activeInHierarchy())
                {
                    out.push_back(o);
                }
            }
        }
        return out;
    }

    // A player bullet that has just reached a target.
    pf::Collider& Bullet()
    {
        pf::GameObject* b = world.scene().Create("shot");
        b->SetTag("danThuong");
        return *b->AddComponent<pf::CircleCollider>(0.1f, pf::Vec2{}, true);
    }
};

bool Playing(const pf::Component* c, const char* state)
{
    const pf::Animator* a = c->gameObject()->GetComponent<pf::Animator>();
    return a != nullptr && a->IsPlaying(state);
}

} // namespace

TEST(Stage6, TheStartButtonBeginsItWithItsTitleMusicAndRoots)
{
    test::ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    g.PressStart(6);
    g.Seconds(2.5f);
    EXPECT_EQ(g.gc->TxtNameState->text(), "STAGE 6 ENERGY ZONE");
    g.Seconds(1.0f);
    EXPECT_TRUE(g.gc->State[5]->activeInHierarchy());
    EXPECT_TRUE(g.gc->DataState[5]->activeInHierarchy());
    EXPECT_FALSE(g.gc->State[0]->activeInHierarchy());
    const game::SoundManagerController* sound = game::SoundManagerController::Instance;
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->SoundState6, nullptr);
    EXPECT_EQ(sound->BackgroundSound->clip(), sound->SoundState6);
    EXPECT_TRUE(sound->BackgroundSound->loop());
}

TEST(Stage6Boss, WakesAtSevenUnitsRunsFiveSecondsTurnsAndThrowsTwiceAhead)
{
    Stage6 g;
    BossState6Controll* boss = g.Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->status(), BossState6Controll::Status::Idle);
    EXPECT_NEAR(boss->transform().localPosition().x, 90.97f, 1e-4f);
    EXPECT_NEAR(boss->transform().localPosition().y, -1.61f, 1e-4f);
    EXPECT_NEAR(boss->transform().position().y, kFloor, 1e-3f); // its feet on the arena floor
    const float x0 = boss->transform().position().x;

    g.PutPlayer(x0 - 8.0f);
    g.Seconds(1.0f);
    EXPECT_EQ(boss->status(), BossState6Controll::Status::Idle);
    EXPECT_FLOAT_EQ(boss->transform().position().x, x0);

    g.PutPlayer(x0 - 6.99f);
    g.Frames(1);
    ASSERT_EQ(boss->status(), BossState6Controll::Status::Run);
    EXPECT_GT(boss->facingScale().x, 0.0f); // facing left: it runs toward the player

    // Frame by frame: the turn, the throws and the run back, counted from the wake-up.
    struct Throw
    {
        int frame;
        pf::Vec2 at;
        pf::Vec2 velocity;
        pf::Vec2 boss;
    };
    std::vector<Throw> throws;
    int turnFrame = -1;
    int runAgainFrame = -1;
    float xAtTurn = 0.0f;
    std::size_t seen = 0;
    for (int f = 1; f <= 372; ++f)
    {
        g.Frames(1);
        if (turnFrame < 0 && boss->facingScale().x < 0.0f)
        {
            turnFrame = f;
            xAtTurn = boss->transform().position().x;
            EXPECT_EQ(boss->status(), BossState6Controll::Status::Attk);
            EXPECT_LT(boss->transform().localScale().x, 0.0f);
        }
        if (turnFrame > 0 && runAgainFrame < 0 && boss->status() == BossState6Controll::Status::Run)
        {
            runAgainFrame = f;
        }
        std::vector<pf::GameObject*> balls = g.Spawned(boss->DanBoss6);
        if (balls.size() > seen)
        {
            pf::GameObject* b = balls.back();
            throws.push_back({f, b->transform().position(), b->GetComponent<pf::Rigidbody>()->velocity(),
                              boss->transform().position()});
            seen = balls.size();
        }
    }
    EXPECT_EQ(turnFrame, 300); // 5 s of running
    EXPECT_NEAR(xAtTurn, x0 - 5.0f * boss->speed, 0.05f);
    ASSERT_EQ(throws.size(), 2u);
    // 0.3 s after the turn, then 0.3 s apart; the "Attack" clip's event at its start fires as the clip
    // first advances, one frame after the clip was started.
    EXPECT_EQ(throws[0].frame, 300 + 18 + 1);
    EXPECT_EQ(throws[1].frame, 300 + 36 + 1);
    for (const Throw& t : throws)
    {
        EXPECT_NEAR(t.at.x, t.boss.x + 1.0f, 1e-3f); // one unit ahead in the new facing, two up
        EXPECT_NEAR(t.at.y, t.boss.y + 2.0f, 1e-3f);
        EXPECT_NEAR(t.velocity.x, 5.0f, 1e-3f);
        EXPECT_NEAR(t.velocity.y, 0.0f, 1e-3f);
    }
    EXPECT_EQ(runAgainFrame, 300 + 54); // 0.9 s after the turn, the other way
    g.Seconds(1.0f);
    EXPECT_GT(boss->transform().position().x, xAtTurn);
}

TEST(Stage6Boss, KeepsTheFacingItHadWhenTheStageIsPlayedAgain)
{
    Stage6 g;
    BossState6Controll* boss = g.Boss();
    ASSERT_NE(boss, nullptr);
    const float x0 = boss->transform().position().x;
    g.PutPlayer(x0 - 6.0f);
    g.Seconds(5.2f); // run, turn: now facing right
    ASSERT_LT(boss->facingScale().x, 0.0f);
    boss->HpEnemy = 3;

    g.gc->ResetData(); // the stage is left (a loss, home) ...
    g.gc->level = 6;
    g.gc->btnNextLv(); // ... and played again
    EXPECT_EQ(boss->status(), BossState6Controll::Status::Idle);
    EXPECT_EQ(boss->HpEnemy, boss->MaxHpEnemy);
    EXPECT_FLOAT_EQ(boss->transform().position().x, x0);
    EXPECT_LT(boss->facingScale().x, 0.0f);
    EXPECT_LT(boss->transform().localScale().x, 0.0f);

    g.PutPlayer(x0 - 6.0f);
    g.Seconds(1.0f);
    EXPECT_NEAR(boss->transform().position().x, x0 + boss->speed * (1.0f - 1.0f / 60.0f), 0.05f); // away
}

TEST(Stage6Boss, ItsLastHitFlattensTheGateWithoutScoreAndTheResetRaisesIt)
{
    Stage6 g;
    BossState6Controll* boss = g.Boss();
    ASSERT_NE(boss, nullptr);
    ASSERT_NE(g.gc->CuaMap6, nullptr);
    ASSERT_TRUE(g.gc->CuaMap6->activeInHierarchy());
    const pf::Transform& gate = g.gc->CuaMap6->transform();
    g.Frames(1);
    boss->HpEnemy = 2;
    const int score = g.gc->Score;
    const std::size_t blasts = g.Spawned(g.gc->EffectNoCau).size();

    boss->OnTriggerEnter(g.Bullet());
    EXPECT_TRUE(boss->gameObject()->activeSelf());
    EXPECT_EQ(boss->HpEnemy, 1);
    boss->OnTriggerEnter(g.Bullet());
    const float fall = game::IEnemyBasic::kFallBlasts * game::IEnemyBasic::kFallGap;
    g.Seconds(fall - 0.1f);
    EXPECT_TRUE(boss->gameObject()->activeSelf()) << "it burns through its fall first";
    EXPECT_FLOAT_EQ(gate.localScale().y, 1.0f);
    g.Seconds(0.1f);
    EXPECT_FALSE(boss->gameObject()->activeSelf());
    EXPECT_EQ(g.gc->Score, score);
    // The last two blasts, one and two units above where it fell.
    const pf::Vec2 at = boss->transform().position();
    int above = 0;
    for (const pf::GameObject* blast : g.Spawned(g.gc->EffectNoCau))
    {
        const pf::Vec2 p = blast->transform().position();
        above += std::fabs(p.x - at.x) < 1e-4f &&
                 (std::fabs(p.y - at.y - 1.0f) < 1e-4f || std::fabs(p.y - at.y - 2.0f) < 1e-4f);
    }
    EXPECT_EQ(above, 2);
    EXPECT_GE(g.Spawned(g.gc->EffectNoCau).size(), blasts + 2);
    g.Seconds(0.15f);
    EXPECT_GT(gate.localScale().y, 0.0f);
    EXPECT_LT(gate.localScale().y, 1.0f);
    g.Seconds(0.2f);
    EXPECT_FLOAT_EQ(gate.localScale().y, 0.0f);
    EXPECT_FLOAT_EQ(gate.localScale().x, 1.0f);

    g.gc->ResetData();
    EXPECT_FLOAT_EQ(gate.localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(gate.localScale().y, 1.0f);
}

TEST(Stage6Hazards, DragonHeadIdlesTwoSecondsAttacksOneAndSpitsAnAimedFireball)
{
    Stage6 g; // the head's clock starts with the stage
    auto* head = g.Find<game::DauRongControll>("Enemies/dragon1");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(head->TuongChan, nullptr);
    EXPECT_TRUE(head->TuongChan->activeInHierarchy());
    const pf::Vec2 h = head->transform().position();
    g.PutPlayer(h.x - 6.0f);
    const pf::Vec2 p = g.gc->Player->transform().position();

    pf::GameObject* ball = nullptr;
    pf::Vec2 spawnedAt;
    pf::Vec2 aim;
    for (int f = 1; f <= 186; ++f)
    {
        g.Frames(1);
        if (f == 114)
        {
            EXPECT_TRUE(Playing(head, "Idle")); // 1.9 s
        }
        if (f == 126 || f == 174)
        {
            EXPECT_TRUE(Playing(head, "Attack")) << f; // 2.1 s and 2.9 s
        }
        std::vector<pf::GameObject*> balls = g.Spawned(g.gc->buletDragon);
        if (ball == nullptr && !balls.empty())
        {
            ball = balls[0];
            EXPECT_GE(f, 120) << "no fireball before the attack";
            const auto* shell = ball->GetComponent<game::BuletBoss2>();
            ASSERT_NE(shell, nullptr);
            spawnedAt = ball->transform().position();
            aim = shell->direction();
        }
    }
    EXPECT_TRUE(Playing(head, "Idle")); // 3.1 s: the clock started over
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(spawnedAt.x, h.x - 2.0f, 1e-3f); // left 2 and down 3 from the head
    EXPECT_NEAR(spawnedAt.y, h.y - 3.0f, 1e-3f);
    EXPECT_NEAR(aim.x, p.x - spawnedAt.x, 0.05f); // at the soldier: there in 2 s
    EXPECT_NEAR(aim.y, g.gc->Player->transform().position().y - spawnedAt.y, 0.05f);
    EXPECT_LT(head->clock(), 0.2f);
}

TEST(Stage6Hazards, DragonHeadAtZeroHitPointsGoesAtAnyTouchWithItsBarrierAndNoScore)
{
    Stage6 g;
    auto* head = g.Find<game::DauRongControll>("Enemies/dragon1");
    ASSERT_NE(head, nullptr);
    pf::GameObject* barrier = head->TuongChan;
    ASSERT_NE(barrier, nullptr);
    g.Frames(1);
    head->HpEnemy = 0;
    const int score = g.gc->Score;
    const std::size_t blasts = g.Spawned(g.gc->EffectNoCau).size();

    head->OnTriggerEnter(*g.gc->Player->GetComponent<pf::BoxCollider>()); // the soldier walks into it
    EXPECT_FALSE(head->gameObject()->activeSelf());
    EXPECT_FALSE(barrier->activeSelf());
    EXPECT_EQ(g.Spawned(g.gc->EffectNoCau).size(), blasts + 3);
    EXPECT_EQ(g.gc->Score, score);

    g.gc->ResetData(); // played again: the head brings its barrier back
    g.gc->level = 6;
    g.gc->btnNextLv();
    EXPECT_TRUE(head->gameObject()->activeInHierarchy());
    EXPECT_TRUE(barrier->activeInHierarchy());
}

TEST(Stage6Hazards, TridentThrustsOncePerSpeedAtkOnlyWithinThreeUnits)
{
    struct Case
    {
        float distance;
        int thrusts; // in 7 s from the stage's start, with SpeedAtk 2
    };
    for (const Case c : {Case{2.0f, 3}, Case{4.0f, 0}})
    {
        Stage6 g;
        auto* trident = g.Find<game::DinhbaControll>("Enemies/trident1");
        ASSERT_NE(trident, nullptr);
        ASSERT_FLOAT_EQ(trident->SpeedAtk, 2.0f);
        const pf::Collider* prongs = trident->gameObject()->GetComponent<pf::Collider>();
        ASSERT_NE(prongs, nullptr);
        g.PutPlayer(trident->transform().position().x - c.distance);
        std::vector<int> starts;
        bool was = false;
        for (int f = 1; f <= 420; ++f)
        {
            g.Frames(1);
            const bool attacking = Playing(trident, "Attack");
            if (attacking && !was)
            {
                starts.push_back(f);
            }
            was = attacking;
            EXPECT_TRUE(!prongs->enabled() || attacking) << "frame " << f; // harmless at rest
        }
        ASSERT_EQ(static_cast<int>(starts.size()), c.thrusts) << c.distance;
        int last = 0; // the clock ran from the stage's start
        for (int start : starts)
        {
            EXPECT_GE(start - last, 120) << c.distance; // never sooner than SpeedAtk
            EXPECT_LE(start - last, 122) << c.distance; // and as soon as it has passed
            last = start;
        }
    }
}

TEST(Stage6Hazards, FireJetBurnsWithinFiveUnitsAndSpikedWallStrikesWithinTwo)
{
    Stage6 g;
    auto* jet = g.Find<game::luaphun>("Enemies/jet1");
    auto* wall = g.Find<game::TuongGaiControll>("Enemies/spikes1");
    ASSERT_NE(jet, nullptr);
    ASSERT_NE(wall, nullptr);
    struct Case
    {
        float distance;
        bool burning;
    };
    const float jx = jet->transform().position().x;
    for (const Case c : {Case{6.0f, false}, Case{5.0f, true}, Case{0.5f, true}, Case{5.3f, false}})
    {
        g.PutPlayer(jx - c.distance);
        g.Frames(2);
        EXPECT_EQ(Playing(jet, "luamap6"), c.burning) << c.distance;
        EXPECT_EQ(Playing(jet, "luamap6stop"), !c.burning) << c.distance;
    }

    const float wx = wall->transform().position().x;
    g.PutPlayer(wx - 2.5f);
    g.Frames(2);
    EXPECT_TRUE(Playing(wall, "Idle"));
    g.PutPlayer(wx - 1.9f);
    g.Frames(2);
    EXPECT_TRUE(Playing(wall, "Attack"));
    wall->HpEnemy = 0;
    wall->OnTriggerEnter(g.Bullet()); // destroyed by the next bullet
    EXPECT_FALSE(wall->gameObject()->activeSelf());
}
