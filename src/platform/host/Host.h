#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the desktop and the browser do differently, behind a few functions. The build compiles one of
// HostDesktop.cpp and HostWeb.cpp; nothing else in the game knows which.
namespace pf::host
{

// Runs frame() until it returns false, then finish(), and returns finish's status. On the desktop a
// plain loop; in the browser frame() runs once per animation frame and this call never returns: the
// frames reuse the stack below the program's main, so what they use must live on the heap.
int RunFrameLoop(const std::function<bool()>& frame, const std::function<int()>& finish);

// Whether the frame loop paces itself to the display (the browser's animation frame does).
bool LoopIsPaced();

// Whether the page lays the window's canvas out over the whole screen (the browser's, by its style
// sheet): the window takes the size FitCanvasToPage reads.
bool PageScalesWindow();

// The size the page shows the canvas at, in CSS pixels; true when it changed since the size given (the
// window then takes it, one canvas pixel per CSS pixel). The desktop's window follows its own events.
bool FitCanvasToPage(int& width, int& height);

// Fullscreen that belongs to the page, not to the window (the browser's): whether it is on, and asking
// for it (the browser grants it only soon after a tap or a key).
bool PageOwnsFullscreen();
bool PageIsFullscreen();
void RequestPageFullscreen(bool on);

// Whether the page hides the game (the browser's "turn your phone sideways" card): the game stands
// still under it and pauses as if it had lost the focus.
bool PageHidesGame();

// Shares a text: the browser's share sheet with the page's address where it has one (true), else a copy
// to the clipboard, the page's address after the text in a browser (false).
bool ShareText(const std::string& text);

// Whether the program can end itself (a browser page cannot close its own tab).
bool CanQuit();

// Whether the device's first pointer is a finger: a touchscreen SDL reports, or (in a browser) a
// coarse pointer. Asked once the window is open.
bool HasTouchScreen();

// The folder of the running program, ending in a slash; empty when it cannot be told.
std::string ProgramFolder();

// The per-user folder for settings and the high score.
std::string SettingsFolder();

// Whether the store may save on a thread of its own (the browser build has none).
bool HasThreads();

// Makes the settings just saved in the settings folder survive the program (the browser copies its
// folder to its persistent store; the desktop's disk needs nothing more).
void PersistSettings();

// Hands a small text file to the player under a name: the desktop writes it into the user's home
// folder (where says the path), the browser offers it as a download (where says so). False with one line.
bool ExportFile(const std::string& name, const std::string& text, std::string& where, std::string& error);

// A file the player dropped on the page since the last call (the browser's; the desktop window's
// drops come as SDL events), or empty.
std::string TakeDroppedFile();

// Called once the audio device is open: the browser holds sound until the player's first touch,
// click or key, and this resumes it then.
void StartAudio();
// Called just before the audio device closes: the browser may still have a buffer's request queued for
// the device being closed, which must not reach it once it is gone (a kept run watched builds the game,
// and its sound device, anew).
void StopAudio();

// Decodes a PNG held in memory to 8-bit RGBA pixels, rows top to bottom (pf::PngImage checks its header
// first). False with the decoder's own reason in error; nothing is printed. The desktop decodes with
// libpng, the browser with SDL_image's built-in decoder. Without keepPixels the picture is decoded and
// checked all the same, but rgba is left empty: a run without a window wants only the size.
bool DecodePng(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& rgba, int& width,
               int& height, std::string& error, bool keepPixels = true);

} // namespace pf::host
