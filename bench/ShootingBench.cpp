// The shipped game in stage 1 with 300 of the player's bullets in flight (each leaving the view or
// hitting something is replaced by a new shot at once) and 60 enemies' triggers that take the bullets
// they meet, both times the load argument: the whole frame against the 16.7 ms budget, beside the same
// stage with nothing flying, and the allocations per frame once the pool is warm.
#include "FrameMeter.h"

#include "game/GameContent.h"
#include "game/IGameController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "player/BulletMove.h"
#include "player/IPlayerController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr int kBullets = 300;
constexpr int kEnemies = 60;

std::string AssetsDir()
{
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

// Keeps kBullets shots in flight from points spread over the left half of the view.
class Gunner : public pf::Behaviour
{
public:
    const pf::Template* bullet = nullptr;
    std::vector<pf::ObjectHandle> shots;
    int fired = 0;

    void OnTick() override
    {
        for (pf::ObjectHandle& h : shots)
        {
            pf::GameObject* o = h.Get();
            if (o != nullptr && !o->isPooledIdle())
            {
                continue;
            }
            pf::GameObject* b = pool().Spawn(bullet, {0.0f, 0.0f}, 0.0f);
            if (b == nullptr)
            {
                continue;
            }
            h = pf::ObjectHandle(b);
            pf::Vec2 from{random().Range(-8.0f, -2.0f), random().Range(-3.0f, 3.0f)};
            b->GetComponent<game::BulletMove>()->InitBullet(from, random().Range(-40.0f, 40.0f));
            fired += 1;
        }
    }
};

// An enemy's trigger as the enemies use it: a player bullet that enters is taken back into the pool.
class Target : public pf::Behaviour
{
public:
    int hits = 0;
    void OnTriggerEnter(pf::Collider& other) override
    {
        const std::string& tag = other.gameObject()->tag();
        if (tag.size() >= 3 && tag.compare(0, 3, "dan") == 0)
        {
            hits += 1;
            pool().Recycle(other.gameObject());
        }
    }
};

struct Stage1
{
    game::GameContent content;
    pf::World world{11};
    bool ok = false;

    Stage1()
    {
        ok = content.Load(AssetsDir()) && content.Build(world) && game::IGameController::Instance != nullptr;
        if (!ok)
        {
            return;
        }
        game::IGameController::Instance->btnHomeStartGame();
        world.Run(60 * 5); // the title card, then the soldier lands and its blink ends
        // The stage's own shooters must not end the game during the measurement: the soldier stays
        // protected (no blink is running to clear it).
        game::IPlayerController::Instance->_baove = true;
    }
    std::string Problem() const
    {
        std::vector<std::string> lines = const_cast<game::GameContent&>(content).ErrorLines();
        return "the shipped game did not load: " + (lines.empty() ? std::string() : lines.front());
    }
};

void MeasureFrames(benchmark::State& state, pf::World& world)
{
    double seconds = bench::MeasureFrames(state, [&] { world.Step(); });
    state.counters["frame_ms"] = 1000.0 * seconds;
}

void BM_ShootingFrame(benchmark::State& state)
{
    Stage1 game;
    if (!game.ok)
    {
        state.SkipWithError(game.Problem().c_str());
        return;
    }
    const int load = static_cast<int>(state.range(0));
    pf::Scene& scene = game.world.scene();
    std::vector<Target*> targets(static_cast<std::size_t>(kEnemies * load), nullptr);
    for (int i = 0; i < kEnemies * load; ++i)
    {
        pf::GameObject* e = scene.Create("enemy", nullptr, false);
        e->SetTag("enemy");
        e->SetLayer(10);
        // Ten columns over the right half of the view, six rows: clear of the soldier on the left.
        e->transform().SetPosition(
            {0.5f + 0.8f * static_cast<float>(i % 10) + 0.1f * static_cast<float>(i / kEnemies),
             -3.5f + 1.4f * static_cast<float>((i % kEnemies) / 10)});
        e->AddComponent<pf::BoxCollider>(pf::Vec2{0.6f, 1.2f}, pf::Vec2{}, true);
        targets[static_cast<std::size_t>(i)] = e->AddComponent<Target>();
        e->SetActive(true);
    }
    pf::GameObject* gunObject = scene.Create("gunner", nullptr, false);
    Gunner* gunner = gunObject->AddComponent<Gunner>();
    gunner->shots.resize(static_cast<std::size_t>(kBullets * load));
    gunner->bullet = game::IPlayerController::Instance->Bullets[0];
    gunObject->SetActive(true);
    // Warm: the pool holds every bullet the flight needs, and the stage's own spawners have built the
    // soldiers they bring in the first seconds.
    game.world.Run(60 * 15);

    int firedBefore = gunner->fired;
    MeasureFrames(state, game.world);
    int hits = 0;
    for (const Target* t : targets)
    {
        hits += t->hits;
    }
    int inFlight = 0;
    for (const pf::ObjectHandle& h : gunner->shots)
    {
        inFlight += (h.Get() != nullptr && !h.Get()->isPooledIdle()) ? 1 : 0;
    }
    state.counters["in_flight"] = inFlight;
    state.counters["shots_per_frame"] =
        static_cast<double>(gunner->fired - firedBefore) / static_cast<double>(state.iterations());
    state.counters["hits_total"] = hits;
    state.counters["pool_size"] = game.world.pool().InstanceCount(gunner->bullet);
}
// The argument multiplies the bullets and the targets: the cost should grow no faster than the load.
BENCHMARK(BM_ShootingFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// The same stage and soldier with nothing flying: what the shooting adds is the difference.
void BM_ShootingFrameEmptyStage(benchmark::State& state)
{
    Stage1 game;
    if (!game.ok)
    {
        state.SkipWithError(game.Problem().c_str());
        return;
    }
    game.world.Run(60 * 15);
    MeasureFrames(state, game.world);
}
BENCHMARK(BM_ShootingFrameEmptyStage)->Unit(benchmark::kMicrosecond);

} // namespace
