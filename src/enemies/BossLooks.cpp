/*
 * Compares the enemy's hit points and shot count with those of the last tick and turns the changes
 * into tint and animation. OnEnable finds the sprite, the animator and the enemy and takes the
 * starting values. Each OnTick lets ShowLooks choose the animation, then sets the body's colour: a
 * fall outranks a hit flash, and a flash outranks the low-health throb.
 */
#include "enemies/BossLooks.h"

#include "enemies/IEnemyBasic.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace game
{

pf::SpriteRenderer* BossLooks::BodySprite() const
{
    return Body != nullptr ? Body : gameObject()->GetComponentInChildren<pf::SpriteRenderer>(true);
}

pf::Animator* BossLooks::LookAnimator() const
{
    if (Look != nullptr)
    {
        return Look;
    }
    pf::SpriteRenderer* body = BodySprite();
    return body != nullptr ? body->gameObject()->GetComponent<pf::Animator>() : nullptr;
}

void BossLooks::OnEnable()
{
    pf::SpriteRenderer* body = BodySprite();
    m_body = pf::Handle<pf::SpriteRenderer>(body);
    m_look = pf::Handle<pf::Animator>(LookAnimator());
    m_enemy = gameObject()->GetComponent<IEnemyBasic>();
    // Starting from the current values keeps hits and shots from before this moment from showing
    // as new ones.
    m_lastHp = m_enemy != nullptr ? m_enemy->HpEnemy : 0;
    m_lastShots = m_enemy != nullptr ? m_enemy->shots() : 0;
    m_fire = 0.0f;
    // Minus HurtTime means the gap is already over, so the first hit flashes at once.
    m_flash = -HurtTime;
    m_clock = 0.0f;
    if (body != nullptr)
    {
        body->color = pf::Color::White();
    }
}

// Uses m_enemy without a test, so it may be called only after OnTick's null check.
void BossLooks::ShowLooks()
{
    pf::Animator* look = m_look.Get();
    if (look == nullptr)
    {
        return;
    }
    if (m_enemy->falling())
    {
        // Started only when not already playing, or the look would restart on every tick of the
        // fall.
        if (look->HasState(DyingState) && !look->IsPlaying(DyingState))
        {
            look->Play(DyingState, true);
        }
        return;
    }
    const int shots = m_enemy->shots();
    // Several shots within one tick give one look; a shot during the look restarts it and its
    // time.
    if (shots != m_lastShots && look->HasState(FireState))
    {
        look->Play(FireState, true);
        m_fire = FireTime;
    }
    m_lastShots = shots;
    if (m_fire <= 0.0f)
    {
        return;
    }
    m_fire -= time().deltaTime;
    const pf::AnimatorController* controller = look->controller();
    // Returns to the default state only if the firing look is still on, so another animation that
    // took over is not cut short.
    if (m_fire <= 0.0f && controller != nullptr && look->IsPlaying(FireState))
    {
        look->Play(controller->states()[static_cast<std::size_t>(controller->defaultState)].name, true);
    }
}

void BossLooks::OnTick()
{
    pf::SpriteRenderer* body = m_body.Get();
    if (body == nullptr || m_enemy == nullptr)
    {
        return;
    }
    ShowLooks();
    if (m_enemy->falling())
    {
        body->color = pf::Color::White(); // the fall shows the dying look and the blasts' flashes
        return;
    }
    const float dt = time().deltaTime;
    m_clock += dt;
    const int hp = m_enemy->HpEnemy;
    // Under a stream of shots the flashes keep a gap as long as themselves: a flicker, not a red body.
    if (hp < m_lastHp && m_flash <= -HurtTime)
    {
        m_flash = HurtTime;
    }
    m_lastHp = hp;
    // With HurtTime at 0.08 this runs from 0.08 down to -0.08: red above zero, then the gap. The
    // next hit can flash only once the lower bound is reached.
    m_flash = std::max(m_flash - dt, -HurtTime);
    if (m_flash > 0.0f)
    {
        body->color = Hurt;
        return;
    }
    // With a maximum of 200 and a DyingShare of 0.25, the throb begins at 50 hit points.
    const bool dying = m_enemy->MaxHpEnemy > 0 && hp > 0 &&
                       static_cast<float>(hp) <= DyingShare * static_cast<float>(m_enemy->MaxHpEnemy);
    if (!dying)
    {
        body->color = pf::Color::White();
        return;
    }
    // Half the throb at full colour, half easing toward the hurt tint and back.
    const float wave = 0.5f + 0.5f * std::sin(m_clock * ThrobRate * 6.2831853f);
    // The tint goes at most 0.6 of the way to Hurt, so a flash at full Hurt still stands out from
    // the throb.
    body->color = pf::LerpColor(pf::Color::White(), Hurt, 0.6f * wave);
}

void BossLooks::Register(pf::Registry& registry)
{
    registry.Class<BossLooks>("BossLooks")
        .Field("Body", &BossLooks::Body)
        .Field("Look", &BossLooks::Look)
        .Field("FireState", &BossLooks::FireState)
        .Field("DyingState", &BossLooks::DyingState)
        .Field("FireTime", &BossLooks::FireTime)
        .Field("Hurt", &BossLooks::Hurt)
        .Field("HurtTime", &BossLooks::HurtTime)
        .Field("DyingShare", &BossLooks::DyingShare)
        .Field("ThrobRate", &BossLooks::ThrobRate);
}

} // namespace game
