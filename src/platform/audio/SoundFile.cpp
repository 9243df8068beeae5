// The sound files: effects and music written as JSON, read into their descriptions.
#include "platform/audio/SoundFile.h"

#include "platform/core/InputText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <sstream>

namespace pf
{

namespace
{

using nlohmann::json;

// Builds the document like nlohmann's own parser but keeps a syntax error as a message instead of throwing.
struct QuietDomParser : nlohmann::detail::json_sax_dom_parser<json>
{
    // Stays empty unless the parser reported an error; ParseJson then falls back to a general
    // text.
    std::string message;
    explicit QuietDomParser(json& into) : json_sax_dom_parser(into, false) {}
    // Hides the base class's handler rather than overriding it: sax_parse is a template on the
    // handler's type, so it calls this one directly. Returning false ends the parse.
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& ex)
    {
        message = ex.what();
        return false;
    }
};

bool ParseJson(const std::string& text, json& out, std::string& error)
{
    QuietDomParser parser(out);
    // The first true makes any text after the document an error; the second lets the files contain
    // comments.
    const bool ok = json::sax_parse(text, &parser, json::input_format_t::json, true, true);
    if (!ok || out.is_discarded())
    {
        error = parser.message.empty() ? "not valid JSON" : ParseErrorLine(parser.message);
        return false;
    }
    return true;
}

// Reads the fields of one JSON object, failing on a wrong type, a value out of range or a key it
// does not know (a misspelt key must not be ignored quietly).
class ObjectReader
{
public:
    // Keeps references to the object and to the error string, so both must outlive the reader.
    // Readers of nested objects are given the same string, which is how a failure anywhere reaches
    // the caller.
    ObjectReader(const json& object, std::string where, std::string& error)
        : m_object(object), m_where(std::move(where)), m_error(error)
    {
    }

    // Only the first failure is kept, so callers may go on reading after one and test once at the
    // end. The result is false in every case, which allows "return r.Fail(...)". With where
    // "voices[0]" and key "volume" the line starts with "voices[0].volume: "; an empty key names
    // the object itself.
    bool Fail(const std::string& key, const std::string& what)
    {
        if (m_error.empty())
        {
            const std::string at = m_where.empty() ? key : (key.empty() ? m_where : m_where + "." + key);
            m_error = at.empty() ? what : Excerpt(at) + ": " + what;
        }
        return false;
    }
    bool failed() const { return !m_error.empty(); }
    const std::string& where() const { return m_where; }
    // The path for a reader of a nested object: "vibrato" inside "layers[0]" gives
    // "layers[0].vibrato".
    std::string Sub(const std::string& key) const { return m_where.empty() ? key : m_where + "." + key; }

    // Notes the key as known even when the object lacks it, so every key that is allowed has to be
    // asked for before NoOthers runs. The pointer leads into the parsed document and lives no
    // longer than that.
    const json* Get(const std::string& key)
    {
        m_known.push_back(key);
        auto it = m_object.find(key);
        return it == m_object.end() ? nullptr : &*it;
    }

