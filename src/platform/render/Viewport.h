#pragma once

namespace pf
{

// The logical canvas: pixel art is drawn at this size and scaled to the window.
constexpr int kCanvasWidth = 480;
constexpr int kCanvasHeight = 270;
constexpr float kPixelsPerUnit = 27.0f;

// How the canvas is scaled to the window. The numbers are what the settings store keeps under
// kScalingKey.
enum class ScaleMode
{
    Fill = 0,         // the largest 16:9 picture the window holds, drawn sharp (see Window::Present)
    PixelPerfect = 1, // whole numbers only, letterboxed
};

constexpr const char* kScalingKey = "scaling";
constexpr const char* kFullscreenKey = "fullscreen";

// The window is never smaller than the canvas at 1x.
constexpr int kMinWindowWidth = 480;
constexpr int kMinWindowHeight = 270;

// Where the canvas lands in the window.
struct ViewportRect
{
    int x = 0;
    int y = 0;
    int w = kCanvasWidth;
    int h = kCanvasHeight;
};

// Pixel-perfect: a whole-number scale where the window allows, letterboxed. Fill: the largest 16:9
// rectangle that fits, centred. Both fit a window smaller than the canvas, keeping 16:9.
inline ViewportRect ComputeViewport(int windowWidth, int windowHeight, ScaleMode mode = ScaleMode::Fill)
{
    ViewportRect r;
    if (windowWidth <= 0 || windowHeight <= 0)
    {
        return r;
    }
    int sx = windowWidth / kCanvasWidth;
    int sy = windowHeight / kCanvasHeight;
    int scale = sx < sy ? sx : sy;
    if (scale >= 1 && mode == ScaleMode::PixelPerfect)
    {
        r.w = kCanvasWidth * scale;
        r.h = kCanvasHeight * scale;
    }
    else
    {
        // Fill, or smaller than the canvas: fit, keeping 16:9.
        if (static_cast<long long>(windowWidth) * kCanvasHeight <=
            static_cast<long long>(windowHeight) * kCanvasWidth)
        {
            r.w = windowWidth;
            r.h = static_cast<int>(static_cast<long long>(windowWidth) * kCanvasHeight / kCanvasWidth);
        }
        else
        {
            r.h = windowHeight;
            r.w = static_cast<int>(static_cast<long long>(windowHeight) * kCanvasWidth / kCanvasHeight);
        }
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

// The whole number the canvas is first scaled up by in fill mode before it is filtered down to the
// viewport: the next one at or above the viewport's scale.
inline int FillUpscale(const ViewportRect& v)
{
    int k = (v.w + kCanvasWidth - 1) / kCanvasWidth;
    int kh = (v.h + kCanvasHeight - 1) / kCanvasHeight;
    k = k > kh ? k : kh;
    return k < 1 ? 1 : k;
}

} // namespace pf
