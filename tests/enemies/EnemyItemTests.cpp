// Weapon items: the capsule's flight and drops, the marker that launches it, the weapon box.
#include "EnemyFixture.h"

#include "enemies/BoxSinhDan.h"
#include "enemies/ItemBay.h"
#include "enemies/SpawnItemBay.h"

#include <gtest/gtest.h>

using test::EnemyFixture;

namespace
{

// Adds a capsule template to the enemy fixture and hands it to the game controller, so capsules
// launched by a marker and those spawned directly share one pool.
struct ItemFixture : EnemyFixture
{
    pf::CodeTemplate* capsule = nullptr;

    ItemFixture()
    {
        capsule = Make<game::ItemBay>("ItemBay", "remove");
        gc->ItemBay = capsule;
    }

    // Kind and speed are set on the spawned instance, because a pooled capsule may come back with
    // those of an earlier flight.
    game::ItemBay* Capsule(pf::Vec2 at, int loaiDan)
    {
        auto* bay = world.pool().Spawn(capsule, at)->GetComponent<game::ItemBay>();
        bay->loaiDan = static_cast<std::uint8_t>(loaiDan);
        bay->speed = 2.0f;
        return bay;
    }
    // The one active item, or nullptr when there is none.
    pf::GameObject* Item()
    {
        pf::GameObject* found = nullptr;
        int n = 0;
        for (const char* name : {"ItemDanM", "ItemDanF", "ItemDanS", "ItemDanL", "ItemDanR", "ItemDanB"})
        {
            for (pf::GameObject* o : ActiveOf(name))
            {
                found = o;
                ++n;
            }
        }
        // More than one active item gives nullptr too, so a double drop fails a test that expects
        // an item.
        return n == 1 ? found : nullptr;
    }
};

// Reads the bullet through its collider, so ask before a later step can delete it.
bool Flies(const pf::Collider* bullet)
{
    return bullet->gameObject()->activeSelf() && !bullet->gameObject()->IsDestroyed();
}

} // namespace

TEST(Capsule, ReleasesTheItemItsLoaiDanNames)
{
    // Indexed by loaiDan. 4 is the R item and 5 the L item; 0 and 7 lie outside the kinds and
    // release nothing.
    const char* expected[] = {nullptr,    "ItemDanM", "ItemDanF", "ItemDanS",
                              "ItemDanR", "ItemDanL", "ItemDanB", nullptr};
    for (int kind = 0; kind <= 7; ++kind)
    {
        ItemFixture f;
        auto* bay = f.Capsule({2.0f, 1.0f}, kind);
        pf::Collider* bullet = f.Shot("danThuong", {2.1f, 1.2f});
        bay->OnTriggerEnter(*bullet);
        EXPECT_FALSE(bay->gameObject()->activeSelf()) << kind;
        // The capsule is recycled even when its kind holds no item.
        EXPECT_EQ(f.world.pool().IdleCount(f.capsule), 1) << "back in the pool";
        EXPECT_FALSE(Flies(bullet));
        EXPECT_EQ(f.Count(f.gc->EffectDanban), 1);
        EXPECT_EQ(f.gc->Score, 0) << "no score for a capsule";
        pf::GameObject* item = f.Item();
        if (expected[kind] == nullptr)
        {
            EXPECT_EQ(item, nullptr) << kind;
            continue;
        }
        ASSERT_NE(item, nullptr) << kind;
        EXPECT_EQ(item->poolTemplate()->name(), expected[kind]);
        EXPECT_EQ(item->transform().position(), (pf::Vec2{2.0f, 1.0f}));
        // The item is thrown up and to the right from the place where the capsule was hit.
        EXPECT_EQ(item->GetComponent<pf::Rigidbody>()->velocity(), (pf::Vec2{2.0f, 6.0f}));
    }
}

TEST(Capsule, TheLBulletOpensItAndFliesOnOtherContactsDoNothing)
{
    ItemFixture f;
    auto* bay = f.Capsule({2.0f, 1.0f}, 1);
    pf::Collider* other = f.Shot("enemy");
    bay->OnTriggerEnter(*other);
    EXPECT_TRUE(bay->gameObject()->activeSelf());
    pf::Collider* bullet = f.Shot("danL");
    bay->OnTriggerEnter(*bullet);
    EXPECT_FALSE(bay->gameObject()->activeSelf());
    // Unlike the other bullets, this one is not used up by a capsule, although an ordinary enemy
    // does consume it.
    EXPECT_TRUE(Flies(bullet));
    EXPECT_NE(f.Item(), nullptr);
}

