/*
 * Maps names to sprites and owns the images behind them, splitting the work into a cheap header
 * read at load time and a pixel decode on demand. Load and Define create Sprite entries that point
 * at a SpriteImage whose surface is still null; AddSurface creates one that already has pixels.
 * Backends later call the static functions, which work on the image alone and record their results
 * in its mutable fields. A failed load is remembered by name in m_failed, a failed decode by
 * decodeFailed on the image, so neither is tried or logged again and again.
 */
#include "engine/render/SpriteLibrary.h"

#include "engine/app/Log.h"
#include "engine/render/PngHeader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Ids are unique across libraries so one backend cache can serve several of them.
int g_nextImageId = 0;
// Raised as a decode starts, by DecodeCopy and DecodeInto, so an attempt that fails counts too.
int g_decodes = 0;

// Converts to the library's one pixel format, freeing the original. Null on failure.
SDL_Surface* ToArgb(SDL_Surface* surface) {
    // The same pointer comes back when the format already matches. In the other case the argument
    // is freed whether or not the conversion worked, so callers must use only the result.
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return pixels;
}

}  // namespace

SpriteLibrary::SpriteLibrary(std::string assetsRoot) : m_root(std::move(assetsRoot)) {}

// Either surface may be null, which SDL_FreeSurface ignores. The two are never the same surface:
// when GreySurface falls back to the colour pixels it does not store them in grey, so nothing is
// freed twice.
SpriteLibrary::~SpriteLibrary() {
    for (auto& image : m_images) {
        SDL_FreeSurface(image->grey);
        SDL_FreeSurface(image->surface);
    }
}

void SpriteLibrary::SetAssetsRoot(std::string assetsRoot) { m_root = std::move(assetsRoot); }

// An empty root means the working directory. With root "data", the name "fish" gives
// data/sprites/fish.png.
std::string SpriteLibrary::PathFor(std::string_view name) const {
    std::filesystem::path path = m_root.empty() ? std::filesystem::path(".") : std::filesystem::path(m_root);
    path /= "sprites";
    path /= std::string(name) + ".png";
    return path.string();
}

const Sprite* SpriteLibrary::Find(std::string_view name) const {
    auto it = m_sprites.find(name);
    return it == m_sprites.end() ? nullptr : it->second.get();
}

const Sprite* SpriteLibrary::Load(std::string_view name) {
    if (const Sprite* found = Find(name)) return found;
    if (m_failed.find(name) != m_failed.end()) return nullptr;

    std::string error;
    SpriteImage* image = ReadImageHeader(PathFor(name), &error);
    if (!image) {
        Log::Error("sprite '{}': {}", name, error);
        m_failed.emplace(std::string(name), std::move(error));
        return nullptr;
    }
    return AddSprite(std::string(name), *image, Rect(0, 0, float(image->width), float(image->height)),
                     {0.5f, 0.5f}, Sprite::kDefaultPixelsPerUnit);
}

// Load leaves its reason in m_failed, which supplies the text of the exception.
const Sprite& SpriteLibrary::Require(std::string_view name) {
    if (const Sprite* sprite = Load(name)) return *sprite;
    auto it = m_failed.find(name);
    throw MissingAssetError(fmt::format("required sprite '{}': {}", name,
                                        it != m_failed.end() ? it->second : PathFor(name)));
}

const Sprite* SpriteLibrary::Define(std::string name, std::string_view imageName, std::optional<Rect> rect,
                                    Vector2 pivot, float pixelsPerUnit) {
    if (Find(name)) {
        Log::Error("sprite '{}' is already defined", name);
        return nullptr;
    }
    // Only the base sprite's image is used, not its rect. If the base is itself a region, the new
    // rect still counts from the top-left of the whole image.
    const Sprite* base = Load(imageName);
    if (!base) return nullptr;
    const SpriteImage& image = *base->image;
    Rect region = rect.value_or(Rect(0, 0, float(image.width), float(image.height)));
    // Keep the region inside the image: a bad atlas entry must not read outside the pixels.
    float x0 = std::clamp(region.x, 0.f, float(image.width));
    float y0 = std::clamp(region.y, 0.f, float(image.height));
    // Taking x0 as the lower bound keeps the width from going negative. In an image 100 wide, a
    // region at x 90 with width 30 gives x0 = 90 and x1 = 100, so width 10; one starting at x 120
    // ends up with width 0.
    float x1 = std::clamp(region.xMax(), x0, float(image.width));
    float y1 = std::clamp(region.yMax(), y0, float(image.height));
    Rect clamped(x0, y0, x1 - x0, y1 - y0);
    if (!(clamped == region)) {
        Log::Warning("sprite '{}': region {},{} {}x{} lies outside '{}' ({}x{}); clamped", name, region.x,
                     region.y, region.width, region.height, image.file, image.width, image.height);
    }
    if (pixelsPerUnit <= 0) {
        Log::Warning("sprite '{}': pixels per unit {} is not positive; using {}", name, pixelsPerUnit,
                     Sprite::kDefaultPixelsPerUnit);
        pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
    }
    return AddSprite(std::move(name), image, clamped, pivot, pixelsPerUnit);
}

