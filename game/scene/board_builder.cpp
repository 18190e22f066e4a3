/*
 * Builds the play field of the game scene and the recipes for what appears on it. BuildBoard makes
 * the fixed objects first (background, walls, border, the two trigger lines, grid elements) and
 * the BlockSpawner last, because the spawner is handed pointers to them along with its templates.
 * A template is a name and a function that fills an empty GameObject, so nothing in it exists
 * until an object is made from it. Templates nest: the brick carries its blast and burst
 * templates, the boss and the star their burst. The wiring is by raw pointer, so an object named
 * in a component's field has to be created before that field is set.
 */
#include "game/scene/board_builder.h"

#include <cmath>
#include <string>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/board/arlert_detector.h"
#include "game/board/block.h"
#include "game/board/block_spawner.h"
#include "game/board/border_controller.h"
#include "game/board/detect_boom.h"
#include "game/board/detect_laze.h"
#include "game/board/game_over_detector.h"
#include "game/board/gameover_warning.h"
#include "game/board/boss.h"
#include "game/board/grild_collider.h"
#include "game/board/item_ball.h"
#include "game/board/item_star.h"
#include "game/board/timed_return.h"
#include "game/scene/item_templates.h"
#include "game/scene/burst_effect.h"
#include "game/ui/background.h"
#include "game/ui/motion_sensitive.h"
#include "game/ui/start_wall.h"
#include "game/scene/scene_parts.h"

