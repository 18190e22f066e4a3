// RenderBackend: where pictures go. Both kinds draw through an SDL renderer, so they show the
// same picture: a window (accelerated renderer, software when that fails; resizable) or an
// offscreen software surface for headless runs and screenshots.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class TextCache;
class SpriteCache;

// Pixels as bytes R, G, B, A, rows from the top.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return rgba.empty(); }
    const std::uint8_t* At(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

class RenderBackend {
public:
    // Null with a reason in `error` when no window can be opened (no display, ...).
    static std::unique_ptr<RenderBackend> CreateWindow(int width, int height,
                                                       const std::string& title,
                                                       std::string* error = nullptr);
    static std::unique_ptr<RenderBackend> CreateOffscreen(int width, int height,
                                                          std::string* error = nullptr);
    ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    bool isWindow() const { return window_ != nullptr; }
    // The current output size in pixels (a window may have been resized).
    void OutputSize(int& w, int& h) const;
    // Shows the drawn frame (windows only).
    void Present();
    // Takes the window off the screen at once (windows only), e.g. while the program shuts down.
    void Hide();
    // The pixels drawn since the last Present.
    PixelImage ReadPixels() const;
    // Name of the SDL renderer in use ("opengl", "software", ...).
    std::string rendererName() const;
    // True when presenting waits for the display's refresh (an accelerated window with vsync).
    bool vsync() const { return vsync_; }
    // The display's refresh rate in frames per second (60 when the display does not say).
    int refreshRate() const { return refreshRate_; }
    // The frame rate a loop should keep to with this back end, given the game's cap (0: none):
    // a window that cannot wait for the display is held to the display's rate, so that it never
    // draws frames nobody sees.
    int PacedFrameRate(int cap) const;

    SDL_Renderer* sdl() const { return renderer_; }
    // The offscreen picture itself (null for a window): sprites and fills are blended straight
    // into it, which is much faster than going through the software renderer.
    SDL_Surface* surface() const { return surface_; }
    TextCache& textCache() { return *textCache_; }
    SpriteCache& spriteCache() { return *spriteCache_; }
    // A white radial gradient (alpha falling off to the rim) for glows; null if it failed.
    SDL_Texture* glowTexture();

private:
    RenderBackend();
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* glow_ = nullptr;
    bool glowTried_ = false;
    bool ownsVideo_ = false;
    bool vsync_ = false;
    int refreshRate_ = 60;
    std::unique_ptr<TextCache> textCache_;
    std::unique_ptr<SpriteCache> spriteCache_;
};

// Writes an image as a PNG file; false (and a log line) on failure.
bool SavePng(const PixelImage& image, const std::string& path);

}  // namespace eng
