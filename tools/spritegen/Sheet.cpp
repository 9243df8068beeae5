/*
 * Reads a line-based text format for pixel art and fills a Sheet with colours, frames and clips.
 * ParseSheet feeds each line to a Parser, which stores it in a macro, takes it as a pixel row, or
 * runs it as a sheet-level or drawing command. Frames are found by name and held by pointer, so
 * the frame list must not reallocate during a parse. Source faults are thrown as SourceError, and
 * ParseSheet turns them into text with path and line; an empty string means success. Later
 * commands draw over earlier ones, so their order in the source matters.
 */
#include "Sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

namespace sg
{

// Redefining a character keeps its index, so pixels already drawn with it take the new colour,
// since frames store indexes. A new character gets the next index, 3 when there are three colours.
// colours and names must stay the same length.
void Palette::Set(char key, Colour colour, const std::string& name)
{
    int index = Find(key);
    if (index >= 0)
    {
        colours[index] = colour;
        names[index] = name;
        return;
    }
    indexOf[static_cast<unsigned char>(key)] = static_cast<int>(colours.size());
    colours.push_back(colour);
    names.push_back(name);
}

namespace
{

// A fault in a source line; caught once per file and turned into "file:line: message".
struct SourceError
{
    std::string message;
};

// Ends the parse of the current file from any depth of calls. ParseSheet adds the path and line_
// to the message, so line_ must be right before the call.
[[noreturn]] void Fail(const std::string& message)
{
    throw SourceError{message};
}

// Splits on whitespace, so repeated blanks, tabs and a trailing '\r' leave no trace and no token
// is empty.
std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> tokens;
    std::istringstream in(line);
    std::string token;
    while (in >> token)
    {
        tokens.push_back(token);
    }
    return tokens;
}

// Drops a trailing " # comment" (a '#' after a blank and before a blank or the line end).
std::string StripComment(const std::string& line)
{
    // A line whose first visible character is '#' is a comment as a whole, so a pixel row cannot
    // begin with '#'.
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#')
    {
        return "";
    }
    for (size_t i = start + 1; i < line.size(); ++i)
    {
        bool blankBefore = line[i - 1] == ' ' || line[i - 1] == '\t';
        bool blankAfter = i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t';
        // A colour such as #ff0000 survives because no blank follows its '#', while 'fill a #
        // body' is cut to 'fill a '.
        if (line[i] == '#' && blankBefore && blankAfter)
        {
            return line.substr(0, i);
        }
    }
    return line;
}

// The whole token must be used up: '-12' is accepted, while '12px', '1.5', '+3' and values too
// large for int fail.
int ToInt(const std::string& token, const char* what)
{
    int value = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc() || end != token.data() + token.size())
    {
        Fail(std::string("expected a whole number for ") + what + ", got '" + token + "'");
    }
    return value;
}

float ToFloat(const std::string& token, const char* what)
{
    char* end = nullptr;
    float value = std::strtof(token.c_str(), &end);
    // strtof also stops at the terminator on an empty token, so emptiness needs its own test.
    if (token.empty() || *end != '\0')
    {
        Fail(std::string("expected a number for ") + what + ", got '" + token + "'");
    }
    return value;
}