    // An absent optional key leaves `out` alone, so the value it already holds acts as the
    // default. The same goes for Integer, Bool and String.
    bool Number(const std::string& key, float& out, float min, float max, const char* unit,
                bool required = false)
    {
        const json* v = Get(key);
        if (v == nullptr)
        {
            return required ? Fail(key, std::string("missing (a number of ") + unit + ")") : true;
        }
        const double d = v->is_number() ? v->get<double>() : 0.0;
        // Phrased as "not inside the range" so that a NaN, which fails both comparisons, would be
        // refused too.
        if (!v->is_number() || !(d >= min && d <= max))
        {
            // Written out only when it is said: most sounds hold hundreds of numbers, all in range.
            char range[96];
            std::snprintf(range, sizeof(range), "must be a number of %s from %g to %g", unit, min, max);
            return Fail(key, range);
        }
        out = static_cast<float>(d);
        return true;
    }
    bool Integer(const std::string& key, int& out, int min, int max, const char* unit)
    {
        const json* v = Get(key);
        if (v == nullptr)
        {
            return true;
        }
        // A value written as 4.0 is parsed as floating point and refused. The range is tested as
        // long long, before the narrowing to int could change the value.
        if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max)
        {
            return Fail(key, "must be a whole number of " + std::string(unit) + " from " +
                                 std::to_string(min) + " to " + std::to_string(max));
        }
        out = static_cast<int>(v->get<long long>());
        return true;
    }
    bool Bool(const std::string& key, bool& out)
    {
        const json* v = Get(key);
        if (v == nullptr)
        {
            return true;
        }
        if (!v->is_boolean())
        {
            return Fail(key, "must be true or false");
        }
        out = v->get<bool>();
        return true;
    }
    bool String(const std::string& key, std::string& out, bool required)
    {
        const json* v = Get(key);
        if (v == nullptr)
        {
            return required ? Fail(key, "missing") : true;
        }
        if (!v->is_string())
        {
            return Fail(key, "must be a string");
        }
        out = v->get<std::string>();
        return true;
    }
    // Fails on the first key that no reader asked for.
    bool NoOthers()
    {
        // Any failure recorded earlier ends here as well, so a single NoOthers call after the last
        // Get settles all the reads before it.
        if (failed())
        {
            return false;
        }
        for (auto it = m_object.begin(); it != m_object.end(); ++it)
        {
            if (std::find(m_known.begin(), m_known.end(), it.key()) == m_known.end())
            {
                std::string known;
                for (const auto& k : m_known)
                {
                    known += (known.empty() ? "" : ", ") + k;
                }
                return Fail(it.key(), "unknown key (known: " + known + ")");
            }
        }
        return true;
    }

private:
    const json& m_object;
    std::string m_where;
    std::string& m_error;
    // Keys asked for so far, present in the object or not; also the list shown in the unknown key
    // message.
    std::vector<std::string> m_known;
};

// Decides which envelope keys are accepted and where they go: "decay" fills Tone::release for a
// layer but Tone::decay for an instrument. A key of the other use, such as "sustain" on an
// instrument, is never asked for and so fails as unknown.
enum class ToneUse
{
    EffectLayer, // attack, sustain, decay
    Instrument,  // attack, decay, level, release
};