const Sprite* SpriteLibrary::AddSurface(std::string name, SDL_Surface* surface) {
    if (!surface) {
        Log::Error("sprite '{}': no pixels given", name);
        return nullptr;
    }
    if (Find(name)) {
        Log::Error("sprite '{}' is already defined", name);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // From here the surface belongs to AdoptSurface, which frees it if the conversion fails, so
    // the error branch below must not free it again.
    SpriteImage* image = AdoptSurface("<generated " + name + ">", surface);
    if (!image) {
        Log::Error("sprite '{}': pixels could not be converted: {}", name, SDL_GetError());
        return nullptr;
    }
    return AddSprite(std::move(name), *image, Rect(0, 0, float(image->width), float(image->height)),
                     {0.5f, 0.5f}, Sprite::kDefaultPixelsPerUnit);
}

// Registers an image by size only. Setting fromFile is what lets the decode functions read the
// file later and ReleasePixels drop the result.
SpriteImage* SpriteLibrary::ReadImageHeader(const std::string& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        *error = fmt::format("missing file {}", path);
        return nullptr;
    }
    std::string reason;
    const std::optional<PngHeader> header = PngHeader::Read(path, reason);
    if (!header) {
        *error = fmt::format("cannot decode {}: {}", path, reason);
        return nullptr;
    }
    auto image = std::make_unique<SpriteImage>();
    image->file = path;
    image->id = g_nextImageId++;
    image->width = header->width;
    image->height = header->height;
    image->fromFile = true;
    // The vector holds pointers, so when it grows the images stay where they are and the addresses
    // kept in sprites remain valid.
    m_images.push_back(std::move(image));
    return m_images.back().get();
}

// Leaves fromFile false, which makes DecodeCopy and DecodeInto refuse the image and ReleasePixels
// keep its colour pixels.
SpriteImage* SpriteLibrary::AdoptSurface(std::string file, SDL_Surface* surface) {
    SDL_Surface* pixels = ToArgb(surface);
    if (!pixels) return nullptr;
    auto image = std::make_unique<SpriteImage>();
    image->file = std::move(file);
    image->surface = pixels;
    image->id = g_nextImageId++;
    image->width = pixels->w;
    image->height = pixels->h;
    m_images.push_back(std::move(image));
    return m_images.back().get();
}

SDL_Surface* SpriteLibrary::DecodeCopy(const SpriteImage& image) {
    if (!image.fromFile || image.decodeFailed) return nullptr;
    ++g_decodes;
    SDL_Surface* loaded = IMG_Load(image.file.c_str());
    if (!loaded) {
        Log::Error("cannot decode {}: {}", image.file, IMG_GetError());
    } else if (loaded->w != image.width || loaded->h != image.height) {
        // Sprites were cut by the header's size; other pixels would misplace every region.
        Log::Error("cannot decode {}: pixels are {}x{}, the header said {}x{}", image.file, loaded->w, loaded->h,
                   image.width, image.height);
        SDL_FreeSurface(loaded);
        loaded = nullptr;
    }
    // Both kinds of failure end here, so later calls return at the top without another log line.
    if (!loaded) image.decodeFailed = true;
    return loaded;
}

