/*
 * Owns the back end, a window or an offscreen surface, and paints the current scene through it.
 * Draw, DrawInto, Capture and Screenshot all end in DrawScene, which sorts the active renderers,
 * draws them through a RenderContext in the play area, then fills the inset strip below its own
 * viewport. The pixel size of the target is shared through Screen, so PreFrame should run before a
 * frame's logic and DrawScene checks the size again itself.
 */
#include "engine/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/clip_region.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/text_cache.h"

namespace eng {

RenderSystem::~RenderSystem() { Close(); }

// The old back end is closed first, so a failed open leaves none at all and the reason in error_.
// Screen is not told the size here; PreFrame or DrawScene picks it up.
bool RenderSystem::OpenWindow(int width, int height, const std::string& title) {
    Close();
    backend_ = RenderBackend::CreateWindow(width, height, title, &error_);
    if (!backend_) {
        Log::Error(error_);
        return false;
    }
    error_.clear();
    Log::Line("Drawing into a window with the " + backend_->rendererName() + " renderer");
    return true;
}

bool RenderSystem::OpenOffscreen(int width, int height) {
    Close();
    backend_ = RenderBackend::CreateOffscreen(width, height, &error_);
    if (!backend_) {
        Log::Error(error_);
        return false;
    }
    error_.clear();
    int w, h;
    backend_->OutputSize(w, h);
    Screen::SetWindowSize(w, h);
    return true;
}

void RenderSystem::Close() { backend_.reset(); }

void RenderSystem::HideWindow() {
    if (backend_) backend_->Hide();
}

void RenderSystem::PreFrame() {
    // A window may have been resized: the frame's logic sees the new play area.
    if (backend_) {
        int w, h;
        backend_->OutputSize(w, h);
        if (w != Screen::windowWidth() || h != Screen::windowHeight()) Screen::SetWindowSize(w, h);
    }
}

// Screen takes the target's size while drawing, since the viewport and inset rectangles are read
// from it.
void RenderSystem::DrawScene(RenderBackend& target) {
    SDL_Renderer* r = target.sdl();
    int w, h;
    target.OutputSize(w, h);
    int oldW = Screen::windowWidth(), oldH = Screen::windowHeight();
    if (w != oldW || h != oldH) Screen::SetWindowSize(w, h);
    PixelRect vp = Screen::viewport();

    Camera* cam = Camera::main();
    Color bg = cam ? cam->backgroundColor : Color(0, 0, 0, 1);
    // Only sets the draw colour; the caller paints. Clamping keeps the value within a byte, and
    // adding 0.5 rounds: 0.5 gives 128, 1 gives 255.
    auto clear = [r](Color c) {
        auto ch = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        SDL_SetRenderDrawColor(r, ch(c.r), ch(c.g), ch(c.b), 255);
    };
    SDL_RenderSetViewport(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    // Screen measures y from the bottom, SDL from the top: with h 1000, vp.y 100 and vp.h 700, the
    // view starts at y 200.
    SDL_Rect view{vp.x, h - vp.y - vp.h, vp.w, vp.h};
    clear(barColor);
    // The bars beside the play area, when there are any.
    if (view.x > 0 || view.y > 0 || view.w < w || view.h < h) SDL_RenderClear(r);
    SDL_RenderSetViewport(r, &view);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

    Scene* scene = Scene::Current();
    // Sorted by (layer, order, creation) held beside each renderer, not read through it.
    struct Entry {
        int layer, order;
        // Breaks ties, as std::sort does not keep equal entries in order and overlapping sprites
        // could swap between frames.
        std::uint64_t creation;
        Renderer* rd;
        bool operator<(const Entry& o) const {
            if (layer != o.layer) return layer < o.layer;
            if (order != o.order) return order < o.order;
            return creation < o.creation;
        }
    };
    std::vector<Entry> list, inset;
    if (scene) {
        // Most renderers are switched off (pooled objects): the walk is mostly waiting for
        // memory, so each renderer, and then its object, is fetched some steps ahead.
        const std::vector<Renderer*>& all = Renderer::All();
        // The object lies behind the renderer, so it is fetched later: at i = 100 renderer 116 is
        // requested, and renderer 108, requested at i = 92, is read for its object.
        constexpr std::size_t kAhead = 16, kObjectAhead = 8;
        for (std::size_t i = 0, n = all.size(); i < n; ++i) {
            if (i + kAhead < n) __builtin_prefetch(all[i + kAhead]);
            if (i + kObjectAhead < n) __builtin_prefetch(all[i + kObjectAhead]->gameObject());
            Renderer* rd = all[i];
            GameObject* go = rd->gameObject();
            if (!go || go->scene() != scene || go->destroyed() || !rd->isActiveAndEnabled())
                continue;
            Entry e{rd->sortingLayer, rd->sortingOrder, rd->creationIndex(), rd};
            (rd->sortingLayer == SortingLayer::BottomInset ? inset : list).push_back(e);
        }
    }
    std::sort(list.begin(), list.end());
    {
        RenderContext ctx(target, cam);
        ctx.Clear(bg);
        ClipSet clips;
        if (ClipRegion::Any()) clips.Build(scene);
        for (const Entry& e : list) {
            Renderer* rd = e.rd;
            if (!clips.empty()) {
                WorldRect clip;
                // The clip stays set in the context, so a renderer outside every region must reset
                // it or inherit the previous one's.
                if (clips.For(rd->gameObject(), clip)) {
                    if (!ctx.SetClip(&clip)) continue;  // clipped away entirely
                } else {
                    ctx.SetClip(nullptr);
                }
            }
            rd->Render(ctx);
        }
        ctx.SetClip(nullptr);
        // Queued drawing must go out before the viewport moves to the strip.
        ctx.Flush();
    }
    if (PixelRect strip = Screen::insetRect(); strip.h > 0) {
        SDL_Rect sv{strip.x, h - strip.y - strip.h, strip.w, strip.h};
        SDL_RenderSetViewport(r, &sv);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        clear(insetColor);
        SDL_RenderFillRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        if (!inset.empty()) {
            std::sort(inset.begin(), inset.end());
            // Without a camera the scale makes the play area 10 units high: 700 pixels give 70 per
            // unit.
            RenderContext ctx(target, insetCentre, cam ? cam->pixelsPerUnit() : vp.h / 10.f, strip.w, strip.h);
            for (const Entry& e : inset) e.rd->Render(ctx);
            ctx.Flush();
        }
    }
    SDL_RenderSetViewport(r, nullptr);
    target.textCache().EndFrame();
    target.spriteCache().EndFrame();
    // A foreign target's size is undone so game logic keeps seeing the window's; a new size of our
    // own back end stays.
    if (&target != backend_.get() && (w != oldW || h != oldH)) Screen::SetWindowSize(oldW, oldH);
}

void RenderSystem::Draw() {
    if (!backend_) return;
    DrawScene(*backend_);
    backend_->Present();
    ++framesDrawn_;
}

void RenderSystem::DrawInto(RenderBackend& target) { DrawScene(target); }

// Draws the scene afresh and reads it back without presenting it or counting a frame; the image is
// empty when no back end is open.
PixelImage RenderSystem::Capture() {
    if (!backend_) return {};
    DrawScene(*backend_);
    return backend_->ReadPixels();
}

bool RenderSystem::Screenshot(const std::string& path) {
    if (!backend_) {
        Log::Error("Screenshot: nothing is being drawn");
        return false;
    }
    return SavePng(Capture(), path);
}

}  // namespace eng
