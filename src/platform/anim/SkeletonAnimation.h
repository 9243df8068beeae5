#pragma once

#include "platform/anim/Animation.h"

#include <string>
#include <string_view>
#include <vector>

namespace pf
{

struct AnimationClip;

// The skeletal animation of a boss part (the stage-3 boss's arms): a set of named animations, one
// playing at a time, driven by its name and a loop flag. Drawn as sprite frames like the animator.
class SkeletonAnimation : public AnimationComponent
{
public:
    // Played from the start and again after every deactivation; empty plays nothing.
    std::string startingAnimation;
    bool startingLoop = true;

    // The skeleton's animations, found by clip name. The clips' own loop flags are not used.
    void AddAnimation(const AnimationClip* clip);
    bool HasAnimation(std::string_view name) const;

    // Setting the name starts that animation from its beginning with the current loop flag, unless it
    // is already playing with that flag. An empty name stops; an unknown one does nothing.
    const std::string& animationName() const
    {
        Settle();
        return m_name;
    }
    void SetAnimationName(std::string_view name);
    // Read when the next animation starts.
    bool loop() const
    {
        Settle();
        return m_wantLoop;
    }
    void SetLoop(bool loop)
    {
        Settle();
        m_wantLoop = loop;
    }

    void OnCreate() override;

protected:
    void ResetPlayback() override;

private:
    const AnimationClip* FindAnimation(std::string_view name) const;

    std::vector<const AnimationClip*> m_animations;
    std::string m_name;
    bool m_wantLoop = true;
    bool m_playingLoop = true;
};

} // namespace pf
