/*
 * Starts one tween on its own object each time it is enabled and kills it when disabled, calling
 * optional named operations at the start and at the end.
 */
#include "platform/anim/TweenPlayer.h"

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace pf
{

void TweenPlayer::OnEnable()
{
    TweenManager& tweens = world().tweens();
    m_tween.Kill();
    Transform& t = transform();
    switch (kind)
    {
    case Kind::MoveX:
        m_tween = tweens.MoveX(t, to.x, duration);
        break;
    // The single-axis kinds, y included, take their target from to.x; to.y counts only for Move,
    // LocalMove and Scale.
    case Kind::MoveY:
        m_tween = tweens.MoveY(t, to.x, duration);
        break;
    case Kind::Move:
        m_tween = tweens.Move(t, to, duration);
        break;
    case Kind::LocalMoveX:
        m_tween = tweens.LocalMoveX(t, to.x, duration);
        break;
    case Kind::LocalMoveY:
        m_tween = tweens.LocalMoveY(t, to.x, duration);
        break;
    case Kind::LocalMove:
        m_tween = tweens.LocalMove(t, to, duration);
        break;
    case Kind::Scale:
        m_tween = tweens.Scale(t, to, duration);
        break;
    case Kind::ScaleY:
        m_tween = tweens.ScaleY(t, to.x, duration);
        break;
    case Kind::Color:
        if (auto* renderer = gameObject()->GetComponent<SpriteRenderer>())
        {
            m_tween = tweens.ColorTo(*renderer, toColor, duration);
        }
        break;
    }
    // If the colour kind found no renderer, the handle is still inactive and these calls do
    // nothing.
    m_tween.SetEase(ease).OnComplete(
        [this]
        {
            if (!completeOperation.empty())
            {
                CallOperationOnObject(*gameObject(), completeOperation);
            }
        });
    // Called last, when m_tween already holds the new tween, so an operation that leads to
    // OnDisable stops that tween too.
    if (!startOperation.empty())
    {
        CallOperationOnObject(*gameObject(), startOperation);
    }
}

void TweenPlayer::OnDisable()
{
    m_tween.Kill();
}

} // namespace pf