// Reads an effect layer or an instrument into `tone`. `gate` and `delay` are written for layers
// only. On failure the tone may be partly filled, and `error` says why.
bool ParseTone(const json& object, const std::string& where, ToneUse use, Tone& tone, float& gate,
               float& delay, std::string& error)
{
    // Has to come before the reader is used: on a list, NoOthers would ask an iterator for its
    // key, which nlohmann answers by throwing.
    if (!object.is_object())
    {
        error = where + ": must be an object";
        return false;
    }
    ObjectReader r(object, where, error);
    std::string wave;
    r.String("wave", wave, true);
    if (r.failed())
    {
        return false;
    }
    if (wave == "square")
        tone.wave = Wave::Square;
    else if (wave == "triangle")
        tone.wave = Wave::Triangle;
    else if (wave == "saw")
        tone.wave = Wave::Saw;
    else if (wave == "noise")
        tone.wave = Wave::Noise;
    else
        return r.Fail("wave", "unknown wave " + Quote(wave) + " (square, triangle, saw or noise)");

    // The results of these reads are ignored on purpose: the first failure stays in `error`, and
    // NoOthers below turns it into a false return.
    r.Number("duty", tone.duty, 0.01f, 0.99f, "the period");
    r.Number("volume", tone.volume, 0.0f, 4.0f, "the full level");
    // A layer has no other source for its frequency. An instrument gets it from its notes, and its
    // own pitch matters when a hit letter plays it.
    r.Number("pitch", tone.pitch, 1.0f, 100000.0f, "Hz", use == ToneUse::EffectLayer);
    r.Number("slide", tone.slide, -96.0f, 96.0f, "semitones");
    r.Number("slideTime", tone.slideTime, 0.0f, 30.0f, "seconds");
    r.Number("arpeggioStep", tone.arpeggioStep, 0.001f, 10.0f, "seconds");
    r.Number("lowpass", tone.lowpass, 0.0f, 20000.0f, "Hz");
    r.Number("lowpassEnd", tone.lowpassEnd, 0.0f, 20000.0f, "Hz");
    r.Number("attack", tone.attack, 0.0f, 30.0f, "seconds");
    r.Number("punch", tone.punch, 0.0f, 4.0f, "the full level");
    if (use == ToneUse::EffectLayer)
    {
        float sustain = 0.0f;
        r.Number("sustain", sustain, 0.0f, 30.0f, "seconds");
        r.Number("decay", tone.release, 0.0f, 30.0f, "seconds");
        r.Number("delay", delay, 0.0f, 30.0f, "seconds");
        // Fits the three-part envelope of an effect into the Tone's fields: the level stays full
        // and the tone's own decay takes no time. For example attack 0.01, sustain 0.1 and decay
        // 0.2 give a gate of 0.11 and a release of 0.2 seconds.
        tone.level = 1.0f;
        tone.decay = 0.0f;
        gate = tone.attack + sustain;
    }
    else
    {
        r.Number("decay", tone.decay, 0.0f, 30.0f, "seconds");
        r.Number("level", tone.level, 0.0f, 1.0f, "the full level");
        r.Number("release", tone.release, 0.0f, 30.0f, "seconds");
    }
    if (const json* arp = r.Get("arpeggio"))
    {
        if (!arp->is_array() || arp->empty())
        {
            return r.Fail("arpeggio", "must be a list of semitone offsets such as [0, 4, 7]");
        }
        for (const auto& v : *arp)
        {
            // The type is tested first because get<double> throws on a string. Offsets up to 96
            // semitones either way are allowed, fractions included.
            if (!v.is_number() || std::fabs(v.get<double>()) > 96.0)
            {
                return r.Fail("arpeggio", "must be a list of semitone offsets such as [0, 4, 7]");
            }
            tone.arpeggio.push_back(v.get<float>());
        }
    }
    if (const json* vib = r.Get("vibrato"))
    {
        if (!vib->is_object())
        {
            return r.Fail("vibrato", "must be an object such as {\"depth\": 0.2, \"rate\": 6}");
        }
        // Depth and rate become required once the object is there. This reader shares `error` with
        // the outer one, so its NoOthers also returns false for a field of the tone that failed
        // earlier.
        ObjectReader v(*vib, r.Sub("vibrato"), error);
        v.Number("depth", tone.vibratoDepth, 0.0f, 24.0f, "semitones", true);
        v.Number("rate", tone.vibratoRate, 0.0f, 100.0f, "Hz", true);
        v.Number("delay", tone.vibratoDelay, 0.0f, 30.0f, "seconds");
        if (!v.NoOthers())
        {
            return false;
        }
    }
    if (!r.NoOthers())
    {
        return false;
    }
    // The delay does not count: a layer with only a delay of 1 second has 0 + 0 and is refused.
    // The empty key makes the message name the layer as a whole.
    if (use == ToneUse::EffectLayer && gate + tone.release <= 0.0f)
    {
        return r.Fail("", "lasts no time: give it an attack, a sustain or a decay");
    }
    return true;
}

