// The pits of the shipped side stages: each drawn as a drop, and a soldier who falls into one and keeps
// holding the way he went after his respawn walks on land for a second and more, not back into it.
#include "ShippedGame.h"

#include "game/StageTable.h"
#include "game/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "player/IPlayerController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

constexpr float kDropY = -3.6f; // inside a pit, below its lips (the ground's top is at -3)
constexpr int kHeldFrames = 60; // a second of holding on after the respawn

struct Pit
{
    float left;
    float right;
};

struct PitStage : test::ShippedGame
{
    explicit PitStage(int level)
    {
        gc->level = level;
        gc->btnNextLv();
        world.Run(2);
    }

    void Key(pf::Key key, bool down)
    {
        const auto kind = down ? pf::InputEvent::Kind::KeyDown : pf::InputEvent::Kind::KeyUp;
        world.input().Queue({kind, static_cast<std::uint8_t>(key), 0, {}});
    }

    // The running stage's kill zones that lie under its floor, left to right.
    std::vector<Pit> Pits()
    {
        std::vector<pf::GameObject*> found;
        world.scene().FindAllWithTag(game::tags::BoxDie, found);
        std::vector<Pit> pits;
        for (const pf::GameObject* o : found)
        {
            const pf::Collider* c = o->GetComponent<pf::Collider>();
            if (o->activeInHierarchy() && c != nullptr && c->isInWorld())
            {
                pits.push_back({c->bounds().min.x, c->bounds().max.x});
            }
        }
        std::sort(pits.begin(), pits.end(), [](const Pit& a, const Pit& b) { return a.left < b.left; });
        return pits;
    }

    // Dropped into a pit at x facing the way he went, as one who ran or jumped short into it; the
    // camera with him, as it follows a soldier going on. Then that way held after his respawn, either
    // all through it or pressed again once he has landed. The frames from the respawn (or from the press)
    // to a second death, -1 for none within kHeldFrames, or -2 if he never fell; and whether he then
    // comes down on land alive.
    int FramesToSecondDeath(float x, bool right, bool holdThrough, bool& onLand)
    {
        gc->Mang = 5;
        gc->CameraObj->transform().SetPosition({x, 0.0f});
        gc->Player->transform().SetPosition({x, kDropY});
        game::IPlayerController* p = player();
        const pf::Key way = right ? pf::Key::Right : pf::Key::Left;
        Key(way, true);
        onLand = false;
        for (int i = 0; i < 120 && !p->checkdie; ++i)
        {
            world.Run(1);
        }
        if (!p->checkdie)
        {
            return -2;
        }
        if (!holdThrough)
        {
            Key(way, false);
        }
        for (int i = 0; i < 240 && p->checkdie; ++i)
        {
            world.Run(1);
        }
        for (int i = 0; i < 120 && !holdThrough && p->Ground() == nullptr; ++i)
        {
            world.Run(1);
        }
        Key(way, true);
        const int lives = gc->Mang;
        for (int i = 1; i <= kHeldFrames; ++i)
        {
            world.Run(1);
            if (p->checkdie || gc->Mang != lives)
            {
                return i;
            }
        }
        // Let go, he comes down (if he is in the air) on land and stays.
        Key(way, false);
        for (int i = 0; i < 90 && p->Ground() == nullptr; ++i)
        {
            world.Run(1);
        }
        const pf::Collider* ground = p->Ground();
        onLand = !p->checkdie && gc->Mang == lives && ground != nullptr &&
                 (ground->gameObject()->CompareTag(game::tags::Land) ||
                  ground->gameObject()->CompareTag(game::tags::LandBottom));
        return -1;
    }
};

} // namespace

