#pragma once
// The enemy scene with what the base rooms and stage 2 spawn: probed templates (explosion, spark, the
// running figure, the outro, the next cores, the boss, its shell), a sound manager with silent clips,
// and stage 2 running.
#include "EnemyFixture.h"

#include "audio/SoundManagerController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace test
{

// Every activation of a probed template, with its time and place.
struct Spawned
{
    std::string what;
    double time = 0.0;
    pf::Vec2 at;
};

inline std::vector<Spawned>& SpawnLog()
{
    static std::vector<Spawned> log;
    return log;
}

class SpawnProbe : public pf::Behaviour
{
public:
    std::string what;
    void OnEnable() override { SpawnLog().push_back({what, time().time, transform().position()}); }
};

inline std::vector<Spawned> SpawnsOf(const char* what)
{
    std::vector<Spawned> out;
    for (const Spawned& s : SpawnLog())
    {
        if (s.what == what)
        {
            out.push_back(s);
        }
    }
    return out;
}

struct Stage2Fixture : EnemyFixture
{
    pf::AudioClip hit{"EnemyTrungDan", 44100, std::size_t{441000}};
    pf::AudioClip die{"EnemyDie", 44100, std::size_t{441000}};
    pf::AudioClip gate{"CuaNo", 44100, std::size_t{441000}};
    pf::AudioClip boom{"BossNo", 44100, std::size_t{441000}};
    pf::AudioClip bossMusic{"SoundBoss2", 44100, std::size_t{44100}};
    game::SoundManagerController* sound = nullptr;

    // A template whose instances are logged when they come out of the pool.
    pf::CodeTemplate* Probed(const char* name, const char* tag, const char* what, bool body = false)
    {
        std::string w = what;
        templates.push_back(std::make_unique<pf::CodeTemplate>(name,
                                                               [tag, w, body](pf::GameObject& root)
                                                               {
                                                                   root.SetTag(tag);
                                                                   if (body)
                                                                   {
                                                                       root.AddComponent<pf::Rigidbody>();
                                                                   }
                                                                   root.AddComponent<SpawnProbe>()->what = w;
                                                               }));
        return templates.back().get();
    }

    Stage2Fixture()
    {
        SpawnLog().clear();
        gc->EffectNoCau = Probed("EffectNoCau", "remove", "explosion");
        gc->EffectDanban = Probed("EffectDanban", "remove", "spark");
        gc->EnemyDieEffect = Probed("EnemyDieEffect", "remove", "body");
        pf::GameObject* o = world.scene().Create("SoundManager", nullptr, false);
        sound = o->AddComponent<game::SoundManagerController>();
        sound->EnemyTrungDan = &hit;
        sound->EnemyDie = &die;
        sound->CuaNo = &gate;
        sound->BossNo = &boom;
        sound->SoundBoss2 = &bossMusic;
        sound->BackgroundSound = world.scene().Create("Background", o)->AddComponent<pf::AudioSource>();
        o->SetActive(true);
        gc->level = 2;
    }

    // How many times a clip was started on the effect sources (the clips last 10 s: one source a play).
    int Plays(const char* clip) const
    {
        int n = 0;
        for (const pf::AudioSource* s : sound->AudioSources)
        {
            n += s->clip() != nullptr && s->clip()->name() == clip ? 1 : 0;
        }
        return n;
    }
    // A player bullet of the given tag, far from everything so that only the test hands it over.
    pf::Collider& Bullet(const char* tag = "danThuong") { return *Shot(tag); }
};

} // namespace test
