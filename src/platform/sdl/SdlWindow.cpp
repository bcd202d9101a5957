#include "platform/sdl/SdlWindow.h"

#include "engine/app/Log.h"
#include "engine/render/DrawList.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
namespace {

// Mesa without a GPU driver still offers OpenGL, rasterised on the CPU, and SDL counts that as
// accelerated; drawing onto the window surface ourselves is faster and far lighter there.
// The rasteriser's name when `renderer` is such a one, else empty.
std::string CpuRasteriser(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;  // the renderer's context is current
    if (!name) return {};
    std::string text(reinterpret_cast<const char*>(name));
    for (std::string_view cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (text.find(cpu) != std::string::npos) return text;
    return {};
}

// True when this machine plainly has no GPU for OpenGL to run on: then any "accelerated"
// renderer would be Mesa on the CPU, and only making it to find out costs tens of megabytes
// of its libraries that stay loaded.
bool NoGpuDevice() {
#ifdef __linux__
    std::error_code ec;
    for (const char* node : {"/dev/dri", "/dev/nvidiactl", "/dev/dxg"})
        if (std::filesystem::exists(node, ec)) return false;
    return true;
#else
    return false;
#endif
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options, SpriteLibrary& sprites, FontLibrary& fonts)
    : m_translator(Letterbox::kDesignSize) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(fmt::format("no display: {}", SDL_GetError()));
        m_ownsVideo = true;
    }
    // Game controllers are optional: without the subsystem the keyboard still plays.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) m_ownsControllers = true;
        else Log::Warning("no game controller support: {}", SDL_GetError());
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = options.position ? static_cast<int>(options.position->x) : SDL_WINDOWPOS_CENTERED;
    const int y = options.position ? static_cast<int>(options.position->y) : SDL_WINDOWPOS_CENTERED;
    m_window = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!m_window) {
        std::string reason = SDL_GetError();
        if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(fmt::format("cannot open a window: {}", reason));
    }
    SDL_SetWindowMinimumSize(m_window, 320, 180);
    Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool softwareAsked = driver && SDL_strcasecmp(driver, "software") == 0;
    const bool noGpu = !softwareAsked && !driver && NoGpuDevice();
    if (!softwareAsked && !noGpu) m_renderer = SDL_CreateRenderer(m_window, -1, rendererFlags);
    if (m_renderer) {
        std::string cpu = CpuRasteriser(m_renderer);
        if (cpu.empty()) {
            m_drawer = std::make_unique<SdlRenderer>(m_renderer, sprites, fonts);
            return;
        }
        Log::Warning("the accelerated renderer draws on the CPU ({}); drawing in software onto the window surface",
                     cpu);
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
    } else if (softwareAsked) {
        Log::Info("software drawing asked for; drawing onto the window surface");
    } else if (noGpu) {
        Log::Warning("no GPU device; drawing in software onto the window surface");
    } else {
        Log::Warning("no accelerated renderer ({}); drawing in software onto the window surface", SDL_GetError());
    }
    // Otherwise SDL may back the window surface with a renderer and a streaming texture of
    // its own: another copy of the frame for nothing when nothing is accelerated.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!AttachSurface()) {
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(m_window);
        if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(fmt::format("cannot draw into the window: {}", reason));
    }
    Log::Info("drawing onto the {}x{} window surface ({}{})", m_windowSurface->w, m_windowSurface->h,
              SDL_GetPixelFormatName(m_windowSurface->format->format), m_drawIsCopy ? ", through a copy" : "");
    m_pace = options.vsync;
    m_drawer = std::make_unique<SdlRenderer>(nullptr, sprites, fonts, m_drawSurface);
    UpdatePointerMapping();
}

SdlWindow::~SdlWindow() {
    m_drawer.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    ReleaseSurfaceView();
    SDL_DestroyWindow(m_window);
    if (m_ownsControllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::ReleaseSurfaceView() {
    SDL_FreeSurface(m_drawSurface);  // a view never frees the window's pixels
    m_drawSurface = nullptr;
    m_drawIsCopy = false;
}

bool SdlWindow::AttachSurface() {
    // The window surface is SDL's and dies with every resize; asking again makes a new one.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) return false;
    m_windowSurface = surface;
    m_surfaceStale = false;
    ReleaseSurfaceView();
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        // Same layout (RGB888 only ignores the top byte): draw on the window's pixels in place.
        m_drawSurface = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32,
                                                           surface->pitch, SDL_PIXELFORMAT_ARGB8888);
    } else {
        m_drawSurface = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
        m_drawIsCopy = m_drawSurface != nullptr;
        if (m_drawIsCopy) SDL_SetSurfaceBlendMode(m_drawSurface, SDL_BLENDMODE_NONE);
    }
    return m_drawSurface != nullptr;
}

