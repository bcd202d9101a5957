// reefshot_synth: renders a sound recipe (JSON) to a 16-bit PCM WAV file.
//
//   reefshot_synth <recipe.json> <out.wav>
//
// The game's sounds are authored as recipes and rendered at build time, so the repository holds
// text, not binaries, and every build produces byte-identical clips (noise is seeded; nothing
// reads the clock or the environment).
//
// Recipe (every member optional unless noted; unknown members are errors, to catch typos):
//   sample_rate  8000..96000 (44100)      channels  1 | 2 (1)        seed  integer (1)
//   length       seconds; required with loop, otherwise the sound's own end plus its tails
//   loop         true: exactly `length` long, and every tail past the end (releases, echoes)
//                wraps around to the start, so the clip repeats without a seam
//   normalize    peak level 0..1 the mix is scaled to before `gain` (off)
//   gain         master gain (1)           fade_in, fade_out  seconds of linear fade (0)
//   lowpass, highpass, echo   master effects (as for a layer, below)
//   layers       (required) array of layers. A layer is a tone (has "freq") or a note
//                sequence (has "notes"); both take the voice members:
//     wave       sine | square | saw | triangle | noise (sine)
//     duty       square pulse width 0.05..0.95 (0.5)
//     gain       0..8 (1)   pan  -1..1, stereo only (0)   detune  cents (0)
//     envelope   {attack, decay, sustain, release}: seconds, seconds, level 0..1, seconds
//     vibrato    {rate Hz, depth semitones, delay seconds}
//     lowpass    cutoff Hz, or {from, to}: swept exponentially over each note's sounding time
//     highpass   the same, one-pole high pass
//     echo       {delay seconds, feedback 0..0.95, mix 0..1}
//     noise with a "freq" (or a sequence's notes) is sample-and-hold noise at that rate
//   tone members: start (0), duration (required), freq (required), freq_end, sweep exp | linear
//     (exp), sweep_time (duration), repeat (1), every (seconds between repeats; duration)
//   sequence members: bpm (required), start (0), notes (required: strings "C4:1", "F#3:0.5@0.6",
//     "C4+E4+G4:2" for a chord, "r:1" for a rest; ":beats" defaults to 1, "@velocity" to 1),
//     gate (fraction of a note held before its release, 0.9), transpose (semitones),
//     repeat (1), glide (seconds of portamento from the previous note, 0)

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr double kPi = 3.14159265358979323846;
// Bounds start times, durations and clip length alike. At 96000 Hz in stereo it allows 60 * 96000
// * 2 * 2 = 23,040,000 bytes of samples, well within the 32-bit sizes of a WAV header.
constexpr double kMaxSeconds = 60.0;

// A recipe fault: the message names the member path.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---------------------------------------------------------------------------------------------
// Reading the recipe

// Reads members of one JSON object, checking types and ranges; Finish() rejects members nobody
// asked for.
class Reader {
public:
    // Holds a reference to the node, so the parsed document must outlive the Reader. An empty path
    // marks the root, whose members are reported without a leading dot.
    Reader(const json& node, std::string path) : m_node(node), m_path(std::move(path)) {
        if (!m_node.is_object()) Fail(m_path.empty() ? "the recipe" : m_path, "expected an object");
    }

    // Unlike Find, this does not mark the key as used. ReadRecipe can probe a layer for "freq" and
    // "notes" and still leave it to ReadTone or ReadSequence to claim them.
    bool Has(const char* key) const { return m_node.contains(key); }

    // Both bounds are inclusive. The fallback is returned without a range check, so the caller
    // must pass a valid one. An explicit null counts as present and fails the type check.
    double Number(const char* key, double fallback, double lo, double hi) {
        const json* v = Find(key);
        if (!v) return fallback;
        if (!v->is_number()) Fail(Path(key), "expected a number");
        const double x = v->get<double>();
        if (!std::isfinite(x) || x < lo || x > hi) {
            std::ostringstream s;
            s << "must be between " << lo << " and " << hi << " (got " << x << ")";
            Fail(Path(key), s.str());
        }
        return x;
    }

    // Presence is checked first, so the 0.0 passed on as fallback is never returned.
    double RequiredNumber(const char* key, double lo, double hi) {
        if (!Has(key)) Fail(Path(key), "is required");
        return Number(key, 0.0, lo, hi);
    }

    long long Integer(const char* key, long long fallback, long long lo, long long hi) {
        const json* v = Find(key);
        if (!v) return fallback;
        if (!v->is_number_integer() && !v->is_number_unsigned()) Fail(Path(key), "expected an integer");
        // An unsigned value may not fit a long long, so it is first cut to hi + 1, which still
        // fails the range test: with hi 64, a huge input becomes 65. For the seed, hi + 1 is 2^63,
        // which turns negative in the cast and falls below lo instead.
        const long long x = v->is_number_unsigned() ? static_cast<long long>(std::min<std::uint64_t>(
                                                          v->get<std::uint64_t>(), static_cast<std::uint64_t>(hi) + 1))
                                                    : v->get<long long>();
        if (x < lo || x > hi) {
            std::ostringstream s;
            s << "must be between " << lo << " and " << hi;
            Fail(Path(key), s.str());
        }
        return x;
    }