namespace game {

using eng::Color;
using eng::GameObject;
using eng::Sprite;
using eng::SpriteRenderer;
using eng::SpriteShape;
using eng::Vec2;
using eng::Vec3;
using scene_parts::AddSprite;
using scene_parts::Child;

namespace {

// Sorting orders of the field, back to front.
constexpr int kOrderBackdrop = -100;
constexpr int kOrderField = -90;
constexpr int kOrderRedAlert = -85;
// Orders -79 and -78 are taken as well: the border's particles and their glowing head use this
// value plus 1 and plus 2.
constexpr int kOrderBorder = -80;
constexpr int kOrderDanger = -70;
constexpr int kOrderBombFire = 9;
// The outline takes 11 and the boss's eyes 12, so a brick's own layers run from 10 up to the
// label. The bomb glow at 9 has to stay below this value, or it would cover the brick's face.
constexpr int kOrderBrick = 10;
constexpr int kOrderItem = 10;
constexpr int kOrderLabel = 12;
// Leaves 13 and 14 free under the marker for the dark badge and its ring, which are drawn at this
// value minus 2 and minus 1, still above the number at 12.
constexpr int kOrderMarker = 15;
constexpr int kOrderEffect = 20;

// Where a brick's boom badge and marker sit: its top-right corner, clear of the number.
constexpr Vec3 kMarkerAt{0.35f, 0.35f, 0};

// A brick's outline at rest; a hit flashes it brighter for a moment.
constexpr float kOutlineAlpha = 0.28f;

const Color kBackdrop = Color::Hex(0x0b0f1f);
const Color kFieldColor = Color::Hex(0x141a33);

// Converts a hue in degrees (not negative; 360 and above wraps round) with saturation and value in
// 0 to 1. The hue picks one of six 60-degree sectors, and f is the position inside it. For 190,
// 0.72, 0.96: h becomes 3.17, so sector 3 with f = 0.17, p = 0.27 and q = 0.84, which gives {0.27,
// 0.84, 0.96}, a light blue.
Color FromHsv(float h, float s, float v) {
    h = std::fmod(h, 360.f) / 60.f;
    const int i = static_cast<int>(h);
    const float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

// A solid wall on the walls' layer: balls bounce off it, the aim ray sees it.
GameObject* MakeWall(GameObject* parent, const std::string& name, Vec3 pos, Vec2 size,
                     Vec2 offset = {}) {
    GameObject* go = Child(parent, name, pos);
    go->SetLayer(kWallLayer);
    auto* box = go->AddComponent<eng::BoxCollider2D>(size);
    // The offset moves the box, not the object. The top walls pass {0, 0.5} with a height of 1,
    // which puts the lower face, the one balls hit, exactly at the object's own y.
    box->offset = offset;
    // No friction and full bounciness, the same pair as on the brick and boss colliders, so that a
    // ball is not slowed by the surface it hits.
    box->friction = 0;
    box->bounciness = 1;
    return go;
}

// A trigger reports overlaps without pushing anything away, so the detectors and lines built with
// it never deflect a ball.
eng::BoxCollider2D* AddTrigger(GameObject* go, Vec2 size) {
    auto* box = go->AddComponent<eng::BoxCollider2D>(size);
    box->isTrigger = true;
    return box;
}

// Fixes the two things the bursts here share, a downward pull of 4 and the effect sorting order.
// The system is returned so that a caller can override them afterwards, as the white pop of the
// brick burst does with gravity.
eng::ParticleSystem* AddBurst(GameObject* go, int count, Color start, Color end,
                              SpriteShape shape, float size, float speedMin, float speedMax,
                              float life) {
    return MakeBurst(go, count, start, end, shape, size, speedMin, speedMax, life, {0, -4}, kOrderEffect);
}

// A thin flash along a blast or detector bar (it lives 0.025 s).
void AddFlash(GameObject* go, Vec2 size, Color color) {
    AddSprite(go, Sprite::Make(SpriteShape::Rect, color), size, kOrderEffect);
    go->AddComponent<MotionSensitive>();
}

}  // namespace

// Returns 25 colours: the grey at index 0 and 24 hues after it. ColorBlindBrickPalette has the
// same length and the same grey first, so an index valid in one is valid in the other; keep the
// two in step.
std::vector<Color> BrickPalette() {
    // Band 0 is a spent grey; then bright hues stepping round the wheel, a little darker on
    // every second lap so neighbouring bands never match.
    std::vector<Color> palette{Color::Hex(0x8a93a6)};
    for (int k = 1; k <= 24; ++k) {
        // Steps of 31 degrees do not divide 360, so a later lap does not land on the same hues: k
        // = 1 gives 190, and k = 13 gives 562, which wraps to 202.
        const float hue = 190.f + 31.f * (k - 1);
        // Integer division makes the lap number: k = 1 to 12 gives 0 and the brighter 0.96, k = 13
        // to 24 gives 1 and 0.82.
        const float value = ((k - 1) / 12) % 2 == 0 ? 0.96f : 0.82f;
        palette.push_back(FromHsv(hue, 0.72f, value));
    }
    return palette;
}

// The counterpart of BrickPalette, with six fixed colours repeated in place of computed hues.
// Bands six apart therefore look the same, for example 1 and 7.
std::vector<Color> ColorBlindBrickPalette() {
    // Ordered so that neighbouring bands differ most (tools/colour_vision.py checks it).
    const Color cycle[] = {Color::Hex(0x56b4e9), Color::Hex(0xf0e442), Color::Hex(0x009e73),
                           Color::Hex(0xd55e00), Color::Hex(0xcc79a7), Color::Hex(0x2f5fd0)};
    std::vector<Color> palette{Color::Hex(0x8a93a6)};
    // Index 0 is already the grey, hence k - 1: k = 1 takes the first colour of the cycle, k = 6
    // the last, and k = 7 starts over. The 24 entries are exactly four rounds.
    for (int k = 1; k <= 24; ++k) palette.push_back(cycle[(k - 1) % 6]);
    return palette;
}

// Two particle systems are needed because shards and pop differ in shape, speed and life; the pop
// sits on a child object, which also lets it carry MotionSensitive without the shards being
// affected by that component directly.
eng::Template BrickBurstTemplate() {
    // Shards (the breaking brick gives them its colour) and a short white pop at the centre.
    return {"Brick Burst", [](GameObject* go) {
                AddBurst(go, 16, Color(1, 1, 1, 1), Color(0.6f, 0.8f, 1, 0),
                         SpriteShape::RoundedSquare, 0.34f, 2.5f, 7.f, 0.55f);
                GameObject* pop = Child(go, "Pop");
                auto* flash = AddBurst(pop, 1, Color(1, 1, 1, 0.85f), Color(1, 1, 1, 0),
                                       SpriteShape::Glow, 1.8f, 0.f, 0.f, 0.2f);
                // With both speeds at 0, gravity must be cleared too, or the pop would sink. It
                // then stays at the centre and grows from 1.8 to 2.6 while its alpha goes from
                // 0.85 to 0.
                flash->endSize = 2.6f;
                flash->gravity = {0, 0};
                pop->AddComponent<MotionSensitive>();
                // The life time has to outlast the longest particle, here the shards at 0.55 s, or
                // the burst would be cut off. The bomb (0.7 s) and star (0.6 s) bursts keep the
                // same margin rule.
                go->AddComponent<TimedReturn>()->lifeTime = 1.0f;
            }};
}

eng::Template BombBurstTemplate() {
    return {"Bomb Burst", [](GameObject* go) {
                AddBurst(go, 24, Color::Hex(0xffd166), Color(1, 0.3f, 0.1f, 0),
                         SpriteShape::Circle, 0.2f, 2.f, 6.f, 0.7f);
                go->AddComponent<TimedReturn>()->lifeTime = 1.0f;
            }};
}

eng::Template StarBurstTemplate() {
    return {"Star Burst", [](GameObject* go) {
                AddBurst(go, 10, Color::Hex(0xffe066), Color(1, 0.9f, 0.3f, 0),
                         SpriteShape::Star, 0.18f, 1.f, 3.f, 0.6f);
                go->AddComponent<TimedReturn>()->lifeTime = 1.0f;
            }};
}

eng::Template RowBlastTemplate() {
    // Box 3 wide: at the full length (scale 10) it spans every row; at the short cross length
    // (about 0.93 cells) it reaches the neighbouring cells and no further.
    return {"Row Blast", [](GameObject* go) {
                AddTrigger(go, {3, 1});
                AddFlash(go, {3, 1}, Color(1, 0.95f, 0.7f, 0.7f));
                go->AddComponent<DetectBoom>();
            }};
}

eng::Template ColumnBlastTemplate() {
    return {"Column Blast", [](GameObject* go) {
                // The box is wide, not tall, exactly as in the row blast. Nothing in this template
                // turns it, so the vertical direction has to come from the rotation or scale given
                // to the made object.
                AddTrigger(go, {3, 1});
                AddFlash(go, {3, 1}, Color(1, 0.95f, 0.7f, 0.7f));
                go->AddComponent<DetectBoom>();
            }};
}

eng::Template LaserDetectorTemplate() {
    return {"Laser Detector", [](GameObject* go) {
                // A unit box, so the scale given to the object is directly the size of the area it
                // detects.
                AddTrigger(go, {1, 1});
                go->AddComponent<DetectLaze>()->returnToPool = true;
            }};
}

eng::Template DangerBarTemplate() {
    // Switched on by a continue: the bricks of its row explode.
    return {"Danger Bar", [](GameObject* go) {
                // Trigger and flash are both 1 by 1 so that they stretch together: whatever scale
                // the bar gets, the flash shows exactly the area that is hit.
                AddTrigger(go, {1, 1});
                AddFlash(go, {1, 1}, Color(1, 0.4f, 0.4f, 0.8f));
                go->AddComponent<DetectBoom>();
            }};
}

// Builds everything a brick may need in any of its five shapes, with the square switched on and
// the rest off, so a change of shape is a matter of swapping sprites and enabling another
// collider. The parts are made first and handed to Block at the end.
eng::Template BrickTemplate() {
    return {"Brick", [](GameObject* go) {
        go->SetTag("block");
        go->SetLayer(kWallLayer);
        const Color white = Color::White();
        auto* main = AddSprite(go, Sprite::Make(SpriteShape::RoundedSquare, white, "square"),
                               {1, 1}, kOrderBrick);

        // The five shapes: the square, then the right triangles named as the art names them
        // (the label sits in the triangle's full corner).
        struct ShapeDef {
            SpriteShape shape;
            const char* name;
            std::vector<Vec2> points;
        };
        // This order is a shared index: blockShape, shapeOuntLine and colliders are all filled
        // from it, so entry 2 means triangle2 in each. The square has no points because it uses a
        // box collider. Each triangle starts at its right-angled corner and runs counter-clockwise
        // inside the unit square; keep that when adding one.
        const std::vector<ShapeDef> shapes{
            {SpriteShape::RoundedSquare, "square", {}},
            {SpriteShape::TriangleTL, "triangle1", {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}}},
            {SpriteShape::TriangleBR, "triangle2", {{0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}}},
            {SpriteShape::TriangleTR, "triangle3", {{0.5f, 0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}}},
            {SpriteShape::TriangleBL, "triangle4", {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}}},
        };

        GameObject* outline = Child(go, "Outline");
        // The alpha and the 0.07 must match the outlines made for shapeOuntLine below, or a brick
        // would change its look when its outline sprite is swapped.
        auto* outlineRdr = AddSprite(outline, Sprite::Make(SpriteShape::RoundedSquare,
                                                           Color(1, 1, 1, kOutlineAlpha), "square", 0.07f),
                                     {1, 1}, kOrderBrick + 1);

        // The glow is 2.1 across and drawn behind the 1 by 1 brick, so it shows as a halo reaching
        // 0.55 past each side.
        GameObject* fire = Child(go, "Bomb Fire");
        AddSprite(fire, Sprite::Make(SpriteShape::Glow, Color(1, 0.5f, 0.1f, 1)), {2.1f, 2.1f},
                  kOrderBombFire);
        // The dark badge in the top-right corner that carries the boom marker.
        GameObject* badge = Child(fire, "Badge", kMarkerAt);
        AddSprite(badge, Sprite::Make(SpriteShape::Circle, Color::Hex(0x11162b, 0.92f)),
                  {0.34f, 0.34f}, kOrderMarker - 2);
        GameObject* ring = Child(badge, "Ring");
        AddSprite(ring, Sprite::Make(SpriteShape::Circle, Color::Hex(0xffc857), "ring", 0.14f),
                  {0.34f, 0.34f}, kOrderMarker - 1);
        // The badge and its ring are children of the fire, so this one switch hides or shows all
        // three. The marker itself is not: it hangs on the brick and has its own renderer switch.
        fire->SetActive(false);

        GameObject* label = Child(go, "Number");
        auto* text = label->AddComponent<eng::TextRenderer>("5", 0.36f);
        text->fitBox = {0.84f, 0.5f};  // four digits still fit the brick
        text->bold = true;
        text->color = white;
        text->sortingOrder = kOrderLabel;

        GameObject* marker = Child(go, "Boom Marker", kMarkerAt);
        // Starts with an empty sprite and a disabled renderer, since a plain brick has no boom
        // kind. The picture and its size come from boomSprite and boomSpriteSize.
        auto* markerRdr = AddSprite(marker, Sprite{}, {0.26f, 0.26f}, kOrderMarker);
        markerRdr->SetEnabled(false);

        std::vector<eng::Collider2D*> colliders;
        auto* box = go->AddComponent<eng::BoxCollider2D>(Vec2{1, 1});
        box->friction = 0;
        box->bounciness = 1;
        // The box has to go in first, so that index 0 of the colliders is the square, as in
        // shapes.
        colliders.push_back(box);
        // Starts at 1 because entry 0 is the square, whose empty point list makes no polygon.
        for (std::size_t i = 1; i < shapes.size(); ++i) {
            auto* poly = go->AddComponent<eng::PolygonCollider2D>(shapes[i].points);
            poly->friction = 0;
            poly->bounciness = 1;
            // Only the box starts enabled, matching the square sprite. Two enabled at once would
            // give a triangle the solid corner of another shape.
            poly->SetEnabled(false);
            colliders.push_back(poly);
        }

        // A hit flashes the outline and pops the number.
        auto* animator = go->AddComponent<eng::Animator>();
        animator->AddState("idle", {1.f, nullptr, false});
        // At t = 0 the outline alpha is 0.28 + 0.62 = 0.90 and the number is scaled to 1.25; at t
        // = 1 both are back at rest, 0.28 and 1. The idle state has no function of its own to
        // restore them, so this one must end on the rest values. It holds raw pointers to the
        // outline and number of the same brick, which must live as long as the animator.
        animator->AddState("onBlockHit", {0.14f, [outlineRdr, label](float t) {
                                              const float k = 1 - t;
                                              outlineRdr->sprite.color.a = kOutlineAlpha + 0.62f * k;
                                              label->transform()->SetLocalScale(1 + 0.25f * k);
                                          }});
        animator->AddExitTransition("onBlockHit", "idle");
        animator->SetDefaultState("idle");

        auto* block = go->AddComponent<Block>();
        block->animator = animator;
        block->spriteRenderer = main;
        block->outLine = outlineRdr;
        block->text = text;
        block->colors = BrickPalette();
        // Block gets both palettes, so it can change between them without the brick being made
        // again.
        block->safeColors = ColorBlindBrickPalette();
        for (auto& s : shapes) {
            block->blockShape.push_back(Sprite::Make(s.shape, white, s.name));
            block->shapeOuntLine.push_back(
                Sprite::Make(s.shape, Color(1, 1, 1, kOutlineAlpha), s.name, 0.07f));
        }
        block->colliders = colliders;
        block->boomSpriteRdr = markerRdr;
        // Markers by boom kind: row, column, row and column, short cross, grid, ten balls.
        const Color mark = Color::Hex(0xffd36b);
        // The position in this list is the boom kind, and boomSpriteSize below is read in the same
        // order, so a new kind needs an entry in both.
        block->boomSprite = {
            Sprite::Make(SpriteShape::Rect, mark, "boomRow"),
            Sprite::Make(SpriteShape::Rect, mark, "boomColumn"),
            Sprite::Make(SpriteShape::Star, mark, "boomCross"),
            Sprite::Make(SpriteShape::Circle, mark, "boomShortCross"),
            Sprite::Make(SpriteShape::RoundedSquare, mark, "boomGrid", 0.3f),
            Sprite::Make(SpriteShape::Circle, Color::Hex(0x7cf29a), "boomTenBalls", 0.35f),
        };
        // Row and column share one plain rectangle and differ only by these sizes: 0.2 by 0.06
        // lies flat, 0.06 by 0.2 stands upright. All stay within the 0.34 badge behind them.
        block->boomSpriteSize = {{0.2f, 0.06f}, {0.06f, 0.2f}, {0.24f, 0.24f},
                                 {0.11f, 0.11f}, {0.17f, 0.17f}, {0.17f, 0.17f}};
        block->bombFire = fire;
        block->dectectHorizontal = RowBlastTemplate();
        block->dectectVirtical = ColumnBlastTemplate();
        block->breakParticle = BrickBurstTemplate();
        block->bombParticle = BombBurstTemplate();
    }};
}

