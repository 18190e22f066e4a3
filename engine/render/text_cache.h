// Fonts and rendered text. Fonts (DejaVu Sans, regular and bold) are shared; the textures of
// rendered text belong to one back end's renderer, kept while they are used and freed a while
// after they were last drawn.
#pragma once
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/render/surface_blend.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

enum class TextAlign;

class Fonts {
public:
    // The font at this pixel size (em), or null when its file is missing (logged once).
    static TTF_Font* Get(int pixelSize, bool bold, int outline = 0);
    // Cap height of the font as a fraction of its pixel size.
    static float CapRatio(bool bold);
    static void CloseAll();
};

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
    int capHeight = 0;          // pixels, of the font it was made with
    int ascent = 0;             // baseline of the first line from the top
    int lineSkip = 0;
    int lines = 1;
    std::uint64_t lastUsed = 0;
    BlendMask mask;  // its coverage, when the cache keeps it (offscreen back ends)
};

class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // White text (tinted when drawn); null when it cannot be rendered.
    const TextTexture* Get(const std::string& text, int pixelSize, bool bold, int outline,
                           int wrapPx, TextAlign align);
    // Also keep every text's coverage in memory, for drawing straight into a surface.
    void SetKeepPixels(bool on) { keepPixels_ = on; }
    // Called after each frame: frees textures unused for a while.
    void EndFrame();
    std::size_t size() const { return entries_.size(); }

    static constexpr std::uint64_t kKeepFrames = 120;
    static constexpr std::size_t kMaxEntries = 2048;

private:
    struct Entry;
    // Most recently drawn first: each frame frees from the back only what has expired.
    using Lru = std::list<Entry*>;
    struct Entry {
        TextTexture text;
        Lru::iterator lru;
        const std::string* key = nullptr;
    };
    void Free(Entry& e);

    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    Lru lru_;
    std::string key_;  // the key being looked up, kept to save an allocation per draw
    std::uint64_t frame_ = 0;
    bool keepPixels_ = false;
};

}  // namespace eng
