/*
 * Prepares the stage on which single enemies are tested. The constructor registers the animation
 * states, fills the controller's template fields and parks the player, then runs one frame. A test
 * then builds an enemy, which is configured while inactive and switched on last, and runs frames
 * through the base fixture. What the enemy spawns comes from the templates by way of the world's
 * pool, where the counting helpers find it again. The fixture owns the templates and the animator
 * controller, while the game controller and the enemies hold plain pointers to them.
 */
#pragma once
// The game scene of GameFixture with the catalogue the enemies spawn from (code templates), a player that
// stays where it is put, a still camera, and helpers to build enemies, bullets and ground.
#include "GameFixture.h"

#include "enemies/IEnemyBasic.h"
#include "platform/Animator.h"
#include "platform/ObjectPool.h"
#include "platform/Settings.h"
#include "platform/Template.h"
#include "player/BulletMove.h"

#include <memory>
#include <string>
#include <vector>

namespace test
{

constexpr int kEnemyLayer = 10;
constexpr int kBulletLayer = 12;
constexpr int kEnemyBodyLayer = 13;

struct EnemyFixture : GameFixture
{
    // Owns the templates. Each sits behind its own unique_ptr, so the raw pointers handed to the
    // game controller stay valid when the vector grows.
    std::vector<std::unique_ptr<pf::CodeTemplate>> templates;
    pf::AnimatorController controller; // every state an enemy of these tests may play

    // Builds an effect without a collider, so it takes no part in contacts. With thrown set it
    // also gets a physics body and can fly. The flag is captured by value because the builder runs
    // after this call has returned.
    pf::CodeTemplate* Effect(const char* name, bool thrown)
    {
        templates.push_back(std::make_unique<pf::CodeTemplate>(name,
                                                               [thrown](pf::GameObject& root)
                                                               {
                                                                   root.SetTag("remove");
                                                                   if (thrown)
                                                                   {
                                                                       root.AddComponent<pf::Rigidbody>();
                                                                   }
                                                               }));
        return templates.back().get();
    }

    // A template whose root carries a tag, optionally a trigger, a physics body and a behaviour.
    template <class B = void>
    pf::CodeTemplate* Make(const char* name, const char* tag, bool body = false, int layer = 0)
    {
        // The builder copies the tag pointer, not its text, so the tag must live as long as the
        // template. String literals do.
        templates.push_back(std::make_unique<pf::CodeTemplate>(name,
                                                               [tag, body, layer](pf::GameObject& root)
                                                               {
                                                                   root.SetTag(tag);
                                                                   root.SetLayer(layer);
                                                                   if (body)
                                                                   {
                                                                       root.AddComponent<pf::Rigidbody>();
                                                                   }
                                                                   root.AddComponent<pf::CircleCollider>(
                                                                       0.2f, pf::Vec2{}, true);
                                                                   // With the default B of void this branch is
                                                                   // discarded at compile time; AddComponent<void>
                                                                   // would otherwise have to compile.
                                                                   if constexpr (!std::is_void_v<B>)
                                                                   {
                                                                       root.AddComponent<B>();
                                                                   }
                                                               }));
        return templates.back().get();
    }

    explicit EnemyFixture(int mang = 3) : GameFixture(mang)
    {
        for (const char* state : {"1", "2", "3", "Gun1_Open", "Gun1_Close", "Gun2", "Gun2_1", "Gun2_2",
                                  "StatusDungBan", "Run", "Jump", "BoxDan", "BoxDanDong"})
        {
            controller.AddState(state, nullptr);
        }
        // Adds Gun1_0 up to Gun1_11, twelve numbered states beside the named ones above.
        for (int i = 0; i < 12; ++i)
        {
            controller.AddState("Gun1_" + std::to_string(i), nullptr);
        }
        gc->EffectNoCau = Effect("EffectNoCau", false);
        gc->EffectDanban = Effect("EffectDanban", false);
        // Only the two enemy death effects get a physics body; the other three stay where they are
        // spawned.
        gc->EffectEnemy1Die = Effect("EffectEnemy1Die", true);
        gc->EffectEnemy2Die = Effect("EffectEnemy2Die", true);
        gc->EnemyDieWater = Effect("EnemyDieWater", false);
        // Built by hand because Make offers neither the radius of 0.12 nor a way to set the Speed
        // of the behaviour it adds.
        templates.push_back(std::make_unique<pf::CodeTemplate>(
            "Bullet",
            [](pf::GameObject& root)
            {
                root.SetTag("enemy");
                root.SetLayer(kEnemyLayer);
                root.AddComponent<pf::CircleCollider>(0.12f, pf::Vec2{}, true);
                root.AddComponent<game::BulletMove>()->Speed = 5.0f;
            }));
        gc->Bullet = templates.back().get();
        gc->ItemDanM = Make("ItemDanM", "m", true);
        gc->ItemDanF = Make("ItemDanF", "f", true);
        gc->ItemDanS = Make("ItemDanS", "s", true);
        gc->ItemDanL = Make("ItemDanL", "l", true);
        gc->ItemDanR = Make("ItemDanR", "r", true);
        gc->ItemDanB = Make("ItemDanB", "b", true);
        gc->CameraPause = true; // the view stays where the test puts it

        // The player stands still where a test puts it, far from everything until then.
        auto* body = playerObject->GetComponent<pf::Rigidbody>();
        // A kinematic body is not pulled down by gravity, so the player needs no ground under it.
        body->SetKinematic(true);
        // Also switches the player on and sets the level to 1, the default of PlacePlayer. A test
        // for another stage has to set the level after construction.
        PlacePlayer({0.0f, 50.0f});
        Frames(1);
    }

