#include "platform/app/App.h"

#include "platform/audio/Audio.h"
#include "platform/core/InputText.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputRecording.h"
#include "platform/input/MonkeyInput.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Viewport.h"
#include "platform/render/Window.h"
#include "platform/ui/Ui.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

namespace pf
{

namespace
{

// Taken while the program's statics are set up, before main: the launch, for the first-frame line.
const std::chrono::steady_clock::time_point s_launch = std::chrono::steady_clock::now();
} // namespace

namespace
{

// The most steps one drawn frame may run; Frame drops the backlog that is left after them.
constexpr int kMaxCatchUpSteps = 4;

// One run of the game: the world, what shows it and where its input comes from.
class App
{
public:
    App(const AppOptions& options, const AppHooks& hooks) : m_options(options), m_hooks(hooks) {}
    int Run();

private:
    bool Start();
    // Start's steps, in order; each prints its own error line and returns false on it.
    bool OpenInput(std::uint64_t& seed); // random play or a replay, whose seed wins
    bool OpenWorld(std::uint64_t seed, std::string& settingsDir);
    bool OpenDisplay(const std::string& settingsDir);
    bool OpenWindow(const std::string& settingsDir);
    bool BuildGame();
    bool OpenRecording(std::uint64_t seed);
    void SetEndFrame();
    bool Frame(); // one frame of the window's loop; false when the game is over
    int Finish(); // saves the settings, closes the recording; the exit status
    void StepOnce();
    void HandleEvent(const SDL_Event& ev);
    void Draw();
    void ApplyDisplaySettings();
    void SetWindowIcon();
    bool IsFullscreen() const;
    // The page around the browser's canvas: its size, its card over the game.
    void FollowPage();
    void UpdatePointer();
    bool WriteScreenshot();
    bool replaying() const { return m_replayer && !m_replayer->Finished(m_world->time().frameCount); }
    // Live input from the window is ignored while a replay or the monkey plays.
    bool scripted() const { return replaying() || m_monkey != nullptr; }
    void MonkeyEvents(std::vector<InputEvent>& out);
    bool Check(std::uint64_t frame);
    // Plays a kept recording in the window in place of the game (a fresh game built for it, with
    // settings in memory), and builds the player's game again when it ends or the player leaves it.
    void StartWatching(const std::string& path);
    void StopWatching();
    bool Rebuild();
    // The keys and taps of the player while a recording is watched: pause, faster, leave.
    bool WatchControl(const SDL_Event& ev);