TEST(Capsule, TheMarkerLaunchesItHalfAViewBackAndItZigzags)
{
    // Level 3 stands for the upward course; level 1 for the course to the right.
    for (int level : {1, 3})
    {
        ItemFixture f;
        f.gc->level = level;
        pf::GameObject* m = f.world.scene().Create("marker");
        m->SetTag("itembay");
        m->transform().SetPosition({3.0f, 2.0f});
        // The last argument makes the box a trigger.
        m->AddComponent<pf::BoxCollider>(pf::Vec2{1.0f, 1.0f}, pf::Vec2{}, true);
        auto* marker = m->AddComponent<game::SpawnItemBay>();
        marker->Loaidan = 5;
        marker->OnTriggerEnter(*f.Shot("enemy"));
        EXPECT_TRUE(m->activeSelf()) << "only the player sets it off";
        marker->OnTriggerEnter(*f.player->gameObject()->GetComponent<pf::Collider>());
        EXPECT_FALSE(m->activeSelf());
        auto capsules = f.ActiveOf("ItemBay");
        ASSERT_EQ(capsules.size(), 1u);
        auto* bay = capsules[0]->GetComponent<game::ItemBay>();
        EXPECT_EQ(bay->loaiDan, 5);
        // Level 3 starts half a view height below the marker, level 1 half a view width to its
        // left.
        const pf::Vec2 start = level == 3 ? pf::Vec2{3.0f, 2.0f - f.camera->orthographicSize}
                                          : pf::Vec2{3.0f - f.camera->HalfWidth(), 2.0f};
        EXPECT_EQ(capsules[0]->transform().position(), start) << level;

        // Two steps of the zigzag: 0.6 s each, starting at once.
        const pf::Vec2 first = level == 3 ? pf::Vec2{-1.0f, 1.0f} : pf::Vec2{1.0f, 1.0f};
        const pf::Vec2 second = level == 3 ? pf::Vec2{1.0f, 1.0f} : pf::Vec2{1.0f, -1.0f};
        EXPECT_EQ(bay->direction(), first) << level;
        // The checks fall at 0.5 s, 0.7 s and 1.3 s, on either side of the turns at 0.6 s and 1.2
        // s.
        f.Seconds(0.5f);
        EXPECT_EQ(bay->direction(), first) << level;
        f.Seconds(0.2f);
        EXPECT_EQ(bay->direction(), second) << level;
        f.Seconds(0.6f);
        EXPECT_EQ(bay->direction(), first) << level;
        // 1.3 s at 2 units per second give 2.6 along the steady axis. On the other axis 0.6 s one
        // way and 0.6 s back cancel out, and the last 0.1 s leaves 0.2, which is to the left in
        // level 3.
        const pf::Vec2 moved = capsules[0]->transform().position() - start;
        EXPECT_NEAR(moved.x, level == 3 ? -0.2f : 2.6f, 0.1f) << level;
        EXPECT_NEAR(moved.y, level == 3 ? 2.6f : 0.2f, 0.1f) << level;
    }
}

TEST(Capsule, RecycledOneUnitPastTheRightEdge)
{
    ItemFixture f;
    const float edge = f.camera->position().x + f.camera->HalfWidth() + 1.0f;
    // The capsule starts 0.1 short of the limit. At 2 units per second that takes three frames, so
    // it survives the first and is past the limit well within the next 0.1 s.
    auto* bay = f.Capsule({edge - 0.1f, 0.0f}, 1);
    f.Frames(1);
    EXPECT_TRUE(bay->gameObject()->activeSelf());
    f.Seconds(0.1f);
    EXPECT_FALSE(bay->gameObject()->activeSelf());
    EXPECT_EQ(f.world.pool().IdleCount(f.capsule), 1);
    // A zigzag call left pending on a pooled capsule could mix with those its next flight starts.
    EXPECT_FALSE(bay->IsInvoking(&game::ItemBay::InvokeMove));
}

