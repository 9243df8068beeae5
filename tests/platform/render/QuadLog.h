/*
 * Keeps a copy of each quad in call order, so a test can check drawing without a window. Other
 * drawing calls leave no trace, and quads pile up until the caller clears the list.
 */
#pragma once

#include "platform/render/Renderer.h"

#include <vector>

namespace pf::test
{

// A canvas that remembers every quad instead of drawing it.
class QuadLog : public CanvasTarget
{
public:
    std::vector<SpriteQuad> quads;
    void DrawQuad(const SpriteQuad& q) override { quads.push_back(q); }
    void DrawSprite(const Sprite&, float, float, bool, Color, float, float) override {}
    void DrawSpriteStretched(const Sprite&, float, float, float, float, Color) override {}
    void FillRect(float, float, float, float, Color) override {}
    void DrawRect(float, float, float, float, Color) override {}
    void DrawLine(float, float, float, float, Color) override {}
};

} // namespace pf::test
