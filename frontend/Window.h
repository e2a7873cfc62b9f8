#pragma once
// The game's window and its OpenGL 3.3 core context (SDL2 + epoxy).

#include <string>

struct SDL_Window;

namespace ht::frontend {

struct WindowConfig {
    std::string title = "Hightrack";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Initialises SDL's video (and game controller) subsystems and makes the context current.
    // False with a log line when no window or context could be made.
    bool Open(const WindowConfig& config);
    void Close();

    SDL_Window* handle() const { return window_; }
    void* glContext() const { return context_; }
    // Size in window coordinates (mouse events) and in pixels (the framebuffer); they differ on HiDPI.
    void Size(int& w, int& h) const;
    void DrawableSize(int& w, int& h) const;
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void SetVsync(bool on);
    // The refresh rate of the window's display; 0 when the driver does not say.
    double RefreshHz() const;
    // Minimised or hidden (unmapped).
    bool Hidden() const;
    void Swap();
    // The GL renderer's name, for the log and the frame-time overlay.
    const std::string& rendererName() const { return rendererName_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    std::string rendererName_;
};

}  // namespace ht::frontend
