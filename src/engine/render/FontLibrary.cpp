/*
 * Locates the regular and bold face files and hands out fonts opened from them. The search asks
 * fontconfig first, then tries a fixed Debian path, and its answers are kept for the process. Get
 * caches one entry per size, weight and outline, so repeated requests cost a map lookup. The
 * library owns the fonts and must release them before it shuts SDL_ttf down.
 */
#include "engine/render/FontLibrary.h"

#include "engine/app/Log.h"

#include <SDL_ttf.h>
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kDebianRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDebianBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool IsFile(const std::string& path) {
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// fontconfig is loaded at run time so the build needs no extra library; only the handful of
// calls behind `fc-match -f %{file} "DejaVu Sans:bold"` are used, through opaque pointers.
// The library stays loaded: fontconfig keeps process-wide caches that must outlive the call.
std::string MatchWithFontconfig(bool bold) {
    // Being static, the load is tried once; a null handle is remembered too, and later calls
    // return an empty path.
    static void* lib = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return {};
    using InitFn = void* (*)();
    using ParseFn = void* (*)(const unsigned char*);
    using SubstituteFn = int (*)(void*, void*, int);
    using DefaultFn = void (*)(void*);
    using MatchFn = void* (*)(void*, void*, int*);
    using GetStringFn = int (*)(const void*, const char*, int, unsigned char**);
    using DestroyFn = void (*)(void*);
    auto init = reinterpret_cast<InitFn>(dlsym(lib, "FcInitLoadConfigAndFonts"));
    auto parse = reinterpret_cast<ParseFn>(dlsym(lib, "FcNameParse"));
    auto substitute = reinterpret_cast<SubstituteFn>(dlsym(lib, "FcConfigSubstitute"));
    auto defaults = reinterpret_cast<DefaultFn>(dlsym(lib, "FcDefaultSubstitute"));
    auto match = reinterpret_cast<MatchFn>(dlsym(lib, "FcFontMatch"));
    auto getString = reinterpret_cast<GetStringFn>(dlsym(lib, "FcPatternGetString"));
    auto destroyPattern = reinterpret_cast<DestroyFn>(dlsym(lib, "FcPatternDestroy"));
    auto destroyConfig = reinterpret_cast<DestroyFn>(dlsym(lib, "FcConfigDestroy"));
    std::string file;
    // Nothing is called unless every symbol resolved, so a partial library counts as no match.
    if (init && parse && substitute && defaults && match && getString && destroyPattern && destroyConfig) {
        if (void* config = init()) {
            const char* name = bold ? "DejaVu Sans:bold" : "DejaVu Sans";
            if (void* pattern = parse(reinterpret_cast<const unsigned char*>(name))) {
                // Both substitutions must come before the match: fontconfig expects a pattern
                // completed by the configuration's rules and then by defaults.
                substitute(config, pattern, /*FcMatchPattern*/ 0);
                defaults(pattern);
                int result = 0;
                if (void* found = match(config, pattern, &result)) {
                    unsigned char* path = nullptr;
                    // The path belongs to the found pattern, so it is copied into `file` before
                    // that pattern is destroyed.
                    if (getString(found, "file", 0, &path) == /*FcResultMatch*/ 0 && path)
                        file = reinterpret_cast<const char*>(path);
                    destroyPattern(found);
                }
                destroyPattern(pattern);
            }
            destroyConfig(config);
        }
    }
    return file;
}

// Packs the size into the high 32 bits, the outline into bits 1 to 16 and the weight into bit 0.
// Size 24, bold, outline 2 gives 24 << 32 | 5.
uint64_t Key(int pixelSize, bool bold, int outline) {
    return (uint64_t(uint32_t(pixelSize)) << 32) | (uint64_t(uint16_t(outline)) << 1) | (bold ? 1u : 0u);
}

}  // namespace

std::string FontLibrary::FindFontFile(bool bold) {
    // Asking fontconfig costs milliseconds (it reads its configuration); the answer is the same
    // for the whole run.
    static const std::string regular = FindUncached(false);
    // Both weights are searched on the first call, whichever one was asked for.
    static const std::string boldFile = FindUncached(true);
    return bold ? boldFile : regular;
}

std::string FontLibrary::FindUncached(bool bold) {
    std::string matched = MatchWithFontconfig(bold);
    // fontconfig answers every query with something; only take it when it is really DejaVu,
    // since a substitute face may lack the Vietnamese letters.
    if (IsFile(matched) && matched.find("DejaVuSans") != std::string::npos) return matched;
    std::string debian = bold ? kDebianBold : kDebianRegular;
    if (IsFile(debian)) return debian;
    // As a last resort another family's face is accepted, since some text beats none; empty means
    // no file at all.
    return IsFile(matched) ? matched : std::string();
}

FontLibrary::FontLibrary(std::string regularFile, std::string boldFile)
    : m_regularFile(regularFile.empty() ? FindFontFile(false) : std::move(regularFile)),
      m_boldFile(boldFile.empty() ? FindFontFile(true) : std::move(boldFile)) {
    if (TTF_Init() == 0) {
        // Remembered so that the destructor calls TTF_Quit only to balance a successful TTF_Init.
        m_ttfStarted = true;
    } else {
        Log::Error("SDL_ttf cannot start: {}", TTF_GetError());
    }
    if (m_regularFile.empty()) Log::Error("no DejaVu Sans font found (install fonts-dejavu-core)");
    if (m_boldFile.empty()) Log::Error("no DejaVu Sans Bold font found (install fonts-dejavu-core)");
}

FontLibrary::~FontLibrary() {
    // Fonts go first: members are destroyed after this body, and by then ~Font could find SDL_ttf
    // stopped and skip closing its handle.
    m_fonts.clear();
    if (m_ttfStarted) TTF_Quit();
}

// The returned pointer is owned by the library and stays valid until the library is destroyed,
// because entries are never evicted or replaced.
Font* FontLibrary::Get(int pixelSize, bool bold, int outline) {
    if (pixelSize < 1) pixelSize = 1;
    if (outline < 0) outline = 0;
    // Built after clamping, so sizes 0 and 1 share one entry instead of opening the face twice.
    uint64_t key = Key(pixelSize, bold, outline);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second.get();
    const std::string& file = FileFor(bold);
    std::unique_ptr<Font> font;
    if (file.empty()) {
        Log::Error("no {} font file to open at {} px", bold ? "bold" : "regular", pixelSize);
    } else {
        font = Font::Open(file, pixelSize, outline);
    }
    Font* result = font.get();
    // A null font is stored as well, so a failed combination is neither retried nor logged again.
    m_fonts.emplace(key, std::move(font));
    return result;
}

}  // namespace engine
