/*
 * Opens fonts on demand and turns strings into textures that are reused from frame to frame. A
 * lookup builds a key from the text and its layout settings; a hit moves the entry to the front of
 * a recency list, while a miss renders through SDL_ttf, uploads the surface and stores the
 * outcome, failed or not. EndFrame advances the frame counter and frees entries from the back of
 * that list. Fonts sit in one static store shared by every cache, but textures belong to the cache
 * that made them.
 */
#include "engine/render/text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/render_context.h"

namespace eng {

namespace {

const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FontStore {
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts;
    bool ttfOpen = false;
    bool warned[2] = {false, false};
    ~FontStore() { Close(); }
    // Fonts have to be closed before TTF_Quit. Afterwards the store is empty and closed, so a
    // repeated call does nothing and the next Fonts::Get starts the library again.
    void Close() {
        for (auto& [k, f] : fonts)
            if (f) TTF_CloseFont(f);
        fonts.clear();
        if (ttfOpen) TTF_Quit();
        ttfOpen = false;
    }
};

FontStore& Store() {
    static FontStore s;
    return s;
}

}  // namespace

TTF_Font* Fonts::Get(int pixelSize, bool bold, int outline) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    FontStore& s = Store();
    if (!s.ttfOpen) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Text: cannot start the font library: ") + TTF_GetError());
            return nullptr;
        }
        s.ttfOpen = true;
    }
    // The outline is part of the key because TTF_SetFontOutline changes the font object itself, so
    // plain and outlined text need separate ones.
    auto key = std::make_tuple(pixelSize, bold, outline);
    auto it = s.fonts.find(key);
    if (it != s.fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? kBold : kRegular, pixelSize);
    if (!f) {
        if (!s.warned[bold]) {
            s.warned[bold] = true;
            Log::Error(std::string("Text: cannot open the font ") + (bold ? kBold : kRegular) +
                       ": " + TTF_GetError());
        }
    } else {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    // A failed open is stored as null too, so later calls for the same key don't try the file
    // again until Close.
    s.fonts[key] = f;
    return f;
}

float Fonts::CapRatio(bool bold) {
    static float ratio[2] = {0, 0};
    float& r = ratio[bold];
    // Zero means not measured yet. The top of an H at 200 pixels gives the ratio, so a top of 146
    // yields 0.73; if the font can't be opened, the fallback stays for good.
    if (r == 0) {
        r = 0.73f;  // DejaVu Sans: 1493 / 2048
        if (TTF_Font* f = Get(200, bold)) {
            int minx, maxx, miny, maxy, adv;
            if (TTF_GlyphMetrics32(f, 'H', &minx, &maxx, &miny, &maxy, &adv) == 0 && maxy > 0)
                r = maxy / 200.f;
        }
    }
    return r;
}

void Fonts::CloseAll() { Store().Close(); }

// The cache has to go before its renderer, since SDL_DestroyRenderer frees the renderer's textures
// itself.
TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        if (e.text.texture) SDL_DestroyTexture(e.text.texture);
}

void TextCache::Free(Entry& e) {
    if (e.text.texture) SDL_DestroyTexture(e.text.texture);
    lru_.erase(e.lru);
    entries_.erase(entries_.find(*e.key));  // by position: the key lives in the entry
}

const TextTexture* TextCache::Get(const std::string& text, int pixelSize, bool bold, int outline,
                                  int wrapPx, TextAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    std::string& key = key_;
    key.clear();
    char num[16];
    // Each number ends in a bar and the text comes last, so bars inside the text can't make two
    // keys collide. Size 24, outline 2 and wrap 300 start the key with "24|2|300|".
    for (int v : {pixelSize, outline, wrapPx, int(align)}) {
        auto end = std::to_chars(num, num + sizeof num, v).ptr;
        key.append(num, end);
        key += '|';
    }
    key += bold ? 'b' : 'r';
    key += '|';
    key += text;
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        Entry& hit = it->second;
        // Only the first hit in a frame moves the entry, which is enough to keep the list sorted
        // by lastUsed, newest first.
        if (hit.text.lastUsed != frame_) {
            hit.text.lastUsed = frame_;
            lru_.splice(lru_.begin(), lru_, hit.lru);
        }
        return hit.text.texture ? &hit.text : nullptr;
    }
    TextTexture e;
    e.lastUsed = frame_;
    TTF_Font* font = Fonts::Get(pixelSize, bold, outline);
    if (font) {
        SDL_Color white{255, 255, 255, 255};
        // A line break needs the wrapping renderer even without a width limit; a wrap width of 0
        // then breaks only at the newlines.
        bool multi = wrapPx > 0 || text.find('\n') != std::string::npos;
        SDL_Surface* surf = nullptr;
        if (multi) {
            TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                          : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
            surf = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                  Uint32(std::max(wrapPx, 0)));
        } else {
            surf = TTF_RenderUTF8_Blended(font, text.c_str(), white);
        }
        if (surf) {
            e.texture = SDL_CreateTextureFromSurface(renderer_, surf);
            e.width = surf->w;
            e.height = surf->h;
            // Applies only to text rendered while the setting is on; entries cached earlier keep
            // an empty mask.
            if (keepPixels_) {
                if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0)) {
                    // The text is white: its alpha is all there is to keep.
                    std::vector<std::uint8_t> cov(std::size_t(argb->w) * argb->h);
                    for (int y = 0; y < argb->h; ++y) {
                        const auto* row = reinterpret_cast<const std::uint32_t*>(
                            static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
                        for (int x = 0; x < argb->w; ++x)
                            cov[std::size_t(y) * argb->w + x] = std::uint8_t(row[x] >> 24);
                    }
                    e.mask.SetCoverage(argb->w, argb->h, std::move(cov));
                    SDL_FreeSurface(argb);
                }
            }
            SDL_FreeSurface(surf);
            if (e.texture) {
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
            }
            // Line metrics come from the font without outline, or from the outlined one if that
            // can't be opened.
            TTF_Font* plain = outline > 0 ? Fonts::Get(pixelSize, bold) : font;
            e.ascent = TTF_FontAscent(plain ? plain : font) + outline;
            e.lineSkip = TTF_FontLineSkip(plain ? plain : font);
            e.capHeight = std::max(1, int(std::lround(Fonts::CapRatio(bold) * pixelSize)));
            // Rounds to the nearest whole line: height 60, outline 2 and line skip 28 give (60 - 4
            // + 14) / 28 = 2.
            e.lines = std::max(1, e.lineSkip > 0 ? (e.height - 2 * outline + e.lineSkip / 2) /
                                                       e.lineSkip
                                                 : 1);
        } else {
            Log::Warn(std::string("Text: cannot render \"") + text + "\": " + TTF_GetError());
        }
    }
    // Failures are cached as well, so a bad string isn't rendered and logged on every draw. Map
    // nodes don't move on a rehash, so the key pointer, the list's pointers and the result handed
    // out hold until EndFrame frees the entry.
    auto [pos, ok] = entries_.emplace(key, Entry{std::move(e), {}, nullptr});
    Entry& added = pos->second;
    added.key = &pos->first;
    lru_.push_front(&added);
    added.lru = lru_.begin();
    return added.text.texture ? &added.text : nullptr;
}

void TextCache::EndFrame() {
    ++frame_;
    // Text last used in frame 10 goes when the counter reaches 131. Above kMaxEntries the oldest
    // go whatever their age, even those drawn in the frame just ended.
    while (!lru_.empty() &&
           (frame_ - lru_.back()->text.lastUsed > kKeepFrames || entries_.size() > kMaxEntries))
        Free(*lru_.back());
}

}  // namespace eng
