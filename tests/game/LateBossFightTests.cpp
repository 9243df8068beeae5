// The bosses of the snow field, the energy zone, the fortress and the hive fought in the shipped game: how
// long each takes to fall under steady fire of each weapon from a spot of its arena, and how early each
// of its attacks is announced by its cue before the first thing it sends can harm.
#include "ShippedGame.h"

#include "enemies/IEnemyBasic.h"
#include "enemies/ISpawnEnemy2.h"
#include "game/BossBar.h"
#include "game/StageTable.h"
#include "game/WeaponTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

// The shipped game on one stage, its soldier brought into the boss's arena until the boss is there.
struct Arena : test::ShippedGame
{
    explicit Arena(int level)
    {
        game::IGameController::StartLevel = level;
        if (gc == nullptr)
        {
            return;
        }
        gc->btnHomeStartGame();
        Seconds(4.5f);
        const game::StageInfo* stage = game::FindStage(level);
        pf::GameObject* marker = nullptr;
        for (pf::GameObject* o : world.scene().objects())
        {
            if (o->activeInHierarchy() && o->CompareTag(stage->bossMarker))
            {
                marker = o;
            }
        }
        if (marker == nullptr)
        {
            return;
        }
        game::ISpawnEnemy2::_spawnenemy = false; // the soldiers' stream ends before the boss, passed here
        const float x = marker->transform().position().x - 3.0f;
        gc->CameraObj->transform().SetPosition({x, gc->CameraObj->transform().position().y});
        gc->Player->transform().SetPosition({x, gc->Player->transform().position().y + 1.0f});
        Key(pf::Key::Right, true);
        for (int i = 0; i < 1200 && boss == nullptr; ++i)
        {
            Step();
            boss = game::BossBar::Shown(world);
        }
        Key(pf::Key::Right, false);
    }
    ~Arena() { game::IGameController::StartLevel = 1; }

    void Key(pf::Key key, bool held)
    {
        world.input().Queue({held ? pf::InputEvent::Kind::KeyDown : pf::InputEvent::Kind::KeyUp,
                             static_cast<std::uint8_t>(key),
                             0,
                             {}});
    }
    // One frame with the soldier kept from harm: only the boss's side of the fight is measured.
    void Step()
    {
        player()->_baove = true;
        world.Run(1);
    }
    // The same, the soldier kept dx left of the boss as a player who follows it would be.
    void Follow(float dx)
    {
        const pf::Vec2 p = gc->Player->transform().position();
        gc->Player->transform().SetPosition({boss->transform().position().x - dx, p.y});
        Step();
    }
    float PlayerX() const { return gc->Player->transform().position().x; }
    // Walks the soldier until he stands dx left of the boss (right of it when negative).
    void WalkTo(float dx)
    {
        const float target = boss->transform().position().x - dx;
        const pf::Key way = PlayerX() < target ? pf::Key::Right : pf::Key::Left;
        Key(way, true);
        for (int i = 0; i < 600 && (way == pf::Key::Right ? PlayerX() < target : PlayerX() > target); ++i)
        {
            Step();
        }
        Key(way, false);
        Seconds(0.0f);
    }

    const game::IEnemyBasic* boss = nullptr;
};

struct FightRow
{
    int level;
    float dx;       // where the soldier stands: this far left of the boss
    bool up;        // aims up and ahead (else straight ahead)
    float minBest;  // seconds it must take with every picked-up weapon (the spread gun is the best)
    float minPlain; // and with the plain gun
};

const FightRow kFights[] = {
    {5, 3.5f, true, 15.0f, 30.0f},
    {6, 3.0f, false, 15.0f, 30.0f},
    {7, 3.0f, false, 15.0f, 30.0f},
    {8, 3.0f, false, 15.0f, 30.0f},
};

// Seconds of steady fire until the boss's fall begins: the fire button tapped ten times a second, as fast
// as a quick thumb keeps it up (faster than holding it under auto fire), or held for weapon M.
float TimeToKill(const FightRow& row, int weapon)
{
    Arena a(row.level);
    if (a.boss == nullptr)
    {
        return -1.0f;
    }
    a.WalkTo(row.dx);
    a.player()->_bulletIndex = weapon;
    if (row.up)
    {
        a.Key(pf::Key::Up, true);
        a.Key(pf::Key::Right, true);
    }
    int frames = 0;
    for (; frames < 60 * 180 && !a.boss->falling() && a.boss->gameObject()->activeInHierarchy(); ++frames)
    {
        a.Key(pf::Key::Z, weapon == game::kWeaponM || frames % 6 < 3);
        a.Follow(row.dx);
    }
    return static_cast<float>(frames) / 60.0f;
}

} // namespace

class LateBossFight : public testing::TestWithParam<FightRow>
{
};

