#pragma once
// The enemy scene of EnemyFixture with stage 5's templates built in code: the boss, its shells, the
// tank, the red bullet and the bomb, each reporting when and where it comes out of the pool.
#include "EnemyFixture.h"

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ObjectPool.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "stages/stage5/Boss_St5.h"
#include "stages/stage5/BuletBossSt5.h"
#include "stages/stage5/TankSt5.h"

#include <cmath>
#include <string>
#include <vector>

namespace stage5test
{

struct Spawned
{
    std::string what;
    double time = 0.0;
    pf::Vec2 at;
};
inline std::vector<Spawned> g_spawned;

class SpawnProbe : public pf::Behaviour
{
public:
    std::string what;
    void OnEnable() override { g_spawned.push_back({what, time().time, transform().position()}); }
};

inline std::vector<Spawned> Of(const char* what)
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

inline bool Near(pf::Vec2 a, pf::Vec2 b, float eps = 1e-3f)
{
    return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps;
}

struct Stage5Fixture : test::EnemyFixture
{
    // A pooled template: tag, trigger circle, optional body, an animator on the shared controller, a
    // probe named after it, and the behaviour B set up by setup.
    template <class B = void>
    pf::CodeTemplate* Pooled(const char* name, const char* tag, bool body, int maxHp = 0)
    {
        pf::AnimatorController* c = &controller;
        templates.push_back(std::make_unique<pf::CodeTemplate>(
            name,
            [name, tag, body, c, maxHp](pf::GameObject& root)
            {
                root.SetTag(tag);
                root.SetLayer(test::kEnemyLayer);
                if (body)
                {
                    root.AddComponent<pf::Rigidbody>()->SetGravityScale(0.0f);
                }
                root.AddComponent<pf::CircleCollider>(0.2f, pf::Vec2{}, true);
                root.AddComponent<pf::SpriteRenderer>();
                root.AddComponent<pf::Animator>()->SetController(c);
                root.AddComponent<SpawnProbe>()->what = name;
                if constexpr (std::is_same_v<B, game::BulletMove>)
                {
                    root.AddComponent<game::BulletMove>()->Speed = 5.0f;
                }
                else if constexpr (!std::is_void_v<B>)
                {
                    root.AddComponent<B>()->MaxHpEnemy = maxHp;
                }
            }));
        return templates.back().get();
    }

    explicit Stage5Fixture(int bossHp = 40, int tankHp = 2)
    {
        g_spawned.clear();
        for (const char* state : {"Open", "TankSt5", "Attack", "Ban", "Throw"})
        {
            controller.AddState(state, nullptr);
        }
        gc->EffectNoCau = Pooled("EffectNoCau", "remove", false);
        gc->BossState5 = Pooled<game::Boss_St5>("BossState5", "enemy", false, bossHp);
        gc->Bulet_BossSt5 = Pooled<game::BuletBossSt5>("Bulet_BossSt5", "enemy", false, 0);
        gc->TankSt5 = Pooled<game::TankSt5>("TankSt5", "enemy", false, tankHp);
        gc->BuletDo = Pooled<game::BulletMove>("BuletDo", "enemy", false);
        gc->BoomSt5 = Pooled("BoomSt5", "enemy", true);
        gc->CuaState5 = world.scene().Create("CuaState5");
        gc->CuaState5->transform().SetPosition({110.0f, -2.0f});
    }

    // The camera looks at p with a view wide enough that nothing of a test leaves it.
    void Look(pf::Vec2 p, float halfHeight = 5.0f)
    {
        cameraObject->transform().SetPosition(p);
        camera->orthographicSize = halfHeight;
    }

    game::Boss_St5* SpawnBoss(pf::Vec2 at)
    {
        return world.pool().Spawn(gc->BossState5, at)->GetComponent<game::Boss_St5>();
    }

    // A player bullet handed straight to an enemy's trigger.
    template <class E> void Hit(E& enemy, const char* tag = "danThuong")
    {
        enemy.OnTriggerEnter(*Shot(tag, {500.0f, 500.0f}));
    }
};

} // namespace stage5test
