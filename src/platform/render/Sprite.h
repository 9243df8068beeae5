#pragma once

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace pf
{

// A texture loaded by the renderer; opaque to game code (nullptr when running without one).
struct Texture;

// A rectangle of a sheet, with its pivot, drawn at a fixed number of pixels per world unit.
struct Sprite
{
    std::string name;
    Texture* texture = nullptr;
    int x = 0; // the rectangle in the sheet, in pixels, (0,0) top left
    int y = 0;
    int w = 0;
    int h = 0;
    float pivotX = 0.0f; // the pivot, in pixels from the rectangle's top-left corner
    float pivotY = 0.0f;
    float pixelsPerUnit = 27.0f;

    // Size in world units.
    Vec2 worldSize() const
    {
        return {static_cast<float>(w) / pixelsPerUnit, static_cast<float>(h) / pixelsPerUnit};
    }
};

// An event at a time of a clip: calls the behaviour operation registered under that name.
struct AnimationEvent
{
    float time = 0.0f;
    std::string operation;
};

// A frame list played at a rate, looping or not, with events at clip times.
struct AnimationClip
{
    std::string name;
    std::vector<const Sprite*> frames;
    float framesPerSecond = 10.0f;
    bool loop = true;
    std::vector<AnimationEvent> events;

    float length() const
    {
        return framesPerSecond > 0.0f ? static_cast<float>(frames.size()) / framesPerSecond : 0.0f;
    }
};

} // namespace pf
