/*
 * Opens the place pictures are drawn to, either a window or a surface in memory, and sets up an
 * SDL renderer with text and sprite caches for it. A window also installs an event pump that turns
 * SDL events into Input calls, with positions converted through Screen. After drawing, Present
 * shows a window's frame, or ReadPixels copies the picture out for SavePng. When a factory fails
 * halfway, the destructor cleans up, so it copes with handles that are still null.
 */
#include "engine/render/render_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/platform/png_writer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_cache.h"

namespace eng {

namespace {

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

bool MapKey(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_BACKSPACE: out = Key::Backspace; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = Key::Return; return true;
        case SDLK_ESCAPE: out = Key::Escape; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_DELETE: out = Key::Delete; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_TAB: out = Key::Tab; return true;
        default: return false;
    }
}

// Numbers the buttons left 0, right 1, middle 2, which differs from SDL's order; -1 tells the
// caller to ignore the button.
int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

// Pumps the window's events into Input, positions turned into screen points.
void PumpWindowEvents(SDL_Window* window, SDL_Renderer* renderer) {
    // Static because a touch lasts over many calls. The id counts only while fingerDown is true,
    // and a second finger still down when the first lifts stays ignored until it is put down
    // again.
    static SDL_FingerID primaryFinger = -1;
    static bool fingerDown = false;
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(window, &winW, &winH);
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    Screen::SetWindowSize(outW, outH);
    // Mouse events use window units, which can differ from output pixels: with a window 800 wide
    // and an output 1600 wide, sx is 2 and x 100 becomes 200.
    float sx = winW > 0 ? float(outW) / winW : 1, sy = winH > 0 ? float(outH) / winH : 1;
    auto toScreen = [&](float wx, float wy) {
        Vec2 p;
        Screen::WindowToScreen(wx * sx, wy * sy, p.x, p.y);
        return p;
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Input::RequestQuit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) Input::RequestQuit();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::InjectFocusLost();
                break;
            case SDL_MOUSEWHEEL: {
                float steps = e.wheel.preciseY;
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
                if (steps != 0) Input::InjectScroll(steps);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
                int b = MapButton(e.button.button);
                if (b >= 0)
                    Input::InjectButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                        toScreen(float(e.button.x), float(e.button.y)));
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Input::InjectPointer(PointerPhase::Move,
                                     toScreen(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 p;
                // Finger positions run from 0 to 1 over the window, so they are scaled by the
                // output size directly and skip sx and sy.
                Screen::WindowToScreen(e.tfinger.x * outW, e.tfinger.y * outH, p.x, p.y);
                if (e.type == SDL_FINGERDOWN) {
                    if (fingerDown) break;  // only the first finger is the pointer
                    fingerDown = true;
                    primaryFinger = e.tfinger.fingerId;
                    Input::InjectPointer(PointerPhase::Down, p);
                } else if (fingerDown && e.tfinger.fingerId == primaryFinger) {
                    if (e.type == SDL_FINGERUP) {
                        fingerDown = false;
                        Input::InjectPointer(PointerPhase::Up, p);
                    } else {
                        Input::InjectPointer(PointerPhase::Move, p);
                    }
                }
                break;
            }
            case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
            case SDL_KEYDOWN: {
                Key k;
                // Ctrl+V pastes the clipboard's text as if it were typed.
                if (e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL)) {
                    if (char* clip = SDL_GetClipboardText()) {
                        if (*clip) Input::InjectText(clip);
                        SDL_free(clip);
                    }
                } else if (MapKey(e.key.keysym.sym, k)) {
                    Input::InjectKey(k);
                }
                break;
            }
            default: break;
        }
    }
}

}  // namespace

RenderBackend::RenderBackend() = default;

std::unique_ptr<RenderBackend> RenderBackend::CreateWindow(int width, int height,
                                                           const std::string& title,
                                                           std::string* error) {
    if (width <= 0 || height <= 0) {
        SetError(error, "Cannot open a window of size " + std::to_string(width) + "x" +
                            std::to_string(height));
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, std::string("Cannot open a window: no display available (") +
                            SDL_GetError() + "). Run with --headless to play without one.");
        return nullptr;
    }
    std::unique_ptr<RenderBackend> b(new RenderBackend());
    // Set as soon as the subsystem is up, so each later failure return shuts it down again through
    // the destructor.
    b->ownsVideo_ = true;
    // Textures take their filtering from this hint when they are created, so it is set before the
    // renderer and the caches; 1 asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    b->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!b->window_) {
        SetError(error, std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(b->window_, Screen::kMinWindowWidth, Screen::kMinWindowHeight);
    // Tries the renderers from best to plainest: accelerated with vsync, accelerated without, then
    // software. An error is returned only when all three fail.
    b->renderer_ = SDL_CreateRenderer(b->window_, -1,
                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED);
    if (!b->renderer_) {
        Log::Line(std::string("No accelerated renderer (") + SDL_GetError() +
                  "); drawing in software");
        b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!b->renderer_) {
        SetError(error, std::string("Cannot draw into the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    b->textCache_ = std::make_unique<TextCache>(b->renderer_);
    b->spriteCache_ = std::make_unique<SpriteCache>(b->renderer_);
    SDL_RendererInfo info;
    // Asking for vsync does not guarantee it, so the flag is read from the renderer that was
    // really made; PacedFrameRate depends on it.
    if (SDL_GetRendererInfo(b->renderer_, &info) == 0)
        b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode;
    // A display may report 0 for an unknown rate. Then the desktop mode is tried, and if that
    // gives no rate either, refreshRate_ keeps its 60.
    if (SDL_GetWindowDisplayMode(b->window_, &mode) == 0 && mode.refresh_rate > 0)
        b->refreshRate_ = mode.refresh_rate;
    else if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(b->window_)), &mode) ==
                 0 &&
             mode.refresh_rate > 0)
        b->refreshRate_ = mode.refresh_rate;
    Log::Line(std::string("Window frames ") +
              (b->vsync_ ? "wait for the display" : "are paced in code") + " at " +
              std::to_string(b->refreshRate_) + " Hz");
    int w, h;
    b->OutputSize(w, h);
    Screen::SetWindowSize(w, h);
    SDL_Window* win = b->window_;
    SDL_Renderer* ren = b->renderer_;
    // The pump holds the raw window and renderer and must not run once they are destroyed; the
    // destructor removes it.
    Input::SetEventPump([win, ren] { PumpWindowEvents(win, ren); });
    return b;
}

