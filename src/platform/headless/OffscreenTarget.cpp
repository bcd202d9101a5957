/*
 * Draws a draw list into a block of memory and reads the result back as a PNG or as single
 * colours. Surface, software renderer and drawer are built in that order, each on top of the one
 * before, and torn down in reverse. Render leaves the picture on the surface, where SavePng and
 * PixelAt find it.
 */
#include "platform/headless/OffscreenTarget.h"

#include "engine/app/Log.h"
#include "engine/render/DrawList.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace engine {

OffscreenTarget::OffscreenTarget(SpriteLibrary& sprites, FontLibrary& fonts, int width, int height)
    : m_width(width), m_height(height) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error(fmt::format("offscreen target of {}x{} pixels is empty", width, height));
    m_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!m_surface)
        throw std::runtime_error(fmt::format("offscreen surface {}x{}: {}", width, height, SDL_GetError()));
    m_renderer = SDL_CreateSoftwareRenderer(m_surface);
    if (!m_renderer) {
        // The reason is copied before SDL_FreeSurface, since a later SDL call may replace it. The
        // surface is freed by hand because a constructor that throws gets no destructor call.
        std::string reason = SDL_GetError();
        SDL_FreeSurface(m_surface);
        throw std::runtime_error(fmt::format("software renderer for {}x{}: {}", width, height, reason));
    }
    m_drawer = std::make_unique<SdlRenderer>(m_renderer, sprites, fonts, m_surface);
}

OffscreenTarget::~OffscreenTarget() {
    m_drawer.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(m_renderer);
    SDL_FreeSurface(m_surface);
}

void OffscreenTarget::Render(const DrawList& list, Color background) {
    m_drawer->Clear(background);
    m_drawer->Render(list);
    SDL_RenderPresent(m_renderer);  // the software renderer flushes its queue onto the surface here
}

bool OffscreenTarget::SavePng(const std::string& path) const {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent and needs no folder. A failure here is left to show up
    // as a failed write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (IMG_SavePNG(m_surface, path.c_str()) != 0) {
        Log::Error("cannot write picture {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

Color OffscreenTarget::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color::Clear();
    SDL_RenderFlush(m_renderer);
    // The pitch counts bytes per row, so the row is found in bytes and x then counts 32-bit
    // pixels: with a pitch of 5120, pixel (3, 2) starts at byte 10240 + 12.
    const auto* row = static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch;
    Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, m_surface->format, &r, &g, &b, &a);
    return Color(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
}

Color OffscreenTarget::PixelAtDesign(Vector2 designPx) const {
    Vector2 p = m_drawer->CurrentLetterbox().DesignToOutput(designPx);
    // Rounding down keeps -0.4 outside the surface as -1; a plain cast would make it pixel 0.
    return PixelAt(int(std::floor(p.x)), int(std::floor(p.y)));
}

}  // namespace engine