    bool Bool(const char* key, bool fallback) {
        const json* v = Find(key);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail(Path(key), "expected true or false");
        return v->get<bool>();
    }

    std::string Text(const char* key, const std::string& fallback) {
        const json* v = Find(key);
        if (!v) return fallback;
        if (!v->is_string()) Fail(Path(key), "expected a text");
        return v->get<std::string>();
    }

    // Gives the raw node for members that are nested or can take several shapes. It marks the key
    // as used, returns null when the member is absent, and leaves the type check to the caller.
    const json* Node(const char* key) { return Find(key); }
    std::string Path(const std::string& key) const { return m_path.empty() ? key : m_path + "." + key; }

    // Call this last: a member is known only by having been asked for. A "bpm" in a tone layer is
    // rejected because only ReadSequence asks for it.
    void Finish() const {
        for (auto it = m_node.begin(); it != m_node.end(); ++it) {
            if (!m_used.count(it.key())) Fail(Path(it.key()), "is not a known member");
        }
    }

    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw RecipeError(where + ": " + what);
    }

private:
    // Records the key even when it is absent, which is harmless because Finish walks the members
    // present. The returned pointer points into the document.
    const json* Find(const char* key) {
        m_used.insert(key);
        auto it = m_node.find(key);
        return it == m_node.end() ? nullptr : &*it;
    }

    const json& m_node;
    std::string m_path;
    std::set<std::string> m_used;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    double attack = 0.005;  // a few milliseconds by default, so no note starts with a click
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.02;
};

struct Vibrato {
    double rate = 0.0;
    double depth = 0.0;  // semitones
    double delay = 0.0;
};

struct Echo {
    double delay = 0.0;
    double feedback = 0.0;
    double mix = 0.0;
    bool on() const { return delay > 0.0 && mix > 0.0; }
    // Seconds until the repeats have died away below -60 dB.
    double Tail() const {
        if (!on()) return 0.0;
        // Without feedback there is a single repeat, and log(0) must not reach the formula below.
        if (feedback <= 0.0) return delay;
        // Solves feedback^k = 0.001 for k, rounds up and adds one for the first repeat, which
        // feedback has not yet reduced. Feedback 0.5 gives 9.97, so 10 + 1 = 11 delays.
        return delay * std::min(200.0, std::ceil(std::log(0.001) / std::log(feedback)) + 1.0);
    }
};

// A fixed cutoff has from equal to to, so the sweep formula yields a constant. ReadCutoff sets
// both to at least 10 Hz or leaves both at 0, which is why on() can test from alone.
struct Cutoff {
    double from = 0.0;  // Hz; 0 = off
    double to = 0.0;
    bool on() const { return from > 0.0; }
};

struct Voice {
    Wave wave = Wave::Sine;
    double duty = 0.5;
    double gain = 1.0;
    double pan = 0.0;
    double detune = 0.0;
    Envelope envelope;
    Vibrato vibrato;
    Cutoff lowpass, highpass;
    Echo echo;
};

// Times other than start count from the note's own start. hold leaves out the release, which
// belongs to the voice and is added by RenderNote and NaturalLength.
struct Note {
    double start = 0.0;     // seconds
    double hold = 0.0;      // seconds from start to the release
    double freq = 0.0;      // Hz at start
    double freqEnd = 0.0;   // Hz after the sweep
    double sweepTime = 0.0; // seconds
    bool expSweep = true;
    double glideFrom = 0.0; // Hz; 0 = no glide
    double glideTime = 0.0;
    double velocity = 1.0;
};

struct Layer {
    Voice voice;
    std::vector<Note> notes;
};

struct Recipe {
    int sampleRate = 44100;
    int channels = 1;
    std::uint64_t seed = 1;
    double length = 0.0;  // 0 = automatic
    bool loop = false;
    double normalize = 0.0;
    double gain = 1.0;
    double fadeIn = 0.0, fadeOut = 0.0;
    Cutoff lowpass, highpass;
    Echo echo;
    std::vector<Layer> layers;
};

Wave ParseWave(const std::string& name, const std::string& where) {
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "triangle") return Wave::Triangle;
    if (name == "noise") return Wave::Noise;
    // Fail is marked [[noreturn]], so no value has to follow it.
    Reader::Fail(where, "unknown wave '" + name + "' (sine, square, saw, triangle, noise)");
}