TEST(WeaponBox, ReleasesByItsOwnNumberingAndExplodes)
{
    // Here 4 is the L item, where a capsule's 4 is the R item, so a kind cannot be carried over
    // from one to the other. 0, 5 and 6 release nothing.
    const char* expected[] = {nullptr, "ItemDanM", "ItemDanF", "ItemDanS", "ItemDanL", nullptr, nullptr};
    for (int kind = 0; kind <= 6; ++kind)
    {
        EnemyFixture f;
        // One hit point, so the single shot below breaks the box.
        auto* box = f.Enemy<game::BoxSinhDan>(
            {1.0f, 2.0f}, 1, [kind](game::BoxSinhDan& b) { b.loaiDan = static_cast<std::uint8_t>(kind); });
        box->OnTriggerEnter(*f.Shot("danS"));
        EXPECT_FALSE(box->gameObject()->activeSelf()) << kind;
        EXPECT_EQ(f.Count(f.gc->EffectNoCau), 1) << "the box's own explosion, whatever it holds";
        std::vector<pf::GameObject*> items;
        for (const char* name : {"ItemDanM", "ItemDanF", "ItemDanS", "ItemDanL", "ItemDanR", "ItemDanB"})
        {
            for (pf::GameObject* o : f.ActiveOf(name))
            {
                items.push_back(o);
            }
        }
        if (expected[kind] == nullptr)
        {
            EXPECT_TRUE(items.empty()) << kind;
            continue;
        }
        ASSERT_EQ(items.size(), 1u) << kind;
        EXPECT_EQ(items[0]->poolTemplate()->name(), expected[kind]);
        // Steeper than the throw from a capsule, which is 2 across and 6 up.
        EXPECT_EQ(items[0]->GetComponent<pf::Rigidbody>()->velocity(), (pf::Vec2{1.0f, 8.0f}));
    }
}

TEST(WeaponBox, BreaksOnHitNWithoutScoreOrOnTheFirstThroughTheBaseDeath)
{
    struct Case
    {
        int maxHp;
        int hitsToBreak;
        int score;
        int explosions;
    };
    // A box with hit points breaks when they reach 0: 2 takes two hits, 1 takes one, each with a
    // single explosion and no score. With 0 the first hit goes through the base death as well,
    // which adds 100 points and a second explosion.
    for (const Case& c : {Case{2, 2, 0, 1}, Case{1, 1, 0, 1}, Case{0, 1, 100, 2}})
    {
        EnemyFixture f;
        auto* box = f.Enemy<game::BoxSinhDan>({1.0f, 2.0f}, c.maxHp);
        // This tag does no damage, so it must not use up one of the counted hits.
        box->OnTriggerEnter(*f.Shot("danB"));
        EXPECT_TRUE(box->gameObject()->activeSelf());
        for (int hit = 1; hit < c.hitsToBreak; ++hit)
        {
            box->OnTriggerEnter(*f.Shot("danThuong"));
            EXPECT_TRUE(box->gameObject()->activeSelf()) << c.maxHp;
        }
        box->OnTriggerEnter(*f.Shot("danThuong"));
        EXPECT_FALSE(box->gameObject()->activeSelf()) << c.maxHp;
        EXPECT_EQ(f.gc->Score, c.score) << c.maxHp;
        EXPECT_EQ(f.Count(f.gc->EffectNoCau), c.explosions) << c.maxHp;
        // loaiDan keeps its default, which releases the M item, and only one even when two
        // explosions appear.
        EXPECT_EQ(f.Count(f.gc->ItemDanM), 1) << c.maxHp;
    }
}

TEST(WeaponBox, ItsAnimationAlternatesOpenAndClosed)
{
    EnemyFixture f;
    auto* box = f.Enemy<game::BoxSinhDan>({1.0f, 2.0f}, 1);
    // Called by name, as an animation does it. The result tells that the operation was found, and
    // the state name shows which picture it chose.
    EXPECT_TRUE(box->CallOperation("OpenBox"));
    EXPECT_EQ(f.State(*box), "BoxDan");
    EXPECT_TRUE(box->CallOperation("CloseBox"));
    EXPECT_EQ(f.State(*box), "BoxDanDong");
}
