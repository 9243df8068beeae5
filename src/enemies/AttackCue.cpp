/*
 * A countdown drives the blinking of one sprite: Show loads it with Lead, OnTick runs it down, and
 * its end or Hide leaves the sprite as StayShown says. Nothing here launches the attack; the
 * caller times that itself, with LeadOf or showing.
 */
#include "enemies/AttackCue.h"

#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

namespace game
{

void AttackCue::OnEnable()
{
    m_left = 0.0f;
    m_frame = 0;
    SetShown(StayShown);
}

void AttackCue::Show()
{
    m_left = Lead;
    m_frame = 0;
    SetShown(true);
}

void AttackCue::Hide()
{
    m_left = 0.0f;
    SetShown(StayShown);
}

void AttackCue::OnTick()
{
    if (m_left <= 0.0f)
    {
        return;
    }
    m_left -= time().deltaTime;
    m_frame += 1;
    // A BlinkFrames of zero or less counts as 1, which avoids a division by zero below.
    const int period = BlinkFrames > 0 ? BlinkFrames : 1;
    // With BlinkFrames at 4, frames 1 to 3 are shown, 4 to 7 hidden, 8 to 11 shown.
    SetShown(m_left > 0.0f ? (m_frame / period) % 2 == 0 : StayShown);
}

void AttackCue::SetShown(bool shown)
{
    if (auto* render = gameObject()->GetComponent<pf::SpriteRenderer>())
    {
        render->SetEnabled(shown);
    }
}

AttackCue* AttackCue::On(pf::GameObject* object)
{
    return object != nullptr ? object->GetComponent<AttackCue>() : nullptr;
}

void AttackCue::Register(pf::Registry& registry)
{
    registry.Class<AttackCue>("AttackCue")
        .Field("Lead", &AttackCue::Lead)
        .Field("BlinkFrames", &AttackCue::BlinkFrames)
        .Field("StayShown", &AttackCue::StayShown);
}

} // namespace game