// The fall comes, and not before the row's least time, under each of the five weapons.
TEST_P(LateBossFight, OutlastsSteadyFireOfEveryWeapon)
{
    const FightRow& row = GetParam();
    for (int weapon = game::kWeaponPlain; weapon <= game::kWeaponS; ++weapon)
    {
        const float t = TimeToKill(row, weapon);
        const float least = weapon == game::kWeaponPlain ? row.minPlain : row.minBest;
        EXPECT_GE(t, least) << "weapon " << weapon;
        EXPECT_LT(t, 180.0f) << "weapon " << weapon << ": the boss never falls";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, LateBossFight, testing::ValuesIn(kFights),
                         [](const testing::TestParamInfo<FightRow>& row)
                         { return "Stage" + std::to_string(row.param.level); });

namespace
{

// One attack of a boss: what it sends (a template of the catalogue) and the parts that announce it (named
// objects of the stage, "" for the boss itself); each thing sent belongs to the nearest of them.
struct AttackRow
{
    int level;
    float dx; // where the soldier stands, unarmed: this far left of the boss
    const char* sends;
    std::vector<const char*> parts;
};

const AttackRow kAttacks[] = {
    {5, 3.5f, "Bulet_BossSt5", {""}},
    {5, 3.5f, "Bullet", {""}},
    {6, 6.0f, "DanBoss6", {""}},
    {6, 6.0f, "Bullet", {""}},
    {7, 8.0f, "Boss2bullet", {"Gun1", "Gun2"}},
    {7, 8.0f, "Enemy2", {""}},
    {8, 6.0f, "buletHoaNhaDan", {""}},
    {8, 6.0f, "EnemyBoss8", {"nestBoss"}},
};

pf::GameObject* Part(Arena& a, const char* name)
{
    if (*name == '\0')
    {
        return a.boss->gameObject();
    }
    for (pf::GameObject* o : a.world.scene().objects())
    {
        if (o->activeInHierarchy() && o->name().rfind(name, 0) == 0)
        {
            return o;
        }
    }
    return nullptr;
}

class LateBossCue : public testing::TestWithParam<AttackRow>
{
};

} // namespace

// Every thing an attack sends comes at least 0.3 s after its part began to blink (and within 2 s of it,
// so that the blink is this attack's own), in 30 s of a soldier who stands and lets the boss work.
TEST_P(LateBossCue, EachAttackIsAnnouncedAtLeastAThirdOfASecondAhead)
{
    const AttackRow& row = GetParam();
    Arena a(row.level);
    ASSERT_NE(a.boss, nullptr);
    a.WalkTo(row.dx);
    std::vector<pf::GameObject*> parts;
    std::vector<std::uint64_t> cueStart;
    std::vector<std::uint64_t> lastLit;
    for (const char* name : row.parts)
    {
        pf::GameObject* part = Part(a, name);
        ASSERT_NE(part, nullptr) << name;
        parts.push_back(part);
        cueStart.push_back(0);
        lastLit.push_back(0);
    }
    std::set<const pf::GameObject*> seen;
    int sent = 0;
    for (int frame = 0; frame < 30 * 60; ++frame)
    {
        a.Step();
        const std::uint64_t now = a.world.time().frameCount;
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            const auto* body = parts[i]->GetComponentInChildren<pf::SpriteRenderer>(true);
            if (body != nullptr && body->flashUntil > now)
            {
                if (now - lastLit[i] > 12)
                {
                    cueStart[i] = now; // a new cue: lit after a longer dark than the blink's
                }
                lastLit[i] = now;
            }
        }
        std::set<const pf::GameObject*> active;
        for (pf::GameObject* o : a.world.scene().objects())
        {
            const pf::Template* t = o->poolTemplate();
            if (t == nullptr || t->name() != row.sends || !o->activeInHierarchy())
            {
                continue;
            }
            active.insert(o);
            if (seen.count(o) != 0)
            {
                continue;
            }
            std::size_t nearest = 0;
            float best = 1e9f;
            for (std::size_t i = 0; i < parts.size(); ++i)
            {
                const float d = (parts[i]->transform().position() - o->transform().position()).Length();
                if (d < best)
                {
                    best = d;
                    nearest = i;
                }
            }
            const std::uint64_t lead = cueStart[nearest] == 0 ? 0 : now - cueStart[nearest];
            EXPECT_GE(lead, 18u) << row.sends << " from " << row.parts[nearest] << " at frame " << frame;
            EXPECT_LE(lead, 120u) << row.sends << " from " << row.parts[nearest] << " at frame " << frame;
            ++sent;
        }
        seen = active;
    }
    EXPECT_GE(sent, 2) << row.sends;
}

INSTANTIATE_TEST_SUITE_P(Stages, LateBossCue, testing::ValuesIn(kAttacks),
                         [](const testing::TestParamInfo<AttackRow>& row)
                         { return "Stage" + std::to_string(row.param.level) + "_" + row.param.sends; });
