/*
 * Draws on a fixed 480x270 canvas and scales the result to a window or keeps it in memory. Open
 * builds a window, a renderer and a canvas texture; OpenOffscreen builds only a surface with a
 * software renderer on it, so m_target stays null, and the other methods use that to tell the two
 * setups apart. A frame runs from BeginFrame, which aims the renderer at the canvas and clears it,
 * through the caller's drawing, to Present, which scales the canvas into the rectangle from
 * viewport(). Close undoes either setup, including one that was only partly built.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <SDL_image.h>

namespace pf
{

Window::~Window()
{
    Close();
}

bool Window::Open(const Options& options, std::string& error)
{
    // Reopening starts from nothing: handles from an earlier Open or OpenOffscreen are released
    // before new ones overwrite them.
    Close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("cannot start the video: ") + SDL_GetError();
        return false;
    }
    // Set only once the subsystem has started, so that Close pairs each successful init with
    // exactly one quit. The failure paths below can therefore just call Close.
    m_initedVideo = true;
    // Nearest-neighbour scaling for pixel art.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Textured quads tinted by their vertex colour need none of the shader programs SDL's OpenGL
    // renderer would otherwise compile up front (its YUV and NV12 ones among them): the fixed-function
    // path draws the same pixels, and a software GL driver (Mesa's llvmpipe) keeps megabytes less.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    Uint32 flags = (options.resizable ? SDL_WINDOW_RESIZABLE : 0) |
                   (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
    if (m_window == nullptr)
    {
        error = std::string("cannot open the window: ") + SDL_GetError();
        Close();
        return false;
    }
    m_fullscreen = options.fullscreen;
    SDL_SetWindowMinimumSize(m_window, kMinWindowWidth, kMinWindowHeight);
    // Target-texture support is asked for because the canvas is itself a texture that gets drawn
    // into.
    Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    m_renderer = SDL_CreateRenderer(m_window, -1, rflags | SDL_RENDERER_ACCELERATED);
    // No accelerated renderer could be made, so the software one is tried with the same target and
    // vsync flags before giving up.
    if (m_renderer == nullptr)
    {
        m_renderer = SDL_CreateRenderer(m_window, -1, rflags | SDL_RENDERER_SOFTWARE);
    }
    if (m_renderer == nullptr)
    {
        error = std::string("cannot make a renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    m_target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kCanvasWidth,
                                 kCanvasHeight);
    if (m_target == nullptr)
    {
        error = std::string("cannot make the canvas texture: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_SetTextureScaleMode(m_target, SDL_ScaleModeNearest);
    m_canvas.SetRenderer(m_renderer);
    return true;
}

bool Window::SetIcon(const std::string& png, int x, int y, int w, int h, std::string& error)
{
    if (m_window == nullptr)
    {
        error = "no window to give an icon";
        return false;
    }
    SDL_Surface* sheet = IMG_Load(png.c_str());
    if (sheet == nullptr)
    {
        error = png + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect from{x, y, w, h};
    // With blending off, the sheet's alpha is copied into the icon as it is; a blended copy would
    // mix the pixels with the icon's empty background instead. The chain stops at the first
    // failure, so a null icon is never blitted to.
    bool ok = icon != nullptr && SDL_SetSurfaceBlendMode(sheet, SDL_BLENDMODE_NONE) == 0 &&
              SDL_BlitSurface(sheet, &from, icon, nullptr) == 0;
    if (ok)
    {
        SDL_SetWindowIcon(m_window, icon);
    }
    else
    {
        error = png + ": " + SDL_GetError();
    }
    // SDL keeps its own copy of the icon, and SDL_FreeSurface accepts null, so both surfaces are
    // released here on success and failure alike.
    SDL_FreeSurface(icon);
    SDL_FreeSurface(sheet);
    return ok;
}

// Needs neither a window nor the video subsystem. Drawing lands directly in m_surface, and Present
// returns early because there is no canvas texture.
bool Window::OpenOffscreen(std::string& error)
{
    Close();
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m_surface == nullptr)
    {
        error = std::string("cannot make the canvas: ") + SDL_GetError();
        return false;
    }
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (m_renderer == nullptr)
    {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        Close();
        return false;
    }
    m_canvas.SetRenderer(m_renderer);
    return true;
}

// Each handle is tested and then nulled, so repeated calls do nothing more. The order matters: the
// canvas lets go of the renderer first, textures go before the renderer that owns them, and the
// renderer goes before the surface or window it draws on.
void Window::Close()
{
    m_canvas.SetRenderer(nullptr);
    if (m_upscaled != nullptr)
    {
        SDL_DestroyTexture(m_upscaled);
        m_upscaled = nullptr;
        m_upscale = 0;
    }
    if (m_windowShot != nullptr)
    {
        SDL_FreeSurface(m_windowShot);
        m_windowShot = nullptr;
    }
    if (m_target != nullptr)
    {
        SDL_DestroyTexture(m_target);
        m_target = nullptr;
    }
    if (m_renderer != nullptr)
    {
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    }
    if (m_surface != nullptr)
    {
        SDL_FreeSurface(m_surface);
        m_surface = nullptr;
    }
    if (m_window != nullptr)
    {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_initedVideo)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_initedVideo = false;
    }
}

void Window::GetSize(int& width, int& height) const
{
    width = kCanvasWidth;
    height = kCanvasHeight;
    if (m_window != nullptr)
    {
        SDL_GetWindowSize(m_window, &width, &height);
    }
}

// Worked out afresh on each call from the renderer's output size, so a resize or a new scale mode
// takes effect at the next Present without being announced.
ViewportRect Window::viewport() const
{
    int w = kCanvasWidth, h = kCanvasHeight;
    if (m_window != nullptr && m_renderer != nullptr)
    {
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
    }
    return ComputeViewport(w, h, m_scaleMode);
}

void Window::BeginFrame()
{
    if (m_renderer == nullptr)
    {
        return;
    }
    if (m_target != nullptr)
    {
        SDL_SetRenderTarget(m_renderer, m_target);
    }
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
}

void Window::Present()
{
    if (m_renderer == nullptr || m_target == nullptr)
    {
        return;
    }
    // Drawing since BeginFrame went into the canvas texture; a null target switches back to the
    // window. The black clear that follows is what shows as the frame wherever the picture does
    // not reach.
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    ViewportRect v = viewport();
    SDL_Rect dst = {v.x, v.y, v.w, v.h};
    // True when both sides are exact multiples of the canvas. A 1920x1080 viewport is 4x and is
    // copied directly; 1280x720 is 2.67x and goes through PresentFill.
    bool whole = v.w % kCanvasWidth == 0 && v.h % kCanvasHeight == 0;
    if (whole && m_upscaled != nullptr)
    {
        // Back at a whole-number scale (out of fullscreen, say): the upscaled canvas is megabytes.
        SDL_DestroyTexture(m_upscaled);
        m_upscaled = nullptr;
        m_upscale = 0;
    }
    // If the upscaled texture cannot be used, the direct nearest-neighbour copy still shows the
    // picture, with canvas pixels of uneven size.
    if (whole || !PresentFill(v))
    {
        SDL_RenderCopy(m_renderer, m_target, nullptr, &dst);
    }
    FillSideBars(v);
    if (m_keepWindowShot)
    {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
        // The surface is reused from frame to frame and remade only when the output size changes.
        if (m_windowShot == nullptr || m_windowShot->w != w || m_windowShot->h != h)
        {
            SDL_FreeSurface(m_windowShot);
            m_windowShot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        }
        if (m_windowShot != nullptr)
        {
            SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, m_windowShot->pixels,
                                 m_windowShot->pitch);
        }
    }
    // Comes after the read-back above, because the back buffer's contents are not dependable once
    // it has been presented.
    SDL_RenderPresent(m_renderer);
}

// Returns false when the picture did not reach the window, leaving Present to draw it directly.
// For a 1280x720 viewport k is 3: the canvas goes up to 1440x810, then is filtered down to
// 1280x720.
bool Window::PresentFill(const ViewportRect& v)
{
    // Nearest-neighbour up to the next whole number keeps every pixel square; only the last step down
    // to the viewport blends, over less than one canvas pixel.
    int k = FillUpscale(v);
    if (k != m_upscale)
    {
        if (m_upscaled != nullptr)
        {
            SDL_DestroyTexture(m_upscaled);
        }
        // Recorded before the texture is made, so a size that failed is not tried again every
        // frame; the null check below catches it until k changes.
        m_upscale = k;
        m_upscaled = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       kCanvasWidth * k, kCanvasHeight * k);
        if (m_upscaled == nullptr)
        {
            return false;
        }
        SDL_SetTextureScaleMode(m_upscaled, SDL_ScaleModeLinear);
    }
    if (m_upscaled == nullptr)
    {
        return false;
    }
    SDL_SetRenderTarget(m_renderer, m_upscaled);
    SDL_RenderCopy(m_renderer, m_target, nullptr, nullptr);
    SDL_SetRenderTarget(m_renderer, nullptr);
    SDL_Rect dst = {v.x, v.y, v.w, v.h};
    return SDL_RenderCopy(m_renderer, m_upscaled, nullptr, &dst) == 0;
}

// Goes by the rectangle, not the scale mode: a 2560x1080 window gives a 1920x1080 picture at x 320
// in either mode, so both get filled bars.
void Window::FillSideBars(const ViewportRect& v)
{
    // A screen wider than the picture it fills from top to bottom: each side bar carries on the picture's
    // own edge, row by row, dimmed so that the playfield stands out, rather than black. A picture framed
    // on every side (pixel-perfect) keeps its black frame.
    if (v.x <= 0 || v.y != 0 || m_target == nullptr)
    {
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    const SDL_Rect leftEdge = {0, 0, 1, kCanvasHeight};
    const SDL_Rect rightEdge = {kCanvasWidth - 1, 0, 1, kCanvasHeight};
    const SDL_Rect leftBar = {0, v.y, v.x, v.h};
    // The right bar takes whatever width is left, since halving an odd remainder rounds down. In a
    // 1368x768 window the picture is 1365 wide at x 1, leaving 1 pixel on the left and 2 on the
    // right.
    const SDL_Rect rightBar = {v.x + v.w, v.y, w - (v.x + v.w), v.h};
    // The tint belongs to the texture, not to one copy, so it has to go back to 255 afterwards or
    // the next frame's picture would be dimmed too. At 96 a channel value of 200 comes out near
    // 75.
    SDL_SetTextureColorMod(m_target, 96, 96, 96);
    SDL_RenderCopy(m_renderer, m_target, &leftEdge, &leftBar);
    SDL_RenderCopy(m_renderer, m_target, &rightEdge, &rightBar);
    SDL_SetTextureColorMod(m_target, 255, 255, 255);
}

void Window::SetSize(int width, int height)
{
    if (m_window != nullptr)
    {
        SDL_SetWindowSize(m_window, width, height);
    }
}

void Window::ToggleFullscreen()
{
    SetFullscreen(!m_fullscreen);
}

void Window::SetFullscreen(bool on)
{
    // Asking for the current state again must do nothing: a second "on" would overwrite the
    // remembered windowed size with the fullscreen one.
    if (m_window == nullptr || on == m_fullscreen)
    {
        return;
    }
    if (on)
    {
        SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
    }
    m_fullscreen = on;
    SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on && m_windowedWidth > 0 && m_windowedHeight > 0)
    {
        // Sized again as a resize would: back from fullscreen, SDL may keep drawing at the fullscreen size
        // into the smaller window (the picture cropped) until the window's size changes.
        SDL_SetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
    }
}

// Saves the canvas at 480x270 whatever the window's size, so scaling and side bars are not in it;
// SaveWindowShot gives those.
bool Window::SaveScreenshot(const std::string& path, std::string& error)
{
    if (m_renderer == nullptr)
    {
        error = path + ": nothing was drawn";
        return false;
    }
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr)
    {
        error = std::string("cannot make the screenshot: ") + SDL_GetError();
        return false;
    }
    bool ok = true;
    if (m_target != nullptr)
    {
        // The read takes pixels from the current target, so the canvas is selected for it and the
        // earlier target put back, which lets a frame in progress carry on.
        SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
        SDL_SetRenderTarget(m_renderer, m_target);
        ok = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) ==
             0;
        SDL_SetRenderTarget(m_renderer, previous);
    }
    else
    {
        // The renderer may still hold queued draw commands; without the flush, the blit from its
        // surface could miss them.
        SDL_RenderFlush(m_renderer);
        ok = SDL_BlitSurface(m_surface, nullptr, shot, nullptr) == 0;
    }
    ok = ok && SavePng(shot, path, error);
    // SavePng fills in its own message, so this one covers a failed read or blit.
    if (!ok && error.empty())
    {
        error = path + ": cannot write the screenshot (" + SDL_GetError() + ")";
    }
    SDL_FreeSurface(shot);
    return ok;
}

// The caller keeps ownership of the surface; only the converted copy is freed here.
bool Window::SavePng(SDL_Surface* surface, const std::string& path, std::string& error)
{
    // The picture is opaque; a PNG without alpha reads the same in every viewer.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    bool ok = rgb != nullptr && IMG_SavePNG(rgb, path.c_str()) == 0;
    SDL_FreeSurface(rgb);
    if (!ok)
    {
        error = path + ": cannot write the screenshot (" + SDL_GetError() + ")";
    }
    return ok;
}

bool Window::SaveWindowShot(const std::string& path, std::string& error)
{
    // A picture exists only after a Present made while m_keepWindowShot was set, and Close
    // discards it.
    if (m_windowShot == nullptr)
    {
        error = path + ": no window picture was shown";
        return false;
    }
    return SavePng(m_windowShot, path, error);
}

} // namespace pf
