#pragma once
// The game's two faces (DejaVu Sans regular and bold), opened on demand at each pixel size and
// outline width that is asked for, and kept. DejaVu Sans covers Vietnamese.

#include "engine/render/Font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class FontLibrary {
public:
    /// Finds the faces with FindFontFile unless files are given.
    explicit FontLibrary(std::string regularFile = {}, std::string boldFile = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// The face file for the regular or bold weight: fontconfig's match for "DejaVu Sans"
    /// when libfontconfig can be loaded, else the Debian path. Empty when neither exists.
    static std::string FindFontFile(bool bold);

    /// The face at `pixelSize` with an outline of `outline` pixels, opened on first use.
    /// Null (logged once) when the face cannot be opened.
    Font* Get(int pixelSize, bool bold, int outline = 0);
    /// The face file used for a weight (empty when none was found).
    const std::string& FileFor(bool bold) const { return bold ? m_boldFile : m_regularFile; }
    /// True when both faces were found.
    bool HasFaces() const { return !m_regularFile.empty() && !m_boldFile.empty(); }

private:
    static std::string FindUncached(bool bold);

    std::string m_regularFile;
    std::string m_boldFile;
    std::unordered_map<uint64_t, std::unique_ptr<Font>> m_fonts;  // null entries remember failures
    bool m_ttfStarted = false;
};

}  // namespace engine
