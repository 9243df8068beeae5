#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

#include <vector>

namespace pf
{
class GameObject;
class Registry;
class Sprite;
} // namespace pf

namespace game
{

// The look of the side stages' pits: over each kill zone under the floor, a dark shaft that falls away
// out of the view, with a lip on the land either side, in the stage's own style (the stage table names
// which). Laid down once, before the first stage, on the kill zones themselves, so they come and go
// with their stage.
class PitLook : public pf::Behaviour
{
public:
    // One entry per look, in the order the stage table counts them: a column of the shaft (a unit wide,
    // from the floor's top to the bottom of the view), the land at its left lip and at its right.
    std::vector<const pf::Sprite*> Shafts;
    std::vector<const pf::Sprite*> LipsLeft;
    std::vector<const pf::Sprite*> LipsRight;

    static constexpr int kSortingOrder = -89; // over the ground's tiles, under everything that moves
    static constexpr float kDepth = 2.0f;     // from the floor's top to the kill zone's bottom

    void OnStart() override;

    // Lays the look's pieces on one kill zone, a unit apart: a shaft column per unit of its width and a
    // lip beyond each end. The number of pieces laid.
    int Dress(pf::GameObject& zone, int look);

    static void Register(pf::Registry& registry);

private:
    void Piece(pf::GameObject& zone, const pf::Sprite* sprite, pf::Vec2 topLeft);
};

} // namespace game
