#pragma once

#include "platform/render/Renderer.h"
#include "platform/render/Viewport.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace pf
{

// Where the game is shown: a resizable window whose 480x270 canvas texture is scaled to it, by whole
// numbers and letterboxed (pixel-perfect) or to the largest 16:9 picture (fill, drawn sharp), or
// (headless) a software canvas in memory.
class Window
{
public:
    // Set before the first Present for SaveWindowShot to have something to write.
    void KeepWindowShot() { m_keepWindowShot = true; }

    struct Options
    {
        std::string title = "Eight Fronts";
        int width = 960;
        int height = 540;
        bool vsync = true;
        bool fullscreen = false;
        bool resizable = true; // false: the canvas keeps its size and whatever shows it scales it
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window (initialises SDL video). False with SDL's reason in error.
    bool Open(const Options& options, std::string& error);
    // The window's own icon (the task switcher's and the title bar's): the rectangle x, y, w, h of a PNG.
    // False with the reason in error; the window keeps the system's icon then.
    bool SetIcon(const std::string& png, int x, int y, int w, int h, std::string& error);
    // A canvas in memory drawn by SDL's software renderer: screenshots and benchmarks without a display.
    bool OpenOffscreen(std::string& error);
    void Close();

    bool isOpen() const { return m_renderer != nullptr; }
    bool hasWindow() const { return m_window != nullptr; }
    SDL_Window* sdlWindow() const { return m_window; }
    SDL_Renderer* renderer() const { return m_renderer; }
    SdlDrawTarget& canvas() { return m_canvas; }

    // The window's size in the units of mouse positions (what Input::SetScreenSize takes).
    void GetSize(int& width, int& height) const;
    ViewportRect viewport() const;
    ScaleMode scaleMode() const { return m_scaleMode; }
    void SetScaleMode(ScaleMode mode) { m_scaleMode = mode; }

    // Points drawing at the canvas; call before drawing a frame.
    void BeginFrame();
    // Scales the canvas to the window and shows it (does nothing more offscreen).
    void Present();

    // Desktop fullscreen on and off (F11, Alt+Enter).
    void ToggleFullscreen();
    // A new size for the window (a page's canvas that follows the screen).
    void SetSize(int width, int height);
    void SetFullscreen(bool on);
    bool fullscreen() const { return m_fullscreen; }

    // Writes the canvas as drawn by the last frame (480x270) to a PNG file.
    bool SaveScreenshot(const std::string& path, std::string& error);
    // Writes the window's picture as the last Present showed it (window size, borders included).
    bool SaveWindowShot(const std::string& path, std::string& error);

private:
    void FillSideBars(const ViewportRect& v);
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_target = nullptr;   // the canvas texture of a window
    SDL_Texture* m_upscaled = nullptr; // fill mode: the canvas at a whole-number scale, filtered down
    int m_upscale = 0;
    SDL_Surface* m_windowShot = nullptr; // what the last Present showed, when a window shot was asked for
    bool m_keepWindowShot = false;
    ScaleMode m_scaleMode = ScaleMode::Fill;
    SDL_Surface* m_surface = nullptr; // the canvas of an offscreen renderer
    SdlDrawTarget m_canvas;
    bool m_fullscreen = false;
    int m_windowedWidth = 0; // the window's size before it went fullscreen (0: it started fullscreen)
    int m_windowedHeight = 0;
    bool PresentFill(const ViewportRect& v);
    bool SavePng(SDL_Surface* surface, const std::string& path, std::string& error);
    bool m_initedVideo = false;
};

} // namespace pf
