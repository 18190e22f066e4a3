// SpriteCache: procedural sprites baked into textures, once per shape, colour and pixel size,
// their anti-aliased edge included, so that drawing one is a single unscaled copy. The
// textures belong to one back end's renderer; the cache keeps what was drawn lately within a
// memory budget and frees the least recently used first.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/render/sprite.h"
#include "engine/render/surface_blend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

struct BakedSprite {
    SDL_Texture* texture = nullptr;  // for a renderer
    BlendMask mask;                  // or its coverage, for drawing straight into a surface
    int width = 0, height = 0;  // pixels; the shape is centred in them
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
};

struct SpriteBake {
    SpriteShape shape = SpriteShape::Rect;
    float stroke = 0;             // as on Sprite
    float width = 0, height = 0;  // the shape's size in output pixels
    bool flipX = false, flipY = false;
    std::uint32_t rgba = 0xffffffffu;  // the baked colour (white for copies tinted when drawn)
};

class SpriteCache {
public:
    // With no renderer the sprites are kept as coverage masks (BakedSprite::mask), not
    // textures; a mask serves every colour, so the bake's colour is not part of its key.
    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Sizes are rounded to a quarter pixel. Null when the texture cannot be made.
    const BakedSprite* Get(const SpriteBake& bake);
    // Called after each frame: frees the least recently used textures above the budget.
    void EndFrame();

    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    void SetBudget(std::size_t bytes) { budget_ = bytes; }

    // The shape's coverage (0..1; a glow's strength) at a point of its own pixel space (centred,
    // y up), for a shape of w x h pixels. The edge fades over one pixel.
    static float Coverage(SpriteShape shape, float stroke, float w, float h, float x, float y);

private:
    struct Key {
        std::uint8_t shape, flips;
        std::uint16_t stroke;
        std::uint32_t w4, h4, rgba;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    bool Usable(const BakedSprite& s) const;
    SDL_Renderer* renderer_;
    std::unordered_map<Key, BakedSprite, KeyHash> entries_;
    std::uint64_t frame_ = 0;
    std::size_t bytes_ = 0;
    std::size_t budget_ = 48u << 20;
};

}  // namespace eng
