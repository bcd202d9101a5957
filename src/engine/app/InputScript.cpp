/*
 * Reads input scripts into time-ordered events plus optional run settings, and formats numbers and
 * key names so that the same parser can read them. LoadInputScript checks the file and hands its
 * text to ParseInputScript, which runs a new Parser over it. The parser goes line by line, sending
 * lines that start with '#' to Header and others to Event, and stops at the first error with an
 * empty script. Its three members carry what one line must know of those before it: whether an
 * event was seen, whether 'end' came, and the last time.
 */
#include "engine/app/InputScript.h"

#include "engine/app/IsoDateTime.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Comes to 1.5, the same factor for both axes since 1080 / 720 is also 1.5.
constexpr float kDesignPerScreen = 1920.0f / InputScript::kScreenWidth;

// A token as it may appear in a message: control and non-ASCII bytes escaped, long ones cut.
std::string Shown(std::string_view token) {
    std::string out;
    for (unsigned char c : token.substr(0, 40)) {
        if (c < 0x20 || c >= 0x7f) out += fmt::format("\\x{:02x}", c);
        else out += static_cast<char>(c);
    }
    if (token.size() > 40) out += "...";
    return out;
}

// The tokens are views into the caller's text, so they must not outlive it. Runs of blanks produce
// no empty tokens, which lets later code call front() on a token.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

bool ParseNumber(std::string_view token, double& out) {
    if (token.empty()) return false;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, out);
    // The whole token must be used up, so "1.5s" fails although from_chars reads 1.5 from it. The
    // finite test turns away "inf" and "nan", which from_chars accepts.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Accepts 0x21 to 0x7e, so a space fails too. An empty token passes.
