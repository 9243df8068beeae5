#pragma once

#include "platform/input/Input.h"

#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace pf
{

// One line of an input file: the step the event is applied in (frames count from 0 at start-up).
struct RecordedEvent
{
    std::uint64_t frame = 0;
    InputEvent event;
};

// An input file: "# eightfronts input 1", "seed N", the game's own settings ("level 3"), then one event
// per line in frame order:
//   120 down Return | 121 up Return | 300 touch-down 1 0.12 0.80 | 301 touch-move 1 0.15 0.78 |
//   340 touch-up 1 | 400 pad-down a | 410 pad-up a | 420 pad-axis 0.50 -0.25 | 430 focus-lost | 500 end
// "#" starts a comment. Keys and pad buttons go by SDL's names.
struct Recording
{
    bool hasSeed = false;
    std::uint64_t seed = 0;
    // "NAME VALUE" lines before the events, in file order; what they mean is the game's business.
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<RecordedEvent> events;
    bool hasEnd = false;
    std::uint64_t endFrame = 0;
};

constexpr const char* kRecordingHeader = "# eightfronts input 1";

// The longest line a recording may hold; a longer one is an error, so a file is read a line at a time.
constexpr std::size_t kMaxRecordingLine = 1024;

// False with one line "FILE:LINE: what is wrong" in error for anything that is not a recording.
bool ParseRecording(std::string_view text, std::string_view fileName, Recording& out, std::string& error);
bool ParseRecording(std::istream& in, std::string_view fileName, Recording& out, std::string& error);
bool LoadRecording(const std::string& path, Recording& out, std::string& error);

// One event line without its newline, e.g. "120 down Return".
std::string FormatRecordedEvent(std::uint64_t frame, const InputEvent& event);
// A whole file: header, seed, events, end.
std::string FormatRecording(const Recording& recording);

// Positions and stick axes are kept to fixed steps so that the text holds exactly what the game saw.
float QuantizeTouch(float fraction);
float QuantizeAxis(float axis);

// Writes the input of a session, line by line, as the game applies it.
class InputRecorder
{
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    bool Open(const std::string& path, std::uint64_t seed,
              const std::vector<std::pair<std::string, std::string>>& settings, std::string& error);
    bool isOpen() const { return m_file != nullptr; }
    void Write(std::uint64_t frame, const InputEvent& event);
    // Writes "FRAME end" and closes the file.
    void Finish(std::uint64_t frame);

private:
    std::FILE* m_file = nullptr;
};

// Plays a recording back: the events of each frame, in file order.
class InputReplayer
{
public:
    explicit InputReplayer(Recording recording) : m_recording(std::move(recording)) {}

    // Appends the events of this frame to out (frames must be asked for in rising order).
    void TakeEvents(std::uint64_t frame, std::vector<InputEvent>& out);
    // The frame the replay stops at: its "end" line, else the frame after its last event.
    std::uint64_t endFrame() const;
    bool Finished(std::uint64_t frame) const { return frame >= endFrame(); }
    const Recording& recording() const { return m_recording; }

private:
    Recording m_recording;
    std::size_t m_next = 0;
};

} // namespace pf