// Leaves out untouched when it returns false. Each pair of digits becomes one channel: '#ff8000'
// gives 255, 128, 0, and alpha stays at its preset 255 unless a fourth pair is given.
bool ParseHexColour(const std::string& token, Colour& out)
{
    if ((token.size() != 7 && token.size() != 9) || token[0] != '#')
    {
        return false;
    }
    uint8_t parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < token.size(); ++i)
    {
        unsigned value = 0;
        auto [end, error] = std::from_chars(token.data() + 1 + i * 2, token.data() + 3 + i * 2, value, 16);
        // A pair such as '4g' parses as 4 with one character left over; comparing end rejects it.
        if (error != std::errc() || end != token.data() + 3 + i * 2)
        {
            return false;
        }
        parts[i] = static_cast<uint8_t>(value);
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// A deterministic hash of a pixel position and a seed, 0..99.
int Hash100(int x, int y, int seed)
{
    // Unsigned arithmetic wraps, so negative coordinates still give a defined value. Changing a
    // constant here would redraw the noise and speckle patterns of existing sheets.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h % 100u);
}

// ParseSheet reserves this many frames, and the same limit is checked before each push_back onto
// sheet_.frames. Growing beyond the reserve would move the frames and leave frame_ dangling.
const size_t kMaxFrames = 4096;
// Ordered-dither thresholds, with 0 to 15 used once each. At 50 percent the test value * 100 < 50
// * 16 passes for 0 to 7, which is 8 of every 16 pixels.
const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

enum class PivotMode
{
    Explicit,
    Bottom,
    Center,
    TopLeft,
};

// A pivot kept as a rule, since the keyword forms depend on a frame size that may not be settled
// yet. x and y count only in Explicit mode.
struct PivotRule
{
    PivotMode mode = PivotMode::Center;
    float x = 0.0f;
    float y = 0.0f;
};

// Carries the state of one parse from line to line. frame_ decides how a line is read, because
// pixel rows and drawing commands need an open frame.
class Parser
{
public:
    Parser(const Palette& shared, Sheet& sheet, std::string path) : sheet_(sheet), path_(std::move(path))
    {
        // The sheet works on its own copy, so a 'key' line leaves the shared palette alone.
        sheet_.palette = shared;
    }

    // Handles one line, and is called again for each line a macro replays. The order of the tests
    // matters: recording comes first so that a macro body is stored unread, and the pixel row test
    // comes before the commands because a lone unknown word in a frame is art.
    void Line(const std::string& raw)
    {
        std::string text = StripComment(raw);
        std::vector<std::string> tokens = Split(text);
        if (tokens.empty())
        {
            return;
        }
        const std::string& word = tokens[0];
        if (recording_)
        {
            if (word == "end" && tokens.size() == 1)
            {
                recording_ = nullptr;
            }
            else
            {
                // Faults in the body show up only when the macro runs, and are reported at the
                // line of the 'do' in the source, since replaying does not advance line_.
                recording_->push_back(raw);
            }
            return;
        }
        if (word == "macro")
        {
            Need(tokens, 2, "macro NAME (then commands, then end)");
            frame_ = nullptr;
            // The pointer stays valid while other macros are added, because std::map does not move
            // its values. Defining a name again replaces the old body.
            recording_ = &macros_[tokens[1]];
            recording_->clear();
            return;
        }
        if (word == "do" && frame_)
        {
            Need(tokens, 2, "do MACRO");
            auto found = macros_.find(tokens[1]);
            if (found == macros_.end())
            {
                Fail("unknown macro '" + tokens[1] + "'");
            }
            // Eight levels pass and the ninth fails, so a macro that calls itself ends with an
            // error instead of exhausting the stack.
            if (++depth_ > 8)
            {
                Fail("macros nest too deep");
            }
            // Works on a copy because a replayed line may itself be a 'macro' line that clears the
            // stored body during this loop.
            std::vector<std::string> lines = found->second;
            for (const std::string& line : lines)
            {
                Line(line);
            }
            --depth_;
            return;
        }
        if (tokens.size() == 1 && frame_ && !IsBareCommand(word))
        {
            Row(word);
            return;
        }
        // Sheet-level words are tried even inside a frame, so a new 'frame' line closes the one
        // before it without an 'end'.
        if (TopLevel(word, tokens))
        {
            return;
        }
        if (!frame_)
        {
            Fail("'" + word + "' outside a frame (start one with 'frame NAME')");
        }
        FrameCommand(word, tokens);
    }

    // Checks what is known only after the last line. Clips may name frames defined further down,
    // so their names are looked up here and not in AddClip. Parts and imported frames are refused
    // because they are not exported.
    void Finish()
    {
        if (recording_)
        {
            Fail("a macro is missing its 'end'");
        }
        for (const Clip& clip : sheet_.clips)
        {
            for (const std::string& name : clip.frames)
            {
                const Frame* frame = FindFrame(name);
                if (!frame || !frame->exported)
                {
                    // line_ stands at the end of the file by now; moving it back points the
                    // message at the clip.
                    line_ = clip.line;
                    Fail("clip '" + clip.name + "' names unknown frame '" + name + "'");
                }
            }
        }
    }

    // Public because ParseSheet advances it for each line and reads it for error messages.
    int line_ = 0;

private:
    // A line of one word is a row of pixels unless the word is a command (then it reports its usage).
    static bool IsBareCommand(const std::string& word)
    {
        // A new command must be added here too, or a line with just its name inside a frame would
        // be read as pixels. A row whose letters spell one of these words, such as 'box', is taken
        // as the command.
        static const char* const kWords[] = {
            "frame",  "part",   "glyph",   "key",    "size",  "pivot",   "tileset", "clip",  "end",
            "macro",  "do",     "import",  "at",     "fill",  "pixel",   "rect",    "box",   "line",
            "circle", "ring",   "ellipse", "dither", "noise", "speckle", "outline", "light", "mirror",
            "flip",   "rotate", "copy",    "text",   "shift", "replace"};
        for (const char* known : kWords)
        {
            if (word == known)
            {
                return true;
            }
        }
        return false;
    }

    const Frame* FindFrame(const std::string& name) const
    {
        for (const Frame& frame : sheet_.frames)
        {
            if (frame.name == name)
            {
                return &frame;
            }
        }
        return nullptr;
    }

    // '.' becomes -1, the value of a transparent pixel, so a command given '.' as its colour
    // erases.
    int16_t ColourOf(const std::string& token)
    {
        if (token.size() != 1)
        {
            Fail("expected one colour character, got '" + token + "'");
        }
        if (token[0] == '.')
        {
            return -1;
        }
        int index = sheet_.palette.Find(token[0]);
        if (index < 0)
        {
            Fail(std::string("colour '") + token + "' is not in the palette");
        }
        return static_cast<int16_t>(index);
    }

    // 'ab.' gives the indexes of a and b plus -1, so '.' selects transparent pixels. Tokens are
    // not empty, so the result cannot be confused with the empty set that Matches reads as any
    // opaque pixel.
    std::vector<int16_t> ColourSet(const std::string& token)
    {
        std::vector<int16_t> set;
        for (char c : token)
        {
            set.push_back(ColourOf(std::string(1, c)));
        }
        return set;
    }

    // least counts the command word too, so 'size W H' needs 3. It must be called before the
    // tokens are indexed.
    void Need(const std::vector<std::string>& tokens, size_t least, const char* usage)
    {
        if (tokens.size() < least)
        {
            Fail(std::string("too few values; usage: ") + usage);
        }
    }

    // Needs the frame's final size. A 15 by 24 frame gets (7.5, 24) for bottom and (7.5, 12) for
    // center; 24 is the edge below the last row.
    void ApplyPivot(Frame& frame, const PivotRule& rule)
    {
        switch (rule.mode)
        {
        case PivotMode::Explicit:
            frame.pivotX = rule.x;
            frame.pivotY = rule.y;
            break;
        case PivotMode::Bottom:
            frame.pivotX = frame.w / 2.0f;
            frame.pivotY = static_cast<float>(frame.h);
            break;
        case PivotMode::Center:
            frame.pivotX = frame.w / 2.0f;
            frame.pivotY = frame.h / 2.0f;
            break;
        case PivotMode::TopLeft:
            frame.pivotX = 0.0f;
            frame.pivotY = 0.0f;
            break;
        }
    }

    // Reads "pivot X Y", "pivot bottom", "pivot center" or "pivot topleft" at tokens[at].
    size_t ReadPivot(const std::vector<std::string>& tokens, size_t at, PivotRule& rule)
    {
        if (at + 1 >= tokens.size())
        {
            Fail("'pivot' needs X Y, bottom, center or topleft");
        }
        const std::string& kind = tokens[at + 1];
        if (kind == "bottom" || kind == "center" || kind == "topleft")
        {
            rule.mode = kind == "bottom"   ? PivotMode::Bottom
                        : kind == "center" ? PivotMode::Center
                                           : PivotMode::TopLeft;
            // The result is the index of the first unused token, which lets a frame header go on
            // reading after the pivot.
            return at + 2;
        }
        if (at + 2 >= tokens.size())
        {
            Fail("'pivot' needs X Y, bottom, center or topleft");
        }
        rule.mode = PivotMode::Explicit;
        rule.x = ToFloat(tokens[at + 1], "pivot x");
        rule.y = ToFloat(tokens[at + 2], "pivot y");
        return at + 3;
    }

    // Reads the header options in free order, settles size and pivot, then makes the new frame
    // current. Header values win over those of the 'from' frame, which win over the sheet's
    // defaults. When a check fails, no frame is added.
    void StartFrame(const std::string& name, bool exported, const std::vector<std::string>& tokens, size_t at)
    {
        if (FindFrame(name))
        {
            Fail("frame '" + name + "' is defined twice");
        }
        if (sheet_.frames.size() >= kMaxFrames)
        {
            Fail("more than " + std::to_string(kMaxFrames) + " frames in one sheet");
        }
        Frame frame;
        frame.name = name;
        frame.exported = exported;
        frame.line = line_;
        frame.w = defaultW_;
        frame.h = defaultH_;
        PivotRule pivot = pivot_;
        const Frame* from = nullptr;
        bool sized = false;
        bool pivoted = false;
        while (at < tokens.size())
        {
            if (tokens[at] == "pivot")
            {
                at = ReadPivot(tokens, at, pivot);
                pivoted = true;
            }
            else if (tokens[at] == "from" && at + 1 < tokens.size())
            {
                from = FindFrame(tokens[at + 1]);
                if (!from)
                {
                    Fail("'from' names unknown frame '" + tokens[at + 1] + "'");
                }
                at += 2;
            }
            else if (at + 1 < tokens.size() && !sized)
            {
                frame.w = ToInt(tokens[at], "frame width");
                frame.h = ToInt(tokens[at + 1], "frame height");
                sized = true;
                at += 2;
            }
            else
            {
                Fail("unexpected '" + tokens[at] + "' in frame header");
            }
        }
        if (from && !sized)
        {
            frame.w = from->w;
            frame.h = from->h;
        }
        if (frame.w <= 0 || frame.h <= 0)
        {
            Fail("frame '" + name + "' has no size (give W H or set 'size W H' first)");
        }
        // Only exported frames have to fit the tile grid; parts may have another size.
        if (sheet_.tilesetColumns > 0 && exported &&
            (frame.w != sheet_.tileSize || frame.h != sheet_.tileSize))
        {
            Fail("tiles must be " + std::to_string(sheet_.tileSize) + "x" + std::to_string(sheet_.tileSize));
        }
        if (from && !pivoted)
        {
            frame.pivotX = from->pivotX;
            frame.pivotY = from->pivotY;
        }
        else
        {
            // The pivot waits until here because 'pivot bottom' may stand before the W H it
            // depends on.
            ApplyPivot(frame, pivot);
        }
        // The canvas starts transparent. A 'from' picture is stamped at the top-left corner, so a
        // larger new frame keeps empty pixels to the right and below.
        frame.pixels.assign(static_cast<size_t>(frame.w) * frame.h, -1);
        if (from)
        {
            Stamp(frame, *from, 0, 0, false);
        }
        sheet_.frames.push_back(std::move(frame));
        frame_ = &sheet_.frames.back();
        originX_ = 0;
        originY_ = 0;
        rowIndex_ = 0;
    }

    // Returns false for a word it does not handle, which Line then passes to FrameCommand. 'size',
    // 'import', 'clip' and 'end' close the current frame, while 'key' and 'tileset' leave it open.
    bool TopLevel(const std::string& word, const std::vector<std::string>& tokens)
    {
        if (word == "frame" || word == "part")
        {
            Need(tokens, 2, "frame NAME [W H] [pivot X Y|bottom|center|topleft] [from FRAME]");
            StartFrame(tokens[1], word == "frame", tokens, 2);
            return true;
        }
        if (word == "glyph")
        {
            Need(tokens, 2, "glyph CHARACTER | glyph space | glyph CODE");
            const std::string& c = tokens[1];
            // A single character stands for its byte, so 'glyph A' becomes char_65 and 'glyph 7'
            // becomes char_55. Longer words are read as a code: 'glyph 35' is the way to name '#',
            // which StripComment would cut off.
            int code = c == "space"    ? 32
                       : c.size() == 1 ? static_cast<unsigned char>(c[0])
                                       : ToInt(c, "character code");
            StartFrame("char_" + std::to_string(code), true, tokens, 2);
            return true;
        }
        if (word == "key")
        {
            Need(tokens, 3, "key C #rrggbb[aa] [name]");
            Colour colour;
            if (tokens[1].size() != 1 || tokens[1][0] == '.' || !ParseHexColour(tokens[2], colour))
            {
                Fail("usage: key C #rrggbb[aa] [name]");
            }
            sheet_.palette.Set(tokens[1][0], colour, tokens.size() > 3 ? tokens[3] : "");
            return true;
        }
        if (word == "size")
        {
            Need(tokens, 3, "size W H");
            defaultW_ = ToInt(tokens[1], "width");
            defaultH_ = ToInt(tokens[2], "height");
            frame_ = nullptr;
            return true;
        }
        // Without an open frame this sets the default for later frames; inside one, FrameCommand
        // changes that frame alone.
        if (word == "pivot" && !frame_)
        {
            ReadPivot(tokens, 0, pivot_);
            return true;
        }
        if (word == "tileset")
        {
            Need(tokens, 2, "tileset COLUMNS");
            sheet_.tilesetColumns = ToInt(tokens[1], "columns");
            defaultW_ = defaultH_ = sheet_.tileSize;
            pivot_.mode = PivotMode::TopLeft;
            return true;
        }
        if (word == "import")
        {
            Need(tokens, 2, "import PATH (relative to this file)");
            Import(tokens[1]);
            frame_ = nullptr;
            return true;
        }
        if (word == "clip")
        {
            AddClip(tokens);
            frame_ = nullptr;
            return true;
        }
        if (word == "end")
        {
            frame_ = nullptr;
            return true;
        }
        return false;
    }

    // Parses another source and keeps its frames as parts of this sheet, colours mapped by their characters.
    void Import(const std::string& relative)
    {
        // 'font.txt' imported from 'art/hero.txt' opens 'art/font.txt'.
        size_t slash = path_.find_last_of('/');
        std::string path =
            (slash == std::string::npos ? std::string() : path_.substr(0, slash + 1)) + relative;
        std::ifstream in(path, std::ios::binary);
        if (!in)
        {
            Fail("cannot read imported file '" + path + "'");
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Static because each nested import runs in a Parser of its own. Five levels may be open
        // at once and the next one fails, which stops a file that imports itself.
        static int importDepth = 0;
        if (importDepth > 4)
        {
            Fail("imports nest too deep (does a file import itself?)");
        }
        Sheet other;
        ++importDepth;
        // The imported file starts from this sheet's palette, so it can use colours defined above
        // the 'import' line. Its source faults come back as text, so the decrement below runs
        // after them as well.
        std::string error = ParseSheet(path, text, sheet_.palette, other);
        --importDepth;
        if (!error.empty())
        {
            Fail("in import: " + error);
        }
        // Translates imported indexes through the characters. If this sheet has two colours and
        // the import adds z, then b, they are 2 and 3 there; the loop below meets b first, so b is
        // 2 and z is 3 here, and map[2] is 3. A character known to both keeps this sheet's colour.
        std::vector<int16_t> map(other.palette.colours.size(), -1);
        for (int key = 1; key < 128; ++key)
        {
            int from = other.palette.Find(static_cast<char>(key));
            if (from < 0)
            {
                continue;
            }
            if (sheet_.palette.Find(static_cast<char>(key)) < 0)
            {
                sheet_.palette.Set(static_cast<char>(key), other.palette.colours[from],
                                   other.palette.names[from]);
            }
            map[from] = static_cast<int16_t>(sheet_.palette.Find(static_cast<char>(key)));
        }
        for (Frame& frame : other.frames)
        {
            // A frame already in this sheet wins, so importing the same font twice adds nothing.
            if (FindFrame(frame.name))
            {
                continue;
            }
            if (sheet_.frames.size() >= kMaxFrames)
            {
                Fail("more than " + std::to_string(kMaxFrames) + " frames in one sheet");
            }
            for (int16_t& c : frame.pixels)
            {
                c = c >= 0 ? map[c] : c;
            }
            // Imported frames serve as material for 'copy', 'from' and 'text'. The imported
            // sheet's clips are not taken over.
            frame.exported = false;
            frame.line = 0;
            sheet_.frames.push_back(std::move(frame));
        }
    }

    // clip NAME fps F [loop|once] frames A B C.. [event T OPERATION]...
    void AddClip(const std::vector<std::string>& tokens)
    {
        Need(tokens, 2, "clip NAME fps F loop|once frames A B C [event T OPERATION]");
        Clip clip;
        clip.name = tokens[1];
        clip.line = line_;
        for (const Clip& other : sheet_.clips)
        {
            if (other.name == clip.name)
            {
                Fail("clip '" + clip.name + "' is defined twice");
            }
        }
        // Options come in free order. 'frames' opens a list that takes the following words until
        // another option closes it, so a frame called 'loop' cannot be listed.
        size_t i = 2;
        bool inFrames = false;
        while (i < tokens.size())
        {
            const std::string& t = tokens[i];
            if (t == "fps" && i + 1 < tokens.size())
            {
                clip.fps = ToFloat(tokens[i + 1], "fps");
                i += 2;
                inFrames = false;
            }
            else if (t == "loop" || t == "once")
            {
                clip.loop = t == "loop";
                ++i;
                inFrames = false;
            }
            else if (t == "frames")
            {
                inFrames = true;
                ++i;
            }
            else if (t == "event")
            {
                if (i + 2 >= tokens.size())
                {
                    Fail("usage: event TIME OPERATION");
                }
                clip.events.push_back({ToFloat(tokens[i + 1], "event time"), tokens[i + 2]});
                i += 3;
                inFrames = false;
            }
            else if (inFrames)
            {
                ExpandFrameRange(t, clip.frames);
                ++i;
            }
            else
            {
                Fail("unexpected '" + t + "' in clip");
            }
        }
        if (clip.frames.empty())
        {
            Fail("clip '" + clip.name + "' has no frames");
        }
        if (clip.fps <= 0.0f)
        {
            Fail("clip '" + clip.name + "' needs fps above 0");
        }
        sheet_.clips.push_back(std::move(clip));
    }

    // "run1..6" stands for run1 run2 ... run6; anything else is one frame name.
    void ExpandFrameRange(const std::string& token, std::vector<std::string>& out)
    {
        size_t dots = token.find("..");
        if (dots == std::string::npos)
        {
            out.push_back(token);
            return;
        }
        // For 'run1..6' the walk back over the digits leaves the prefix 'run' and the start 1.
        // Numbers are rebuilt without leading zeros, so 'run01..03' gives run1, run2, run3.
        size_t digits = dots;
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(token[digits - 1])))
        {
            --digits;
        }
        if (digits == dots)
        {
            Fail("frame range '" + token + "' must look like name1..6");
        }
        std::string prefix = token.substr(0, digits);
        int first = ToInt(token.substr(digits, dots - digits), "range start");
        int last = ToInt(token.substr(dots + 2), "range end");
        // Ranges may run backwards: 'run3..1' gives run3, run2, run1. The test for last follows
        // the push, so both ends are included.
        int step = first <= last ? 1 : -1;
        for (int n = first;; n += step)
        {
            out.push_back(prefix + std::to_string(n));
            if (n == last)
            {
                break;
            }
        }
    }

    // Writes one row of art and moves down one. After 'at 2 5' the first row starts at x 2, y 5
    // and the next at y 6. Rows reaching past the right or bottom edge fail instead of being
    // clipped.
    void Row(const std::string& row)
    {
        int y = originY_ + rowIndex_;
        if (y >= frame_->h)
        {
            Fail("row " + std::to_string(rowIndex_ + 1) + " falls below frame '" + frame_->name + "' (" +
                 std::to_string(frame_->h) + " high)");
        }
        if (originX_ + static_cast<int>(row.size()) > frame_->w)
        {
            Fail("row is " + std::to_string(row.size()) + " wide; frame '" + frame_->name + "' is " +
                 std::to_string(frame_->w) + " wide");
        }
        for (size_t i = 0; i < row.size(); ++i)
        {
            int16_t c = -1;
            if (row[i] != '.')
            {
                int index = sheet_.palette.Find(row[i]);
                if (index < 0)
                {
                    Fail(std::string("colour '") + row[i] + "' in row is not in the palette");
                }
                c = static_cast<int16_t>(index);
            }
            // In overlay mode '.' leaves the pixel as it was; otherwise it erases it.
            if (c >= 0 || !overlay_)
            {
                frame_->Put(originX_ + static_cast<int>(i), y, c);
            }
        }
        ++rowIndex_;
    }

    // Repeats each pixel in both directions: at scale 2, pixel (5, 3) comes from (2, 1). scale
    // must be at least 1, which the callers ensure with std::max. The pivot is not scaled.
    static Frame Scaled(const Frame& src, int scale)
    {
        if (scale == 1)
        {
            return src;
        }
        Frame out = src;
        out.w = src.w * scale;
        out.h = src.h * scale;
        out.pixels.assign(static_cast<size_t>(out.w) * out.h, -1);
        for (int y = 0; y < out.h; ++y)
        {
            for (int x = 0; x < out.w; ++x)
            {
                out.pixels[y * out.w + x] = src.pixels[(y / scale) * src.w + x / scale];
            }
        }
        return out;
    }

    // Skips transparent source pixels, so what lies beneath shows through. With flip, column 0 of
    // a source 4 wide lands on dx + 3.
    static void Stamp(Frame& dest, const Frame& src, int dx, int dy, bool flip)
    {
        for (int y = 0; y < src.h; ++y)
        {
            for (int x = 0; x < src.w; ++x)
            {
                int16_t c = src.pixels[y * src.w + x];
                if (c >= 0)
                {
                    dest.Put(dx + (flip ? src.w - 1 - x : x), dy + y, c);
                }
            }
        }
    }

    // Coordinates count from the top-left corner, with y growing downwards. Commands that look at
    // neighbouring or moved pixels read from a copy named before, since f changes while they loop.
    void FrameCommand(const std::string& word, const std::vector<std::string>& t)
    {
        Frame& f = *frame_;
        auto n = [&](size_t i, const char* what) { return ToInt(t.at(i), what); };
        if (word == "at")
        {
            Need(t, 3, "at X Y  (then rows; 'at X Y over' skips '.' in rows)");
            originX_ = n(1, "x");
            originY_ = n(2, "y");
            overlay_ = t.size() > 3 && t[3] == "over";
            rowIndex_ = 0;
        }
        else if (word == "pivot")
        {
            PivotRule rule;
            ReadPivot(t, 0, rule);
            ApplyPivot(f, rule);
        }
        else if (word == "fill")
        {
            Need(t, 2, "fill C");
            std::fill(f.pixels.begin(), f.pixels.end(), ColourOf(t[1]));
        }
        else if (word == "pixel")
        {
            Need(t, 4, "pixel C X Y [X Y]...");
            int16_t c = ColourOf(t[1]);
            for (size_t i = 2; i + 1 < t.size(); i += 2)
            {
                f.Put(n(i, "x"), n(i + 1, "y"), c);
            }
        }
        else if (word == "rect" || word == "box")
        {
            Need(t, 6, "rect|box C X Y W H");
            int16_t c = ColourOf(t[1]);
            int x0 = n(2, "x"), y0 = n(3, "y"), w = n(4, "w"), h = n(5, "h");
            for (int y = y0; y < y0 + h; ++y)
            {
                for (int x = x0; x < x0 + w; ++x)
                {
                    // 'box' draws the one-pixel border and 'rect' the whole area. A width or
                    // height of 0 draws nothing.
                    bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                    if (word == "rect" || edge)
                    {
                        f.Put(x, y, c);
                    }
                }
            }
        }
        else if (word == "line")
        {
            Need(t, 6, "line C X0 Y0 X1 Y1");
            DrawLine(f, ColourOf(t[1]), n(2, "x0"), n(3, "y0"), n(4, "x1"), n(5, "y1"));
        }
        else if (word == "circle" || word == "ring" || word == "ellipse")
        {
            bool ellipse = word == "ellipse";
            Need(t, ellipse ? 6 : 5, ellipse ? "ellipse C CX CY RX RY" : "circle|ring C CX CY R [THICKNESS]");
            int16_t c = ColourOf(t[1]);
            float cx = ToFloat(t[2], "cx"), cy = ToFloat(t[3], "cy");
            float rx = ToFloat(t[4], "radius");
            float ry = ellipse ? ToFloat(t[5], "ry") : rx;
            // Thickness 0 tells DrawDisc to fill the shape; a ring without a given thickness gets
            // 1.
            float thickness = word == "ring" ? (t.size() > 5 ? ToFloat(t[5], "thickness") : 1.0f) : 0.0f;
            DrawDisc(f, c, cx, cy, rx, ry, thickness);
        }
        else if (word == "dither" || word == "noise")
        {
            bool noise = word == "noise";
            Need(t, noise ? 8 : 7, noise ? "noise C X Y W H PERCENT SEED" : "dither C X Y W H PERCENT");
            int16_t c = ColourOf(t[1]);
            int x0 = n(2, "x"), y0 = n(3, "y"), w = n(4, "w"), h = n(5, "h"), pct = n(6, "percent");
            int seed = noise ? n(7, "seed") : 0;
            for (int y = y0; y < y0 + h; ++y)
            {
                for (int x = x0; x < x0 + w; ++x)
                {
                    // Both patterns depend on frame coordinates, not on the rectangle's corner, so
                    // dithers of equal percentage join without a seam. 0 percent draws nothing and
                    // 100 draws everything, as the largest table value gives 1500 < 1600.
                    bool on = noise ? Hash100(x, y, seed) < pct : kBayer[(y & 3)][(x & 3)] * 100 < pct * 16;
                    if (on)
                    {
                        f.Put(x, y, c);
                    }
                }
            }
        }
        else if (word == "speckle")
        {
            Need(t, 4, "speckle C PERCENT SEED [on COLOURS]");
            int16_t c = ColourOf(t[1]);
            int pct = n(2, "percent"), seed = n(3, "seed");
            std::vector<int16_t> on = OnSet(t, 4);
            for (int y = 0; y < f.h; ++y)
            {
                for (int x = 0; x < f.w; ++x)
                {
                    // This needs no copy, because each pixel is visited once and tested only
                    // against its own old colour.
                    if (Matches(f.At(x, y), on) && Hash100(x, y, seed) < pct)
                    {
                        f.Put(x, y, c);
                    }
                }
            }
        }
        else if (word == "outline")
        {
            Need(t, 2, "outline C [8]");
            int16_t c = ColourOf(t[1]);
            bool diagonal = t.size() > 2 && t[2] == "8";
            // Without the copy, a pixel just drawn would count as filled for the next one and the
            // outline would spread across the frame.
            Frame before = f;
            for (int y = 0; y < f.h; ++y)
            {
                for (int x = 0; x < f.w; ++x)
                {
                    // The outline goes on transparent pixels, so the shape needs an empty margin
                    // within the frame to show it.
                    if (before.At(x, y) >= 0)
                    {
                        continue;
                    }
                    bool touch = before.At(x - 1, y) >= 0 || before.At(x + 1, y) >= 0 ||
                                 before.At(x, y - 1) >= 0 || before.At(x, y + 1) >= 0;
                    if (diagonal)
                    {
                        touch = touch || before.At(x - 1, y - 1) >= 0 || before.At(x + 1, y - 1) >= 0 ||
                                before.At(x - 1, y + 1) >= 0 || before.At(x + 1, y + 1) >= 0;
                    }
                    if (touch)
                    {
                        f.Put(x, y, c);
                    }
                }
            }
        }
        else if (word == "light")
        {
            Need(t, 4, "light C DX DY [on COLOURS]");
            int16_t c = ColourOf(t[1]);
            int dx = n(2, "dx"), dy = n(3, "dy");
            std::vector<int16_t> on = OnSet(t, 4);
            Frame before = f;
            for (int y = 0; y < f.h; ++y)
            {
                for (int x = 0; x < f.w; ++x)
                {
                    int16_t here = before.At(x, y);
                    // 'light C 0 -1' colours opaque pixels whose upper neighbour is transparent: a
                    // column filled from y 2 to 5 changes at y 2 only. With '.' as C, the copy
                    // limits the erasing to one layer.
                    if (here >= 0 && Matches(here, on) && before.At(x + dx, y + dy) < 0)
                    {
                        f.Put(x, y, c);
                    }
                }
            }
        }
        else if (word == "mirror" || word == "flip")
        {
            Need(t, 2, "mirror|flip x|y");
            bool horizontal = t[1] == "x";
            if (!horizontal && t[1] != "y")
            {
                Fail("'" + word + "' takes x or y");
            }
            Frame before = f;
            for (int y = 0; y < f.h; ++y)
            {
                for (int x = 0; x < f.w; ++x)
                {
                    int sx = horizontal ? f.w - 1 - x : x;
                    int sy = horizontal ? y : f.h - 1 - y;
                    // An odd middle line is kept: at width 5, 'mirror x' fills columns 3 and 4
                    // from 1 and 0 and leaves column 2.
                    bool secondHalf = horizontal ? x >= (f.w + 1) / 2 : y >= (f.h + 1) / 2;
                    if (word == "flip" || secondHalf)
                    {
                        f.Put(x, y, before.At(sx, sy));
                    }
                }
            }
        }
        else if (word == "rotate")
        {
            Need(t, 2, "rotate 90|180|270 [X Y SIZE]");
            int degrees = n(1, "degrees");
            // Only a square can turn within its own area, so the default is the largest square at
            // the top-left corner.
            int x0 = 0, y0 = 0, size = std::min(f.w, f.h);
            if (t.size() >= 5)
            {
                x0 = n(2, "x");
                y0 = n(3, "y");
                size = n(4, "size");
            }
            if (degrees % 90 != 0)
            {
                Fail("rotate takes 90, 180 or 270");
            }
            // Brings the angle to 0 to 3 quarter turns; -90 gives (-1 + 4) % 4 = 3.
            int turns = ((degrees / 90) % 4 + 4) % 4;
            Frame before = f;
            for (int y = 0; y < size; ++y)
            {
                for (int x = 0; x < size; ++x)
                {
                    int sx = x, sy = y;
                    // Walks back from the target pixel to its source. With size 3 and one turn,
                    // target (2, 0) reads from (0, 0), so the top-left pixel moves to the
                    // top-right.
                    for (int k = 0; k < turns; ++k)
                    {
                        int nx = sy, ny = size - 1 - sx; // clockwise: the source of (x,y)
                        sx = nx;
                        sy = ny;
                    }
                    f.Put(x0 + x, y0 + y, before.At(x0 + sx, y0 + sy));
                }
            }
        }
        else if (word == "copy")
        {
            Need(t, 2, "copy FRAME [DX DY] [flip]");
            const Frame* src = FindFrame(t[1]);
            if (!src || src == frame_)
            {
                Fail("'copy' names unknown or current frame '" + t[1] + "'");
            }
            // With two or more words after the frame name, the first two are read as DX DY, so
            // 'scale' must follow them.
            int dx = t.size() > 3 ? n(2, "dx") : 0;
            int dy = t.size() > 3 ? n(3, "dy") : 0;
            bool flip = std::find(t.begin(), t.end(), "flip") != t.end();
            int scale = 1;
            auto scaleAt = std::find(t.begin(), t.end(), "scale");
            if (scaleAt != t.end() && scaleAt + 1 != t.end())
            {
                scale = std::max(1, ToInt(*(scaleAt + 1), "scale"));
            }
            Frame source = Scaled(*src, scale);
            Stamp(f, source, dx, dy, flip);
        }
        else if (word == "text")
        {
            Need(t, 6, "text C X Y SCALE WORDS... (glyphs char_<code> from an imported font)");
            int16_t c = ColourOf(t[1]);
            int x = n(2, "x"), y = n(3, "y"), scale = std::max(1, n(4, "scale"));
            std::string words;
            for (size_t i = 5; i < t.size(); ++i)
            {
                // Split dropped the original spacing, so words are joined by single blanks, and
                // each blank needs the glyph char_32.
                words += (i > 5 ? " " : "") + t[i];
            }
            for (char ch : words)
            {
                const Frame* glyph = FindFrame("char_" + std::to_string(static_cast<unsigned char>(ch)));
                if (!glyph)
                {
                    Fail(std::string("no glyph for '") + ch + "' (import the font first)");
                }
                Frame scaled = Scaled(*glyph, scale);
                for (int16_t& p : scaled.pixels)
                {
                    // Glyphs act as stencils: their opaque pixels take the text colour, whatever
                    // colour the font was drawn in.
                    p = p >= 0 ? c : p;
                }
                Stamp(f, scaled, x, y, false);
                // A glyph 5 wide at scale 2 moves the next one by 10. No gap is added, so letter
                // spacing has to be part of the glyph.
                x += glyph->w * scale;
            }
        }
        else if (word == "shift")
        {
            Need(t, 3, "shift DX DY");
            int dx = n(1, "dx"), dy = n(2, "dy");
            Frame before = f;
            for (int y = 0; y < f.h; ++y)
            {
                for (int x = 0; x < f.w; ++x)
                {
                    // Each pixel looks back to where its content was: after 'shift 2 0', x 5 takes
                    // the old x 3. Reading from f would pick up pixels already shifted.
                    f.Put(x, y, before.At(x - dx, y - dy));
                }
            }
        }
        else if (word == "replace")
        {
            Need(t, 3, "replace FROM TO [X Y W H]");
            std::vector<int16_t> from = ColourSet(t[1]);
            int16_t to = ColourOf(t[2]);
            int x0 = 0, y0 = 0, w = f.w, h = f.h;
            if (t.size() >= 7)
            {
                x0 = n(3, "x");
                y0 = n(4, "y");
                w = n(5, "w");
                h = n(6, "h");
            }
            for (int y = y0; y < y0 + h; ++y)
            {
                for (int x = x0; x < x0 + w; ++x)
                {
                    // The range test allows a rectangle that reaches past the frame.
                    if (Matches(f.At(x, y), from) && x >= 0 && y >= 0 && x < f.w && y < f.h)
                    {
                        f.Put(x, y, to);
                    }
                }
            }
        }
        else
        {
            Fail("unknown command '" + word + "'");
        }
    }

    // "on COLOURS" at t[at]; empty means every opaque pixel.
    std::vector<int16_t> OnSet(const std::vector<std::string>& t, size_t at)
    {
        if (t.size() <= at)
        {
            return {};
        }
        if (t[at] != "on" || t.size() <= at + 1)
        {
            Fail("expected 'on COLOURS'");
        }
        return ColourSet(t[at + 1]);
    }

    // -1 matches only a set that names '.', so by default transparent pixels are left out.
    static bool Matches(int16_t c, const std::vector<int16_t>& set)
    {
        if (set.empty())
        {
            return c >= 0;
        }
        return std::find(set.begin(), set.end(), c) != set.end();
    }

    // Bresenham's line with both ends drawn; err tracks the drift from the ideal line and decides
    // whether x, y or both step. From (0, 0) to (3, 1) it starts at 3 - 1 = 2 and draws (0, 0),
    // (1, 0), (2, 1), (3, 1).
    static void DrawLine(Frame& f, int16_t c, int x0, int y0, int x1, int y1)
    {
        int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        while (true)
        {
            f.Put(x0, y0, c);
            if (x0 == x1 && y0 == y1)
            {
                break;
            }
            int e2 = 2 * err;
            if (e2 >= dy)
            {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx)
            {
                err += dx;
                y0 += sy;
            }
        }
    }

    // Pixel centres inside the ellipse (or within `thickness` of its rim when thickness > 0).
    static void DrawDisc(Frame& f, int16_t c, float cx, float cy, float rx, float ry, float thickness)
    {
        for (int y = 0; y < f.h; ++y)
        {
            for (int x = 0; x < f.w; ++x)
            {
                float px = x + 0.5f - cx, py = y + 0.5f - cy;
                // Distance from the centre, scaled so that the rim lies at rx for ellipses too.
                // For a circle at (4, 4) with radius 4, pixel (0, 3) gives about 3.54 and is
                // inside, while (0, 0) gives about 4.95 and is not. The 0.01 absorbs rounding at
                // the rim.
                float d = std::sqrt((px * px) / (rx * rx) + (py * py) / (ry * ry)) * rx;
                bool inside = d <= rx + 0.01f;
                if (thickness > 0.0f)
                {
                    inside = inside && d > rx - thickness;
                }
                if (inside)
                {
                    f.Put(x, y, c);
                }
            }
        }
    }

    Sheet& sheet_;
    std::string path_;
    // Null between frames; otherwise it points into sheet_.frames.
    Frame* frame_ = nullptr;
    int defaultW_ = 0;
    int defaultH_ = 0;
    PivotRule pivot_;
    int originX_ = 0;
    int originY_ = 0;
    int rowIndex_ = 0;
    bool overlay_ = false;
    std::map<std::string, std::vector<std::string>> macros_;
    // Not null while a macro body is being read; points to its entry in macros_.
    std::vector<std::string>* recording_ = nullptr;
    int depth_ = 0;
};

} // namespace

