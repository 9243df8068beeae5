#pragma once

#include "platform/app/AppOptions.h"
#include "platform/input/Input.h"
#include "platform/input/MonkeyInput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pf
{

class Assets;
class World;

// What the game plugs into the app. Every hook may be empty.
struct AppHooks
{
    // Builds the game's scene into the world, once, before the first frame. False with the reason in
    // error stops the game at start-up with that line.
    std::function<bool(World&, Assets&, const AppOptions&, std::string& error)> buildGame;
    // --check-content: loads everything and reports every error; returns the exit status.
    std::function<int(const AppOptions&)> checkContent;
    // --snapshot-at: called after the step of each requested frame (frames count from 0).
    std::function<void(World&, std::uint64_t frame)> snapshot;
    // --monkey: how the running stage is played, which random play leans to (Right when empty).
    std::function<MonkeyWay(World&)> monkeyWay;
    // After every step of random play or of a replay: false, with what broke in what, stops the run
    // there with one line naming the seed (or the replay) and the frame, and exit status 3.
    std::function<bool(World&, std::uint64_t frame, std::string& what)> check;
    // --record: once the game is built, may change the settings lines the recording begins with (a
    // choice the player stored that the game plays by, which the command line did not give).
    std::function<void(World&, std::vector<std::pair<std::string, std::string>>& lines)> recordedSettings;
};

// Runs the game as the options say: the window with the real-time loop (fixed 60 Hz steps, drawing once
// per display frame) or headless; records and replays input. Returns the process's exit status.
//
// Focus: when the window loses the focus during play, the game's input gets a focus-lost event (recorded
// like any other): everything held is released and Input::focusLost() is true for that one step, which is
// where the game presses its pause button.
int RunApp(const AppOptions& options, const AppHooks& hooks);

} // namespace pf
