// The weapon table against the shipped scene: the soldier's bullet list, the bullets' tags and the items.
#include "ShippedGame.h"
#include "game/Tags.h"
#include "game/WeaponTable.h"
#include "platform/content/Template.h"
#include "platform/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>

TEST(WeaponTable, RowsMatchTheShippedBulletsAndItems)
{
    test::ShippedGame g;
    ASSERT_NE(g.gc, nullptr);
    const std::vector<const pf::Template*>& bullets = g.player()->Bullets;
    // Indexed by weapon kind: 0 is the plain gun, which has no item, then M, L, F and S. The order
    // has to match both the soldier's Bullets and the table.
    const pf::Template* items[] = {nullptr, g.gc->ItemDanM, g.gc->ItemDanL, g.gc->ItemDanF, g.gc->ItemDanS};
    // Fatal, because the loop below indexes both lists with the same kind.
    ASSERT_EQ(bullets.size(), std::size(items));
    for (int kind = 0; kind < static_cast<int>(std::size(items)); ++kind)
    {
        const game::WeaponInfo* w = game::FindWeapon(kind);
        ASSERT_NE(w, nullptr) << kind;
        EXPECT_EQ(w->kind, kind);
        const pf::Template* bullet = bullets[static_cast<std::size_t>(kind)];
        ASSERT_NE(bullet, nullptr) << kind;
        EXPECT_EQ(bullet->name(), w->bulletTemplate);
        // The tag is read from a spawned bullet rather than from the template. The bullet is
        // recycled before the early continue below, so kind 0 gives its bullet back too.
        pf::GameObject* shot = g.world.pool().Spawn(bullet, {0.0f, 0.0f});
        ASSERT_NE(shot, nullptr) << w->bulletTemplate;
        EXPECT_EQ(shot->tag(), w->bulletTag);
        EXPECT_TRUE(game::IsPlayerBulletTag(shot->tag().c_str()));
        g.world.pool().Recycle(shot);
        if (items[kind] == nullptr)
        {
            EXPECT_EQ(w->pickUpTag, nullptr) << "the plain gun has no item";
            continue;
        }
        pf::GameObject* item = g.world.pool().Spawn(items[kind], {0.0f, 0.0f});
        ASSERT_NE(item, nullptr) << kind;
        EXPECT_EQ(item->tag(), w->pickUpTag);
        // Comparing pointers asks for the same row of the table, not merely an equal one.
        EXPECT_EQ(game::FindWeaponByPickUp(item->tag().c_str()), w);
        g.world.pool().Recycle(item);
    }
}

TEST(WeaponTable, OutsideTheTable)
{
    // Kinds run from 0 to 4, so -1 and 5 are the nearest values outside on either side.
    EXPECT_EQ(game::FindWeapon(-1), nullptr);
    EXPECT_EQ(game::FindWeapon(5), nullptr);
    // Rapid fire and the blink are items but grant no weapon kind.
    EXPECT_EQ(game::FindWeaponByPickUp(game::tags::ItemR), nullptr);
    EXPECT_EQ(game::FindWeaponByPickUp(game::tags::ItemB), nullptr);
    EXPECT_FALSE(game::IsPlayerBulletTag(game::tags::DanB));
    EXPECT_FALSE(game::IsPlayerBulletTag(game::tags::Enemy));
    // A kind the table lacks fires with the plain gun's sound; every weapon has a shot of its own.
    EXPECT_EQ(game::WeaponSound(7), &game::SoundManagerController::SoundDanP);
    EXPECT_EQ(game::WeaponSound(game::kWeaponM), &game::SoundManagerController::DanM);
    const game::SoundManagerController::Clip shots[] = {
        game::WeaponSound(game::kWeaponPlain), game::WeaponSound(game::kWeaponM),
        game::WeaponSound(game::kWeaponL), game::WeaponSound(game::kWeaponF),
        game::WeaponSound(game::kWeaponS)};
    // Compares each pair once, 10 pairs for the five weapons; j starts after i, so no entry meets
    // itself.
    for (std::size_t i = 0; i < std::size(shots); ++i)
    {
        for (std::size_t j = i + 1; j < std::size(shots); ++j)
        {
            EXPECT_NE(shots[i], shots[j]) << "weapons " << i << " and " << j << " share a shot";
        }
    }
}