Cutoff ReadCutoff(Reader& r, const char* key) {
    Cutoff c;
    const json* node = r.Node(key);
    if (!node) return c;
    // The plain form goes back through Number to get the range check and the usual message.
    // Anything that is neither a number nor an object is refused by the Reader constructor below.
    if (node->is_number()) {
        c.from = c.to = r.Number(key, 0.0, 10.0, 20000.0);
        return c;
    }
    Reader sub(*node, r.Path(key));
    c.from = sub.RequiredNumber("from", 10.0, 20000.0);
    c.to = sub.RequiredNumber("to", 10.0, 20000.0);
    sub.Finish();
    return c;
}

// An echo without "mix" gets 0.5, not the struct's 0, so giving a delay alone is enough to hear
// it. The feedback limit of 0.95 makes the repeats die away and keeps the logarithm in Echo::Tail
// below zero.
Echo ReadEcho(Reader& r) {
    Echo e;
    const json* node = r.Node("echo");
    if (!node) return e;
    Reader sub(*node, r.Path("echo"));
    e.delay = sub.RequiredNumber("delay", 0.001, 2.0);
    e.feedback = sub.Number("feedback", 0.0, 0.0, 0.95);
    e.mix = sub.Number("mix", 0.5, 0.0, 1.0);
    sub.Finish();
    return e;
}

// Does not call Finish on r, because the same object still holds the tone or sequence members.
// ReadRecipe finishes it after those have been read.
Voice ReadVoice(Reader& r) {
    Voice v;
    v.wave = ParseWave(r.Text("wave", "sine"), r.Path("wave"));
    v.duty = r.Number("duty", 0.5, 0.05, 0.95);
    v.gain = r.Number("gain", 1.0, 0.0, 8.0);
    v.pan = r.Number("pan", 0.0, -1.0, 1.0);
    v.detune = r.Number("detune", 0.0, -1200.0, 1200.0);
    if (const json* node = r.Node("envelope")) {
        Reader e(*node, r.Path("envelope"));
        // The struct's own values are the fallbacks, so an envelope that names only "release"
        // keeps the 5 ms attack.
        v.envelope.attack = e.Number("attack", v.envelope.attack, 0.0, 10.0);
        v.envelope.decay = e.Number("decay", v.envelope.decay, 0.0, 10.0);
        v.envelope.sustain = e.Number("sustain", v.envelope.sustain, 0.0, 1.0);
        v.envelope.release = e.Number("release", v.envelope.release, 0.0, 10.0);
        e.Finish();
    }
    if (const json* node = r.Node("vibrato")) {
        Reader e(*node, r.Path("vibrato"));
        v.vibrato.rate = e.RequiredNumber("rate", 0.0, 200.0);
        v.vibrato.depth = e.RequiredNumber("depth", 0.0, 24.0);
        v.vibrato.delay = e.Number("delay", 0.0, 0.0, 10.0);
        e.Finish();
    }
    v.lowpass = ReadCutoff(r, "lowpass");
    v.highpass = ReadCutoff(r, "highpass");
    v.echo = ReadEcho(r);
    return v;
}

// "C4", "F#3", "Bb2" -> Hz (A4 = 440).
double NoteFrequency(const std::string& name, double transpose, const std::string& where) {
    // Offsets count from C because octave numbers change at C, not at A: A4 lies 9 semitones above
    // C4.
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    std::size_t i = 0;
    if (name.empty() || name[0] < 'A' || name[0] > 'G') Reader::Fail(where, "bad note name '" + name + "'");
    int semitone = kSemitone[name[0] - 'A'];
    ++i;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= name.size()) Reader::Fail(where, "note '" + name + "' has no octave");
    int octave = 0;
    try {
        std::size_t used = 0;
        octave = std::stoi(name.substr(i), &used);
        // stoi stops at the first character it cannot use, so the count catches leftovers as in
        // "C4x". The throw joins stoi's own exceptions in the handler below, giving one message
        // for them all.
        if (i + used != name.size()) throw std::invalid_argument("tail");
    } catch (const std::exception&) {
        Reader::Fail(where, "bad octave in note '" + name + "'");
    }
    if (octave < 0 || octave > 9) Reader::Fail(where, "octave out of range in note '" + name + "'");
    // MIDI numbering, with C4 at 60. "A4" gives 12 * 5 + 9 = 69 and so 440 Hz; "C4" gives 60 and
    // about 261.63 Hz. transpose may be a fraction of a semitone.
    const double midi = 12.0 * (octave + 1) + semitone + transpose;
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// stod accepts "inf" and "nan" and ignores trailing text, so both cases are refused here. The
// range check is left to the caller.
double ParseNumberText(const std::string& text, const std::string& where, const char* what) {
    try {
        std::size_t used = 0;
        const double x = std::stod(text, &used);
        if (used != text.size() || !std::isfinite(x)) throw std::invalid_argument("tail");
        return x;
    } catch (const std::exception&) {
        Reader::Fail(where, std::string("bad ") + what + " '" + text + "'");
    }
}