// Carries the same tag, layer and bounce settings as a brick, so balls and tag checks meet it in
// the same way, but has one fixed shape and its own Boss component in place of Block.
eng::Template BossTemplate() {
    return {"Boss", [](GameObject* go) {
        go->SetTag("block");
        go->SetLayer(kWallLayer);
        GameObject* glow = Child(go, "Glow");
        AddSprite(glow, Sprite::Make(SpriteShape::Glow, Color(0.85f, 0.3f, 1, 0.5f)), {2.6f, 2.0f},
                  kOrderBrick - 1);
        auto* body = AddSprite(go, Sprite::Make(SpriteShape::RoundedSquare, Color::Hex(0x8e44ff), "boss"),
                               {1.7f, 1.15f}, kOrderBrick);
        GameObject* inner = Child(go, "Face");
        AddSprite(inner, Sprite::Make(SpriteShape::RoundedSquare, Color::Hex(0x5a1fb3), "bossFace"),
                  {1.45f, 0.9f}, kOrderBrick + 1);
        for (float x : {-0.42f, 0.42f}) {
            // The eyes share sorting order 12 with the number, so they are kept apart by place
            // instead: the eyes sit at y = 0.28 and the number at -0.1.
            GameObject* eye = Child(go, "Eye", {x, 0.28f, 0});
            AddSprite(eye, Sprite::Make(SpriteShape::Circle, Color::Hex(0xffe066)), {0.16f, 0.16f},
                      kOrderBrick + 2);
        }
        GameObject* label = Child(go, "Number", {0, -0.1f, 0});
        auto* text = label->AddComponent<eng::TextRenderer>("1000", 0.32f);
        text->bold = true;
        text->color = Color::White();
        text->sortingOrder = kOrderLabel;
        // The same size as the body sprite, so balls bounce at the visible edge; change the two
        // together. The glow around it is only drawn.
        auto* box = go->AddComponent<eng::BoxCollider2D>(Vec2{1.7f, 1.15f});
        box->friction = 0;
        box->bounciness = 1;
        auto* boss = go->AddComponent<Boss>();
        boss->spriteRenderer = body;
        boss->txt = text;
        boss->breakParticle = BrickBurstTemplate();
    }};
}