    AppOptions m_options;       // a copy: a replay's settings lines fill in the game's options
    AppOptions m_playerOptions; // the options of the player's own game, while a recording is watched
    bool m_watchOn = false;
    bool m_watchLeave = false;
    AppHooks m_hooks;
    // Destroyed in reverse: the world (whose sprites point into the assets), the assets, then the window.
    Window m_window;
    std::unique_ptr<AudioDevice> m_audio; // outlives the world's audio sources
    std::unique_ptr<Assets> m_assets;
    std::unique_ptr<World> m_world;
    std::unique_ptr<Renderer> m_renderer;
    std::unique_ptr<InputReplayer> m_replayer;
    std::unique_ptr<MonkeyInput> m_monkey;
    MonkeyInput::View m_monkeyView;
    std::vector<UiRect> m_targets;
    InputRecorder m_recorder;
    InputBackend m_backend;
    InputMapper m_mapper;
    std::vector<InputEvent> m_live; // translated from SDL, waiting for the next step
    std::vector<InputEvent> m_step; // what the next step gets
    std::size_t m_nextSnapshot = 0;
    std::uint64_t m_endFrame = std::numeric_limits<std::uint64_t>::max();
    bool m_running = true;
    bool m_firstFrameSaid = false; // "first frame after N ms", once, on standard error
    bool m_sdlEvents = false;
    bool m_broken = false; // a check failed: the run stops
    // The mouse pointer: shown over menus and for a moment after it moves, hidden while playing.
    bool m_mouseInWindow = false;
    Vec2 m_mousePixels;
    double m_mouseMovedAt = -1.0e9;
    double m_now = 0.0;
    int m_cursorShown = -1; // as last told to SDL (-1: not yet)
    // The window's real-time loop.
    double m_frequency = 1.0;
    Uint64 m_last = 0;
    double m_accumulator = 0.0;
    bool m_replayEndSaid = false;
    bool m_fullscreenWanted = false;     // the setting as last applied
    double m_fullscreenAskedAt = -1.0e9; // when the page's fullscreen was last asked for
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    bool m_pageHidden = false;
    int m_status = 0;
};

bool App::Start()
{
    std::uint64_t seed = m_options.seed;
    std::string settingsDir;
    if (!OpenInput(seed) || !OpenWorld(seed, settingsDir) || !OpenDisplay(settingsDir) || !BuildGame() ||
        !OpenRecording(seed))
    {
        return false;
    }
    SetEndFrame();
    return true;
}

bool App::OpenInput(std::uint64_t& seed)
{
    if (m_options.monkey)
    {
        seed = m_options.seedGiven ? m_options.seed : m_options.monkeySeed;
        m_monkey = std::make_unique<MonkeyInput>(m_options.monkeySeed);
    }
    if (!m_options.replayPath.empty())
    {
        Recording recording;
        std::string error;
        if (!LoadRecording(m_options.replayPath, recording, error))
        {
            std::fprintf(stderr, "eightfronts: %s\n", error.c_str());
            return false;
        }
        if (recording.hasSeed)
        {
            seed = recording.seed;
        }
        if (!ApplyRecordedOptions(recording, m_options, error))
        {
            std::fprintf(stderr, "eightfronts: %s: %s\n", m_options.replayPath.c_str(), error.c_str());
            return false;
        }
        m_replayer = std::make_unique<InputReplayer>(std::move(recording));
    }
    return true;
}

bool App::OpenWorld(std::uint64_t seed, std::string& settingsDir)
{
    const World::Watching watching = m_world ? m_world->watching() : World::Watching{};
    m_world = std::make_unique<World>(seed);
    m_world->watching() = watching;
    m_world->tape().Enable();
    // A replay or a headless run must not depend on this machine's settings: without --settings it gets a
    // fresh store in memory. So does a kept run being watched, whatever --settings says.
    settingsDir = m_watchOn ? std::string() : m_options.settingsDir;
    if (settingsDir.empty() && !m_options.headless && m_options.replayPath.empty())
    {
        settingsDir = UserDataFolder();
    }
    m_world->settings().Open(settingsDir);
    // Live input goes through the player's bindings; a replay through those it was recorded with (the
    // defaults unless its "key-ACTION" and "pad-ACTION" lines say otherwise), whatever the settings hold.
    m_mapper.SetBindings(&m_world->bindings());
    if (m_replayer)
    {
        for (const auto& [name, value] : m_replayer->recording().settings)
        {
            if (name == kTouchFirstLine)
            {
                m_world->input().touchFirst = value == "1";
            }
        }
        std::string error;
        if (!ApplyRecordedBindings(m_replayer->recording(), m_world->bindings(), error))
        {
            std::fprintf(stderr, "eightfronts: %s: %s\n", m_options.replayPath.c_str(), error.c_str());
            return false;
        }
    }
    else
    {
        m_world->bindings().Load(m_world->settings());
    }
    return true;
}

// The window, once: SDL's events and pads, the fullscreen setting, the icon; the input learns its size.
bool App::OpenWindow(const std::string& settingsDir)
{
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
    {
        std::fprintf(stderr, "eightfronts: cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    m_sdlEvents = true;
    m_backend.LoadPadMappings(settingsDir);
    Window::Options wo;
    if (m_options.fullscreen)
    {
        m_world->settings().SetInt(kFullscreenKey, 1);
    }
    // A page is never fullscreen before the player's first tap: the option shows what is.
    wo.fullscreen =
        m_world->settings().GetIntInRange(kFullscreenKey, 0, 0, 1) != 0 && !host::PageOwnsFullscreen();
    m_fullscreenWanted = m_world->settings().GetIntInRange(kFullscreenKey, 0, 0, 1) != 0;
    wo.vsync = m_options.vsync;
    wo.resizable = !host::PageScalesWindow();
    std::string error;
    if (!m_window.Open(wo, error))
    {
        std::fprintf(stderr, "eightfronts: %s\n", error.c_str());
        return false;
    }
    SetWindowIcon();
    if (!m_options.windowShotPath.empty())
    {
        m_window.KeepWindowShot();
    }
    int w = 0, h = 0;
    m_window.GetSize(w, h);
    m_world->input().SetScreenSize(w, h);
    return true;
}

bool App::OpenDisplay(const std::string& settingsDir)
{
    m_assets = std::make_unique<Assets>(m_options.assetsDir);
    m_renderer = std::make_unique<Renderer>(*m_world);
    m_renderer->drawColliders = [this](DrawTarget& target, const CanvasView& view)
    { DrawColliderOutlines(*m_world, target, view); };

    std::string error;
    if (!m_options.headless && !m_window.isOpen())
    {
        if (!OpenWindow(settingsDir))
        {
            return false;
        }
    }
    else if (!m_options.headless)
    {
        int w = 0, h = 0;
        m_window.GetSize(w, h);
        m_world->input().SetScreenSize(w, h);
    }
    if (!m_options.headless)
    {
        // A player's own game on a touchscreen speaks of the on-screen controls from the start; a
        // replay keeps the device it was recorded on (its "touch-first" line).
        if (!m_replayer && host::HasTouchScreen())
        {
            m_world->input().touchFirst = true;
        }
        m_world->canQuit = host::CanQuit();
        m_world->shareText = [](const std::string& text) { return host::ShareText(text); };
    }
    else if (!m_options.screenshotPath.empty())
    {
        if (!m_window.OpenOffscreen(error))
        {
            std::fprintf(stderr, "eightfronts: %s\n", error.c_str());
            return false;
        }
    }
    if (!m_assets->SetRenderer(m_window.renderer(), error))
    {
        std::fprintf(stderr, "eightfronts: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool App::BuildGame()
{
    // Before the game loads its sounds, so that they are made for the device (or silent, headless).
    m_audio = std::make_unique<AudioDevice>(m_options.headless ? AudioBackend::Null : AudioBackend::Sdl);
    if (!m_options.headless)
    {
        host::StartAudio();
    }
    std::string error;
    if (m_hooks.buildGame && !m_hooks.buildGame(*m_world, *m_assets, m_options, error))
    {
        std::fprintf(stderr, "eightfronts: %s\n", error.c_str());
        return false;
    }
    return true;
}

// The recording begins with the seed and every setting the game plays by that is not the default.
bool App::OpenRecording(std::uint64_t seed)
{
    std::vector<std::pair<std::string, std::string>> recordedSettings;
    for (const AppGameOption& g : m_options.gameOptions)
    {
        if (g.recorded && !g.values.empty() && g.value != g.values.front())
        {
            recordedSettings.emplace_back(g.name.substr(2), g.value);
        }
    }
    for (const auto& line : m_world->bindings().RecordingLines())
    {
        recordedSettings.push_back(line);
    }
    if (m_world->input().touchFirst != kTouchFirstBuild)
    {
        recordedSettings.emplace_back(kTouchFirstLine, m_world->input().touchFirst ? "1" : "0");
    }
    if (m_hooks.recordedSettings)
    {
        m_hooks.recordedSettings(*m_world, recordedSettings);
    }
    std::string error;
    if (!m_options.recordPath.empty() && !m_recorder.isOpen() &&
        !m_recorder.Open(m_options.recordPath, seed, recordedSettings, error))
    {
        std::fprintf(stderr, "eightfronts: %s\n", error.c_str());
        return false;
    }
    return true;
}

void App::SetEndFrame()
{
    if (m_options.frames >= 0)
    {
        m_endFrame = static_cast<std::uint64_t>(m_options.frames);
    }
    if (m_options.headless)
    {
        if (m_replayer)
        {
            m_endFrame = std::min(m_endFrame, m_replayer->endFrame());
        }
        else if (m_options.frames < 0)
        {
            m_endFrame = 600;
        }
    }
}

void App::StepOnce()
{
    World& world = *m_world;
    std::uint64_t frame = world.time().frameCount;
    m_step.clear();
    if (replaying())
    {
        m_replayer->TakeEvents(frame, m_step);
    }
    else if (m_monkey)
    {
        MonkeyEvents(m_step);
    }
    else
    {
        m_step.swap(m_live);
    }
    m_live.clear();
    for (const InputEvent& e : m_step)
    {
        m_recorder.Write(frame, e);
        world.tape().Add(frame, e);
        m_mapper.Feed(e, world.input());
    }
    world.Step();
    if (!Check(frame))
    {
        m_broken = true;
        m_running = false;
    }
    if (m_monkey && world.quitRequested())
    {
        // Random play presses every button, QUIT too: the run goes on for as long as it was asked to.
        world.CancelQuit();
    }

    const auto& snaps = m_options.snapshotFrames;
    while (m_nextSnapshot < snaps.size() && snaps[m_nextSnapshot] < frame)
    {
        m_nextSnapshot += 1;
    }
    if (m_nextSnapshot < snaps.size() && snaps[m_nextSnapshot] == frame)
    {
        if (m_hooks.snapshot)
        {
            m_hooks.snapshot(world, frame);
        }
        m_nextSnapshot += 1;
    }
}

void App::MonkeyEvents(std::vector<InputEvent>& out)
{
    World& world = *m_world;
    const int sw = world.input().screenWidth();
    const int sh = world.input().screenHeight();
    const ViewportRect v = ComputeViewport(sw, sh);
    const float fw = static_cast<float>(sw > 0 ? sw : 1);
    const float fh = static_cast<float>(sh > 0 ? sh : 1);
    // Canvas pixels (y up) to fractions of the window (y down).
    auto fraction = [&](float cx, float cy) -> Vec2
    {
        return {(static_cast<float>(v.x) + cx * static_cast<float>(v.w) / kCanvasWidth) / fw,
                (static_cast<float>(v.y) + (kCanvasHeight - cy) * static_cast<float>(v.h) / kCanvasHeight) /
                    fh};
    };
    world.ui().PointerTargets(m_targets);
    m_monkeyView.targets.clear();
    for (const UiRect& r : m_targets)
    {
        const Vec2 topLeft = fraction(r.x, r.yMax());
        const Vec2 bottomRight = fraction(r.xMax(), r.y);
        m_monkeyView.targets.push_back({topLeft, bottomRight});
    }
    m_monkeyView.menu = world.ui().focusedPanel() != nullptr;
    m_monkeyView.Lean(m_hooks.monkeyWay ? m_hooks.monkeyWay(world) : MonkeyWay{});
    m_monkey->Step(m_monkeyView, out);
}

bool App::Check(std::uint64_t frame)
{
    if ((!m_monkey && !m_replayer) || !m_hooks.check)
    {
        return true;
    }
    std::string what;
    if (m_hooks.check(*m_world, frame, what))
    {
        return true;
    }
    if (m_monkey)
    {
        std::fprintf(stderr, "eightfronts: monkey %llu broke at frame %llu: %s\n",
                     static_cast<unsigned long long>(m_options.monkeySeed),
                     static_cast<unsigned long long>(frame), what.c_str());
    }
    else
    {
        std::fprintf(stderr, "eightfronts: replay %s broke at frame %llu: %s\n", m_options.replayPath.c_str(),
                     static_cast<unsigned long long>(frame), what.c_str());
    }
    return false;
}

void App::HandleEvent(const SDL_Event& ev)
{
    if (m_watchOn && WatchControl(ev))
    {
        return;
    }
    switch (ev.type)
    {
    case SDL_QUIT:
        m_running = false;
        return;
    case SDL_DROPFILE:
        if (ev.drop.file != nullptr)
        {
            m_world->DropFile(ev.drop.file);
            SDL_free(ev.drop.file);
        }
        return;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        {
            int w = 0, h = 0;
            m_window.GetSize(w, h);
            m_world->input().SetScreenSize(w, h);
        }
        else if (ev.window.event == SDL_WINDOWEVENT_LEAVE)
        {
            m_mouseInWindow = false;
        }
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            m_world->settings().Flush(); // the player may not come back
        }
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !scripted())
        {
            m_backend.Release();
            InputEvent lost;
            lost.kind = InputEvent::Kind::FocusLost;
            m_live.push_back(lost);
        }
        return;
    case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID)
        {
            m_mouseInWindow = true;
            m_mousePixels = {static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)};
            m_mouseMovedAt = m_now;
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        m_mouseMovedAt = -1.0e9;
        break;
    case SDL_KEYDOWN:
        m_mouseMovedAt = -1.0e9; // the keys took over: the pointer hides during play
        if (ev.key.repeat == 0)
        {
            SDL_Keycode k = ev.key.keysym.sym;
            bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))
            {
                // Through the setting, which the options panel shows and the next frame applies.
                m_world->settings().SetInt(kFullscreenKey, IsFullscreen() ? 0 : 1);
                ApplyDisplaySettings();
            }
            else if (k == SDLK_F3)
            {
                m_renderer->showColliders = !m_renderer->showColliders;
            }
        }
        break;
    default:
        break;
    }
    int w = 0, h = 0;
    m_window.GetSize(w, h);
    std::size_t before = m_live.size();
    m_backend.Translate(ev, w, h, m_live);
    if (scripted())
    {
        // A replay (until it ends) or the monkey is the only source of the game's input.
        m_live.resize(before);
    }
}

bool App::IsFullscreen() const
{
    return host::PageOwnsFullscreen() ? host::PageIsFullscreen() : m_window.fullscreen();
}

void App::ApplyDisplaySettings()
{
    Settings& settings = m_world->settings();
    m_window.SetScaleMode(static_cast<ScaleMode>(settings.GetIntInRange(kScalingKey, 0, 0, 1)));
    const bool want = settings.GetIntInRange(kFullscreenKey, 0, 0, 1) != 0;
    if (!host::PageOwnsFullscreen())
    {
        m_window.SetFullscreen(want);
        return;
    }
    // The page's fullscreen: the player's change asks the browser; what the browser does by itself (the
    // first tap, its own way out) or refuses shows in the setting once it had a moment to answer.
    constexpr double kAnswerSeconds = 1.0;
    const bool real = host::PageIsFullscreen();
    if (want != m_fullscreenWanted)
    {
        m_fullscreenWanted = want;
        m_fullscreenAskedAt = m_now;
        if (want != real)
        {
            host::RequestPageFullscreen(want);
        }
        return;
    }
    if (want != real && m_now - m_fullscreenAskedAt > kAnswerSeconds)
    {
        settings.SetInt(kFullscreenKey, real ? 1 : 0);
        m_fullscreenWanted = real;
    }
}

void App::FollowPage()
{
    if (!host::PageScalesWindow() || !m_window.isOpen())
    {
        return;
    }
    if (host::FitCanvasToPage(m_pageWidth, m_pageHeight))
    {
        m_window.SetSize(m_pageWidth, m_pageHeight);
        int w = 0, h = 0;
        m_window.GetSize(w, h);
        m_world->input().SetScreenSize(w, h);
    }
    const bool hidden = host::PageHidesGame();
    if (hidden && !m_pageHidden && !scripted())
    {
        // As a lost focus: what is held lets go, and the game pauses where it may.
        m_backend.Release();
        InputEvent lost;
        lost.kind = InputEvent::Kind::FocusLost;
        m_live.push_back(lost);
        m_world->settings().Flush();
    }
    m_pageHidden = hidden;
}

// The desktop icon's frame (sprites/icon.json, "icon"), read without a renderer. Assets without it keep
// the system's icon.
void App::SetWindowIcon()
{
    SpriteAtlas sheet;
    std::string error;
    const Sprite* icon = nullptr;
    if (sheet.Load(m_assets->Path("sprites/icon.json"), nullptr, error))
    {
        icon = sheet.FindSprite("icon");
    }
    if (icon == nullptr)
    {
        return;
    }
    if (!m_window.SetIcon(sheet.imagePath(), icon->x, icon->y, icon->w, icon->h, error))
    {
        std::fprintf(stderr, "eightfronts: %s\n", error.c_str());
    }
}

// Shown over a menu, or while the mouse has moved in the last moment and no key was pressed since;
// hidden during play. The button under a shown pointer is highlighted (drawing only).
void App::UpdatePointer()
{
    constexpr double kPointerRestSeconds = 1.5;
    const bool recent = m_now - m_mouseMovedAt < kPointerRestSeconds;
    const bool show = m_world->ui().menuOpen() || recent;
    // SDL is told only of changes; the initial -1 equals neither state, so the first call gets
    // through.
    if (m_window.hasWindow() && static_cast<int>(show) != m_cursorShown)
    {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        m_cursorShown = show ? 1 : 0;
    }
    // A menu can show the pointer while the mouse is outside the window; nothing is highlighted
    // then, since the last known position is stale.
    m_world->ui().SetHover(show && m_mouseInWindow, m_world->ui().ScreenToCanvas(m_mousePixels));
}

// Draws without presenting, so that the headless run can save the picture from the same code. Does
// nothing if no window or offscreen picture was opened.
void App::Draw()
{
    if (!m_window.isOpen())
    {
        return;
    }
    ApplyDisplaySettings();
    m_window.BeginFrame();
    m_renderer->DrawFrame(m_window.canvas());
}

// Writes whichever pictures were asked for, and succeeds if none was. A failed window shot returns
// before the other is tried.
bool App::WriteScreenshot()
{
    std::string error;
    if (!m_options.windowShotPath.empty() && !m_window.SaveWindowShot(m_options.windowShotPath, error))
    {
        std::fprintf(stderr, "eightfronts: %s\n", error.c_str());
        return false;
    }
    if (m_options.screenshotPath.empty())
    {
        return true;
    }
    if (!m_window.SaveScreenshot(m_options.screenshotPath, error))
    {
        std::fprintf(stderr, "eightfronts: %s\n", error.c_str());
        return false;
    }
    return true;
}

int App::Run()
{
    if (m_options.checkContent)
    {
        if (!m_hooks.checkContent)
        {
            std::fprintf(stderr, "eightfronts: --check-content is not available in this build\n");
            return 1;
        }
        // Returns before Start, so no world, window or sound is made, and the hook's result is the
        // exit status.
        return m_hooks.checkContent(m_options);
    }
    if (!Start())
    {
        return 1;
    }
    if (!m_options.headless)
    {
        m_frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        // Taken after Start, so that loading time does not count as time to catch up on.
        m_last = SDL_GetPerformanceCounter();
        return host::RunFrameLoop([this] { return Frame(); }, [this] { return Finish(); });
    }
    // No clock is involved: steps follow one another directly until the end frame, a quit request
    // or a failed check.
    while (m_world->time().frameCount < m_endFrame && !m_world->quitRequested() && !m_broken)
    {
        StepOnce();
    }
    // Only the final state is drawn, once, for the screenshot.
    if (m_window.isOpen())
    {
        Draw();
    }
    if (!WriteScreenshot())
    {
        // The run still goes on to Finish, so that the settings and the recording are completed.
        m_status = 1;
    }
    return Finish();
}

bool App::Frame()
{
    Uint64 frameStart = SDL_GetPerformanceCounter();
    m_now = static_cast<double>(frameStart) / m_frequency;
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
    {
        HandleEvent(ev);
    }
    std::string dropped = host::TakeDroppedFile();
    if (!dropped.empty())
    {
        m_world->DropFile(std::move(dropped));
    }
    FollowPage();
    Uint64 now = SDL_GetPerformanceCounter();
    const World::Watching& watching = m_world->watching();
    const int speed = m_watchOn ? (watching.paused ? 0 : std::clamp(watching.speed, 1, 4)) : 1;
    m_accumulator += std::min(static_cast<double>(now - m_last) / m_frequency, 0.25) * speed;
    m_last = now;
    if (m_pageHidden && m_live.empty())
    {
        m_accumulator = 0.0; // the game stands still under the page's card (once it has had the news)
    }
    int steps = 0;
    while (m_accumulator >= Time::kFixedStep && steps < kMaxCatchUpSteps * std::max(speed, 1) &&
           m_world->time().frameCount < m_endFrame && !m_broken)
    {
        StepOnce();
        m_accumulator -= Time::kFixedStep;
        steps += 1;
        if (m_world->quitRequested())
        {
            m_running = false;
            break;
        }
    }
    if (steps == kMaxCatchUpSteps * std::max(speed, 1) && m_accumulator >= Time::kFixedStep)
    {
        // Too slow to keep up: the game slows down rather than spiralling.
        m_accumulator = 0.0;
    }
    if (m_watchOn && (m_watchLeave || !replaying()))
    {
        StopWatching();
    }
    else if (!m_watchOn)
    {
        const std::string request = m_world->TakeWatchRequest();
        if (!request.empty())
        {
            StartWatching(request);
        }
    }
    World& world = *m_world; // the game may have been built again
    if (m_replayer && !m_replayEndSaid && !replaying() && !m_watchOn)
    {
        std::fprintf(stderr, "eightfronts: the replay ended at frame %llu; the controls are yours\n",
                     static_cast<unsigned long long>(world.time().frameCount));
        m_replayEndSaid = true;
    }
    UpdatePointer();
    Draw();
    m_window.Present();
    if (!m_firstFrameSaid)
    {
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s_launch).count();
        std::fprintf(stderr, "eightfronts: first frame after %.0f ms\n", ms);
        m_firstFrameSaid = true;
    }
    bool done = world.time().frameCount >= m_endFrame || m_broken;
    if (done)
    {
        // After Present, so that the window's picture is this frame's too.
        if (!WriteScreenshot())
        {
            m_status = 1;
        }
        m_running = false;
    }
    if (!m_running)
    {
        if ((!m_options.screenshotPath.empty() || !m_options.windowShotPath.empty()) &&
            world.time().frameCount < m_endFrame)
        {
            // Closed early: the screenshot is of the last frame drawn.
            if (!WriteScreenshot())
            {
                m_status = 1;
            }
        }
        return false;
    }
    // Without vsync (or where it does not block) do not spin the processor.
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / m_frequency;
    if (spent < 0.002 && !host::LoopIsPaced())
    {
        SDL_Delay(1);
    }
    return true;
}

void App::StartWatching(const std::string& path)
{
    if (m_recorder.isOpen())
    {
        std::fprintf(stderr, "eightfronts: a kept run is not played while --record writes this game\n");
        return;
    }
    m_playerOptions = m_options;
    // The game that comes back after the run is the player's, even when a replay began this one.
    m_playerOptions.replayPath.clear();
    m_options.replayPath = path;
    m_watchOn = true;
    m_watchLeave = false;
    m_world->watching() = World::Watching{};
    m_world->watching().on = true;
    if (!Rebuild())
    {
        // The recording would not load: back to the player's game at once.
        std::fprintf(stderr, "eightfronts: %s could not be played\n", path.c_str());
        StopWatching();
        return;
    }
    // The moments before its first input (the home screen waiting) go by at once.
    const std::vector<RecordedEvent>& events = m_replayer->recording().events;
    const std::uint64_t first = events.empty() ? 0 : events.front().frame;
    while (m_world->time().frameCount < first && !m_broken && m_running)
    {
        StepOnce();
    }
}

void App::StopWatching()
{
    m_options = m_playerOptions;
    m_watchOn = false;
    m_watchLeave = false;
    m_world->watching() = World::Watching{};
    m_world->watching().returned = true;
    if (!Rebuild())
    {
        m_running = false;
    }
}

bool App::Rebuild()
{
    // The game being left saves what it holds; then everything of it goes, the window and SDL stay.
    m_world->settings().Sync();
    const World::Watching watching = m_world->watching();
    m_renderer.reset();
    m_replayer.reset();
    m_world.reset();
    m_assets.reset();
    m_audio.reset();
    m_world = std::make_unique<World>();
    m_world->watching() = watching;
    m_live.clear();
    m_step.clear();
    m_mapper.Reset(); // nothing held carries into the game that follows
    m_backend.Release();
    m_accumulator = 0.0;
    m_replayEndSaid = false;
    m_nextSnapshot = 0; // the frames asked for are the new game's
    m_endFrame = std::numeric_limits<std::uint64_t>::max();
    return Start();
}

bool App::WatchControl(const SDL_Event& ev)
{
    World::Watching& w = m_world->watching();
    auto faster = [&w] { w.speed = w.speed >= 4 ? 1 : w.speed * 2; };
    if (ev.type == SDL_KEYDOWN && ev.key.repeat == 0)
    {
        switch (ev.key.keysym.sym)
        {
        case SDLK_SPACE:
        case SDLK_p:
        case SDLK_RETURN:
            w.paused = !w.paused;
            return true;
        case SDLK_f:
        case SDLK_RIGHT:
        case SDLK_TAB:
            faster();
            return true;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            m_watchLeave = true;
            return true;
        default:
            return false;
        }
    }
    if (ev.type == SDL_CONTROLLERBUTTONDOWN)
    {
        switch (ev.cbutton.button)
        {
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
            w.paused = !w.paused;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        case SDL_CONTROLLER_BUTTON_X:
            faster();
            return true;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            m_watchLeave = true;
            return true;
        default:
            return false;
        }
    }
    // A tap or click on the bar across the top of the picture: its left third leaves, the middle
    // pauses, the right third goes faster, as the bar's labels stand. A finger in the screen's side bar
    // beside it counts for the nearest third.
    bool pressed = false;
    Vec2 at;
    int ww = 0, wh = 0;
    m_window.GetSize(ww, wh);
    if (ev.type == SDL_FINGERDOWN)
    {
        pressed = true;
        at = {ev.tfinger.x * static_cast<float>(ww), ev.tfinger.y * static_cast<float>(wh)};
    }
    else if (ev.type == SDL_MOUSEBUTTONDOWN && ev.button.which != SDL_TOUCH_MOUSEID)
    {
        pressed = true;
        at = {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
    }
    if (!pressed)
    {
        return ev.type == SDL_MOUSEBUTTONDOWN; // a finger's copy as a mouse press: the finger spoke
    }
    const Vec2 c = UiSystem::ScreenToCanvas(at, ww, wh);
    const float fx = std::clamp(c.x / static_cast<float>(kCanvasWidth), 0.0f, 1.0f);
    const float fy = 1.0f - c.y / static_cast<float>(kCanvasHeight);
    if (fy < 0.0f || fy > World::Watching::kBarHeight)
    {
        return true; // the rest of the screen is the run's, not the player's
    }
    if (fx < 1.0f / 3.0f)
    {
        m_watchLeave = true;
    }
    else if (fx < 2.0f / 3.0f)
    {
        w.paused = !w.paused;
    }
    else
    {
        faster();
    }
    return true;
}

// The common end of both kinds of run. The recorder gets the final frame count, so that the
// recording also covers frames without input after its last event.
int App::Finish()
{
    World& world = *m_world;
    world.settings().Sync();
    m_recorder.Finish(world.time().frameCount);
    // A failed check gives 3 even if a picture could not be written as well.
    return m_broken ? 3 : m_status;
}

} // namespace

int RunApp(const AppOptions& options, const AppHooks& hooks)
{
    int status = 0;
    bool sdl = !options.headless;
    SetVerboseLog(options.verbose);
    {
        // On the heap: in the browser Run never returns, and the frames that follow reuse this stack.
        auto app = std::make_unique<App>(options, hooks);
        status = app->Run();
        if (options.headless && options.quickExit)
        {
            // Run has saved the settings (Finish waits for them) and closed the recording.
            std::fflush(nullptr);
            std::_Exit(status);
        }
    }
    if (sdl)
    {
        SDL_Quit();
    }
    return status;
}

} // namespace pf