void ReadTone(Reader& r, Layer& layer) {
    Note n;
    n.start = r.Number("start", 0.0, 0.0, kMaxSeconds);
    n.hold = r.RequiredNumber("duration", 0.001, kMaxSeconds);
    n.freq = r.RequiredNumber("freq", 1.0, 20000.0);
    // Falling back to freq makes both ends equal, which is how RenderNote recognises a steady note
    // and skips the per-sample frequency calculation.
    n.freqEnd = r.Number("freq_end", n.freq, 1.0, 20000.0);
    const std::string sweep = r.Text("sweep", "exp");
    if (sweep != "exp" && sweep != "linear") Reader::Fail(r.Path("sweep"), "expected exp or linear");
    n.expSweep = sweep == "exp";
    n.sweepTime = r.Number("sweep_time", n.hold, 0.001, kMaxSeconds);
    const long long repeat = r.Integer("repeat", 1, 1, 64);
    const double every = r.Number("every", n.hold, 0.001, kMaxSeconds);
    // Each repeat is a full note with its own envelope and sweep, and repeats overlap if every is
    // shorter than the duration. Starts are computed from k, so rounding does not build up: start
    // 1, every 0.5 and repeat 3 give 1, 1.5 and 2 seconds.
    for (long long k = 0; k < repeat; ++k) {
        Note copy = n;
        copy.start = n.start + static_cast<double>(k) * every;
        layer.notes.push_back(copy);
    }
}

// Walks a time cursor through the note texts; a repeat carries on where the last pass stopped.
// Faults in a text are reported with its index in the array.
void ReadSequence(Reader& r, Layer& layer) {
    const double bpm = r.RequiredNumber("bpm", 20.0, 400.0);
    const double beat = 60.0 / bpm;
    const double start = r.Number("start", 0.0, 0.0, kMaxSeconds);
    const double gate = r.Number("gate", 0.9, 0.05, 1.0);
    const double transpose = r.Number("transpose", 0.0, -48.0, 48.0);
    const long long repeat = r.Integer("repeat", 1, 1, 64);
    const double glide = r.Number("glide", 0.0, 0.0, 2.0);
    const json* notes = r.Node("notes");
    if (!notes) Reader::Fail(r.Path("notes"), "is required");
    if (!notes->is_array() || notes->empty()) Reader::Fail(r.Path("notes"), "expected a non-empty array of note texts");

    double t = start;
    // Pitch of the latest note, or of the first name in a chord. It survives rests and repeats, so
    // a glide can cross both. While it is 0 there is nothing to glide from.
    double previous = 0.0;
    for (long long k = 0; k < repeat; ++k) {
        for (std::size_t i = 0; i < notes->size(); ++i) {
            const std::string where = r.Path("notes") + "[" + std::to_string(i) + "]";
            const json& item = (*notes)[i];
            if (!item.is_string()) Reader::Fail(where, "expected a note text such as \"C4:1\"");
            std::string text = item.get<std::string>();
            double velocity = 1.0;
            if (auto at = text.find('@'); at != std::string::npos) {
                velocity = ParseNumberText(text.substr(at + 1), where, "velocity");
                if (velocity < 0.0 || velocity > 4.0) Reader::Fail(where, "velocity must be between 0 and 4");
                text.resize(at);
            }
            double beats = 1.0;
            if (auto colon = text.find(':'); colon != std::string::npos) {
                beats = ParseNumberText(text.substr(colon + 1), where, "length in beats");
                if (beats <= 0.0 || beats > 64.0) Reader::Fail(where, "length in beats must be between 0 and 64");
                text.resize(colon);
            }
            // At 120 bpm a beat is 0.5 s, so ":2" lasts 1 s. With gate 0.9 the note is held for
            // 0.9 s, while the cursor moves on by the full second; a long release therefore
            // overlaps the next note.
            const double duration = beats * beat;
            if (text != "r") {
                std::size_t from = 0;
                bool first = true;
                // Adds one Note per name, all with the same start. A trailing plus, as in "C4+",
                // leaves an empty name, which NoteFrequency refuses.
                while (true) {
                    const std::size_t plus = text.find('+', from);
                    const std::string name = text.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                    Note n;
                    n.start = t;
                    n.hold = duration * gate;
                    n.freq = n.freqEnd = NoteFrequency(name, transpose, where);
                    n.sweepTime = n.hold;
                    n.velocity = velocity;
                    // Must run before previous is overwritten, or the note would glide from its
                    // own pitch. The glide is cut to the hold time so that it arrives before the
                    // release.
                    if (first && glide > 0.0 && previous > 0.0) {
                        n.glideFrom = previous;
                        n.glideTime = std::min(glide, n.hold);
                    }
                    if (first) previous = n.freq;
                    first = false;
                    layer.notes.push_back(n);
                    if (plus == std::string::npos) break;
                    from = plus + 1;
                }
            }
            t += duration;
            // Checked after each entry, so a long list with many repeats stops early instead of
            // piling up notes.
            if (t > kMaxSeconds) Reader::Fail(r.Path("notes"), "the sequence is longer than 60 seconds");
        }
    }
}

