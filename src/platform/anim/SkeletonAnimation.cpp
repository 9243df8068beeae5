/*
 * Looks up clips by name in a list and hands them to the base class for playback, keeping the
 * current name and loop flag beside them.
 */
#include "platform/anim/SkeletonAnimation.h"

#include "platform/render/Sprite.h"

namespace pf
{

void SkeletonAnimation::AddAnimation(const AnimationClip* clip)
{
    if (clip != nullptr)
    {
        m_animations.push_back(clip);
    }
}

const AnimationClip* SkeletonAnimation::FindAnimation(std::string_view name) const
{
    for (const AnimationClip* clip : m_animations)
    {
        if (clip->name == name)
        {
            return clip;
        }
    }
    return nullptr;
}

bool SkeletonAnimation::HasAnimation(std::string_view name) const
{
    return FindAnimation(name) != nullptr;
}

void SkeletonAnimation::SetAnimationName(std::string_view name)
{
    Settle();
    if (name.empty())
    {
        m_name.clear();
        ClearClip();
        return;
    }
    const AnimationClip* clip = FindAnimation(name);
    // Changing only the loop flag makes this test fail, so the same clip starts over.
    if (clip == nullptr || (currentClip() == clip && m_playingLoop == m_wantLoop))
    {
        return;
    }
    m_name = name;
    m_playingLoop = m_wantLoop;
    StartClip(clip, m_wantLoop, 1.0f);
}

void SkeletonAnimation::OnCreate()
{
    if (currentClip() == nullptr)
    {
        ResetPlayback();
    }
}

void SkeletonAnimation::ResetPlayback()
{
    m_wantLoop = startingLoop;
    m_name.clear();
    // Clearing first lets the call below restart a clip that is still current; otherwise its
    // same-clip test would return early.
    ClearClip();
    SetAnimationName(startingAnimation);
}

} // namespace pf
