#pragma once

#include "platform/core/Behaviour.h"

namespace pf
{
class Registry;
class SpriteRenderer;
} // namespace pf

namespace game
{

// The waterfall behind the climb: scrolls its texture down its height, scrollSpeed lengths a second.
class ScollBgWater : public pf::Behaviour
{
public:
    float scrollSpeed = 0.5f;
    pf::SpriteRenderer* material = nullptr; // the waterfall's renderer, whose material scrolls

    void OnTick() override;

    static void Register(pf::Registry& registry);
};

} // namespace game
