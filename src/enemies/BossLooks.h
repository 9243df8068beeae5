#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

#include <string>

namespace pf
{
class Animator;
class Registry;
class SpriteRenderer;
} // namespace pf

namespace game
{

class IEnemyBasic;

// How a boss shows its wounds and its deeds: a red flash on the body at a hit (a flicker under a stream of
// shots), once its hit points run low a slow red throb, its firing look for a moment at each of its shots,
// and its dying look through its fall. Only the body's tint and the looks' animator state change.
class BossLooks : public pf::Behaviour
{
public:
    pf::SpriteRenderer* Body = nullptr; // the picture it tints; the first sprite of its object when none
    pf::Animator* Look = nullptr;       // the animator of its looks; the body's own when none
    std::string FireState = "Fire";     // played for FireTime at each shot, where the animator has it
    std::string DyingState = "Dying";   // played through the fall, where the animator has it
    float FireTime = 0.3f;
    pf::Color Hurt = {1.0f, 0.45f, 0.45f, 1.0f};
    float HurtTime = 0.08f;   // seconds the flash lasts
    float DyingShare = 0.25f; // the share of the hit points under which the body throbs
    float ThrobRate = 2.5f;   // throbs a second

    void OnEnable() override;
    void OnTick() override;

    // The picture it tints and the animator its looks play on, as its fields name them or by default.
    pf::SpriteRenderer* BodySprite() const;
    pf::Animator* LookAnimator() const;

    static void Register(pf::Registry& registry);

private:
    void ShowLooks();

    pf::Handle<pf::SpriteRenderer> m_body;
    pf::Handle<pf::Animator> m_look;
    IEnemyBasic* m_enemy = nullptr;
    int m_lastHp = 0;
    int m_lastShots = 0;
    float m_fire = 0.0f;  // seconds of the firing look left
    float m_flash = 0.0f; // seconds of flash left; under zero, the gap since the last one
    float m_clock = 0.0f;
};

} // namespace game