bool ParseEffect(const json& root, ObjectReader& top, EffectDesc& effect, std::string& error)
{
    top.Number("peak", effect.peakDb, -60.0f, 0.0f, "dBFS");
    const json* layers = top.Get("layers");
    // Runs before the list is examined, so a misspelt "layer" is reported as an unknown key and
    // not as missing layers.
    if (!top.NoOthers())
    {
        return false;
    }
    (void)root;
    if (layers == nullptr || !layers->is_array() || layers->empty())
    {
        return top.Fail("layers", "missing: an effect needs a list of at least one layer");
    }
    for (std::size_t i = 0; i < layers->size(); ++i)
    {
        EffectDesc::Layer layer;
        // The index becomes part of the path, so a bad pitch in the second layer is reported at
        // "layers[1].pitch".
        if (!ParseTone((*layers)[i], "layers[" + std::to_string(i) + "]", ToneUse::EffectLayer, layer.tone,
                       layer.gate, layer.delay, error))
        {
            return false;
        }
        effect.layers.push_back(std::move(layer));
    }
    return true;
}

// "C4", "F#3", "Bb2" -> frequency; false if the token is no note name.
bool NoteFrequency(const std::string& token, float transpose, float& frequency)
{
    // Semitones above C, because octave numbers change at C and not at A.
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (token.size() < 2 || token[0] < 'A' || token[0] > 'G')
    {
        return false;
    }
    int semitone = kSemitone[token[0] - 'A'];
    std::size_t i = 1;
    if (token[i] == '#')
    {
        semitone += 1;
        ++i;
    }
    else if (token[i] == 'b')
    {
        semitone -= 1;
        ++i;
    }
    // Exactly one octave digit must remain, so "C10" is refused. The length is compared first: for
    // "C#" i is 2, already past the end, and the digit is not looked at.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8')
    {
        return false;
    }
    // A4 gives 12 * 5 + 9 = 69 and so 440 Hz; C4 gives 60, about 261.6 Hz. Accidentals may cross
    // the octave: Cb4 is 60 - 1 = 59, the same as B3. Since transpose is added in semitones, 12
    // doubles the frequency.
    const int midi = 12 * (token[i] - '0' + 1) + semitone;
    frequency = 440.0f * std::exp2((static_cast<float>(midi) - 69.0f + transpose) / 12.0f);
    return true;
}

// Splits on white space and drops bar lines that stand alone: "C4 . | E4 -" gives four words. In
// "C4|" the bar line stays part of the word, which is then no valid note.
std::vector<std::string> SplitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
    {
        if (w != "|")
        {
            words.push_back(w);
        }
    }
    return words;
}