// Every kill zone of a side stage is dressed in the stage's look: a shaft column over each unit of it and
// a lip on the land beyond either end, from the floor's top down, over the ground's tiles; the climb's
// bottom zone and the rooms are left as their maps draw them.
TEST(Pits, EveryKillZoneOfASideStageIsDrawnAsADrop)
{
    test::ShippedGame g;
    g.world.Run(1);
    int dressed = 0;
    for (const pf::GameObject* o : g.world.scene().objects())
    {
        if (!o->CompareTag(game::tags::BoxDie))
        {
            continue;
        }
        const pf::GameObject* root = o;
        while (root->parent() != nullptr)
        {
            root = root->parent();
        }
        int level = 0;
        for (std::size_t i = 0; i < g.gc->State.size(); ++i)
        {
            level = g.gc->State[i] == root ? static_cast<int>(i) + 1 : level;
        }
        const game::StageInfo* stage = game::FindStage(level);
        ASSERT_NE(stage, nullptr) << o->name();
        const std::string where = "stage " + std::to_string(level) + " " + o->name();
        if (stage->kind != game::StageKind::Side)
        {
            EXPECT_TRUE(o->children().empty()) << where;
            continue;
        }
        ASSERT_GE(stage->pitLook, 0) << where << ": a side stage's pits need a look";
        const auto* box = o->GetComponent<pf::BoxCollider>();
        const float left = o->transform().position().x + box->offset().x - box->size().x * 0.5f;
        const int columns = static_cast<int>(std::lround(box->size().x));
        ASSERT_EQ(static_cast<int>(o->children().size()), columns + 2) << where;
        for (int c = 0; c < columns + 2; ++c)
        {
            const pf::GameObject* piece = o->children()[static_cast<std::size_t>(c)];
            const auto* r = piece->GetComponent<pf::SpriteRenderer>();
            ASSERT_NE(r, nullptr) << where;
            ASSERT_NE(r->sprite, nullptr) << where << " piece " << c;
            EXPECT_GT(r->sortingOrder, -90) << where << ": over the ground's tiles";
            pf::Vec2 min, max;
            r->GetBounds(min, max);
            const float x = c < columns ? left + static_cast<float>(c)
                                        : (c == columns ? left - 1.0f : left + static_cast<float>(columns));
            EXPECT_NEAR(min.x, x, 1e-3f) << where << " piece " << c;
            EXPECT_NEAR(max.x - min.x, 1.0f, 1e-3f) << where << " piece " << c;
            EXPECT_NEAR(max.y, -3.0f, 1e-3f) << where << ": from the floor's top";
            EXPECT_NEAR(min.y, -5.0f, 1e-3f) << where << ": to the bottom of the view";
        }
        ++dressed;
    }
    EXPECT_GE(dressed, 12); // the pits of stages 1, 5, 6, 7 and 8
}

TEST(Pits, HoldingOnAfterTheRespawnDoesNotWalkBackIntoThePit)
{
    struct Way
    {
        const char* what;
        float along; // where in the pit he falls, 0 its left end, 1 its right end
        bool right;
        bool holdThrough; // false: he lets go while dead and presses on once he has landed
    };
    const Way ways[] = {
        {"ran in", 0.1f, true, true},
        {"jumped short", 0.9f, true, true},
        {"ran back in", 0.9f, false, true},
        {"ran in, pressed on after landing", 0.8f, true, false},
    };
    int stages = 0;
    for (int level = 1; level <= game::StageCount(); ++level)
    {
        const game::StageInfo* info = game::FindStage(level);
        if (info->kind != game::StageKind::Side)
        {
            continue;
        }
        const std::vector<Pit> pits = PitStage(level).Pits();
        stages += pits.empty() ? 0 : 1;
        for (std::size_t k = 0; k < pits.size(); ++k)
        {
            for (const Way& w : ways)
            {
                PitStage g(level);
                const Pit pit = g.Pits()[k];
                const float x = pit.left + (pit.right - pit.left) * w.along;
                bool onLand = false;
                const int frames = g.FramesToSecondDeath(x, w.right, w.holdThrough, onLand);
                const std::string where =
                    "stage " + std::to_string(level) + ", pit at " + std::to_string(pit.left) + ", " + w.what;
                ASSERT_NE(frames, -2) << where << ": he did not fall in";
                EXPECT_EQ(frames, -1) << where << ": dead again " << frames << " frames on";
                EXPECT_TRUE(onLand) << where;
            }
        }
    }
    EXPECT_GE(stages, 3); // the stages with pits are found
}