// A pick-up that balls fly through: its collider is a trigger. ItemBall gets the ring, the value
// text and both ring sprites, so one template serves both values.
eng::Template ExtraBallTemplate() {
    return {"Extra Ball", [](GameObject* go) {
        go->SetTag("itemBall");
        GameObject* glow = Child(go, "Glow");
        AddSprite(glow, Sprite::Make(SpriteShape::Glow, Color(0.5f, 1, 0.7f, 0.45f)), {1.1f, 1.1f},
                  kOrderItem - 1);
        auto* ring = AddSprite(go, Sprite::Make(SpriteShape::Circle, Color::Hex(0x7cf29a),
                                                "ballItem1", 0.2f),
                               {0.62f, 0.62f}, kOrderItem);
        // What it gives, inside the ring: "+1" or "+2" more balls.
        GameObject* value = Child(go, "Value");
        auto* valueText = value->AddComponent<eng::TextRenderer>("+1", 0.2f);
        valueText->bold = true;
        valueText->fitBox = {0.36f, 0.26f};  // inside the ring's hole
        valueText->sortingOrder = kOrderItem + 1;
        // A radius of 0.32 is just over the ring's own 0.31 (0.62 across), so a ball that touches
        // the ring on screen also touches the trigger.
        auto* trigger = go->AddComponent<eng::CircleCollider2D>(0.32f);
        trigger->isTrigger = true;
        auto* item = go->AddComponent<ItemBall>();
        item->spriteRenderer = ring;
        item->valueText = valueText;
        // The first entry repeats the sprite the ring starts with; change both places together.
        item->sprites = {
            Sprite::Make(SpriteShape::Circle, Color::Hex(0x7cf29a), "ballItem1", 0.2f),
            Sprite::Make(SpriteShape::Circle, Color::Hex(0x5fd4ff), "ballItem2", 0.22f),
        };
    }};
}

