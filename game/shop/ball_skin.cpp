/*
 * Defines the ball skins as stacks of coloured shapes and derives the other views from that one
 * list. Make builds the catalogue once, BallSkins shares it, and the body sprites, the clamped
 * lookup and the shop records are all read from it. They keep its order, so one index means the
 * same skin in each.
 */
#include "game/shop/ball_skin.h"

#include <algorithm>

namespace game {

using eng::Color;
using eng::Sprite;
using eng::SpriteShape;

namespace {

// The defaults give a solid, upright shape filling the body's unit square. Shape, colour and
// stroke go into the sprite, while placement and fill stay on the layer.
SkinLayer L(SpriteShape shape, Color c, eng::Vec2 size = {1, 1}, eng::Vec2 offset = {},
            float stroke = 0, float rotation = 0, float fill = 1) {
    SkinLayer l;
    l.sprite = Sprite::Make(shape, c, {}, stroke);
    l.size = size;
    l.offset = offset;
    l.rotation = rotation;
    l.fill = fill;
    return l;
}

// A skin's position is its identity in saved data, for the chosen ball and the unlock keys alike.
// Inserting, removing or reordering entries would shift what players own; a new skin belongs at
// the end. Within a skin, the layers run from back to front.
std::vector<BallSkin> Make() {
    const auto hex = [](unsigned v) { return Color::Hex(v); };
    std::vector<BallSkin> s;
    s.push_back({"Classic", hex(0x9fe8ff), {L(SpriteShape::Circle, hex(0xffffff))}});
    s.push_back({"Ember", hex(0xff8a3c),
                 {L(SpriteShape::Circle, hex(0xff7a1a)),
                  L(SpriteShape::Circle, hex(0xffe14a), {0.5f, 0.5f}, {0.06f, 0.06f})}});
    s.push_back({"Frost", hex(0x7fe8ff),
                 {L(SpriteShape::Circle, hex(0x3ce0ff), {1, 1}, {}, 0.26f),
                  L(SpriteShape::Circle, hex(0xffffff), {0.34f, 0.34f})}});
    s.push_back({"Candy Star", hex(0xff7fc8), {L(SpriteShape::Star, hex(0xff5fb4), {1.15f, 1.15f})}});
    s.push_back({"Cube", hex(0x8dff8f),
                 {L(SpriteShape::RoundedSquare, hex(0x36d45a)),
                  L(SpriteShape::RoundedSquare, hex(0xa8ffb0), {0.46f, 0.46f})}});
    s.push_back({"Gold Ring", hex(0xffe04a), {L(SpriteShape::Circle, hex(0xffd23a), {1, 1}, {}, 0.3f)}});
    // The white disc and the dark dot share one offset, which keeps the dot centred in the disc;
    // move both together.
    s.push_back({"Eight Ball", hex(0xc8c8ff),
                 {L(SpriteShape::Circle, hex(0x20222e)),
                  L(SpriteShape::Circle, hex(0xffffff), {0.46f, 0.46f}, {0.1f, 0.12f}),
                  L(SpriteShape::Circle, hex(0x20222e), {0.16f, 0.16f}, {0.1f, 0.12f})}});
    // The body is shrunk to 0.78 so that the flattened ring, 1.35 wide and tilted 20 degrees,
    // stands out on both sides.
    s.push_back({"Planet", hex(0xc59bff),
                 {L(SpriteShape::Circle, hex(0x8a5cff), {0.78f, 0.78f}),
                  L(SpriteShape::Circle, hex(0xffd6a0), {1.35f, 0.42f}, {}, 0.22f, 20)}});
    s.push_back({"Target", hex(0xff7a7a),
                 {L(SpriteShape::Circle, hex(0xff3b4e)),
                  L(SpriteShape::Circle, hex(0xffffff), {0.66f, 0.66f}),
                  L(SpriteShape::Circle, hex(0xff3b4e), {0.32f, 0.32f})}});
    // Turned by 45 degrees, a square of side 0.66 spans about 0.93 corner to corner, so it stays
    // inside the circle of diameter 1.
    s.push_back({"Diamond", hex(0x9fd0ff),
                 {L(SpriteShape::Circle, hex(0x1b3f9a)),
                  L(SpriteShape::RoundedSquare, hex(0x5fa0ff), {0.66f, 0.66f}, {}, 0, 45),
                  L(SpriteShape::RoundedSquare, hex(0xe6f0ff), {0.26f, 0.26f}, {}, 0, 45)}});
    // The mouth is half a ring: a fill of 0.5 clockwise from the top leaves the right half, and
    // the turn of -90 degrees brings it to the bottom as a smile.
    s.push_back({"Smiley", hex(0xfff07a),
                 {L(SpriteShape::Circle, hex(0xffd21f)),
                  L(SpriteShape::Circle, hex(0x3a2a10), {0.16f, 0.2f}, {-0.17f, 0.12f}),
                  L(SpriteShape::Circle, hex(0x3a2a10), {0.16f, 0.2f}, {0.17f, 0.12f}),
                  L(SpriteShape::Circle, hex(0x3a2a10), {0.6f, 0.6f}, {0, -0.02f}, 0.16f, -90, 0.5f)}});
    s.push_back({"Sun", hex(0xffb03a),
                 {L(SpriteShape::Star, hex(0xffe14a), {1.2f, 1.2f}),
                  L(SpriteShape::Circle, hex(0xff8a1a), {0.56f, 0.56f})}});
    s.push_back({"Melon", hex(0x9cff8a),
                 {L(SpriteShape::Circle, hex(0x1f9a3a)),
                  L(SpriteShape::Circle, hex(0xff4a62), {0.72f, 0.72f}),
                  L(SpriteShape::Circle, hex(0x1a1420), {0.13f, 0.13f}, {-0.12f, 0.08f}),
                  L(SpriteShape::Circle, hex(0x1a1420), {0.13f, 0.13f}, {0.14f, -0.1f})}});
    s.push_back({"Nebula", hex(0xff6af0),
                 {L(SpriteShape::Circle, hex(0xd43cff)),
                  L(SpriteShape::Glow, hex(0xffffff), {0.9f, 0.9f}),
                  L(SpriteShape::Circle, hex(0xffffff), {0.22f, 0.22f})}});
    return s;
}

}  // namespace

const std::vector<BallSkin>& BallSkins() {
    static const std::vector<BallSkin> skins = Make();
    return skins;
}

// The name is set on a copy, giving "ball_Classic" for the first skin and leaving the catalogue's
// sprite as it was.
std::vector<eng::Sprite> BallSkinBodies() {
    std::vector<eng::Sprite> out;
    for (const BallSkin& s : BallSkins()) {
        Sprite body = s.body();
        body.name = "ball_" + s.name;
        out.push_back(body);
    }
    return out;
}

const BallSkin& BallSkinAt(int index) {
    const auto& all = BallSkins();
    // With 14 skins, -1 gives skin 0 and 20 gives skin 13, so a stale saved index still yields a
    // ball. The catalogue must not be empty, or the upper bound would fall below the lower.
    return all[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(all.size()) - 1))];
}

}  // namespace game

#include "game/shop/item_data.h"

namespace game {

// Each record holds its own copy of the skin and starts locked; ShopButtonUI::Init later reads the
// real state from the preferences.
std::vector<ItemData> ShopItemDatas() {
    std::vector<ItemData> out;
    for (const BallSkin& s : BallSkins()) out.push_back({0, false, s});
    return out;
}

}  // namespace game
