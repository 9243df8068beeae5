// The enemy base: hits, death, score, the stored high score and the extra-life counter.
#include "EnemyFixture.h"

#include "audio/SoundManagerController.h"
#include "enemies/IEnemyBasic.h"
#include "platform/audio/Audio.h"

#include <gtest/gtest.h>

using test::EnemyFixture;

namespace
{

// A bullet may be gone, marked for destruction or merely inactive, as a pooled one is. The null
// test comes first because the handle may no longer lead to an object.
bool Consumed(pf::ObjectHandle bullet)
{
    const pf::GameObject* o = bullet.Get();
    return o == nullptr || o->IsDestroyed() || !o->activeSelf();
}

// One kill of a fresh enemy with no hit points.
void Kill(EnemyFixture& f)
{
    auto* e = f.Enemy<game::IEnemyBasic>({3.0f, 0.0f}, 0);
    // With 0 hit points the first bullet kills, which adds 100 to the score and to the stored
    // "TangMang" counter.
    e->OnTriggerEnter(*f.Shot("danThuong"));
}

// The sound manager with silent clips of its own: what the enemies asked it to play.
struct Sounds
{
    // Each clip has a name of its own, since the name is how a test recognises the sound. 4410
    // samples at 44100 per second last 0.1 s.
    pf::AudioClip hit{"EnemyTrungDan", 44100, std::size_t{4410}};
    pf::AudioClip die{"EnemyDie", 44100, std::size_t{4410}};
    pf::AudioClip life{"ThemMang", 44100, std::size_t{4410}};
    game::SoundManagerController* manager = nullptr;

    explicit Sounds(EnemyFixture& f)
    {
        pf::GameObject* o = f.world.scene().Create("SoundManager", nullptr, false);
        manager = o->AddComponent<game::SoundManagerController>();
        manager->EnemyTrungDan = &hit;
        manager->EnemyDie = &die;
        manager->ThemMang = &life;
        // Activated only after the clips are set, so the manager starts fully wired.
        o->SetActive(true);
    }
    // Names of the clips started so far, one per source that has played one.
    std::vector<std::string> Played() const
    {
        // The names come in pool order. That is also the order of play as long as no step runs in
        // between and frees a source for reuse.
        std::vector<std::string> out;
        for (const pf::AudioSource* s : manager->AudioSources)
        {
            if (s->clip() != nullptr)
            {
                out.push_back(s->clip()->name());
            }
        }
        return out;
    }
};

} // namespace

TEST(EnemyBasic, SoundsOfAHitADeathAndAnExtraLife)
{
    EnemyFixture f(3);
    Sounds sounds(f);
    // 100 points short of the 3000 that give a life, so the single kill below earns it.
    f.world.settings().SetInt("TangMang", 2900);
    // One hit point: the first bullet is survived and the second one kills.
    auto* e = f.Enemy<game::IEnemyBasic>({3.0f, 0.0f}, 1);
    e->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_EQ(sounds.Played(), (std::vector<std::string>{"EnemyTrungDan"}));
    // This tag does not hurt an enemy, so no sound is added.
    e->OnTriggerEnter(*f.Shot("danB"));
    EXPECT_EQ(sounds.Played().size(), 1u);
    e->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_EQ(sounds.Played(),
              (std::vector<std::string>{"EnemyTrungDan", "EnemyTrungDan", "EnemyDie", "ThemMang"}));
    // The killing bullet plays the hit sound as well, then come the death and the life, which
    // raises 3 to 4.
    EXPECT_EQ(f.gc->Mang, 4);
}

TEST(EnemyBasic, SurvivesMaxHpHitsAndDiesOnTheNextWithExplosionAndScore)
{
    // With 3 hit points three bullets bring the count down to 0 and the fourth kills; with 0 the
    // loop is skipped and the first one kills.
    for (int maxHp : {0, 3})
    {
        EnemyFixture f;
        auto* e = f.Enemy<game::IEnemyBasic>({3.0f, 0.0f}, maxHp);
        EXPECT_EQ(e->HpEnemy, maxHp);
        for (int hit = 1; hit <= maxHp; ++hit)
        {
            // The bullet lies slightly off the enemy's centre, so that the checks below can tell a
            // spark at the bullet from an explosion at the enemy.
            pf::Collider* bullet = f.Shot(hit % 2 == 0 ? "danM" : "danS", {3.1f, 0.2f});
            e->OnTriggerEnter(*bullet);
            EXPECT_EQ(e->HpEnemy, maxHp - hit);
            EXPECT_TRUE(Consumed(bullet->gameObject()->handle()));
            EXPECT_EQ(f.Count(f.gc->EffectDanban), hit) << "a spark per hit";
            EXPECT_EQ(f.Count(f.gc->EffectNoCau), 0);
            EXPECT_EQ(f.gc->Score, 0);
            EXPECT_TRUE(e->gameObject()->activeSelf());
        }
        pf::Collider* last = f.Shot("danL", {3.1f, 0.2f});
        e->OnTriggerEnter(*last);
        EXPECT_TRUE(Consumed(last->gameObject()->handle())) << "an L bullet is consumed by the base rule too";
        EXPECT_FALSE(e->gameObject()->activeSelf()) << "MaxHpEnemy " << maxHp;
        ASSERT_EQ(f.Count(f.gc->EffectNoCau), 1);
        EXPECT_EQ(f.ActiveOf("EffectNoCau")[0]->transform().position(), (pf::Vec2{3.0f, 0.0f}));
        EXPECT_EQ(f.ActiveOf("EffectDanban").back()->transform().position(), (pf::Vec2{3.1f, 0.2f}));
        EXPECT_EQ(f.gc->Score, 100);
        EXPECT_EQ(e->gameObject()->poolTemplate(), nullptr) << "a dead placed enemy only deactivates";
        // The same object is switched on again, as no pool has taken it.
        e->gameObject()->SetActive(true);
        EXPECT_EQ(e->HpEnemy, maxHp) << "reactivation restores the hit points";
    }
}