bool Printable(std::string_view token) {
    return std::all_of(token.begin(), token.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

// Undoes the '_' that ScriptKeyName writes for a space: "left_shift" is looked up as "left shift",
// and SDL ignores case. The result is 0 (SDLK_UNKNOWN) when SDL knows no such key.
int KeyFromName(std::string_view name) {
    std::string sdlName(name);
    std::replace(sdlName.begin(), sdlName.end(), '_', ' ');
    return static_cast<int>(SDL_GetKeyFromName(sdlName.c_str()));
}

// A picture's path: relative, inside the script's folder, a .png file.
std::string CheckShotPath(std::string_view token) {
    if (!Printable(token)) return "the picture's name holds spaces or control characters";
    const fs::path p(token);
    if (p.is_absolute() || token.front() == '/' || token.front() == '~')
        return "the picture's path must be relative to the script's folder";
    // Compares whole path parts, so "a/../b.png" is refused while "a..b.png" is accepted.
    for (const fs::path& part : p)
        if (part == "..") return "the picture's path must stay inside the script's folder (no '..')";
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The extension was lowercased, so "field.PNG" passes. A bare ".png" counts as a name without
    // an extension and is refused.
    if (ext != ".png" || p.stem().empty()) return "the picture must be a .png file";
    return {};
}

class Parser {
public:
    // Line numbers start at 1 and count blank and comment lines, so they match what an editor
    // shows. A newline at the very end does not begin another line.
    InputScriptLoad Run(std::string_view text) {
        InputScriptLoad out;
        size_t pos = 0;
        int number = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            ++number;
            if (static_cast<size_t>(number) > InputScript::kMaxLines)
                return Fail(out, fmt::format("the script has more than {} lines", InputScript::kMaxLines));
            // Drops the '\r' of Windows line endings before the length check, so it neither counts
            // towards the limit nor sticks to the last token.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.size() > InputScript::kMaxLineLength)
                return Fail(out, fmt::format("line {}: longer than {} characters", number, InputScript::kMaxLineLength));
            std::string error = Line(line, number, out.script);
            if (!error.empty()) return Fail(out, fmt::format("line {}: {}", number, error));
        }
        out.ok = true;
        return out;
    }

private:
    // Clears the script as well, so that a failed load does not hand out the events read before
    // the error.
    static InputScriptLoad& Fail(InputScriptLoad& out, std::string error) {
        out.ok = false;
        out.error = std::move(error);
        out.script = {};
        return out;
    }

    std::string Line(std::string_view line, int number, InputScript& script) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) return {};
        if (line[first] == '#') return Header(line.substr(first + 1), script);
        // An event line may end with a comment.
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        return Event(Split(line), number, script);
    }

    // The first word decides, and case matters: "# seed 7" sets the seed, "# Seed 7" is a plain
    // comment, and "# seed of this run" is an error because the key takes exactly one value. The
    // space after '#' is optional.
    std::string Header(std::string_view comment, InputScript& script) {
        const std::vector<std::string_view> words = Split(comment);
        static constexpr std::string_view kKeys[] = {"seed", "clock", "lang", "ads", "scene"};
        if (words.empty() || std::find(std::begin(kKeys), std::end(kKeys), words[0]) == std::end(kKeys))
            return {};  // a plain comment
        const std::string_view key = words[0];
        if (m_sawEvent) return fmt::format("the '# {}' header must come before the first event", key);
        if (words.size() != 2) return fmt::format("'# {}' takes one value", key);
        const std::string_view value = words[1];
        auto once = [&](bool seen) { return seen ? fmt::format("a second '# {}' header", key) : std::string(); };
        if (key == "seed") {
            if (std::string e = once(script.seed.has_value()); !e.empty()) return e;
            uint64_t seed = 0;
            const char* end = value.data() + value.size();
            auto [ptr, ec] = std::from_chars(value.data(), end, seed);
            // from_chars takes no minus sign for an unsigned type and reports overflow, so "-7"
            // and numbers beyond 64 bits are errors.
            if (ec != std::errc() || ptr != end) return fmt::format("the seed '{}' is not a whole number", Shown(value));
            script.seed = seed;
        } else if (key == "clock") {
            if (std::string e = once(script.clock.has_value()); !e.empty()) return e;
            IsoDateTimeParse clock = ParseIsoDateTime(value);
            if (!clock.ok) return fmt::format("the clock '{}': {}", Shown(value), clock.error);
            script.clock = clock.time;
        } else if (key == "lang") {
            if (std::string e = once(script.language.has_value()); !e.empty()) return e;
            if (value != "en" && value != "vi") return fmt::format("the language '{}' is not en or vi", Shown(value));
            script.language = std::string(value);
        } else {
            // Only "ads" and "scene" can get here, since kKeys let through five keys and three
            // were handled above. A key added to kKeys needs its own branch, or its value would
            // land in the scene.
            std::optional<std::string>& slot = key == "ads" ? script.ads : script.scene;
            if (std::string e = once(slot.has_value()); !e.empty()) return e;
            if (!Printable(value) || value.size() > 200)
                return fmt::format("the {} '{}' is not a plain word", key, Shown(value));
            slot = std::string(value);
        }
        return {};
    }

    // Checks run from left to right: time, order, verb, number of values, then the values. The
    // event joins the script only after passing them all.
    std::string Event(const std::vector<std::string_view>& words, int number, InputScript& script) {
        if (words.empty()) return {};
        if (m_ended) return "nothing may follow an 'end' line";
        ScriptEvent e;
        e.line = number;
        if (!ParseNumber(words[0], e.time) || e.time < 0 || e.time > InputScript::kMaxTime)
            return fmt::format("'{}' is not a time in seconds (a number from 0 to {:.0f} first on the line)",
                               Shown(words[0]), InputScript::kMaxTime);
        // Equal times are allowed and keep their order in the file. InputScriptPlayer stops at the
        // first event that is not yet due, so it relies on times never going back.
        if (e.time < m_lastTime)
            return fmt::format("the time {} goes back before the previous event's {}", Shown(words[0]),
                               FormatScriptTime(m_lastTime));
        if (words.size() < 2) return "a time without a verb (tap, down, move, up, key, shot or end)";
        const std::string_view verb = words[1];
        const size_t args = words.size() - 2;
        auto count = [&](size_t wanted, const char* what) -> std::string {
            if (args == wanted) return {};
            return fmt::format("'{}' takes {}, found {} value{}", verb, what, args, args == 1 ? "" : "s");
        };
        if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
            // Up is what remains after the three comparisons, because the condition above admits
            // only these four verbs.
            e.verb = verb == "tap"    ? ScriptVerb::Tap
                     : verb == "down" ? ScriptVerb::Down
                     : verb == "move" ? ScriptVerb::Move
                                      : ScriptVerb::Up;
            // The count has to be checked before words[2] and words[3] are read.
            if (std::string error = count(2, "two numbers (x y)"); !error.empty()) return error;
            double x = 0, y = 0;
            if (!ParseNumber(words[2], x)) return fmt::format("x '{}' is not a number", Shown(words[2]));
            if (!ParseNumber(words[3], y)) return fmt::format("y '{}' is not a number", Shown(words[3]));
            // Both edges are valid: x = 1280 maps to design x = 1920. The recorder clamps to this
            // same range.
            if (x < 0 || x > InputScript::kScreenWidth)
                return fmt::format("x {} is outside the screen (0 to {:.0f})", Shown(words[2]), InputScript::kScreenWidth);
            if (y < 0 || y > InputScript::kScreenHeight)
                return fmt::format("y {} is outside the screen (0 to {:.0f})", Shown(words[3]), InputScript::kScreenHeight);
            e.position = {static_cast<float>(x), static_cast<float>(y)};
            // Kept exact: a recorded design pixel reads back to the same float.
            e.design = {static_cast<float>(x * kDesignPerScreen), static_cast<float>(y * kDesignPerScreen)};
        } else if (verb == "key") {
            e.verb = ScriptVerb::Key;
            if (std::string error = count(1, "one key name"); !error.empty()) return error;
            // 0 stands for an unknown key, whether the name has unprintable bytes or SDL does not
            // recognise it.
            e.key = Printable(words[2]) ? KeyFromName(words[2]) : 0;
            if (e.key == 0) return fmt::format("unknown key '{}'", Shown(words[2]));
            e.argument = std::string(words[2]);
        } else if (verb == "shot") {
            e.verb = ScriptVerb::Shot;
            if (std::string error = count(1, "one file name"); !error.empty()) return error;
            if (std::string error = CheckShotPath(words[2]); !error.empty()) return error;
            e.argument = std::string(words[2]);
        } else if (verb == "end") {
            e.verb = ScriptVerb::End;
            if (std::string error = count(0, "no values"); !error.empty()) return error;
            m_ended = true;
        } else {
            return fmt::format("unknown verb '{}' (tap, down, move, up, key, shot or end)", Shown(verb));
        }
        m_sawEvent = true;
        m_lastTime = e.time;
        script.events.push_back(std::move(e));
        return {};
    }

    bool m_sawEvent = false;
    bool m_ended = false;
    double m_lastTime = 0;
};

