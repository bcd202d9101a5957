/*
 * Turns a relative asset path into a file name under the assets folder and reads text assets
 * whole. Each public method first asks RefusalReason, then joins the path to
 * Application::assetsPath(); those that deal with text also add the default suffix. LoadText and
 * RequireText share these steps and ReadFile's outcome but differ in how they fail: one logs and
 * returns nothing, the other throws.
 */
#include "engine/app/Resources.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Why an asset path is refused, or empty when it is acceptable.
std::string RefusalReason(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.find('\0') != std::string_view::npos) return "it holds a NUL byte";
    if (path.front() == '/' || path.front() == '\\') return "it is absolute";
    fs::path p{std::string(path)};
    // Compares whole path parts: "Data/../x" is refused even though it would stay inside, while
    // "Data/a..b" passes.
    for (const fs::path& part : p)
        if (part == "..") return "it climbs out of the assets folder";
    return {};
}

std::string WithTextSuffix(std::string_view path) {
    std::string s(path);
    if (!fs::path(s).has_extension()) s += ".json";
    return s;
}

// Takes a path that RefusalReason has accepted: joining an absolute path with the / operator would
// discard the assets folder.
std::string Join(const std::string& relative) { return (fs::path(Application::assetsPath()) / relative).string(); }

enum class ReadOutcome { Read, Missing, Unreadable };

ReadOutcome ReadFile(const std::string& file, std::string& out) {
    std::error_code ec;
    // A folder counts as missing, and the error_code overload reports trouble as false instead of
    // throwing.
    if (!fs::is_regular_file(file, ec)) return ReadOutcome::Missing;
    std::ifstream in(file, std::ios::binary);
    if (!in) return ReadOutcome::Unreadable;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is no failure here: inserting nothing sets the fail bit on the output stream,
    // not on the input, so the result is an empty string.
    if (in.bad()) return ReadOutcome::Unreadable;
    out = std::move(text).str();
    return ReadOutcome::Read;
}

}  // namespace

std::optional<std::string> Resources::FullPath(std::string_view path) {
    if (!RefusalReason(path).empty()) return std::nullopt;
    return Join(std::string(path));
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (std::string why = RefusalReason(path); !why.empty()) {
        Log::Error("refused the asset path \"{}\": {}", path, why);
        return std::nullopt;
    }
    std::string file = Join(WithTextSuffix(path));
    std::string text;
    switch (ReadFile(file, text)) {
        case ReadOutcome::Read: return text;
        case ReadOutcome::Missing: Log::Warning("asset not found: {}", file); break;
        case ReadOutcome::Unreadable: Log::Warning("asset cannot be read: {}", file); break;
    }
    return std::nullopt;
}

std::string Resources::RequireText(std::string_view path) {
    if (std::string why = RefusalReason(path); !why.empty())
        throw MissingAssetError(fmt::format("refused the asset path \"{}\": {}", path, why));
    std::string file = Join(WithTextSuffix(path));
    std::string text;
    switch (ReadFile(file, text)) {
        case ReadOutcome::Read: return text;
        case ReadOutcome::Missing: throw MissingAssetError("required asset not found: " + file);
        case ReadOutcome::Unreadable: throw MissingAssetError("required asset cannot be read: " + file);
    }
    throw MissingAssetError("required asset not found: " + file);
}

bool Resources::Exists(std::string_view path) {
    if (!RefusalReason(path).empty()) return false;
    std::error_code ec;
    return fs::is_regular_file(Join(WithTextSuffix(path)), ec);
}

}  // namespace engine
