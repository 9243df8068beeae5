/*
 * At the start, finds the objects tagged as kill zones, looks up the stage of each through the
 * root object it hangs under, and lays that stage's shaft and lip sprites over it. The pieces are
 * children of the zone and are placed from its collider box, so a zone without a BoxCollider stays
 * bare.
 */
#include "game/PitLook.h"

#include "game/IGameController.h"
#include "game/StageTable.h"
#include "game/Tags.h"
#include "platform/content/Registry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"

#include <cmath>
#include <cstddef>

namespace game
{

namespace
{

// The stage whose root holds o, or 0.
int StageOf(const pf::GameObject& o, const IGameController& gc)
{
    const pf::GameObject* root = &o;
    while (root->parent() != nullptr)
    {
        root = root->parent();
    }
    for (std::size_t i = 0; i < gc.State.size(); ++i)
    {
        if (gc.State[i] == root)
        {
            // State[0] is stage 1, which leaves 0 free for objects under no stage's root.
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

} // namespace

void PitLook::Register(pf::Registry& registry)
{
    registry.Class<PitLook>("PitLook")
        .Field("Shafts", &PitLook::Shafts)
        .Field("LipsLeft", &PitLook::LipsLeft)
        .Field("LipsRight", &PitLook::LipsRight);
}

void PitLook::OnStart()
{
    const IGameController* gc = IGameController::Instance;
    if (gc == nullptr)
    {
        return;
    }
    // Walked by index: the pieces laid join the list as it is walked, and are no kill zones.
    const std::vector<pf::GameObject*>& all = scene().objects();
    const std::size_t count = all.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        pf::GameObject* o = all[i];
        if (!o->CompareTag(tags::BoxDie))
        {
            continue;
        }
        const StageInfo* stage = FindStage(StageOf(*o, *gc));
        if (stage != nullptr && stage->pitLook >= 0)
        {
            Dress(*o, stage->pitLook);
        }
    }
}

int PitLook::Dress(pf::GameObject& zone, int look)
{
    const pf::BoxCollider* box = zone.GetComponent<pf::BoxCollider>();
    const std::size_t k = static_cast<std::size_t>(look);
    // Checked before anything is laid, so a look missing from one of the three lists lays nothing
    // rather than a shaft without its lips.
    if (box == nullptr || look < 0 || k >= Shafts.size() || k >= LipsLeft.size() || k >= LipsRight.size())
    {
        return 0;
    }
    const pf::Vec2 centre = zone.transform().position() + box->offset();
    const float left = centre.x - box->size().x * 0.5f;
    // y grows upward, so this is the box's bottom edge raised by kDepth. A box 3 wide and 1 high
    // centred on (10, 0) gives left 8.5 and top 1.5: shafts at 8.5, 9.5 and 10.5, lips at 7.5 and
    // 11.5, 5 pieces in all.
    const float top = centre.y - box->size().y * 0.5f + kDepth;
    // Rounded, since a width of 2.999 cast straight to int would lose a column.
    const int columns = static_cast<int>(std::lround(box->size().x));
    for (int c = 0; c < columns; ++c)
    {
        Piece(zone, Shafts[k], {left + static_cast<float>(c), top});
    }
    Piece(zone, LipsLeft[k], {left - 1.0f, top});
    Piece(zone, LipsRight[k], {left + static_cast<float>(columns), top});
    return columns + 2;
}

void PitLook::Piece(pf::GameObject& zone, const pf::Sprite* sprite, pf::Vec2 topLeft)
{
    pf::GameObject* piece = scene().Create("pit", &zone);
    piece->transform().SetPosition(topLeft);
    auto* renderer = piece->AddComponent<pf::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->sortingOrder = kSortingOrder;
}

} // namespace game