TEST(EnemyBasic, OtherTagsDoNothingAndAreNotConsumed)
{
    // The comparison is case-sensitive: "DanThuong" is not the bullet tag "danThuong".
    for (const char* tag : {"danB", "enemy", "Player", "Land", "DanThuong", "remove"})
    {
        EnemyFixture f;
        // No hit points, so a tag wrongly accepted would kill at once and show in each check.
        auto* e = f.Enemy<game::IEnemyBasic>({3.0f, 0.0f}, 0);
        pf::Collider* other = f.Shot(tag);
        e->OnTriggerEnter(*other);
        EXPECT_FALSE(Consumed(other->gameObject()->handle())) << tag;
        EXPECT_TRUE(e->gameObject()->activeSelf()) << tag;
        EXPECT_EQ(f.Count(f.gc->EffectDanban), 0) << tag;
        EXPECT_EQ(f.gc->Score, 0) << tag;
    }
}

// The other tests call OnTriggerEnter themselves; here the contact has to come from the world's
// own step, which brings the layers into play.
TEST(EnemyBasic, ContactsThroughThePhysicsStep)
{
    EnemyFixture f;
    auto* e = f.Enemy<game::IEnemyBasic>({3.0f, 0.0f}, 5);
    // The enemies' own bullet, on their layer, passes through them; a player bullet on the bullet layer hits.
    pf::GameObject* enemyBullet = f.world.pool().Spawn(f.gc->Bullet);
    enemyBullet->GetComponent<game::BulletMove>()->InitBullet({2.8f, 0.0f}, 0.0f);
    pf::ObjectHandle bullet = f.Shot("danThuong", {3.0f, 0.1f})->gameObject()->handle();
    f.Frames(2);
    // Two bullets overlap the enemy but just one hit point is lost, so only the player's bullet
    // has counted.
    EXPECT_EQ(e->HpEnemy, 4);
    EXPECT_TRUE(Consumed(bullet));
    EXPECT_TRUE(enemyBullet->activeSelf());
}

TEST(EnemyBasic, HighScoreIsStoredOnlyWhenPassed)
{
    EnemyFixture f;
    // The first kill makes 200, below the stored 250, and must leave it alone. The second makes
    // 300 and replaces it.
    f.world.settings().SetInt("MaxScore", 250);
    f.gc->Score = 100;
    Kill(f);
    EXPECT_EQ(f.gc->Score, 200);
    EXPECT_EQ(f.Stored("MaxScore"), 250);
    Kill(f);
    EXPECT_EQ(f.Stored("MaxScore"), 300);
}

TEST(EnemyBasic, ThirtyKillsGiveAnExtraLife)
{
    EnemyFixture f(3);
    // 29 kills at 100 points make 2900, one kill short of the life.
    for (int kill = 1; kill <= 29; ++kill)
    {
        Kill(f);
    }
    EXPECT_EQ(f.gc->Mang, 3);
    EXPECT_EQ(f.Stored("TangMang"), 2900);
    Kill(f);
    EXPECT_EQ(f.gc->Mang, 4);
    // Reaching 3000 spends the counter, so the next life again needs thirty kills.
    EXPECT_EQ(f.Stored("TangMang"), 0);
}

TEST(EnemyBasic, KillPointsCountIntoTheNextGame)
{
    EnemyFixture f(3);
    f.world.settings().SetInt("TangMang", 2900); // left by an earlier game
    Kill(f);
    // One kill is enough, because the counter is read from the settings and not started anew with
    // the game.
    EXPECT_EQ(f.gc->Mang, 4);
    EXPECT_EQ(f.Stored("TangMang"), 0);
}

TEST(EnemyBasic, LivesStopAtSixAndTheSavedLifeComesAfterADeath)
{
    EnemyFixture f(6);
    for (int kill = 1; kill <= 31; ++kill)
    {
        Kill(f);
    }
    EXPECT_EQ(f.gc->Mang, 6);
    // At six lives the counter is not spent at 3000 but runs on: 31 kills make 3100.
    EXPECT_EQ(f.Stored("TangMang"), 3100);
    f.gc->Mang = 5; // the player lost a life
    Kill(f);
    EXPECT_EQ(f.gc->Mang, 6);
    // The kill brings 3200, which gives one life and clears the counter completely; the 200 points
    // above 3000 are not carried over.
    EXPECT_EQ(f.Stored("TangMang"), 0);
}

TEST(EnemyBasic, AKilledEnemyFromThePoolGoesBackToItForReuse)
{
    EnemyFixture f;
    // The enemy comes from a template here, so its death has to return it to the pool, where a
    // placed enemy only deactivates.
    const pf::Template* source = f.Make<game::IEnemyBasic>("Pooled", "enemy");
    pf::GameObject* first = f.world.pool().Spawn(source, {3.0f, 0.0f});
    first->GetComponent<game::IEnemyBasic>()->OnTriggerEnter(*f.Shot("danThuong"));
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(f.gc->Score, 100);
    EXPECT_EQ(f.world.pool().IdleCount(source), 1);
    pf::GameObject* second = f.world.pool().Spawn(source, {4.0f, 0.0f});
    EXPECT_EQ(second, first);
    // Still one instance: the second spawn reused the dead enemy instead of building another.
    EXPECT_EQ(f.world.pool().InstanceCount(source), 1);
}