Recipe ReadRecipe(const json& root) {
    Recipe recipe;
    Reader r(root, "");
    recipe.sampleRate = static_cast<int>(r.Integer("sample_rate", 44100, 8000, 96000));
    recipe.channels = static_cast<int>(r.Integer("channels", 1, 1, 2));
    recipe.seed = static_cast<std::uint64_t>(r.Integer("seed", 1, 0, 0x7fffffffffffffffLL));
    recipe.loop = r.Bool("loop", false);
    // Zero, given or by default, means automatic length. A loop cannot use that, because its wrap
    // point has to be fixed.
    recipe.length = r.Number("length", 0.0, 0.0, kMaxSeconds);
    if (recipe.loop && recipe.length <= 0.0) Reader::Fail("length", "is required for a loop");
    recipe.normalize = r.Number("normalize", 0.0, 0.0, 1.0);
    recipe.gain = r.Number("gain", 1.0, 0.0, 8.0);
    recipe.fadeIn = r.Number("fade_in", 0.0, 0.0, kMaxSeconds);
    recipe.fadeOut = r.Number("fade_out", 0.0, 0.0, kMaxSeconds);
    if (recipe.loop && (recipe.fadeIn > 0.0 || recipe.fadeOut > 0.0))
        Reader::Fail("fade_in", "fades would put a seam into a loop");
    recipe.lowpass = ReadCutoff(r, "lowpass");
    recipe.highpass = ReadCutoff(r, "highpass");
    recipe.echo = ReadEcho(r);

    const json* layers = r.Node("layers");
    if (!layers) Reader::Fail("layers", "is required");
    if (!layers->is_array() || layers->empty()) Reader::Fail("layers", "expected a non-empty array");
    for (std::size_t i = 0; i < layers->size(); ++i) {
        Reader lr((*layers)[i], "layers[" + std::to_string(i) + "]");
        Layer layer;
        layer.voice = ReadVoice(lr);
        const bool tone = lr.Has("freq");
        const bool sequence = lr.Has("notes");
        // The two flags are equal when both members are present or both are missing, and either
        // case is an error.
        if (tone == sequence) Reader::Fail(lr.Path("freq"), "a layer has either \"freq\" (a tone) or \"notes\" (a sequence)");
        if (tone) ReadTone(lr, layer);
        else ReadSequence(lr, layer);
        lr.Finish();
        recipe.layers.push_back(std::move(layer));
    }
    r.Finish();
    return recipe;
}

// ---------------------------------------------------------------------------------------------
// Rendering

// splitmix64: small, fast and the same everywhere.
class Random {
public:
    // The state is the only input to the sequence, so equal seeds give equal noise. Any change in
    // the number or order of draws changes what follows.
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, which a double holds exactly, and scales them by 2 / 2^53. The result
    // runs from -1 up to, but not including, 1.
    double Bipolar() { return static_cast<double>(Next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }

private:
    std::uint64_t m_state;
};

// Band-limited step correction (polyBLEP): keeps square and saw from aliasing into a whine.
double PolyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt the phase step per sample; only samples within one step of the
    // wrap are corrected. With dt 0.1, t 0.05 gives -0.25 and t 0.95 gives 0.25. At t 0 the result
    // is -1, which puts a saw at 0, halfway through its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double EnvelopeAt(const Envelope& e, double t, double hold) {
    auto level = [&](double x) {
        // x is not negative here, so a zero attack fails this test before the division. A zero
        // decay is skipped in the same way below.
        if (x < e.attack) return x / e.attack;
        x -= e.attack;
        if (x < e.decay) return 1.0 - (1.0 - e.sustain) * (x / e.decay);
        return e.sustain;
    };
    if (t < hold) return level(t);
    // The release falls from the level actually reached, not from sustain, so a note let go during
    // its attack does not jump. With attack 0.1 and hold 0.05 it falls from 0.5.
    const double atRelease = level(hold);
    if (e.release <= 0.0) return 0.0;
    const double r = (t - hold) / e.release;
    return r >= 1.0 ? 0.0 : atRelease * (1.0 - r);
}

// Equal fractions cover equal musical intervals: 100 to 10000 Hz passes 1000 Hz halfway. Call it
// only for a cutoff that is on, since a from of 0 would be a division by zero.
double CutoffAt(const Cutoff& c, double fraction) {
    return c.from * std::pow(c.to / c.from, std::clamp(fraction, 0.0, 1.0));
}