eng::Template StarTemplate() {
    return {"Star", [](GameObject* go) {
        go->SetTag("destroyItem");  // a star that reaches the game-over line vanishes there
        GameObject* glow = Child(go, "Glow");
        AddSprite(glow, Sprite::Make(SpriteShape::Glow, Color(1, 0.85f, 0.3f, 0.5f)), {1.6f, 1.6f},
                  kOrderItem - 1);
        // A coin stamped with a star: it is worth one coin, looks like the coins of the top
        // bar, and reads unlike the small star badge that marks a blasting brick.
        auto* star = AddSprite(go, Sprite::Make(SpriteShape::Circle, Color::Hex(0xffc83d), "star"),
                               {0.9f, 0.9f}, kOrderItem);
        AddSprite(Child(go, "Rim"), Sprite::Make(SpriteShape::Circle, Color::Hex(0xe0a020), "ring", 0.12f),
                  {0.74f, 0.74f}, kOrderItem + 1);
        AddSprite(Child(go, "Emblem", {0, -0.02f, 0}), Sprite::Make(SpriteShape::Star, Color::Hex(0xfff3c4)),
                  {0.5f, 0.5f}, kOrderItem + 2);
        // Slightly larger than the coin, whose radius is 0.45, so a ball that visibly grazes it
        // collects it.
        auto* trigger = go->AddComponent<eng::CircleCollider2D>(0.5f);
        trigger->isTrigger = true;
        auto* item = go->AddComponent<ItemStar>();
        item->spriteRenderer = star;
        item->breakParticle = StarBurstTemplate();
    }};
}

