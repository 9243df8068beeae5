#pragma once
// The game fixture with a soldier that can shoot and be hit: the five weapons' bullets, six muzzle points
// per list, an animator with the stance parameter, lives icons, and things to touch.
#include "GameFixture.h"

#include "audio/SoundManagerController.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/ObjectPool.h"
#include "platform/Template.h"
#include "player/Bullet4.h"
#include "player/Bullet5.h"
#include "player/BulletMove.h"

#include <memory>
#include <string>
#include <vector>

namespace test
{

constexpr float kPlainSpeed = 10.0f;

struct ShooterFixture : GameFixture
{
    pf::AnimatorController controller;
    pf::Animator* animator = nullptr;
    std::vector<std::unique_ptr<pf::CodeTemplate>> templates;
    const pf::Template* pellet = nullptr;
    std::vector<pf::GameObject*> touched;

    explicit ShooterFixture(int initialMang = 3) : GameFixture(initialMang)
    {
        controller.AddState("stand", nullptr);
        controller.AddParameter("ani", pf::AnimatorParameterKind::Integer);
        controller.AddParameter("status", pf::AnimatorParameterKind::Integer);
        controller.AddParameter("boss", pf::AnimatorParameterKind::Integer);
        animator = playerObject->AddComponent<pf::Animator>();
        animator->SetController(&controller);
        player->_ani = animator;

        pellet = Bullet<game::BulletMove>("Pellet", "danS", 7.0f);
        player->Bullets = {
            Bullet<game::BulletMove>("Plain", "danThuong", kPlainSpeed),
            Bullet<game::BulletMove>("M", "danM", 2.0f), Bullet<game::BulletMove>("L", "danL", 14.0f),
            Bullet<game::Bullet4>("F", "danF", 8.0f), Bullet<game::Bullet5>("S", "danS", 9.0f)};
        // Muzzle i of every list sits at local (0.5, 0.3 + 0.1 i).
        const char* lists[] = {"AttackPos1", "AttackPos2", "AttackPos3", "AttackPos4"};
        std::vector<pf::Transform*>* targets[] = {&player->AttackPos1, &player->AttackPos2,
                                                  &player->AttackPos3, &player->AttackPos4};
        for (int l = 0; l < 4; ++l)
        {
            pf::GameObject* parent = world.scene().Create(lists[l], playerObject);
            for (int i = 0; i < 6; ++i)
            {
                pf::GameObject* m = world.scene().Create(std::to_string(i), parent);
                m->transform().SetLocalPosition({0.5f, 0.3f + 0.1f * static_cast<float>(i)});
                targets[l]->push_back(&m->transform());
            }
        }
        pf::GameObject* lives = world.scene().Create("MangPlayer");
        for (int i = 0; i < 6; ++i)
        {
            world.scene().Create("Life" + std::to_string(i + 1), lives);
        }
        player->MangPlayer = &lives->transform();
    }

    template <class B> const pf::Template* Bullet(const char* name, const char* tag, float speed)
    {
        const pf::Template* pelletTemplate = pellet;
        templates.push_back(std::make_unique<pf::CodeTemplate>(
            name,
            [tag, speed, pelletTemplate](pf::GameObject& root)
            {
                root.SetTag(tag);
                root.AddComponent<pf::CircleCollider>(0.1f, pf::Vec2{}, true);
                B* b = root.AddComponent<B>();
                b->Speed = speed;
                if constexpr (std::is_same_v<B, game::Bullet5>)
                {
                    b->BulletTemplate = pelletTemplate;
                }
                if constexpr (std::is_same_v<B, game::Bullet4>)
                {
                    pf::GameObject* picture = root.scene().Create("Picture", &root);
                    b->BulletTransform = &picture->transform();
                }
            }));
        return templates.back().get();
    }

    // The soldier alive and unprotected at p, standing on ground 20 units wide under it, once the blink of
    // its activation is over.
    void Ready(pf::Vec2 p, int level = 1)
    {
        Ground("LandBottom", p.x - 10.0f, p.x + 10.0f, p.y);
        PlacePlayer(p, level);
        Seconds(3.6f);
    }

    // A sound manager whose clips last long enough to be counted: 10 s each.
    struct Sounds
    {
        pf::AudioClip SoundDanP{"SoundDanP", 44100, 441000}, DanL{"DanL", 44100, 441000},
            DanF{"DanF", 44100, 441000}, DanS{"DanS", 44100, 441000}, Nhatdan{"Nhatdan", 44100, 441000},
            Chet{"Chet", 44100, 441000};
    };
    std::unique_ptr<Sounds> sounds;
    game::SoundManagerController* soundManager = nullptr;

    void WithSounds()
    {
        sounds = std::make_unique<Sounds>();
        pf::GameObject* o = world.scene().Create("SoundManager", nullptr, false);
        soundManager = o->AddComponent<game::SoundManagerController>();
        soundManager->SoundDanP = &sounds->SoundDanP;
        soundManager->DanL = &sounds->DanL;
        soundManager->DanF = &sounds->DanF;
        soundManager->DanS = &sounds->DanS;
        soundManager->Nhatdan = &sounds->Nhatdan;
        soundManager->Chet = &sounds->Chet;
        o->SetActive(true);
    }
    // How many effects of a clip have been started.
    int Played(const pf::AudioClip& clip) const
    {
        int n = 0;
        for (const pf::AudioSource* s : soundManager->AudioSources)
        {
            n += s->clip() == &clip && s->isPlaying() ? 1 : 0;
        }
        return n;
    }

    // Active bullets with a tag, in creation order.
    std::vector<pf::GameObject*> ActiveWithTag(const char* tag)
    {
        std::vector<pf::GameObject*> out;
        world.scene().FindAllWithTag(tag, out);
        return out;
    }
    int Shots(const char* tag = "danThuong") { return static_cast<int>(ActiveWithTag(tag).size()); }

    // Something with a tag appears on the soldier (a fresh trigger, so it is a new contact) for one frame.
    pf::GameObject* Touch(const char* tag, bool pooled = false)
    {
        pf::GameObject* o = nullptr;
        if (pooled)
        {
            templates.push_back(std::make_unique<pf::CodeTemplate>(
                tag,
                [tag](pf::GameObject& root)
                {
                    root.SetTag(tag);
                    root.AddComponent<pf::BoxCollider>(pf::Vec2{0.6f, 0.6f}, pf::Vec2{}, true);
                }));
            o = world.pool().Spawn(templates.back().get(), PlayerCentre());
        }
        else
        {
            o = world.scene().Create(tag);
            o->SetTag(tag);
            o->transform().SetPosition(PlayerCentre());
            o->AddComponent<pf::BoxCollider>(pf::Vec2{0.6f, 0.6f}, pf::Vec2{}, true);
        }
        Frames(1);
        if (o->activeSelf() && !o->IsDestroyed())
        {
            o->SetActive(false); // gone again, so the next touch is a new contact
        }
        return o;
    }
    pf::Vec2 PlayerCentre() const { return playerObject->transform().position() + pf::Vec2{0.0f, 0.7f}; }
};

} // namespace test