bool SdlWindow::SurfaceReplaced() const {
    // Cheap while the surface is valid; a new one may reuse the old one's address.
    const SDL_Surface* now = SDL_GetWindowSurface(m_window);
    return !now || now != m_windowSurface || !m_drawSurface || now->w != m_drawSurface->w || now->h != m_drawSurface->h ||
           (!m_drawIsCopy && (now->pixels != m_drawSurface->pixels || now->pitch != m_drawSurface->pitch));
}

void SdlWindow::UpdatePointerMapping() {
    m_translator.SetWindowMapping(WindowMapping{CurrentLetterbox(), WindowSize(), OutputSize()});
}

void SdlWindow::PollEvents(PlatformEvents& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_CONTROLLERDEVICEADDED) {
            // Opened for its events; SDL closes it when it goes away or the subsystem quits.
            if (!SDL_GameControllerOpen(event.cdevice.which))
                Log::Warning("cannot open game controller {}: {}", event.cdevice.which, SDL_GetError());
            continue;
        }
        if (!m_translator.Translate(event, out)) continue;
        const PlatformEvent& last = out.events.back();
        if (last.type == PlatformEventType::RenderReset) m_drawer->InvalidateTextures();
        if (last.type == PlatformEventType::Resized && DrawsOnSurface()) {
            // Later events in this batch already come in the new size.
            m_surfaceStale = true;
            UpdatePointerMapping();
        }
        if (last.type == PlatformEventType::KeyDown && last.key == SDLK_F11 && !last.repeat) ToggleFullscreen();
    }
}

void SdlWindow::Render(const DrawList& list, Color background) {
    if (DrawsOnSurface()) {
        // A resize may also be seen here before its event (fullscreen toggled mid-frame).
        if (m_surfaceStale || SurfaceReplaced()) {
            if (!AttachSurface()) {
                Log::Warning("window surface lost: {}", SDL_GetError());
                m_surfaceStale = true;  // tried again next frame; nothing drawn meanwhile
                return;
            }
            m_drawer->SetSoftwareTarget(m_drawSurface);
            UpdatePointerMapping();
        }
    }
    m_drawer->Clear(background);
    m_drawer->Render(list);
}

void SdlWindow::Present() {
    if (!DrawsOnSurface()) {
        SDL_RenderPresent(m_renderer);
        return;
    }
    if (m_surfaceStale || !m_drawSurface) return;
    if (m_drawIsCopy) SDL_BlitSurface(m_drawSurface, nullptr, m_windowSurface, nullptr);
    if (m_pace) {
        // No vsync on a surface: at most one picture per display refresh, as vsync would allow.
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(m_window);
        const int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                           ? mode.refresh_rate
                           : 60;
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        const Uint64 due = m_lastPresent + frequency / Uint64(hz);
        const Uint64 now = SDL_GetPerformanceCounter();
        if (m_lastPresent != 0 && now < due) SDL_Delay(Uint32((due - now) * 1000 / frequency));
        m_lastPresent = SDL_GetPerformanceCounter();
    }
    if (SDL_UpdateWindowSurface(m_window) != 0) m_surfaceStale = true;  // resized under us: fetched again
}

bool SdlWindow::IsFullscreen() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (fullscreen && !IsFullscreen()) m_windowed = Placement();
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning("cannot {} fullscreen: {}", fullscreen ? "enter" : "leave", SDL_GetError());
}

WindowPlacement SdlWindow::Placement() const {
    if (IsFullscreen()) {
        WindowPlacement p = m_windowed;
        p.fullscreen = true;
        return p;
    }
    WindowPlacement p;
    SDL_GetWindowPosition(m_window, &p.x, &p.y);
    SDL_GetWindowSize(m_window, &p.width, &p.height);
    return p;
}

Vector2 SdlWindow::OutputSize() const {
    int w = 0, h = 0;
    if (m_renderer)
        SDL_GetRendererOutputSize(m_renderer, &w, &h);
    else
        SDL_GetWindowSizeInPixels(m_window, &w, &h);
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
