#pragma once

#include "platform/anim/Tween.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <string>

namespace pf
{

// A tween set up in scene data rather than code (the stage-4 boss's entrance): it plays at every
// activation of its object and calls the object's operations named for its start and its completion.
class TweenPlayer : public Component
{
public:
    enum class Kind
    {
        MoveX,
        MoveY,
        Move,
        LocalMoveX,
        LocalMoveY,
        LocalMove,
        Scale,
        ScaleY,
        Color, // the sprite renderer's colour
    };

    Kind kind = Kind::LocalMove;
    Vec2 to; // the end value; one-axis kinds read x, Scale reads both axes
    pf::Color toColor = Color::White();
    float duration = 1.0f;
    Ease ease = kDefaultEase;
    std::string startOperation;    // called when the tween starts; may be empty
    std::string completeOperation; // called when it completes; may be empty

    bool isPlaying() const { return m_tween.IsActive(); }

    void OnEnable() override;
    // Deactivation kills the tween without completing it.
    void OnDisable() override;

private:
    TweenHandle m_tween;
};

} // namespace pf