// Works in stages that build on each other: the header fields, then the instruments with their
// indices, then each voice, whose patterns are laid out along its sequence and appended to
// music.notes. The notes are therefore grouped by voice and not sorted by time across voices.
bool ParseMusic(ObjectReader& top, MusicDesc& music, std::string& error)
{
    top.Number("tempo", music.tempo, 30.0f, 400.0f, "beats per minute", true);
    top.Integer("beatsPerBar", music.beatsPerBar, 1, 16, "beats");
    top.Integer("steps", music.stepsPerBar, 1, 64, "steps per bar");
    top.Bool("loop", music.loop);
    top.Number("peak", music.peakDb, -60.0f, 0.0f, "dBFS");
    const json* instruments = top.Get("instruments");
    const json* voices = top.Get("voices");
    // Past this point stepsPerBar is known to be from 1 to 64, which the pattern checks and the
    // step numbers below build on.
    if (!top.NoOthers())
    {
        return false;
    }
    if (instruments == nullptr || !instruments->is_object() || instruments->empty())
    {
        return top.Fail("instruments", "missing: music needs an object of named instruments");
    }
    if (voices == nullptr || !voices->is_array() || voices->empty())
    {
        return top.Fail("voices", "missing: music needs a list of voices");
    }
    // From an instrument's name to its position in music.instruments, which is what the notes
    // store.
    std::map<std::string, int> instrumentIndex;
    for (auto it = instruments->begin(); it != instruments->end(); ++it)
    {
        Tone tone;
        float gate = 0.0f;
        float delay = 0.0f;
        if (!ParseTone(*it, "instruments." + it.key(), ToneUse::Instrument, tone, gate, delay, error))
        {
            return false;
        }
        // The size before the push_back is the index the new tone will have. The default nlohmann
        // object is sorted by key, so indices follow the names and not the order in the file.
        instrumentIndex[it.key()] = static_cast<int>(music.instruments.size());
        music.instruments.push_back(std::move(tone));
    }

    // -1 until the first voice has set the length that the other voices must match.
    int bars = -1;
    for (std::size_t v = 0; v < voices->size(); ++v)
    {
        const json& voice = (*voices)[v];
        const std::string where = "voices[" + std::to_string(v) + "]";
        if (!voice.is_object())
        {
            error = where + ": must be an object";
            return false;
        }
        ObjectReader r(voice, where, error);
        std::string instrumentName;
        std::string sequence;
        float transpose = 0.0f;
        float volume = 1.0f;
        // Optional, since a voice made of hit letters alone needs no instrument of its own.
        r.String("instrument", instrumentName, false);
        r.Number("transpose", transpose, -48.0f, 48.0f, "semitones");
        r.Number("volume", volume, 0.0f, 4.0f, "the full level");
        r.String("sequence", sequence, true);
        const json* hitsJson = r.Get("hits");
        const json* patternsJson = r.Get("patterns");
        if (!r.NoOthers())
        {
            return false;
        }
        int instrument = -1;
        if (!instrumentName.empty())
        {
            auto found = instrumentIndex.find(instrumentName);
            if (found == instrumentIndex.end())
            {
                return r.Fail("instrument", "no instrument named " + Quote(instrumentName));
            }
            instrument = found->second;
        }
        // Lower-case letters cannot be mistaken for notes, which start with a capital A to G.
        std::map<char, int> hits;
        if (hitsJson != nullptr)
        {
            if (!hitsJson->is_object())
            {
                return r.Fail("hits", "must map single lower-case letters to instrument names");
            }
            for (auto it = hitsJson->begin(); it != hitsJson->end(); ++it)
            {
                const std::string& letter = it.key();
                if (letter.size() != 1 || letter[0] < 'a' || letter[0] > 'z' || !it->is_string())
                {
                    return r.Fail("hits", "must map single lower-case letters to instrument names");
                }
                auto found = instrumentIndex.find(it->get<std::string>());
                if (found == instrumentIndex.end())
                {
                    return r.Fail("hits." + letter, "no instrument named " + Quote(it->get<std::string>()));
                }
                hits[letter[0]] = found->second;
            }
        }
        if (instrument < 0 && hits.empty())
        {
            return r.Fail("", "needs an instrument for its notes or hits for its letters");
        }
        if (patternsJson == nullptr || !patternsJson->is_object() || patternsJson->empty())
        {
            return r.Fail("patterns", "missing: an object of named one-bar patterns");
        }
        std::map<std::string, std::vector<std::string>> patterns;
        for (auto it = patternsJson->begin(); it != patternsJson->end(); ++it)
        {
            if (!it->is_string())
            {
                return r.Fail("patterns." + it.key(), "must be a string of steps");
            }
            auto steps = SplitWords(it->get<std::string>());
            // Checked for each pattern, even one the sequence does not use. The step loop below
            // indexes the words up to stepsPerBar without a check of its own.
            if (static_cast<int>(steps.size()) != music.stepsPerBar)
            {
                return r.Fail("patterns." + it.key(), "has " + std::to_string(steps.size()) +
                                                          " steps, a bar has " +
                                                          std::to_string(music.stepsPerBar));
            }
            patterns[it.key()] = std::move(steps);
        }
        // One word for each bar: "A A | B A" is four bars, the bar line being dropped. A pattern
        // whose name contains a space cannot be reached from here.
        const auto order = SplitWords(sequence);
        if (order.empty())
        {
            return r.Fail("sequence", "names no pattern");
        }
        if (bars >= 0 && static_cast<int>(order.size()) != bars)
        {
            return r.Fail("sequence", "has " + std::to_string(order.size()) + " bars, voices[0] has " +
                                          std::to_string(bars));
        }
        bars = static_cast<int>(order.size());

        // Declared outside the bar loop, so a "-" at the start of a bar can hold a note from the
        // bar before. Each voice starts afresh and cannot extend a note of another.
        int open = -1; // index in music.notes of the note a "-" extends
        for (std::size_t b = 0; b < order.size(); ++b)
        {
            auto found = patterns.find(order[b]);
            if (found == patterns.end())
            {
                return r.Fail("sequence",
                              "bar " + std::to_string(b + 1) + " names no pattern " + Quote(order[b]));
            }
            for (int s = 0; s < music.stepsPerBar; ++s)
            {
                const std::string& token = found->second[s];
                // Counted from the start of the piece: with 16 steps to a bar, s = 3 in the third
                // bar (b = 2) is step 35.
                const int step = static_cast<int>(b) * music.stepsPerBar + s;
                const std::string at = "patterns." + found->first;
                if (token == "-")
                {
                    if (open < 0)
                    {
                        return r.Fail(at, "step " + std::to_string(s + 1) + ": \"-\" holds no note (bar " +
                                              std::to_string(b + 1) + ")");
                    }
                    // Each "-" lengthens the open note by one step, so "C4 - -" adds two to the
                    // length a new note starts with.
                    music.notes[open].length += 1;
                    continue;
                }
                // Any other token ends the held note. After a "." nothing is open, so a "-" that
                // follows a rest is an error.
                open = -1;
                if (token == ".")
                {
                    continue;
                }
                MusicDesc::Note note;
                note.step = step;
                note.volume = volume;
                // Hit letters are tried first. A voice without an instrument accepts nothing else
                // that sounds, so a note name there ends in the error below.
                if (token.size() == 1 && hits.count(token[0]) != 0)
                {
                    note.instrument = hits[token[0]];
                    // A hit sounds at its instrument's own pitch; the voice's transpose applies to
                    // named notes only.
                    note.frequency = music.instruments[note.instrument].pitch;
                }
                else if (instrument >= 0 && NoteFrequency(token, transpose, note.frequency))
                {
                    note.instrument = instrument;
                }
                else
                {
                    return r.Fail(at, "step " + std::to_string(s + 1) + ": " + Quote(token) +
                                          " is no note (C4, F#3, Bb2), hit letter, \".\" or \"-\"");
                }
                // An index and not a pointer, because the vector may move its notes as it grows.
                open = static_cast<int>(music.notes.size());
                music.notes.push_back(note);
            }
        }
    }
    // At least 1 here: there is a voice, and each voice has a sequence that is not empty.
    music.bars = bars;
    return true;
}

} // namespace

