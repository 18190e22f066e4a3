// The logo and the brick-wall picture of the start screens and the menus.
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/ui/menu_look.h"
#include "game/ui/menu_screens.h"

namespace game::menu_art {

using eng::Color;
using eng::SpriteShape;
using eng::Vec2;

// Sizes and offsets inside the logo are multiplied by `k`, while `at` is not, so a caller can
// resize the logo without moving its centre. At 0.85 the glow is 4.42 wide.
void Logo(eng::GameObject* parent, Vec2 at, float k) {
    eng::GameObject* root = parent->scene()->CreateObject("Logo", parent);
    root->transform()->SetLocalPosition({at.x, at.y, 0});
    look::Shape(root, "Glow", SpriteShape::Glow, {5.2f * k, 2.6f * k}, {0, 0}, Color(0.35f, 0.5f, 1, 0.35f), 1);
    eng::Label* row = look::Text(root, "Row", "ROW", {4.f * k, 0.9f * k}, 0.62f * k, {0, 0.42f * k},
                                 look::kCyan, true, 3);
    // The outline is scaled with the font; a fixed width would look heavy on a small logo.
    row->outlineWidth = 0.05f * k;
    row->outlineColor = Color::Hex(0x0a2a4a);
    eng::Label* breaker = look::Text(root, "Breaker", "BREAKER", {5.f * k, 0.8f * k}, 0.5f * k,
                                     {0, -0.42f * k}, look::kOrange, true, 3);
    breaker->outlineWidth = 0.05f * k;
    breaker->outlineColor = Color::Hex(0x4a1a00);
    // A ball flying out of the logo.
    look::Shape(root, "Ball Glow", SpriteShape::Glow, {0.7f * k, 0.7f * k}, {1.75f * k, 0.62f * k},
                Color(0.6f, 0.95f, 1, 0.9f), 2);
    // The ball shares its glow's centre, so the two must move together. At order 4 the ball passes
    // in front of the letters (3), while its glow at 2 stays behind them.
    look::Shape(root, "Ball", SpriteShape::Circle, {0.2f * k, 0.2f * k}, {1.75f * k, 0.62f * k},
                Color::White(), 4);
}

void BrickWall(eng::GameObject* parent, Vec2 at, float k) {
    eng::GameObject* root = parent->scene()->CreateObject("Brick Wall", parent);
    root->transform()->SetLocalPosition({at.x, at.y, 0});
    const Color bands[] = {Color::Hex(0xff4f8b), Color::Hex(0xff9a2e), Color::Hex(0xffd23a),
                           Color::Hex(0x2fd07a), Color::Hex(0x27c9e8), Color::Hex(0x9b5cff)};
    // Each number is a brick's remaining hits, and 0 leaves a gap. The first entry of the middle
    // row must stay 0, because the extra ball is drawn there, at (-3 * pitch, 0).
    const int rows[3][7] = {{12, 0, 7, 25, 0, 3, 9}, {0, 18, 4, 0, 11, 6, 0}, {5, 0, 0, 2, 0, 0, 14}};
    const float cell = 0.62f * k, pitch = 0.7f * k;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 7; ++c) {
            int hits = rows[r][c];
            if (!hits) continue;
            // Column 3 and row 1 fall on the wall's centre, and row 0 is the top one. At scale 1
            // the brick in row 0, column 0 sits at (-2.1, 0.7).
            Vec2 p{(c - 3) * pitch, (1 - r) * pitch};
            // The colour changes every four hits and wraps after six bands: 3 gives band 0, 12
            // gives band 3, and 25 gives 6 % 6, band 0 again.
            Color col = bands[(hits / 4) % 6];
            look::Shape(root, "Brick", SpriteShape::RoundedSquare, {cell, cell}, p, col, 2);
            look::Text(root, "Hits", std::to_string(hits), {cell, cell}, 0.2f * k, p,
                       Color::White(), true, 3);
        }
    // An extra ball waiting in a gap, and the launcher's aim towards the wall.
    look::Shape(root, "Extra Ball", SpriteShape::Circle, {0.3f * k, 0.3f * k}, {-3 * pitch, 0},
                look::kGreen, 2, 0.25f);
    // Each dot steps 0.11 left and 0.22 down, from just under the wall towards the launcher. The
    // launcher lies on the same line (1.05 left and 2.1 down from the first dot), so changing the
    // slope means moving it too.
    for (int i = 0; i < 9; ++i)
        look::Shape(root, "Aim Dot", SpriteShape::Circle, {0.07f * k, 0.07f * k},
                    {0.5f * k - i * 0.11f * k, -1.25f * k - i * 0.22f * k}, Color(1, 1, 1, 0.75f), 2);
    look::Shape(root, "Launcher Glow", SpriteShape::Glow, {0.9f * k, 0.9f * k}, {-0.55f * k, -3.35f * k},
                Color(0.6f, 0.95f, 1, 0.8f), 2);
    look::Shape(root, "Launcher", SpriteShape::Circle, {0.24f * k, 0.24f * k}, {-0.55f * k, -3.35f * k},
                Color::White(), 3);
}

}  // namespace game::menu_art
