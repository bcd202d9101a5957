#pragma once
// A sprite is a named region of a decoded image plus how to place it: a pivot and a
// pixels-per-unit scale. Sprites are owned by a SpriteLibrary and handed out as stable
// pointers, so per-frame code never looks a sprite up by name.

#include "engine/core/Math.h"

#include <string>

struct SDL_Surface;

namespace engine {

/// One image, shared by every sprite cut from it. Owned by a SpriteLibrary. Its size is known
/// from the file's header; the pixels are decoded only when a backend first asks for them
/// (SpriteLibrary::Pixels), and a backend may release them again once it holds its own copy.
struct SpriteImage {
    std::string file;                 ///< where the pixels came from (for messages)
    mutable SDL_Surface* surface = nullptr;  ///< ARGB8888 pixels once decoded, owned by the library
    mutable SDL_Surface* grey = nullptr;  ///< greyscale copy, a cache made by SpriteLibrary::GreySurface
    int id = -1;                      ///< process-wide unique; backends index their texture caches by it
    int width = 0;                    ///< pixels
    int height = 0;                   ///< pixels
    bool fromFile = false;            ///< the pixels can be read again after a release
    mutable bool decodeFailed = false;  ///< the file's pixels did not decode; not retried
};

/// A region of an image with its placement. Plain data; valid while its library lives.
struct Sprite {
    /// Default scale: one world unit is 108 design pixels at camera size 5 (1080 / 10).
    static constexpr float kDefaultPixelsPerUnit = 108.0f;

    std::string name;
    const SpriteImage* image = nullptr;
    Rect rect;                        ///< the region of the image, in image pixels
    Vector2 pivot{0.5f, 0.5f};        ///< 0..1 across the region, (0,0) its top-left, y down
    float pixelsPerUnit = kDefaultPixelsPerUnit;

    /// Native size in pixels (the region's size).
    Vector2 PixelSize() const { return {rect.width, rect.height}; }
    /// Size in world units at this sprite's pixels-per-unit.
    Vector2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

}  // namespace engine