// Adds the file's colours to out and returns the error text, or an empty string on success.
// Colours read before a bad line stay in out.
std::string LoadPalette(const std::string& path, Palette& out)
{
    std::ifstream in(path);
    if (!in)
    {
        return path + ": cannot read the palette";
    }
    std::string raw;
    int line = 0;
    while (std::getline(in, raw))
    {
        ++line;
        std::vector<std::string> tokens = Split(StripComment(raw));
        if (tokens.empty())
        {
            continue;
        }
        Colour colour;
        if (tokens.size() < 2 || tokens[0].size() != 1 || tokens[0][0] == '.' ||
            !ParseHexColour(tokens[1], colour))
        {
            return path + ":" + std::to_string(line) + ": expected 'C #rrggbb name'";
        }
        // A repeated character is an error here, whereas a 'key' line in a sheet may replace a
        // colour.
        if (out.Find(tokens[0][0]) >= 0)
        {
            return path + ":" + std::to_string(line) + ": colour '" + tokens[0] + "' is defined twice";
        }
        out.Set(tokens[0][0], colour, tokens.size() > 2 ? tokens[2] : "");
    }
    return "";
}

std::string ParseSheet(const std::string& path, const std::string& text, const Palette& shared, Sheet& out)
{
    // Frames are referenced by pointer while a sheet is parsed; keep them from moving.
    out.frames.reserve(kMaxFrames);
    Parser parser(shared, out, path);
    std::istringstream in(text);
    std::string raw;
    try
    {
        while (std::getline(in, raw))
        {
            ++parser.line_;
            // Without this, a '#' at the end of a line would be followed by '\r' instead of the
            // line end, and StripComment would keep it.
            if (!raw.empty() && raw.back() == '\r')
            {
                raw.pop_back();
            }
            parser.Line(raw);
        }
        parser.Finish();
    }
    catch (const SourceError& error)
    {
        // out may hold part of the sheet at this point, so callers must check the returned text
        // before using it.
        return path + ":" + std::to_string(parser.line_) + ": " + error.message;
    }
    return "";
}

} // namespace sg