bool SpriteLibrary::DecodeInto(const SpriteImage& image, uint32_t* pixels, int pitch) {
    if (!image.fromFile || image.decodeFailed) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(image.file.c_str(), "rb"), &std::fclose);
    if (!file) return false;  // DecodeCopy reports it
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // libpng reports a damaged file by jumping back here; no object with a destructor lives
    // between this point and the reads.
    bool written = false;
    // setjmp returns 0 when first called and a non-zero value when libpng jumps back, so this
    // block runs only after an error.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (written) {
            Log::Error("cannot decode {}: the file is damaged", image.file);
            image.decodeFailed = true;
        }
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    const bool plain = png_get_bit_depth(png, info) == 8 &&
                       (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) &&
                       png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                       !png_get_valid(png, info, PNG_INFO_tRNS) &&
                       int(png_get_image_width(png, info)) == image.width &&
                       int(png_get_image_height(png, info)) == image.height;
    // Palette, grey, 16-bit, interlaced or colour-key files, and those whose size differs from the
    // header read earlier, leave here before a pixel is written, so the caller can still turn to
    // DecodeCopy.
    if (!plain) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Bytes B, G, R, A: one little-endian ARGB8888 pixel each; a file without alpha is opaque.
    png_set_bgr(png);
    // Widens three bytes per pixel to four, so that a row fills exactly image.width 32-bit pixels.
    if (type == PNG_COLOR_TYPE_RGB) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // Applies the conversions requested above, so they have to be set before this call and the
    // rows read after it.
    png_read_update_info(png, info);
    ++g_decodes;
    written = true;
    // pitch counts pixels, not bytes as in an SDL surface: with a pitch of 128, row 2 starts 256
    // pixels, or 1024 bytes, into the buffer.
    for (int y = 0; y < image.height; ++y) png_read_row(png, reinterpret_cast<png_bytep>(pixels + size_t(y) * size_t(pitch)), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The surface is cached on the image and stays owned by the library. Callers must not free it, nor
// use it after ReleasePixels.
SDL_Surface* SpriteLibrary::Pixels(const SpriteImage& image) {
    if (image.surface) return image.surface;
    SDL_Surface* loaded = DecodeCopy(image);
    if (!loaded) return nullptr;
    SDL_Surface* pixels = ToArgb(loaded);
    // ToArgb has already freed the loaded surface, so only the failure needs recording.
    if (!pixels) {
        Log::Error("cannot decode {}: {}", image.file, SDL_GetError());
        image.decodeFailed = true;
        return nullptr;
    }
    image.surface = pixels;
    return pixels;
}

// The grey copy goes for both kinds of image, since it can be rebuilt from the colour pixels.
// Pointers got earlier from GreySurface, or from Pixels for a file image, are dead afterwards.
void SpriteLibrary::ReleasePixels(const SpriteImage& image) {
    SDL_FreeSurface(image.grey);
    image.grey = nullptr;
    if (!image.fromFile) return;
    SDL_FreeSurface(image.surface);
    image.surface = nullptr;
}

int SpriteLibrary::DecodeCount() { return g_decodes; }

const Sprite* SpriteLibrary::AddSprite(std::string name, const SpriteImage& image, Rect rect, Vector2 pivot,
                                       float ppu) {
    auto sprite = std::make_unique<Sprite>();
    sprite->name = name;
    sprite->image = &image;
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = ppu;
    // Taken before the move. The sprite lives on the heap, so this address survives rehashing of
    // the map. The name must be new, as emplace leaves an existing entry alone.
    const Sprite* result = sprite.get();
    m_sprites.emplace(std::move(name), std::move(sprite));
    return result;
}

SDL_Surface* SpriteLibrary::GreySurface(const SpriteImage& image) {
    const SpriteImage& owned = image;
    if (owned.grey) return owned.grey;
    SDL_Surface* src = Pixels(owned);
    if (!src) return nullptr;
    SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!grey) {
        Log::Error("grey copy of {}: {}", owned.file, SDL_GetError());
        // Not cached, so the next request tries again to make the grey copy.
        return src;
    }
    SDL_LockSurface(src);
    SDL_LockSurface(grey);
    for (int y = 0; y < src->h; ++y) {
        const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(grey->pixels) + y * grey->pitch);
        for (int x = 0; x < src->w; ++x) {
            Uint32 p = in[x];
            Uint32 a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // The weights add up to 256, so the shift by 8 divides by their sum and the 128 rounds
            // to nearest. White gives (255 * 256 + 128) >> 8 = 255, and pure red gives (255 * 77 +
            // 128) >> 8 = 77, so the result always fits in a byte.
            Uint32 l = (r * 77 + g * 150 + b * 29 + 128) >> 8;  // Rec. 601 luma
            out[x] = (a << 24) | (l << 16) | (l << 8) | l;
        }
    }
    SDL_UnlockSurface(grey);
    SDL_UnlockSurface(src);
    owned.grey = grey;
    return grey;
}

}  // namespace engine
