#include "frontend/Window.h"
#include "frontend/DriverTuning.h"

#include "engine/platform/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace ht::frontend {

Window::~Window() {
    Close();
}

bool Window::Open(const WindowConfig& config) {
    // Gamepads keep working while another window has the focus (and with windows that never get it, such as
    // the offscreen driver's); pausing on focus loss is the game's call.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Read by the driver when it loads, with the video subsystem at the latest.
    if (const int threads = TuneSoftwareRasteriser(); threads > 0)
        Log::Info("Window: a software rasteriser would draw on {} threads for {} cores (LP_NUM_THREADS)",
                  threads, UsableCores());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        Log::Error("Window: SDL could not start its video subsystem: {}", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Colour only: the 3D scene is always drawn into a target of its own (with its depth buffer) and then
    // put on the window, and the UI over it needs no depth. A window without a depth buffer also lets
    // llvmpipe take its 8-bit path for the full-window passes.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (!window_) {
        Log::Error("Window: cannot open a {}x{} window: {}", config.width, config.height, SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error("Window: no OpenGL 3.3 core context: {}", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (epoxy_gl_version() < 33) {
        Log::Error("Window: OpenGL 3.3 is needed, the driver gives {}.{}", epoxy_gl_version() / 10,
                   epoxy_gl_version() % 10);
        Close();
        return false;
    }
    fullscreen_ = config.fullscreen;
    SetVsync(config.vsync);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    rendererName_ = renderer ? renderer : "unknown";
    Log::Info("Window: {}x{} on {} ({}), video driver {}", config.width, config.height, rendererName_,
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), SDL_GetCurrentVideoDriver());
    return true;
}

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (context_ || window_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    context_ = nullptr;
    window_ = nullptr;
}

void Window::Size(int& w, int& h) const {
    SDL_GetWindowSize(window_, &w, &h);
}

void Window::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(window_, &w, &h);
}

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warn("Window: cannot switch fullscreen: {}", SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

void Window::SetVsync(bool on) {
    // Adaptive sync first (tears rather than stalls when late), then plain vsync.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

double Window::RefreshHz() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool Window::Hidden() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace ht::frontend