// Reads the type first, then hands the same reader to ParseEffect or ParseMusic. `out` is
// meaningful only when the result is true, since a later failure leaves it partly filled.
bool ParseSound(const std::string& text, SoundDesc& out, std::string& error)
{
    // Needed for more than tidiness: ObjectReader takes any text in `error` as a failure, so a
    // leftover message would make a good file fail.
    error.clear();
    json root;
    if (!ParseJson(text, root, error))
    {
        return false;
    }
    if (!root.is_object())
    {
        error = "must be a JSON object";
        return false;
    }
    ObjectReader top(root, "", error);
    std::string type;
    top.String("type", type, true);
    // The type decides which other keys are allowed, so NoOthers is left to the function chosen
    // below. "type" is already among the known keys of the reader it receives.
    if (top.failed())
    {
        return false;
    }
    // The parsers append to their lists, so what `out` held from an earlier sound has to go first.
    out = SoundDesc{};
    if (type == "effect")
    {
        out.kind = SoundDesc::Kind::Effect;
        return ParseEffect(root, top, out.effect, error);
    }
    if (type == "music")
    {
        out.kind = SoundDesc::Kind::Music;
        return ParseMusic(top, out.music, error);
    }
    error = "type: must be \"effect\" or \"music\", not " + Quote(type);
    return false;
}

} // namespace pf