// "1.500000" becomes "1.5" and "20.000000" becomes "20". Text without a point is returned as it
// is, since trimming would turn "20" into "2". The point also stops the loop before the string can
// run empty.
std::string TrimZeros(std::string text) {
    if (text.find('.') == std::string::npos) return text;
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

Vector2 InputScript::ToDesign(Vector2 screen) { return {screen.x * kDesignPerScreen, screen.y * kDesignPerScreen}; }

Vector2 InputScript::ToScreen(Vector2 design) { return {design.x / kDesignPerScreen, design.y / kDesignPerScreen}; }

// A new Parser for each call, because its flags and last time belong to a single script.
InputScriptLoad ParseInputScript(std::string_view text) { return Parser().Run(text); }

InputScriptLoad LoadInputScript(const std::string& path) {
    InputScriptLoad out;
    std::error_code ec;
    // Only a regular file has a size that can be trusted for the limit and the buffer below; a
    // folder is turned away here as well.
    if (!fs::is_regular_file(path, ec)) {
        out.error = fmt::format("{}: no such script file", path);
        return out;
    }
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    // The shift by 20 in the message turns bytes into MiB.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > InputScript::kMaxFileBytes) {
        out.error = ec ? fmt::format("{}: {}", path, ec.message())
                       : fmt::format("{}: larger than {} MiB", path, InputScript::kMaxFileBytes >> 20);
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    // A file that became shorter after its size was taken fails here, because read must deliver
    // every byte asked for. An empty file reads fine and gives a script without events.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) {
        out.error = fmt::format("{}: cannot be read", path);
        return out;
    }
    out = ParseInputScript(text);
    if (!out.ok) {
        out.error = path + ": " + out.error;
        return out;
    }
    // Set after parsing, since the assignment to out replaced the whole result. The path is made
    // absolute so that a later change of working directory does not move the pictures.
    out.script.folder = fs::absolute(fs::path(path), ec).parent_path().string();
    return out;
}

std::string FormatScriptTime(double seconds) { return TrimZeros(fmt::format("{:.6f}", seconds)); }

// With "{}" fmt writes the shortest digits that read back to the same double, which the recorder
// needs for exact positions.
std::string FormatScriptCoordinate(double value) { return fmt::format("{}", value); }

// SDL's "Left Shift" becomes "left_shift". A name that itself contains '_' is refused, because
// KeyFromName would turn it into a space. The recorder skips keys for which this returns an empty
// string.
std::string ScriptKeyName(int keycode) {
    const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    if (!name || !*name) return {};
    std::string out;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // A name the script could not read back ('#' starts a comment) is left out.
        if (c < 0x20 || c >= 0x7f || c == '#' || c == '_') return {};
        out += c == ' ' ? '_' : static_cast<char>(std::tolower(c));
    }
    return out;
}

}  // namespace engine
