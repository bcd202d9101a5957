#pragma once
// Loads sprites by name from <assets>/sprites/NAME.png and keeps them for the life of the
// library. Loading reads only the file's header (size, and a check that the file is whole), so
// a run that never draws decodes nothing; a backend asks for the pixels on first draw and may
// release them once it has made its own copy (a texture, a premultiplied canvas image).

#include "engine/app/Resources.h"  // MissingAssetError
#include "engine/render/Sprite.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Surface;

namespace engine {

/// The sprites of a run, by name; owns their pixels.
class SpriteLibrary {
public:
    /// `assetsRoot` is the folder that holds sprites/ (may be set later).
    explicit SpriteLibrary(std::string assetsRoot = {});
    ~SpriteLibrary();
    SpriteLibrary(const SpriteLibrary&) = delete;
    SpriteLibrary& operator=(const SpriteLibrary&) = delete;

    /// Changes the assets root for later loads; sprites already loaded stay.
    void SetAssetsRoot(std::string assetsRoot);
    /// The folder that holds sprites/.
    const std::string& AssetsRoot() const { return m_root; }
    /// The file a sprite name is read from: <root>/sprites/NAME.png.
    std::string PathFor(std::string_view name) const;

    /// The sprite NAME, read on first use. Null, with one error line naming the file, when the
    /// file is missing or does not decode (later calls return null without retrying).
    const Sprite* Load(std::string_view name);
    /// Like Load, but throws MissingAssetError naming the file instead of returning null.
    const Sprite& Require(std::string_view name);
    /// The sprite NAME if it is already loaded or defined; never touches the disk.
    const Sprite* Find(std::string_view name) const;

    /// Defines sprite `name` as a region of the image of sprite `imageName` (loaded as by Load).
    /// `rect` defaults to the whole image. Null when the image cannot be loaded or `name` exists.
    const Sprite* Define(std::string name, std::string_view imageName, std::optional<Rect> rect = {},
                         Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit);
    /// Registers pixels made in code as sprite `name`; the library takes ownership of `surface`
    /// (converted to ARGB8888). Null (and the surface freed) when `name` exists or conversion fails.
    const Sprite* AddSurface(std::string name, SDL_Surface* surface);

    /// The greyscale copy of an image's pixels (luma, alpha kept), made once on first request
    /// and freed with the image's library. Falls back to the colour pixels if it cannot be made.
    static SDL_Surface* GreySurface(const SpriteImage& image);

    /// The decoded ARGB8888 pixels of `image`, decoding the file now if need be. Null, with one
    /// error line naming the file, when they do not decode or do not match the header's size.
    static SDL_Surface* Pixels(const SpriteImage& image);
    /// A fresh decode of an image read from a file, in the file's own pixel format, for a
    /// backend that converts while copying (so no second full-size copy is made). The caller
    /// frees it. Null, logged once, when the file does not decode or is not the header's size,
    /// and for pixels made in code (use Pixels).
    static SDL_Surface* DecodeCopy(const SpriteImage& image);
    /// Decodes a plain 8-bit RGB or RGBA file (not interlaced, no transparent colour) straight
    /// into `pixels`, image.width x image.height ARGB8888 pixels with rows `pitch` pixels apart:
    /// the very values DecodeCopy and a copy into ARGB8888 give, without the decoded copy in
    /// between. False when the file is of another kind (nothing written: use DecodeCopy) or
    /// does not decode (logged once, and then DecodeCopy fails too).
    static bool DecodeInto(const SpriteImage& image, uint32_t* pixels, int pitch);
    /// Frees the decoded pixels (and grey copy) of an image read from a file; a later Pixels()
    /// decodes them again. Pixels made in code are kept, as they cannot be made again.
    static void ReleasePixels(const SpriteImage& image);
    /// Images decoded from files by this process so far (each decode counts, re-decodes too).
    static int DecodeCount();

    /// Number of images known (header read or pixels given), decoded or not.
    int ImageCount() const { return static_cast<int>(m_images.size()); }

private:
    SpriteImage* ReadImageHeader(const std::string& path, std::string* error);
    SpriteImage* AdoptSurface(std::string file, SDL_Surface* surface);
    const Sprite* AddSprite(std::string name, const SpriteImage& image, Rect rect, Vector2 pivot, float ppu);

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    std::string m_root;
    std::vector<std::unique_ptr<SpriteImage>> m_images;
    std::unordered_map<std::string, std::unique_ptr<Sprite>, StringHash, std::equal_to<>> m_sprites;
    std::unordered_map<std::string, std::string, StringHash, std::equal_to<>> m_failed;  // name -> reason
};

}  // namespace engine
