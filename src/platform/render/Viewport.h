#pragma once

namespace pf
{

// The logical canvas: pixel art is drawn at this size and scaled to the window.
constexpr int kCanvasWidth = 480;
constexpr int kCanvasHeight = 270;
constexpr float kPixelsPerUnit = 27.0f;

// Where the canvas lands in the window: a whole-number scale where the window allows, letterboxed.
struct ViewportRect
{
    int x = 0;
    int y = 0;
    int w = kCanvasWidth;
    int h = kCanvasHeight;
};

inline ViewportRect ComputeViewport(int windowWidth, int windowHeight)
{
    ViewportRect r;
    if (windowWidth <= 0 || windowHeight <= 0)
    {
        return r;
    }
    int sx = windowWidth / kCanvasWidth;
    int sy = windowHeight / kCanvasHeight;
    int scale = sx < sy ? sx : sy;
    if (scale >= 1)
    {
        r.w = kCanvasWidth * scale;
        r.h = kCanvasHeight * scale;
    }
    else
    {
        // Smaller than the canvas: fit, keeping 16:9.
        float fx = static_cast<float>(windowWidth) / kCanvasWidth;
        float fy = static_cast<float>(windowHeight) / kCanvasHeight;
        float f = fx < fy ? fx : fy;
        r.w = static_cast<int>(kCanvasWidth * f);
        r.h = static_cast<int>(kCanvasHeight * f);
    }
    r.x = (windowWidth - r.w) / 2;
    r.y = (windowHeight - r.h) / 2;
    return r;
}

// A window pixel in canvas pixels ((0,0) top left of the canvas); may fall outside it.
inline void WindowToCanvas(const ViewportRect& v, float wx, float wy, float& cx, float& cy)
{
    cx = (wx - static_cast<float>(v.x)) * kCanvasWidth / static_cast<float>(v.w);
    cy = (wy - static_cast<float>(v.y)) * kCanvasHeight / static_cast<float>(v.h);
}

} // namespace pf