// Uses roots.field as the parent when it is set and otherwise creates a "Field" object. The order
// inside matters: the walls exist before the border controller that points at them, and the
// spawner comes after all the objects it refers to.
void BuildBoard(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions&) {
    GameObject* field = roots.field ? roots.field : scene.CreateObject("Field");

    // Backdrop and the field background; their sizes come from the camera and the board.
    GameObject* bgRoot = Child(field, "Background");
    // Kept inactive until Background has its three transforms, so that the component is not
    // switched on half wired; the matching SetActive(true) comes after the last of them.
    bgRoot->SetActive(false);
    GameObject* backdrop = Child(bgRoot, "Backdrop");
    AddSprite(backdrop, Sprite::Make(SpriteShape::Rect, kBackdrop), {1, 1}, kOrderBackdrop);
    GameObject* fieldBg = Child(bgRoot, "Field Background", {0, 0.5f, 0});
    // The scale gives the field's size directly because the sprite is 1 by 1. Half the width is
    // 2.8125, which is where the side walls' inner faces start: 3.3125 minus half their thickness
    // of 1.
    fieldBg->transform()->SetLocalScale({5.625f, 6.5f, 0});
    AddSprite(fieldBg, Sprite::Make(SpriteShape::Rect, kFieldColor), {1, 1}, kOrderField);
    // As a child of the scaled field background, its 1 by 1 sprite covers exactly the field and
    // follows any later resizing.
    GameObject* borderLine = Child(fieldBg, "Border Line");
    auto* borderMesh = AddSprite(
        borderLine, Sprite::Make(SpriteShape::Rect, Color::White(), "border", 0.012f), {1, 1},
        kOrderBorder);
    GameObject* redAlert = Child(bgRoot, "Red Alert", {0, 0.5f, -5});
    redAlert->transform()->SetLocalScale({5.625f, 6.5f, 0});
    AddSprite(redAlert, Sprite::Make(SpriteShape::Rect, Color(1, 0.15f, 0.2f, 0.16f)), {1, 1},
              kOrderRedAlert);
    // Its own inactive flag, so it stays hidden when the whole background is switched on below.
    // The board receives it as borderwarning.
    redAlert->SetActive(false);
    auto* background = bgRoot->AddComponent<Background>();
    background->bg = backdrop->transform();
    background->subBackground = fieldBg->transform();
    background->redArlert = redAlert->transform();
    bgRoot->SetActive(true);

    // Screen edges.
    GameObject* edges = Child(field, "Screen Edges");
    auto* startWall = edges->AddComponent<StartWall>();
    startWall->topWall = Child(edges, "Top Edge")->transform();
    startWall->bottomWall = Child(edges, "Bottom Edge")->transform();
    startWall->lefWall = Child(edges, "Left Edge")->transform();
    startWall->rightWall = Child(edges, "Right Edge")->transform();

    // Walls: the side walls are fitted to the screen edges, the top wall stays where it is.
    GameObject* rightWall =
        MakeWall(field, "Right Wall (x Auto Set, Dont Chang Y)", {3.3125f, 0, 0}, {1, 30});
    GameObject* leftWall =
        MakeWall(field, "Left Wall (x Auto Set, Dont Change Y)", {-3.3125f, 0, 0}, {1, 30});
    GameObject* topWall =
        MakeWall(field, "Top Wall(Do not change Postion )", {0, kTopWallY, 0}, {30, 1}, {0, 0.5f});
    GameObject* topEdge = MakeWall(field, "Top Edge Wall", {0, 5, 0}, {30, 1}, {0, 0.5f});

    // The border and its particle (shown while a game runs).
    GameObject* border = Child(field, "Border");
    GameObject* leftCorner = Child(border, "Left Corner");
    GameObject* rightCorner = Child(border, "Right Corner");
    GameObject* spark = Child(border, "Border Particle");
    spark->SetActive(false);  // shown once the border path is known
    {
        auto* ps = spark->AddComponent<eng::ParticleSystem>();
        ps->loop = true;
        // No burst, only a steady stream: 45 particles a second living 0.7 s keeps about 32 alive
        // at a time, which forms the trail behind the head.
        ps->burstCount = 0;
        ps->emissionRate = 45;
        ps->duration = 1;
        ps->lifetime = 0.7f;
        ps->startSpeedMin = 0.05f;
        ps->startSpeedMax = 0.3f;
        ps->startSize = 0.14f;
        ps->endSize = 0;
        ps->startColor = Color::Hex(0x8fd8ff);
        ps->endColor = Color(0.4f, 0.5f, 1, 0);
        ps->sortingOrder = kOrderBorder + 1;
        GameObject* head = Child(spark, "Head");
        AddSprite(head, Sprite::Make(SpriteShape::Glow, Color(0.7f, 0.9f, 1, 0.9f)), {0.4f, 0.4f},
                  kOrderBorder + 2);
    }
    auto* borderCtl = border->AddComponent<BorderController>();
    // The field names mislead here: leftWall and rightWall take the empty corner objects, while
    // left and right take the solid walls. Likewise topWall is the wall at kTopWallY and top is
    // the edge wall at y = 5.
    borderCtl->leftWall = leftCorner->transform();
    borderCtl->rightWall = rightCorner->transform();
    borderCtl->topWall = topWall->transform();
    borderCtl->left = leftWall;
    borderCtl->right = rightWall;
    borderCtl->top = topEdge;
    borderCtl->particle = spark;

    // The two lines near the floor; the board places them.
    GameObject* gameOverLine = Child(field, "Game Over Line");
    // At 12 wide the line reaches well past both sides of the 5.625 wide field, so nothing passes
    // beside it; being thin, it reacts close to its own y.
    AddTrigger(gameOverLine, {12, 0.1f});
    gameOverLine->AddComponent<GameOverDetector>();
    // A child of the line, so the band moves with it when the board places the line. The board
    // switches it through gameOverWarning.
    GameObject* danger = Child(gameOverLine, "Danger Band");
    danger->SetActive(false);  // shown by the board's warning
    auto* band =
        AddSprite(danger, Sprite::Make(SpriteShape::Rect, Color(1, 0.2f, 0.25f, 0.6f)), {1, 1},
                  kOrderDanger);
    danger->AddComponent<GameoverWarning>()->band = band;
    GameObject* warningLine = Child(field, "Warning Line");
    AddTrigger(warningLine, {12, 0.1f});
    warningLine->AddComponent<ArlertDetector>();

    // Grid elements of level layouts.
    GameObject* grid = Child(field, "Grid Colliders");
    auto* grild = grid->AddComponent<GrildCollider>();
    // The direction is in the box itself, 10 by 0.2 for a row and 0.2 by 10 for a column, so
    // unlike the blast templates these need no turning. The narrow side keeps the hit to a thin
    // strip.
    grild->horizontalCol = {"Row Grid Element", [](GameObject* go) {
                                AddTrigger(go, {10, 0.2f});
                                go->AddComponent<DetectBoom>();
                            }};
    grild->virticalCol = {"Column Grid Element", [](GameObject* go) {
                              AddTrigger(go, {0.2f, 10});
                              go->AddComponent<DetectBoom>();
                          }};

    // The board.
    GameObject* boardObj = Child(field, "Board");
    auto* board = boardObj->AddComponent<BlockSpawner>();
    board->blockTemplate = BrickTemplate();
    board->itemBallTemplates = ExtraBallTemplate();
    board->itemStarTemplate = StarTemplate();
    board->bossTemplates = BossTemplate();
    board->dectBar = DangerBarTemplate();
    board->itemLazeTemplates = LaserTemplate();
    board->itemThunderTemplates = ThunderItemTemplate();
    // The two lists run in parallel: the same index is passed to the entrance and the exit
    // template at each position, so keep their order equal.
    board->itemBlackHoleIn = {BlackHoleInTemplate(0), BlackHoleInTemplate(1)};
    board->itemBlackHoleOut = {BlackHoleOutTemplate(0), BlackHoleOutTemplate(1)};
    board->itemBanToaTemplates = SpreadShooterTemplate();
    board->itemCannonTemplate = CannonTemplate();
    board->itemMetalTemplates = MetalTemplate();
    board->itemRotateBar = RotateBarTemplate();
    // These two are built straight into the field rather than given to the board as templates.
    BuildLightBolts(field);
    BuildThunderLight(field);
    // From here on the board gets objects that already stand in the scene, not recipes, which is
    // why they had to be created above.
    board->grildCollider = grild;
    board->borderController = borderCtl;
    board->topWall = topWall->transform();
    board->gameOverDetector = gameOverLine->transform();
    board->arlertDetector = warningLine->transform();
    board->gameOverWarning = danger;
    board->borderwarning = redAlert;
    board->borderMesh = borderMesh;
    // The starting colour is read from the board, so the border begins in the same normal colour
    // the board holds and the value is kept in one place.
    borderMesh->color = board->normalMat;
}

}  // namespace game
