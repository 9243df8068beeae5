/*
 * Reads, writes and plays back input recordings, which are text: a header line, then the seed and
 * settings, then events in frame order, and perhaps an end line. LoadRecording opens a file for
 * the stream form of ParseRecording; both forms hand their lines to RecordingLines, which checks
 * the order and has ParseEvent read each event. InputRecorder writes the same format during play,
 * and InputReplayer hands the events back frame by frame. ParseEvent and FormatRecordedEvent
 * mirror each other, so a change to one event's text has to be made in both.
 */
#include "platform/input/InputRecording.h"

#include "platform/core/InputText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pf
{

namespace
{

// The carriage return counts as a blank, so files with Windows line ends read the same. The result
// is a view into the caller's text and copies nothing.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    {
        s.remove_suffix(1);
    }
    return s;
}

// Splits on blanks into at most max tokens; the last token keeps the rest of the line.
int Split(std::string_view s, std::string_view* tokens, int max)
{
    int n = 0;
    s = Trim(s);
    while (!s.empty() && n < max)
    {
        // The unsplit last token lets a caller parse in stages: "120 down Left Alt" with max 2
        // gives "120" and "down Left Alt". It also reveals surplus words, if a caller asks for one
        // token more than it needs.
        if (n == max - 1)
        {
            tokens[n++] = s;
            break;
        }
        std::size_t end = s.find_first_of(" \t");
        tokens[n++] = s.substr(0, end);
        if (end == std::string_view::npos)
        {
            break;
        }
        s = Trim(s.substr(end));
    }
    return n;
}