// Gives the factor a in y += a * (x - y); it nears 1 as the cutoff rises. The cutoff is held below
// half the sample rate, because a recipe may ask for 20000 Hz at a rate of 8000, where 3920 Hz is
// used.
double OnePoleCoefficient(double cutoff, double sampleRate) {
    return 1.0 - std::exp(-2.0 * kPi * std::min(cutoff, sampleRate * 0.49) / sampleRate);
}

void ApplyEcho(std::vector<double>& buffer, const Echo& echo, double sampleRate) {
    if (!echo.on()) return;
    const std::size_t d = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(echo.delay * sampleRate)));
    // The delay line carries the wet signal; the output adds it to the dry one.
    std::vector<double> wet(buffer.size(), 0.0);
    // Has to finish before the buffer changes, since it reads the dry signal. With feedback 0.5
    // and mix 0.5 the repeats come out at 0.5, 0.25 and 0.125. The buffer does not grow, so
    // repeats past its end are lost and the caller must size it for the tail.
    for (std::size_t i = d; i < buffer.size(); ++i) wet[i] = buffer[i - d] + echo.feedback * wet[i - d];
    for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] += echo.mix * wet[i];
}

// Works in place, low pass first. The filter state starts at zero on each call, so notes and
// channels do not affect one another. from + count must lie within the buffer.
void ApplyFilters(std::vector<double>& buffer, std::size_t from, std::size_t count, const Cutoff& lowpass,
                  const Cutoff& highpass, double sampleRate) {
    if (!lowpass.on() && !highpass.on()) return;
    // Swept cutoffs move in steps of 32 samples (under a millisecond): inaudible, and it keeps
    // exp() out of the per-sample loop.
    constexpr std::size_t kStep = 32;
    double lp = 0.0, hp = 0.0, lpA = 0.0, hpA = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % kStep == 0) {
            // Position within the filtered range, from 0 towards 1. The test avoids dividing by
            // zero when there is just one sample.
            const double fraction = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
            if (lowpass.on()) lpA = OnePoleCoefficient(CutoffAt(lowpass, fraction), sampleRate);
            if (highpass.on()) hpA = OnePoleCoefficient(CutoffAt(highpass, fraction), sampleRate);
        }
        double x = buffer[from + i];
        if (lowpass.on()) {
            lp += lpA * (x - lp);
            x = lp;
        }
        if (highpass.on()) {
            // hp follows the signal as a low pass would; subtracting it leaves the part above the
            // cutoff.
            hp += hpA * (x - hp);
            x -= hp;
        }
        buffer[from + i] = x;
    }
}

// The sweep is worked out first and the glide then bends towards that moving pitch, so the two
// meet at glideTime without a step. A glide from 220 to a steady 440 Hz passes about 311 Hz
// halfway.
double FrequencyAt(const Note& n, double t) {
    double f;
    if (t >= n.sweepTime || n.freq == n.freqEnd) {
        f = t >= n.sweepTime ? n.freqEnd : n.freq;
    } else {
        const double u = t / n.sweepTime;
        // Halfway from 200 to 800 Hz, the exponential form gives 400 and the linear form 500.
        f = n.expSweep ? n.freq * std::pow(n.freqEnd / n.freq, u) : n.freq + (n.freqEnd - n.freq) * u;
    }
    if (n.glideFrom > 0.0 && t < n.glideTime) {
        const double u = t / n.glideTime;
        f = n.glideFrom * std::pow(f / n.glideFrom, u);
    }
    return f;
}

