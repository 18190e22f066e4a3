// BallSkin: how one ball skin is drawn: a body and up to three details over it, each a flat
// procedural shape placed in the body's unit square. The catalogue holds every skin of the
// game, in shop order; skin 0 is the plain white ball every player starts with.
#pragma once
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/math.h"

namespace game {

struct SkinLayer {
    eng::Sprite sprite;
    eng::Vec2 size{1, 1};  // in body units
    eng::Vec2 offset{};    // from the body's centre, body units
    float rotation = 0;    // degrees
    float fill = 1;        // radial fill from the top, clockwise (an arc of a ring)
};

struct BallSkin {
    std::string name;           // shown in the shop
    eng::Color glow;            // the soft light around a ball in flight
    std::vector<SkinLayer> layers;  // layers[0] is the body (the ball's own sprite)

    const eng::Sprite& body() const { return layers.front().sprite; }
};

// Every skin, in shop order.
const std::vector<BallSkin>& BallSkins();
// The body sprites of every skin, in the same order (what the balls' renderers draw).
std::vector<eng::Sprite> BallSkinBodies();
// The skin at index, clamped into the catalogue.
const BallSkin& BallSkinAt(int index);

}  // namespace game
