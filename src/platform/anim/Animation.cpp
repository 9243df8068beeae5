/*
 * Plays sprite clips and fires their events. Once a frame the system walks its list of components
 * and calls Advance, which moves the clip time, writes the matching sprite to the renderer and
 * calls the operations of the events just passed. Components join the list when enabled and leave
 * a null slot when disabled or destroyed; slots are closed up only outside the walk, so indices
 * hold during it. Each clip change raises a serial number, by which the event loop notices that an
 * operation replaced the clip under it.
 */
#include "platform/anim/Animation.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace pf
{

namespace
{

// Same tolerance as the routines' waits: 1/60 s steps in float add up a hair off whole times.
constexpr double kTimeEpsilon = 1e-6;
// A very short looping clip under a long step fires its events for at most this many loops per frame.
constexpr long kMaxLoopsPerStep = 64;

} // namespace

int CallOperationOnObject(GameObject& object, std::string_view operation)
{
    int called = 0;
    // By index: an operation may add components to the object.
    for (std::size_t i = 0; i < object.components().size(); ++i)
    {
        auto* b = dynamic_cast<Behaviour*>(object.components()[i].get());
        if (b != nullptr && b->CallOperation(operation))
        {
            called += 1;
        }
    }
    return called;
}

// ---- AnimationComponent ---------------------------------------------------------------

AnimationComponent::~AnimationComponent()
{
    // OnDisable may already have unregistered the component, which sets the index to -1; this
    // covers one destroyed while still listed.
    if (m_system != nullptr && m_registryIndex >= 0)
    {
        m_system->Unregister(this);
    }
}

void AnimationComponent::OnEnable()
{
    m_system = &world().animations();
    if (m_registryIndex < 0)
    {
        m_system->Register(this);
    }
    Settle();
    // Set after Settle so that a component merely frozen, which starts no clip here, also waits
    // until the next frame.
    m_holdFrame = world().time().frameCount;
    ShowFrame();
}

void AnimationComponent::OnDisable()
{
    if (m_system != nullptr && m_registryIndex >= 0)
    {
        m_system->Unregister(this);
    }
    // Still enabled: the object is being deactivated rather than this component switched off.
    if (enabled())
    {
        m_resetPending = true;
    }
}

float AnimationComponent::normalizedTime() const
{
    Settle();
    if (m_clip == nullptr)
    {
        return 0.0f;
    }
    double len = static_cast<double>(m_clip->length());
    if (len <= 0.0)
    {
        return 1.0f;
    }
    // The result isn't wrapped: 1.5 s into a 0.5 s clip gives about 3.
    return static_cast<float>((m_time + kTimeEpsilon) / len);
}

bool AnimationComponent::isFinished() const
{
    Settle();
    return m_clip != nullptr && !m_loop && m_time + kTimeEpsilon >= static_cast<double>(m_clip->length());
}

void AnimationComponent::StartClip(const AnimationClip* clip, bool loop, float stateSpeed)
{
    m_clip = clip;
    m_loop = loop;
    m_stateSpeed = stateSpeed;
    m_time = 0.0;
    // Below zero so that an event at time 0 still counts as not yet fired.
    m_processed = -1.0;
    m_frame = -1;
    // Raised even when the same clip restarts, which comparing clip pointers would miss.
    m_serial += 1;
    m_holdFrame = gameObject() != nullptr ? world().time().frameCount : 0;
    ShowFrame();
}

void AnimationComponent::ClearClip()
{
    m_clip = nullptr;
    m_time = 0.0;
    m_processed = -1.0;
    m_frame = -1;
    m_serial += 1;
}

SpriteRenderer* AnimationComponent::Renderer()
{
    if (m_renderer == nullptr && gameObject() != nullptr)
    {
        m_renderer = gameObject()->GetComponent<SpriteRenderer>();
    }
    return m_renderer;
}

void AnimationComponent::ShowFrame()
{
    if (m_clip == nullptr || m_clip->frames.empty())
    {
        return;
    }
    double len = static_cast<double>(m_clip->length());
    double local = m_time + kTimeEpsilon;
    if (len > 0.0)
    {
        local = m_loop ? std::fmod(local, len) : std::min(local, len);
    }
    int count = static_cast<int>(m_clip->frames.size());
    // With 10 frames per second, 4 frames and a length of 0.4 s, a time of 0.95 s wraps to 0.15
    // when looping and shows frame 1. Without looping it stops at 0.4, which gives 4 and is
    // clamped to the last frame, 3.
    int frame = static_cast<int>(std::floor(local * static_cast<double>(m_clip->framesPerSecond)));
    frame = std::clamp(frame, 0, count - 1);
    // The renderer is written only when the frame number changes, so a sprite set from elsewhere
    // stays until then.
    if (frame == m_frame)
    {
        return;
    }
    m_frame = frame;
    const Sprite* sprite = m_clip->frames[static_cast<std::size_t>(frame)];
    SpriteRenderer* renderer = Renderer();
    if (renderer != nullptr && sprite != nullptr)
    {
        renderer->sprite = sprite;
    }
}

void AnimationComponent::Advance(float dt)
{
    AdvanceClip(dt);
}

void AnimationComponent::AdvanceClip(float dt)
{
    if (m_clip == nullptr || world().time().frameCount == m_holdFrame)
    {
        return;
    }
    // A negative rate counts as 0: time never runs backwards, which the event window below relies
    // on.
    float rate = std::max(m_speed * m_stateSpeed, 0.0f);
    m_time += static_cast<double>(dt) * static_cast<double>(rate);
    ShowFrame();

    const AnimationClip* clip = m_clip;
    if (clip->events.empty())
    {
        return;
    }
    double now = m_time + kTimeEpsilon;
    double since = m_processed;
    // Stored before any event fires. An operation that starts a clip resets this field to -1, and
    // a later write would overwrite that.
    m_processed = now;
    double len = std::max(static_cast<double>(clip->length()), 0.0);
    bool loops = m_loop && len > 0.0;
    long first = 0;
    long last = 0;
    if (loops)
    {
        // The window runs from just after since up to now. For a 0.5 s loop with since 0.9 and now
        // 1.1, loops 1 and 2 are searched: an event at 0.45 fires at 0.95, one at 0 fires at 1.0,
        // and one at 0.2 falls outside at 0.7 and 1.2.
        first = since < 0.0 ? 0 : static_cast<long>(std::floor(since / len));
        last = static_cast<long>(std::floor(now / len));
        first = std::max(first, last - kMaxLoopsPerStep);
    }
    std::uint32_t serial = m_serial;
    for (long loop = first; loop <= last; ++loop)
    {
        // By index and through the clip pointer kept above: an operation may start another clip.
        for (std::size_t k = 0; k < clip->events.size(); ++k)
        {
            const AnimationEvent& e = clip->events[k];
            // An event time outside the clip is pulled to its start or end, so an event set past
            // the end fires at the end.
            double at = static_cast<double>(loop) * len + std::clamp(static_cast<double>(e.time), 0.0, len);
            if (at <= since || at > now)
            {
                continue;
            }
            CallOperationOnObject(*gameObject(), e.operation);
            if (m_serial != serial)
            {
                return; // the operation started another clip, which keeps its own events
            }
            if (!isActiveAndEnabled())
            {
                m_processed = at; // frozen or deactivated: later events still fire after a resume
                return;
            }
        }
    }
}

// ---- AnimationSystem ---------------------------------------------------------------

void AnimationSystem::Register(AnimationComponent* component)
{
    component->m_registryIndex = static_cast<int>(m_components.size());
    m_components.push_back(component);
}

void AnimationSystem::Unregister(AnimationComponent* component)
{
    int index = component->m_registryIndex;
    // The slot must still hold this very component, so a stale index can't clear another one's
    // entry.
    if (index < 0 || index >= static_cast<int>(m_components.size()) ||
        m_components[static_cast<std::size_t>(index)] != component)
    {
        return;
    }
    m_components[static_cast<std::size_t>(index)] = nullptr;
    component->m_registryIndex = -1;
    m_holes += 1;
    // With 10 slots the sixth hole triggers this. During Update it is put off, since moving
    // entries would make the walk skip some.
    if (!m_updating && m_holes * 2 > static_cast<int>(m_components.size()))
    {
        Compact();
    }
}

void AnimationSystem::Compact()
{
    std::size_t kept = 0;
    for (AnimationComponent* c : m_components)
    {
        if (c != nullptr)
        {
            c->m_registryIndex = static_cast<int>(kept);
            // Entries only move towards the front, so writing in place never overwrites one not
            // yet read, and the enable order is kept.
            m_components[kept++] = c;
        }
    }
    m_components.resize(kept);
    m_holes = 0;
}

void AnimationSystem::Update(float dt)
{
    if (dt > 0.0f)
    {
        m_updating = true;
        // Components enabled during the pass wait for the next frame anyway.
        std::size_t count = m_components.size();
        for (std::size_t i = 0; i < count; ++i)
        {
            // Read afresh by index, because an event may enable a component and make the vector
            // reallocate, or null a later slot.
            AnimationComponent* c = m_components[i];
            if (c != nullptr && c->isActiveAndEnabled())
            {
                c->Advance(dt);
            }
        }
        m_updating = false;
    }
    if (m_holes > 0)
    {
        Compact();
    }
}

} // namespace pf
