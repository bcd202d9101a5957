#include "platform/sdl/SdlWindow.h"

#include "engine/app/Log.h"
#include "engine/render/DrawList.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <stdexcept>

namespace engine {

SdlWindow::SdlWindow(const WindowOptions& options, SpriteLibrary& sprites, FontLibrary& fonts)
    : m_translator(Letterbox::kDesignSize) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(fmt::format("no display: {}", SDL_GetError()));
        m_ownsVideo = true;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
    if (!m_window) {
        std::string reason = SDL_GetError();
        if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(fmt::format("cannot open a window: {}", reason));
    }
    SDL_SetWindowMinimumSize(m_window, 320, 180);
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    m_renderer = SDL_CreateRenderer(m_window, -1, rendererFlags);
    if (!m_renderer) {
        Log::Warning("no accelerated renderer ({}); drawing in software", SDL_GetError());
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!m_renderer) {
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(m_window);
        if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(fmt::format("cannot make a renderer: {}", reason));
    }
    m_drawer = std::make_unique<SdlRenderer>(m_renderer, sprites, fonts);
}

SdlWindow::~SdlWindow() {
    m_drawer.reset();
    SDL_DestroyRenderer(m_renderer);
    SDL_DestroyWindow(m_window);
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::PollEvents(PlatformEvents& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!m_translator.Translate(event, out)) continue;
        const PlatformEvent& last = out.events.back();
        if (last.type == PlatformEventType::RenderReset) m_drawer->InvalidateTextures();
        if (last.type == PlatformEventType::KeyDown && last.key == SDLK_F11 && !last.repeat) ToggleFullscreen();
    }
}

void SdlWindow::Render(const DrawList& list, Color background) {
    m_drawer->Clear(background);
    m_drawer->Render(list);
}

void SdlWindow::Present() { SDL_RenderPresent(m_renderer); }

bool SdlWindow::IsFullscreen() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("cannot {} fullscreen: {}", fullscreen ? "enter" : "leave", SDL_GetError());
}

Vector2 SdlWindow::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return {float(w), float(h)};
}

Vector2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {float(w), float(h)};
}

Letterbox SdlWindow::CurrentLetterbox() const { return Letterbox::Fit(OutputSize()); }

Vector2 SdlWindow::PointerPosition() const {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);  // window points, not mapped by the renderer
    return CurrentLetterbox().WindowToDesign({float(x), float(y)}, WindowSize(), OutputSize());
}

}  // namespace engine