    // The instances in use: all that the pool has made from the template less those waiting in it.
    // With 3 made and 1 idle the result is 2.
    int Count(const pf::Template* source)
    {
        return world.pool().InstanceCount(source) - world.pool().IdleCount(source);
    }
    // The spawned instances of a template that are active now.
    std::vector<pf::GameObject*> ActiveOf(const char* name)
    {
        std::vector<pf::GameObject*> out;
        for (pf::GameObject* o : world.scene().objects())
        {
            // Scene-placed objects have no pool template, so the null check has to come before the
            // name is read. An instance under an inactive parent is left out too.
            if (o->activeInHierarchy() && o->poolTemplate() != nullptr && o->poolTemplate()->name() == name)
            {
                out.push_back(o);
            }
        }
        return out;
    }

    // Unlike PlacePlayer this leaves the level and the active state alone, so it can be used in
    // the middle of a test.
    void MovePlayer(pf::Vec2 p) { playerObject->transform().SetPosition(p); }

    // A scene-placed enemy: trigger box, animator and sprite, the behaviour set up by setup before it
    // is activated.
    template <class E, class F> E* Enemy(pf::Vec2 at, int maxHp, F setup, pf::Vec2 size = {0.6f, 0.6f})
    {
        // Created inactive, so that the behaviour does not start to run before its fields are set.
        pf::GameObject* o = world.scene().Create("enemy", nullptr, false);
        o->SetTag("enemy");
        o->SetLayer(kEnemyLayer);
        o->transform().SetPosition(at);
        o->AddComponent<pf::SpriteRenderer>();
        o->AddComponent<pf::Animator>()->SetController(&controller);
        o->AddComponent<pf::BoxCollider>(size, pf::Vec2{}, true);
        // The behaviour is added after the sprite, animator and collider, so these are already on
        // the object when it arrives.
        E* e = o->AddComponent<E>();
        e->MaxHpEnemy = maxHp;
        // Runs after MaxHpEnemy is assigned, so a setup may still override the health, and before
        // activation, so the enemy wakes with its final values.
        setup(*e);
        o->SetActive(true);
        return e;
    }
    template <class E> E* Enemy(pf::Vec2 at, int maxHp)
    {
        // Passes a setup that does nothing, for enemies whose default fields will do.
        return Enemy<E>(at, maxHp, [](E&) {});
    }

    // A trigger collider with a tag: a player bullet, an enemy bullet, a marker.
    pf::Collider* Shot(const char* tag, pf::Vec2 at = {100.0f, 100.0f}, int layer = kBulletLayer)
    {
        // The default place (100, 100) is far from the parked player at (0, 50), so the shot
        // touches nothing until a test moves it or passes another position.
        pf::GameObject* o = world.scene().Create(tag);
        o->SetTag(tag);
        o->SetLayer(layer);
        o->transform().SetPosition(at);
        return o->AddComponent<pf::CircleCollider>(0.1f, pf::Vec2{}, true);
    }

    // A key that was never stored reads as 0, the fallback given here.
    int Stored(const char* key) { return world.settings().GetInt(key, 0); }
    // Needs an Animator on the behaviour's own object, as Enemy adds it; one on a child is not
    // looked for.
    std::string State(pf::Behaviour& b) const
    {
        return b.gameObject()->GetComponent<pf::Animator>()->currentStateName();
    }
};

} // namespace test