// The whole text must be the number: "", "12x", "-1" and a value too large for 64 bits all fail.
bool ParseUint(std::string_view s, std::uint64_t& out)
{
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// Unlike ParseUint this takes a minus sign, which the mouse's finger id -1 needs.
bool ParseInt(std::string_view s, int& out)
{
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// strtof, not from_chars: the web build's library has no floating-point from_chars. Both round
// correctly, so a recording reads the same everywhere.
bool ParseFloat(std::string_view s, float& out)
{
    // The allowed characters shut out what strtof would accept beyond plain decimals: leading
    // blanks, hexadecimal, "inf" and "nan". With at most 63 characters the text and its
    // terminating zero fit the buffer.
    if (s.empty() || s.size() > 63 || s.front() == '+' ||
        s.find_first_not_of("0123456789.eE+-") != std::string_view::npos)
    {
        return false;
    }
    // strtof needs a terminating zero, which a string_view does not promise.
    char text[64];
    s.copy(text, s.size());
    text[s.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    out = std::strtof(text, &end);
    // Refuses leftovers such as the second point in "1.2.3", and through errno a number out of
    // range such as 1e99.
    return end == text + s.size() && errno == 0 && std::isfinite(out);
}

// Collapses the blanks inside a multi-word name ("Left   Alt" -> "Left Alt").
std::string NormalizeName(std::string_view s)
{
    std::string out;
    // A blank is only noted here and written once another character follows, so blanks at either
    // end disappear.
    bool blank = false;
    for (char c : s)
    {
        if (c == ' ' || c == '\t')
        {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
        {
            out += ' ';
        }
        blank = false;
        out += c;
    }
    return out;
}

// Parses the part of an event line after its frame number; empty result means success.
std::string ParseEvent(std::string_view rest, InputEvent& e, bool& isEnd)
{
    std::string_view t[4];
    int n = Split(rest, t, 2);
    if (n == 0)
    {
        return "an event is missing after the frame number";
    }
    // Taken out of t before the cases below split args into the same array.
    std::string_view kind = t[0];
    std::string_view args = n > 1 ? t[1] : std::string_view();
    isEnd = false;
    if (kind == "end" || kind == "focus-lost")
    {
        if (!args.empty())
        {
            return Quote(kind) + " takes nothing after it";
        }
        // An end line fills e like a lost focus, but RecordingLines::Take sees isEnd and keeps
        // only the frame.
        isEnd = kind == "end";
        e = {};
        e.kind = InputEvent::Kind::FocusLost;
        return {};
    }
    if (kind == "down" || kind == "up")
    {
        Key key;
        // The key's name is all the rest of the line, because some names have two words.
        std::string name = NormalizeName(args);
        if (!KeyFromName(name, key))
        {
            return Quote(name) + " is not a key the game knows";
        }
        e = {};
        e.kind = kind == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        e.code = static_cast<std::uint8_t>(key);
        return {};
    }
    if (kind == "pad-down" || kind == "pad-up")
    {
        PadButton b;
        std::string name(Trim(args));
        if (!PadButtonFromName(name, b))
        {
            return Quote(name) + " is not a gamepad button the game knows";
        }
        e = {};
        e.kind = kind == "pad-down" ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp;
        e.code = static_cast<std::uint8_t>(b);
        return {};
    }
    if (kind == "pad-axis")
    {
        // Asks for up to three tokens to get two, so that a surplus number makes the count 3 and
        // is refused. The numbers go straight into e.value, which is why this case sets the other
        // fields one by one instead of clearing e afterwards.
        if (Split(args, t, 3) != 2 || !ParseFloat(t[0], e.value.x) || !ParseFloat(t[1], e.value.y) ||
            std::fabs(e.value.x) > 1.0f || std::fabs(e.value.y) > 1.0f)
        {
            return "pad-axis needs two numbers from -1 to 1";
        }
        e.kind = InputEvent::Kind::PadAxis;
        e.code = 0;
        e.fingerId = 0;
        return {};
    }
    if (kind == "touch-down" || kind == "touch-move")
    {
        float x = 0.0f, y = 0.0f;
        int id = 0;
        // Parsed into locals first, since e is cleared before it is filled. The fourth token is
        // there only to catch surplus text.
        if (Split(args, t, 4) != 3 || !ParseInt(t[0], id) || !ParseFloat(t[1], x) || !ParseFloat(t[2], y) ||
            x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f)
        {
            return std::string(kind) + " needs a finger id and x and y from 0 to 1";
        }
        e = {};
        e.kind = kind == "touch-down" ? InputEvent::Kind::TouchDown : InputEvent::Kind::TouchMove;
        e.fingerId = id;
        e.value = {x, y};
        return {};
    }
    if (kind == "touch-up")
    {
        int id = 0;
        if (!ParseInt(Trim(args), id))
        {
            return "touch-up needs a finger id";
        }
        e = {};
        e.kind = InputEvent::Kind::TouchUp;
        e.fingerId = id;
        return {};
    }
    return Quote(kind) + " is not an input event";
}

} // namespace

// Rounds to four decimals, as many as FormatRecordedEvent prints, so the value played live is the
// value a replay reads back: 0.123456 becomes 0.1235 in both. Changing the precision here means
// changing the "%.4f" there.
float QuantizeTouch(float fraction)
{
    float c = Clamp(fraction, 0.0f, 1.0f);
    return std::round(c * 10000.0f) / 10000.0f;
}

// The same agreement for the stick, with two decimals and "%.2f": 0.707 becomes 0.71.
float QuantizeAxis(float axis)
{
    float c = Clamp(axis, -1.0f, 1.0f);
    return std::round(c * 100.0f) / 100.0f;
}

namespace
{

// Reads a recording one line at a time, so that a file is never held whole.
class RecordingLines
{
public:
    RecordingLines(std::string_view fileName, Recording& out, std::string& error)
        : m_fileName(fileName), m_out(out), m_error(error)
    {
        // Clears a Recording that is used again. After a failure it holds the lines accepted up to
        // then, so the caller must go by the returned false.
        m_out = Recording();
    }

    // False once a line is wrong; error then holds "FILE:LINE: what is wrong".
    bool Take(std::string_view line);
    bool Fail(const std::string& what)
    {
        m_error = std::string(m_fileName) + ":" + std::to_string(m_lineNo) + ": " + what;
        return false;
    }
    // Counts a line that is refused before it is read.
    void Skip() { m_lineNo += 1; }

private:
    // A view and two references: the caller's name, recording and error text must outlive this
    // object.
    std::string_view m_fileName;
    Recording& m_out;
    std::string& m_error;
    // Take and Skip raise this before anything can fail on a line, so messages count lines from 1.
    int m_lineNo = 0;
    std::uint64_t m_lastFrame = 0;
};

// The order of the checks matters: the header is compared before comments are stripped, and "seed"
// is tested before the general setting line, whose pattern it would also match.
bool RecordingLines::Take(std::string_view line)
{
    m_lineNo += 1;
    if (m_lineNo == 1)
    {
        if (Trim(line) != kRecordingHeader)
        {
            return Fail(std::string("not an input recording (the first line must read \"") +
                        kRecordingHeader + "\")");
        }
        return true;
    }
    // Everything from the first # on is a comment, wherever it stands in the line. Without one,
    // find gives npos and substr keeps the whole line.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty())
    {
        return true;
    }
    // Tested after the blank-line check, so blanks and comments may still follow the end.
    if (m_out.hasEnd)
    {
        return Fail("nothing may follow the \"end\" line");
    }
    std::string_view t[2];
    Split(line, t, 2);
    if (t[0] == "seed")
    {
        if (m_out.hasSeed || !m_out.events.empty())
        {
            return Fail("the seed must be given once, before the events");
        }
        // For a lone "seed", t[1] is empty, which ParseUint refuses.
        if (!ParseUint(Trim(t[1]), m_out.seed))
        {
            return Fail("the seed must be a whole number");
        }
        m_out.hasSeed = true;
        return true;
    }
    std::uint64_t frame = 0;
    // A setting is a word starting with a to z followed by exactly one more word. "volume 5" is
    // one; "120 down X" is not, as it starts with a digit, and "down Left Alt" is not, as two
    // words follow, so it fails below for want of a frame number.
    const bool settingLine = !t[0].empty() && t[0][0] >= 'a' && t[0][0] <= 'z' && !t[1].empty() &&
                             Trim(t[1]).find(' ') == std::string_view::npos;
    if (settingLine)
    {
        if (!m_out.events.empty())
        {
            return Fail("a setting such as " + Quote(t[0]) + " must come before the events");
        }
        m_out.settings.emplace_back(std::string(t[0]), std::string(Trim(t[1])));
        return true;
    }
    if (!ParseUint(t[0], frame))
    {
        return Fail("a line must start with a frame number (or read \"seed N\")");
    }
    // Equal frames are fine and keep their order in the file. InputReplayer depends on this order,
    // as it stops at the first event that is still to come. The end line passes the same check, so
    // it cannot lie before the last event.
    if (frame < m_lastFrame)
    {
        return Fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(m_lastFrame) +
                    "; frames must not go back");
    }
    m_lastFrame = frame;
    RecordedEvent r;
    r.frame = frame;
    bool isEnd = false;
    std::string problem = ParseEvent(t[1], r.event, isEnd);
    if (!problem.empty())
    {
        return Fail(problem);
    }
    if (isEnd)
    {
        m_out.hasEnd = true;
        m_out.endFrame = frame;
        return true;
    }
    m_out.events.push_back(r);
    return true;
}

std::string LineTooLong()
{
    return "the line is longer than " + std::to_string(kMaxRecordingLine) + " characters";
}

} // namespace

bool ParseRecording(std::string_view text, std::string_view fileName, Recording& out, std::string& error)
{
    RecordingLines lines(fileName, out, error);
    // The body runs once even for empty text, so that an empty file fails on its header instead of
    // passing as an empty recording. A final newline leaves nothing over and adds no extra line.
    do
    {
        std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.size() > kMaxRecordingLine)
        {
            // Take never sees this line, so it is counted here for the message to name the right
            // one.
            lines.Skip();
            return lines.Fail(LineTooLong());
        }
        if (!lines.Take(line))
        {
            return false;
        }
    } while (!text.empty());
    return true;
}

bool ParseRecording(std::istream& in, std::string_view fileName, Recording& out, std::string& error)
{
    RecordingLines lines(fileName, out, error);
    // One line at a time into a buffer of the longest line allowed, and one byte to see a longer one.
    std::string line;
    line.reserve(kMaxRecordingLine + 1);
    // Tells an empty stream, whose single empty line must reach Take and fail as a header, from
    // the nothing that is left after a final newline.
    bool any = false;
    for (;;)
    {
        line.clear();
        bool newline = false;
        // An int, so that the end of the stream stays distinct from every byte value.
        int c;
        while ((c = in.get()) != std::char_traits<char>::eof())
        {
            if (c == '\n')
            {
                newline = true;
                break;
            }
            // Tested before the character is added: a line of exactly the longest length passes if
            // its newline or the end comes next, and an endless line stops here instead of filling
            // memory.
            if (line.size() == kMaxRecordingLine)
            {
                lines.Skip();
                return lines.Fail(LineTooLong());
            }
            line += static_cast<char>(c);
        }
        if (!newline && line.empty() && any)
        {
            break; // the file ended with a newline
        }
        any = true;
        if (!lines.Take(line))
        {
            return false;
        }
        if (!newline)
        {
            break;
        }
    }
    // get() reports a read error in the same way as the end of the file, so without this test a
    // half-read recording could pass as complete.
    if (in.bad())
    {
        return lines.Fail("the file cannot be read to its end");
    }
    return true;
}

bool LoadRecording(const std::string& path, Recording& out, std::string& error)
{
    // A pipe or a device is not opened at all: opening one waits for a writer that may never come.
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A missing file is let through to the open below, which fails and reports it.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    {
        error = path + ": is not a plain file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = path + ": cannot read the file";
        return false;
    }
    return ParseRecording(in, path, out, error);
}

// Gives one line without its newline, or an empty string for an event that has no place in a
// recording: a code out of range, or Pressed.
std::string FormatRecordedEvent(std::uint64_t frame, const InputEvent& e)
{
    char buf[96];
    // "%llu" needs exactly this type, while std::uint64_t may be unsigned long.
    unsigned long long f = frame;
    switch (e.kind)
    {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        if (e.code >= static_cast<std::uint8_t>(Key::Count))
        {
            return {};
        }
        std::snprintf(buf, sizeof buf, "%llu %s %s", f, e.kind == InputEvent::Kind::KeyDown ? "down" : "up",
                      KeyName(static_cast<Key>(e.code)));
        break;
    case InputEvent::Kind::PadDown:
    case InputEvent::Kind::PadUp:
        if (e.code >= static_cast<std::uint8_t>(PadButton::Count))
        {
            return {};
        }
        std::snprintf(buf, sizeof buf, "%llu %s %s", f,
                      e.kind == InputEvent::Kind::PadDown ? "pad-down" : "pad-up",
                      PadButtonName(static_cast<PadButton>(e.code)));
        break;
    case InputEvent::Kind::PadAxis:
        std::snprintf(buf, sizeof buf, "%llu pad-axis %.2f %.2f", f, static_cast<double>(e.value.x),
                      static_cast<double>(e.value.y));
        break;
    case InputEvent::Kind::TouchDown:
    case InputEvent::Kind::TouchMove:
        std::snprintf(buf, sizeof buf, "%llu %s %d %.4f %.4f", f,
                      e.kind == InputEvent::Kind::TouchDown ? "touch-down" : "touch-move", e.fingerId,
                      static_cast<double>(e.value.x), static_cast<double>(e.value.y));
        break;
    case InputEvent::Kind::TouchUp:
        std::snprintf(buf, sizeof buf, "%llu touch-up %d", f, e.fingerId);
        break;
    case InputEvent::Kind::FocusLost:
        std::snprintf(buf, sizeof buf, "%llu focus-lost", f);
        break;
    case InputEvent::Kind::Pressed:
        return {}; // derived from a key event, which is what is recorded
    }
    return buf;
}

// Writes the parts in the order Take demands: seed and settings before the events, the end last.
std::string FormatRecording(const Recording& r)
{
    std::string out = std::string(kRecordingHeader) + "\n";
    if (r.hasSeed)
    {
        out += "seed " + std::to_string(r.seed) + "\n";
    }
    for (const auto& [name, value] : r.settings)
    {
        out += name + " " + value + "\n";
    }
    for (const RecordedEvent& e : r.events)
    {
        // An event that formats to nothing leaves an empty line, which Take skips.
        out += FormatRecordedEvent(e.frame, e.event) + "\n";
    }
    if (r.hasEnd)
    {
        out += std::to_string(r.endFrame) + " end\n";
    }
    return out;
}

// ---- InputRecorder ----

InputRecorder::~InputRecorder()
{
    // Reached with an open file only if Finish was not called. The recording then has no end line,
    // and endFrame falls back on its last event.
    if (m_file != nullptr)
    {
        std::fclose(m_file);
    }
}

bool InputRecorder::Open(const std::string& path, std::uint64_t seed,
                         const std::vector<std::pair<std::string, std::string>>& settings, std::string& error)
{
    // Replaces a file that is already there.
    m_file = std::fopen(path.c_str(), "w");
    if (m_file == nullptr)
    {
        error = path + ": cannot write the recording";
        return false;
    }
    std::fprintf(m_file, "%s\nseed %llu\n", kRecordingHeader, static_cast<unsigned long long>(seed));
    for (const auto& [name, value] : settings)
    {
        // For Take to read this back, the name must start with a to z, and name and value must
        // each be a single word.
        std::fprintf(m_file, "%s %s\n", name.c_str(), value.c_str());
    }
    return true;
}

// Does nothing before a successful Open or after Finish. Calls must come with frames that do not
// go back, or the recording will be refused when it is read.
void InputRecorder::Write(std::uint64_t frame, const InputEvent& event)
{
    if (m_file == nullptr)
    {
        return;
    }
    std::string line = FormatRecordedEvent(frame, event);
    if (!line.empty())
    {
        std::fprintf(m_file, "%s\n", line.c_str());
        // A session that crashes still leaves the input that led there.
        std::fflush(m_file);
    }
}

void InputRecorder::Finish(std::uint64_t frame)
{
    if (m_file == nullptr)
    {
        return;
    }
    std::fprintf(m_file, "%llu end\n", static_cast<unsigned long long>(frame));
    std::fclose(m_file);
    // Makes a later Write or Finish do nothing, and keeps the destructor from closing the file a
    // second time.
    m_file = nullptr;
}

// ---- InputReplayer ----

void InputReplayer::TakeEvents(std::uint64_t frame, std::vector<InputEvent>& out)
{
    // m_next only moves forward, so each event is handed out once. With events at frames 3, 3 and
    // 5, the call for 3 appends two and the call for 5 the third. The test is "<=" so that events
    // of a frame that was never asked for arrive late instead of blocking the rest.
    const auto& events = m_recording.events;
    while (m_next < events.size() && events[m_next].frame <= frame)
    {
        out.push_back(events[m_next].event);
        m_next += 1;
    }
}

std::uint64_t InputReplayer::endFrame() const
{
    if (m_recording.hasEnd)
    {
        return m_recording.endFrame;
    }
    // Without an end line the replay ends one frame after the last event, so that event's own
    // frame still runs: a last event at 120 gives 121. A recording without events gives 0.
    return m_recording.events.empty() ? 0 : m_recording.events.back().frame + 1;
}

} // namespace pf