// Renders one note into `out` starting at the note's own start sample; filters run per note so
// a sweep follows each note.
void RenderNote(const Voice& v, const Note& n, Random& random, double sr, std::vector<double>& out) {
    const double sounding = n.hold + v.envelope.release;
    const std::size_t first = static_cast<std::size_t>(std::lround(n.start * sr));
    const std::size_t count = static_cast<std::size_t>(std::ceil(sounding * sr));
    // A note past the end is dropped before it draws from random. One that merely runs over the
    // end is cut short by the next line.
    if (first >= out.size()) return;
    const std::size_t end = std::min(out.size(), first + count);
    const double detune = std::pow(2.0, v.detune / 1200.0);

    std::vector<double> scratch(end - first, 0.0);
    const bool steady = n.freq == n.freqEnd && n.glideFrom <= 0.0;
    // Phase is accumulated, not computed as f * t, so sweeps, glides and vibrato bend the wave
    // without jumps in it.
    double phase = 0.0;
    // The generator is shared by the notes of a layer, so repeated noise hits do not sound
    // identical.
    double held = random.Bipolar();
    for (std::size_t i = 0; i < scratch.size(); ++i) {
        const double t = static_cast<double>(i) / sr;
        double f = (steady ? n.freq : FrequencyAt(n, t)) * detune;
        if (v.vibrato.depth > 0.0 && t >= v.vibrato.delay) {
            const double ramp = std::min(1.0, (t - v.vibrato.delay) / 0.1);  // eases in, no jump
            // Depth in semitones divided by 12 gives octaves: a depth of 1 moves the pitch by a
            // factor of up to 2^(1/12), about 1.059, either way.
            f *= std::pow(2.0, ramp * v.vibrato.depth * std::sin(2.0 * kPi * v.vibrato.rate * (t - v.vibrato.delay)) / 12.0);
        }
        // Holds the pitch at half the sample rate or below. It also keeps phase under 1.5 after a
        // step, so subtracting 1 once is enough to wrap it.
        const double dt = std::min(0.5, f / sr);
        double s = 0.0;
        switch (v.wave) {
            case Wave::Sine: s = std::sin(2.0 * kPi * phase); break;
            case Wave::Triangle: s = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
            case Wave::Saw: s = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
            case Wave::Square: {
                s = phase < v.duty ? 1.0 : -1.0;
                // A square has two jumps, up at phase 0 and down at the duty point. The second
                // correction shifts the phase so that the duty point lands on 0, and has the
                // opposite sign.
                s += PolyBlep(phase, dt);
                s -= PolyBlep(std::fmod(phase + 1.0 - v.duty, 1.0), dt);
                break;
            }
            case Wave::Noise: s = held; break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            // One new level per wrap makes the frequency the noise rate: at 1000 Hz and 44100
            // samples per second each level lasts about 44 samples.
            if (v.wave == Wave::Noise) held = random.Bipolar();
        }
        scratch[i] = s * EnvelopeAt(v.envelope, t, n.hold) * n.velocity;
    }
    ApplyFilters(scratch, 0, scratch.size(), v.lowpass, v.highpass, sr);
    for (std::size_t i = 0; i < scratch.size(); ++i) out[first + i] += scratch[i] * v.gain;
}

// Seconds from the start of the recipe to the end of its last tail.
double NaturalLength(const Recipe& recipe) {
    double end = 0.0;
    for (const Layer& layer : recipe.layers) {
        double layerEnd = 0.0;
        for (const Note& n : layer.notes) layerEnd = std::max(layerEnd, n.start + n.hold + layer.voice.envelope.release);
        // The echo is fed by the releases too, so its tail starts counting at the end of the last
        // release.
        end = std::max(end, layerEnd + layer.voice.echo.Tail());
    }
    // The master echo also repeats the layer echoes, so its tail is added to theirs. The cap
    // limits automatic clips and how much tail a loop can fold back.
    return std::min(kMaxSeconds, end + recipe.echo.Tail());
}