std::unique_ptr<RenderBackend> RenderBackend::CreateOffscreen(int width, int height,
                                                              std::string* error) {
    // At the limit of 16384 by 16384 with 4 bytes a pixel the picture takes 1 GiB, which still
    // fits a signed 32-bit byte count.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        SetError(error, "Cannot draw offscreen at size " + std::to_string(width) + "x" +
                            std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<RenderBackend> b(new RenderBackend());
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!b->surface_) {
        SetError(error, std::string("Cannot make an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) {
        SetError(error, std::string("Cannot draw offscreen: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
    b->textCache_ = std::make_unique<TextCache>(b->renderer_);
    // No renderer is given: with a surface present, RenderContext blends a baked sprite's mask and
    // does not use its texture.
    b->spriteCache_ = std::make_unique<SpriteCache>(nullptr);
    // RenderContext::DrawText needs a text's mask at the texture's full size to blend it straight
    // into the surface; without one it copies the texture through the renderer.
    b->textCache_->SetKeepPixels(true);
    return b;
}

RenderBackend::~RenderBackend() {
    textCache_.reset();  // their textures belong to the renderer
    spriteCache_.reset();
    if (glow_) SDL_DestroyTexture(glow_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) {
        Input::SetEventPump(nullptr);
        SDL_DestroyWindow(window_);
    }
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderBackend::OutputSize(int& w, int& h) const {
    w = h = 0;
    if (surface_) {
        w = surface_->w;
        h = surface_->h;
    } else if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
}

void RenderBackend::Hide() {
    if (!window_) return;
    SDL_HideWindow(window_);
    SDL_PumpEvents();  // hands the request to the window system now
}

void RenderBackend::Present() {
    if (window_ && renderer_) SDL_RenderPresent(renderer_);
}

// Gives an empty image when there is nothing to read or the read fails, and SavePng refuses such
// an image. Drawing queued in a RenderContext is not in the picture until its Flush or destructor
// has run.
PixelImage RenderBackend::ReadPixels() const {
    PixelImage img;
    int w, h;
    OutputSize(w, h);
    if (w <= 0 || h <= 0) return img;
    img.width = w;
    img.height = h;
    img.rgba.resize(std::size_t(w) * h * 4);
    // A null rectangle in SDL_RenderReadPixels means the current viewport; resetting it makes the
    // read cover the whole output that the buffer is sized for. The viewport stays reset
    // afterwards.
    SDL_RenderSetViewport(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) !=
        0) {
        Log::Error(std::string("Cannot read the picture back: ") + SDL_GetError());
        return PixelImage{};
    }
    return img;
}

SDL_Texture* RenderBackend::glowTexture() {
    // One attempt only: after a failure this keeps returning null, and RenderContext draws glows
    // as rings of triangles instead.
    if (glowTried_) return glow_;
    glowTried_ = true;
    constexpr int kSize = 128;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            // Measures from the pixel's centre, with the rim at r = 1. The fall-off is squared: at
            // r = 0.5 it is 0.25, stored as alpha 64; in the corners, beyond the rim, it is 0.
            float r = std::sqrt(dx * dx + dy * dy), fall = r < 1 ? (1 - r) * (1 - r) : 0;
            Uint8* p = px + y * s->pitch + x * 4;
            // White everywhere, even where clear, so that filtering does not darken the rim and
            // the vertex colour alone sets the tint.
            p[0] = p[1] = p[2] = 255;
            p[3] = Uint8(fall * 255 + 0.5f);
        }
    glow_ = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (glow_) {
        SDL_SetTextureBlendMode(glow_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(glow_, SDL_ScaleModeLinear);
    } else {
        Log::Warn(std::string("Glow texture unavailable: ") + SDL_GetError());
    }
    return glow_;
}

int RenderBackend::PacedFrameRate(int cap) const {
    // Offscreen there is no display to match, and with vsync presenting already waits. Otherwise a
    // refresh rate of 60 turns a cap of 0 into 60, keeps 30 and lowers 144 to 60.
    if (!window_ || vsync_) return cap;
    return cap > 0 ? std::min(cap, refreshRate_) : refreshRate_;
}

std::string RenderBackend::rendererName() const {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) return info.name;
    return {};
}

bool SavePng(const PixelImage& image, const std::string& path) {
    if (image.empty()) {
        Log::Error("Screenshot: there is no picture to save");
        return false;
    }
    return PngWriter::Write(path, image.width, image.height, image.rgba.data(), image.width * 4,
                            true);
}

}  // namespace eng
