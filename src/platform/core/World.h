#pragma once

#include "platform/core/ObjectPool.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputTape.h"
#include "platform/input/KeyBindings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace pf
{

class Camera;
class PhysicsWorld;
class TweenManager;
class AnimationSystem;
class UiSystem;
class DrawList;

// One running game: the scene and every service its behaviours reach, stepped at a fixed 60 Hz.
class World
{
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Scene& scene() { return m_scene; }
    Time& time() { return m_time; }
    Random& random() { return m_random; }
    // The seed the game was started with (--seed, or a replay's "seed N" line).
    std::uint64_t seed() const { return m_seed; }
    Scheduler& scheduler() { return m_scheduler; }
    ObjectPool& pool() { return m_pool; }
    Settings& settings() { return m_settings; }
    Input& input() { return m_input; }
    // Which keys and gamepad buttons stand for the player's actions (the app maps input through them).
    KeyBindings& bindings() { return m_bindings; }
    // The raw input since the game's last mark, as the app fed it (empty when no app runs the game).
    InputTape& tape() { return m_tape; }
    PhysicsWorld& physics() { return *m_physics; }
    TweenManager& tweens() { return *m_tweens; }
    AnimationSystem& animations() { return *m_animations; }
    UiSystem& ui() { return *m_ui; }
    DrawList& drawList() { return *m_drawList; }

    // The camera the world is drawn through; nullptr until the scene sets one.
    Camera* mainCamera() const;
    void SetMainCamera(Camera* camera);

    // One fixed step:
    //  1. input, 2. physics and trigger contacts, 3. UI pointer events,
    //  4. first-frame hooks then frame ticks, 5. routines then delayed calls,
    //  6. tweens then animations, 7. deferred destruction, then part of a great many colliders waiting
    //  to be built (PhysicsWorld::BuildAhead), 8. changed settings handed to their writer.
    //  Drawing follows outside.
    void Step();
    // Steps n frames as fast as possible: tests, benchmarks, headless replays.
    void Run(int frames);

    // Hands a text to the device to share: true when a share sheet took it (a browser's), false when it
    // went to the clipboard. Set by the window; headless runs have none (the game then says "copied").
    std::function<bool(const std::string&)> shareText;
    // Whether the program can end itself: a browser page cannot (the game then offers no way to quit).
    bool canQuit = true;
    // The game asks to end (a quit button): the app stops after the current step.
    void RequestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }
    void CancelQuit() { m_quitRequested = false; }
    // The game asks the window to play a recording (a kept run) in place of the game, and to come back
    // to the game when it ends or the player leaves it; the app takes the request after the step.
    void RequestWatch(std::string path) { m_watchRequest = std::move(path); }
    std::string TakeWatchRequest() { return std::exchange(m_watchRequest, std::string()); }
    // What the window tells the game about the recording it plays (the game shows it): set before the
    // game is built and kept up to date after each frame. Taps on the bar across the top of the picture
    // (kBarHeight of it) steer the watching: its left third leaves, the middle pauses, the right third
    // goes faster.
    struct Watching
    {
        static constexpr float kBarHeight = 0.15f;
        bool on = false; // this game is a recording being watched
        bool paused = false;
        int speed = 1;         // steps per frame: 1, 2 or 4
        bool returned = false; // the game was built again after a watched recording ended
    };
    Watching& watching() { return m_watching; }
    // A file the player dropped on the window (or the page), for the game to take.
    void DropFile(std::string path) { m_dropped = std::move(path); }
    std::string TakeDroppedFile() { return std::exchange(m_dropped, std::string()); }
    // Before a stage starts (never in the middle of play): builds the pool's spares again and sizes the
    // engine's lists for everything the scene and the spares hold, so that the steps to come allocate
    // nothing.
    void ReserveForPlay();

private:
    bool m_quitRequested = false;
    std::string m_watchRequest;
    std::string m_dropped;
    Watching m_watching;
    InputTape m_tape;
    std::uint64_t m_seed = 1;
    Time m_time;
    Random m_random;
    Input m_input;
    KeyBindings m_bindings;
    Settings m_settings;
    // Declared before the scene: behaviours stop their routines while the scene tears down.
    Scheduler m_scheduler;
    std::unique_ptr<PhysicsWorld> m_physics;
    std::unique_ptr<TweenManager> m_tweens;
    std::unique_ptr<AnimationSystem> m_animations;
    std::unique_ptr<UiSystem> m_ui;
    std::unique_ptr<DrawList> m_drawList; // before the scene: its drawables leave the list as it goes
    Scene m_scene;
    ObjectPool m_pool;
    Handle<Camera> m_mainCamera;
};

} // namespace pf