// The order of stages matters: notes, layer echo, pan, master filters, master echo, loop fold,
// scaling, fades. Filters and echoes come before the fold so that their tails wrap around as well.
std::vector<std::int16_t> Render(const Recipe& recipe) {
    const double sr = recipe.sampleRate;
    const int channels = recipe.channels;
    const double natural = NaturalLength(recipe);
    const double length = recipe.length > 0.0 ? recipe.length : natural;
    if (length <= 0.0) Reader::Fail("layers", "the recipe makes no sound");
    const std::size_t frames = static_cast<std::size_t>(std::lround(length * sr));
    // Loops render their tails past the end, then fold them back over the start.
    const std::size_t rendered = recipe.loop ? std::max(frames, static_cast<std::size_t>(std::ceil(natural * sr)) + 1) : frames;

    std::vector<std::vector<double>> mix(channels, std::vector<double>(rendered, 0.0));
    for (std::size_t li = 0; li < recipe.layers.size(); ++li) {
        const Layer& layer = recipe.layers[li];
        // Each layer has its own noise stream, derived from the seed and its index. Editing the
        // notes of one layer leaves the noise of the others alone, but inserting a layer shifts
        // the streams of those after it.
        Random random(recipe.seed * 0x100000001B3ULL + li + 1);
        std::vector<double> buffer(rendered, 0.0);
        for (const Note& n : layer.notes) RenderNote(layer.voice, n, random, sr, buffer);
        ApplyEcho(buffer, layer.voice.echo, sr);
        // Equal-power pan.
        const double angle = (layer.voice.pan + 1.0) * kPi / 4.0;
        // The factor sqrt(2) leaves a centred layer at its own level: 0.7071 * 1.4142 = 1 on both
        // sides. Fully left gives about 1.414 and 0. Mono ignores pan.
        const double weights[2] = {channels == 2 ? std::cos(angle) * std::sqrt(2.0) : 1.0,
                                   channels == 2 ? std::sin(angle) * std::sqrt(2.0) : 1.0};
        for (int c = 0; c < channels; ++c)
            for (std::size_t i = 0; i < rendered; ++i) mix[c][i] += buffer[i] * weights[c];
    }

    for (auto& channel : mix) {
        ApplyFilters(channel, 0, channel.size(), recipe.lowpass, recipe.highpass, sr);
        ApplyEcho(channel, recipe.echo, sr);
        if (recipe.loop) {
            // The modulo lets a tail longer than the loop wrap more than once: with 1000 frames,
            // sample 2300 is added to sample 300.
            for (std::size_t i = frames; i < channel.size(); ++i) channel[i % frames] += channel[i];
        }
        channel.resize(frames);
    }

    double peak = 0.0;
    for (const auto& channel : mix)
        for (double x : channel) peak = std::max(peak, std::fabs(x));
    // One scale from the louder channel keeps the stereo balance, and a silent mix skips the
    // division. Peak 0.5 with normalize 0.8 and gain 0.5 gives 1.6 * 0.5 = 0.8, so the peak ends
    // at 0.4. Fades are not counted in the peak.
    const double scale = (recipe.normalize > 0.0 && peak > 0.0 ? recipe.normalize / peak : 1.0) * recipe.gain;

    std::vector<std::int16_t> pcm(frames * channels);
    const std::size_t fadeIn = static_cast<std::size_t>(recipe.fadeIn * sr);
    const std::size_t fadeOut = static_cast<std::size_t>(recipe.fadeOut * sr);
    for (std::size_t i = 0; i < frames; ++i) {
        double fade = 1.0;
        if (i < fadeIn) fade = static_cast<double>(i) / static_cast<double>(fadeIn);
        // frames - i is at least 1, so a fadeOut of 0 does not reach the division. With fadeOut 4
        // the last samples get 3/4, 2/4, 1/4 and 0. Where both fades overlap, the quieter one
        // wins.
        if (frames - i <= fadeOut) fade = std::min(fade, static_cast<double>(frames - i - 1) / static_cast<double>(fadeOut));
        for (int c = 0; c < channels; ++c) {
            // Clips peaks above full scale, which would otherwise overflow 16 bits. Using 32767
            // for both signs keeps the range symmetric.
            const double x = std::clamp(mix[c][i] * scale * fade, -1.0, 1.0);
            pcm[i * channels + c] = static_cast<std::int16_t>(std::lround(x * 32767.0));
        }
    }
    // A sound of automatic length ends where it falls silent, not where its echo maths says.
    if (!recipe.loop && recipe.length <= 0.0) {
        std::size_t keep = frames;
        // Drops frames from the end while all channels are within one step of zero, and stops at a
        // single frame.
        while (keep > 1) {
            bool silent = true;
            for (int c = 0; c < channels; ++c) silent = silent && std::abs(pcm[(keep - 1) * channels + c]) <= 1;
            if (!silent) break;
            --keep;
        }
        pcm.resize(keep * channels);
    }
    return pcm;
}

// ---------------------------------------------------------------------------------------------
// Output

void PutLe(std::string& out, std::uint32_t value, int bytes) {
    // Shifting puts the low byte first, as RIFF needs, whatever the byte order of the machine.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string EncodeWav(const std::vector<std::int16_t>& pcm, int sampleRate, int channels) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for
    // the data chunk's header make 36.
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, static_cast<std::uint32_t>(channels), 2);
    PutLe(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, followed by bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutLe(out, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    PutLe(out, static_cast<std::uint32_t>(channels * 2), 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (std::int16_t s : pcm) PutLe(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

// Writes beside the target and renames, so a failed run never leaves half a clip behind.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes) {
    // Being in the same directory keeps both names on one file system, where a rename can replace
    // the target in a single step.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        // The stream has its own block so that it is closed before the rename; some platforms
        // refuse to rename an open file.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) throw std::runtime_error("cannot write " + temp.string());
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may fail only when flushed, so a full disk can show up here, while the
        // old target is still untouched.
        if (!file.flush()) throw std::runtime_error("cannot write " + temp.string());
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The error_code form does not throw, so a failed removal cannot hide the rename failure
        // reported next.
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot write " + path.string());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, 1 a failed run.
    if (argc != 3) {
        std::cerr << "usage: reefshot_synth <recipe.json> <out.wav>\n";
        return 2;
    }
    const std::string recipePath = argv[1];
    try {
        std::ifstream file(recipePath, std::ios::binary);
        if (!file) throw std::runtime_error("cannot open the file");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        json root;
        try {
            root = json::parse(text);
        } catch (const json::parse_error& e) {
            // Rethrown as a RecipeError so that the outer handler prefixes the recipe's path, as
            // it does for faults found by ReadRecipe and Render.
            throw RecipeError(std::string("not valid JSON: ") + e.what());
        }
        const Recipe recipe = ReadRecipe(root);
        const std::vector<std::int16_t> pcm = Render(recipe);
        // Output faults are caught here because the outer handler would blame the recipe file for
        // them. Nothing is written until rendering has succeeded.
        try {
            WriteFileAtomically(argv[2], EncodeWav(pcm, recipe.sampleRate, recipe.channels));
        } catch (const std::exception& e) {
            std::cerr << "reefshot_synth: error: " << e.what() << "\n";
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "reefshot_synth: error: " << recipePath << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
