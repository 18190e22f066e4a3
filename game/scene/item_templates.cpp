/*
 * Builds the special items of the board and the blast, bolt and thunder effects. The template
 * functions pair a name with a function that fills one object with sprites, colliders, an item
 * component and often an animator. The component receives pointers to the parts it works with, and
 * animator steps write straight to those parts, so a part must live as long as its object. For the
 * bomb and the thunder, the end of a clip calls back into the component. BuildLightBolts and
 * BuildThunderLight add their objects under a parent at once.
 */
#include "game/scene/item_templates.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/board/detect_laze.h"
#include "game/board/item_ban_toa.h"
#include "game/board/item_black_hole.h"
#include "game/board/item_bomb_tnt.h"
#include "game/board/item_cannon.h"
#include "game/board/item_laze.h"
#include "game/board/item_metal.h"
#include "game/board/item_rotate_bar.h"
#include "game/board/item_thunder.h"
#include "game/board/item_tnt.h"
#include "game/board/just_rotate.h"
#include "game/board/light_bolt.h"
#include "game/board/light_bolt_manager.h"
#include "game/board/thunder.h"
#include "game/board/timed_return.h"
#include "game/scene/board_builder.h"
#include "game/scene/flat_shape.h"
#include "game/scene/ring_wave.h"
#include "game/scene/burst_effect.h"
#include "game/ui/motion_sensitive.h"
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

// Sorting orders: items sit with the bricks, their glow just under them, rays and bolts above.
constexpr int kOrderGlow = 8;
// Items stack their parts from kOrderItem to kOrderItem + 3, that is 10 to 13, so one more layer
// would fall level with the rays at 14.
constexpr int kOrderItem = 10;
constexpr int kOrderRay = 14;
constexpr int kOrderEffect = 20;
constexpr int kOrderBolt = 22;
// The TNT blast spreads around this value, from 28 to 31, and the thunder overlay lies above it at
// 35.
constexpr int kOrderFlash = 30;

constexpr float kDeg = 3.14159265f / 180.f;

SpriteRenderer* SpriteChild(GameObject* parent, const std::string& name, Sprite sprite, Vec2 size,
                            int order, Vec3 at = {}) {
    return AddSprite(Child(parent, name, at), std::move(sprite), size, order);
}

// Each piece must be convex with at least 3 points: FlatShape draws the pieces one by one and
// skips shorter ones.
FlatShape* AddShape(GameObject* go, std::vector<std::vector<Vec2>> pieces, Color color, int order) {
    auto* f = go->AddComponent<FlatShape>();
    f->pieces = std::move(pieces);
    f->color = color;
    f->sortingOrder = order;
    return f;
}

// For items a ball passes through: a trigger reports the overlap without blocking. The radius
// compares with half a sprite's size, so the thunder item's 1.6 disc reaches 0.8 and its trigger
// 0.75.
eng::CircleCollider2D* AddCircleTrigger(GameObject* go, float radius) {
    auto* c = go->AddComponent<eng::CircleCollider2D>(radius);
    c->isTrigger = true;
    return c;
}

// For items a ball bounces off: no friction and full bounciness let it leave without losing speed.
// The collider keeps its own type, so the call can wrap AddComponent.
template <typename T>
T* Solid(T* collider) {
    collider->friction = 0;
    collider->bounciness = 1;
    return collider;
}

eng::ParticleSystem* AddBurst(GameObject* go, int count, Color start, Color end, SpriteShape shape,
                              float size, float speedMin, float speedMax, float life) {
    return MakeBurst(go, count, start, end, shape, size, speedMin, speedMax, life, {0, 0}, kOrderEffect);
}

// A short scale pulse of one part of an item (its root keeps the scale the board gave it).
eng::Animator* AddPulse(GameObject* go, const std::string& state, eng::Transform* part,
                        float duration, float amount) {
    auto* animator = go->AddComponent<eng::Animator>();
    animator->AddState("idle", {1.f, nullptr, false});
    // The scale follows half a sine wave: 1 at the start, 1 + amount at half time and 1 again at
    // the end, so an amount of 0.22 peaks at 1.22. It is written as an absolute value, so the part
    // has to rest at scale 1.
    animator->AddState(state, {duration, [part, amount](float t) {
                                   part->SetLocalScale(1 + amount * std::sin(t * 3.14159265f));
                               }});
    animator->AddExitTransition(state, "idle");
    animator->SetDefaultState("idle");
    return animator;
}

// A lightning sign in a box of about one unit, pointing down.
std::vector<std::vector<Vec2>> BoltGlyph() {
    // A zigzag is not convex, so it is cut into a slanted four-sided piece and a triangle. They
    // overlap between y = -0.06 and 0.08 to leave no gap; a translucent colour would be drawn
    // twice there.
    return {{{0.12f, 0.5f}, {-0.26f, -0.06f}, {-0.02f, -0.06f}, {0.3f, 0.5f}},
            {{-0.02f, 0.08f}, {0.26f, 0.08f}, {-0.12f, -0.5f}}};
}

// A laser ray: a white core in a coloured glow, one unit long (the laser stretches it over
// the field), lying along its x axis.
GameObject* MakeRay(GameObject* laser, const std::string& name, float rotation, Color glow) {
    GameObject* ray = Child(laser, name);
    ray->transform()->SetLocalEulerZ(rotation);
    SpriteChild(ray, "Glow", Sprite::Make(SpriteShape::Rect, Color(glow.r, glow.g, glow.b, 0.28f)),
                {1, 0.12f}, kOrderRay);
    AddSprite(ray, Sprite::Make(SpriteShape::Rect, Color(1, 1, 1, 0.92f)), {1, 0.03f}, kOrderRay + 1);
    // Starts hidden. The core sits on the ray object and the glow on its child, so both turn and
    // switch together.
    ray->SetActive(false);
    return ray;
}

// A trigger box without a sprite that starts switched off. It is a fixed part of its laser, not a
// pooled object of its own, hence returnToPool is false. Nothing here stretches or turns the 1 by
// 1 box.
GameObject* MakeDetectorBar(GameObject* laser, const std::string& name) {
    GameObject* bar = Child(laser, name);
    auto* box = bar->AddComponent<eng::BoxCollider2D>(Vec2{1, 1});
    box->isTrigger = true;
    bar->AddComponent<DetectLaze>()->returnToPool = false;
    bar->SetActive(false);
    return bar;
}

// A black hole: a dark well with a bright rim and arms that turn. Entries draw balls in (cool
// colours, turning one way), exits give them back (warm colours, turning the other way).
eng::Template BlackHole(const std::string& name, Color rim, Color glow, float turn, int arms) {
    // Captures by value, because the function can run after this call has returned, when
    // references to the parameters would dangle.
    return {name, [=](GameObject* go) {
                SpriteChild(go, "Glow", Sprite::Make(SpriteShape::Glow, glow), {1.05f, 1.05f},
                            kOrderGlow);
                auto* well = AddSprite(go, Sprite::Make(SpriteShape::Circle, Color::Hex(0x05030d)),
                                       {0.46f, 0.46f}, kOrderItem);
                SpriteChild(go, "Rim", Sprite::Make(SpriteShape::Circle, rim, "ring", 0.14f),
                            {0.5f, 0.5f}, kOrderItem + 1);
                GameObject* swirl = Child(go, "Swirl");
                for (int i = 0; i < arms; ++i) {
                    const float a = i * 360.f / arms * kDeg;
                    for (int k = 0; k < 3; ++k) {
                        // An arm is three dots, each 0.055 further out and half a radian further
                        // round than the last: radius 0.08, 0.135 and 0.19, with size and alpha
                        // falling. The sign of turn decides which way the arm bends, so entries
                        // and exits curl opposite ways.
                        const float r = 0.08f + 0.055f * k, b = a + k * 0.5f * (turn > 0 ? 1 : -1);
                        SpriteChild(swirl, "Arm", Sprite::Make(SpriteShape::Circle,
                                                               Color(rim.r, rim.g, rim.b, 0.9f - 0.22f * k)),
                                    {0.07f - 0.012f * k, 0.07f - 0.012f * k}, kOrderItem + 2,
                                    {std::cos(b) * r, std::sin(b) * r, 0});
                    }
                }
                // Only the swirl turns; the root with the trigger and the well stays still.
                swirl->AddComponent<JustRotate>()->speed = turn;
                // Smaller than the drawn well, 0.17 against a radius of 0.23, so a ball has to
                // reach into the dark part to touch it.
                AddCircleTrigger(go, 0.17f);
                auto* hole = go->AddComponent<ItemBlackHole>();
                hole->spriteRenderer = well;
            }};
}

}  // namespace

eng::Template LaserTemplate() {
    return {"Laze", [](GameObject* go) {
        const Color laser = Color::Hex(0xff4d8d);
        SpriteChild(go, "Glow", Sprite::Make(SpriteShape::Glow, Color(1, 0.35f, 0.6f, 0.6f)),
                    {2.6f, 2.6f}, kOrderGlow);
        SpriteChild(go, "Disc", Sprite::Make(SpriteShape::Circle, Color::Hex(0x1a0f24)), {1.45f, 1.45f},
                    kOrderItem);
        // The ring takes the look of the ray type.
        auto* ring = AddSprite(go, Sprite::Make(SpriteShape::Circle, laser, "laze0", 0.16f),
                               {1.6f, 1.6f}, kOrderItem + 1);
        GameObject* hMark = Child(go, "Horizontal Mark");
        AddSprite(hMark, Sprite::Make(SpriteShape::RoundedSquare, Color::White()), {1.0f, 0.2f},
                  kOrderItem + 2);
        GameObject* vMark = Child(go, "Vertical Mark");
        AddSprite(vMark, Sprite::Make(SpriteShape::RoundedSquare, Color::White()), {0.2f, 1.0f},
                  kOrderItem + 2);
        SpriteChild(go, "Core", Sprite::Make(SpriteShape::Circle, Color::Hex(0xffd1e3)), {0.34f, 0.34f},
                    kOrderItem + 3);

        auto* item = go->AddComponent<ItemLaze>();
        item->spriteRenderer = ring;
        item->lazeTypeSpr = ring;
        // Looks for the ring, found by position, so their order matters. The first repeats the
        // sprite the ring is built with.
        item->lazeType = {Sprite::Make(SpriteShape::Circle, laser, "laze0", 0.16f),
                          Sprite::Make(SpriteShape::Circle, Color::Hex(0xff8a3d), "laze1", 0.16f),
                          Sprite::Make(SpriteShape::Circle, Color::Hex(0xc86bff), "laze2", 0.16f)};
        item->horizontalMark = hMark;
        item->verticalMark = vMark;
        item->horizontalLazeRay = MakeRay(go, "Horizontal Ray", 0, laser);
        item->virticalLazeRay = MakeRay(go, "Vertical Ray", 90, laser);
        item->detectBarHorizontal = MakeDetectorBar(go, "Detect Bar Horizontal");
        item->detectBarVertical = MakeDetectorBar(go, "Detect Bar Vertical");
        // Comes after the marks, rays, bars and sprites are assigned, so that whatever the type
        // change touches is already there.
        item->SetRayType(ItemLaze::kHorizontal);
        AddCircleTrigger(go, 0.7f);
    }};
}

eng::Template ThunderItemTemplate() {
    return {"Thunder Item", [](GameObject* go) {
        GameObject* charged = Child(go, "Charged");
        SpriteChild(charged, "Glow", Sprite::Make(SpriteShape::Glow, Color(0.45f, 0.75f, 1, 0.7f)),
                    {2.8f, 2.8f}, kOrderGlow);
        auto* disc = AddSprite(go, Sprite::Make(SpriteShape::Circle, Color::Hex(0x2a6cff)), {1.6f, 1.6f},
                               kOrderItem);
        SpriteChild(go, "Rim", Sprite::Make(SpriteShape::Circle, Color::Hex(0x9fd4ff), "ring", 0.12f),
                    {1.6f, 1.6f}, kOrderItem + 1);
        GameObject* glyph = Child(go, "Bolt");
        AddShape(glyph, BoltGlyph(), Color::Hex(0xffe14d), kOrderItem + 2);
        glyph->transform()->SetLocalScale(1.05f);
        auto* item = go->AddComponent<ItemThunder>();
        item->spriteRenderer = disc;
        item->chargedLook = charged;
        AddCircleTrigger(go, 0.75f);
    }};
}

// Variant 0 is the violet hole with three arms; any other value gives the blue one with four arms
// and a faster turn.
eng::Template BlackHoleInTemplate(int variant) {
    return variant == 0
               ? BlackHole("Black Hole In", Color::Hex(0x9b6bff), Color(0.55f, 0.35f, 1, 0.65f), -200, 3)
               : BlackHole("Black Hole In 2", Color::Hex(0x4fc3ff), Color(0.3f, 0.6f, 1, 0.65f), -240, 4);
}

// Uses the speeds of the entries with the sign reversed, so an entry and an exit of the same
// variant share arm count and pace but differ in direction and colour.
eng::Template BlackHoleOutTemplate(int variant) {
    return variant == 0
               ? BlackHole("Black Hole Out", Color::Hex(0xffa43d), Color(1, 0.6f, 0.25f, 0.65f), 200, 3)
               : BlackHole("Black Hole Out 2", Color::Hex(0xff5f7e), Color(1, 0.35f, 0.45f, 0.65f), 240, 4);
}

eng::Template SpreadShooterTemplate() {
    return {"Ban Toa", [](GameObject* go) {
        const Color body = Color::Hex(0x2ee6a8);
        SpriteChild(go, "Glow", Sprite::Make(SpriteShape::Glow, Color(0.2f, 1, 0.7f, 0.5f)), {2.8f, 2.8f},
                    kOrderGlow);
        GameObject* turret = Child(go, "Turret");
        auto* item = go->AddComponent<ItemBanToa>();
        // The start and end points hang on the root and not on the turret, so the pulse that
        // swells the turret to 1.22 does not move them.
        item->startPoint = go->transform();
        // Three barrels fanning upwards; the middle one leans a little so that no ball is sent
        // straight up and down for ever.
        for (float deg : {130.f, 87.f, 50.f}) {
            // A barrel is 0.8 long with its centre 0.55 out, so it reaches from 0.15 to 0.95 and
            // the end point at distance 1 lies just past its mouth. At 87 degrees that point is
            // about (0.05, 1.00).
            const float a = deg * kDeg;
            GameObject* barrel = Child(turret, "Barrel", {std::cos(a) * 0.55f, std::sin(a) * 0.55f, 0});
            barrel->transform()->SetLocalEulerZ(deg);
            AddSprite(barrel, Sprite::Make(SpriteShape::RoundedSquare, Color::Hex(0xc8fff0)), {0.8f, 0.34f},
                      kOrderItem);
            GameObject* end = Child(go, "End Point", {std::cos(a), std::sin(a), 0});
            item->endPoint.push_back(end->transform());
        }
        auto* main = SpriteChild(turret, "Body", Sprite::Make(SpriteShape::Circle, body), {1.3f, 1.3f},
                                 kOrderItem + 1);
        SpriteChild(turret, "Eye", Sprite::Make(SpriteShape::Circle, Color::Hex(0x0d3b30)), {0.5f, 0.5f},
                    kOrderItem + 2);
        item->spriteRenderer = main;
        item->animator = AddPulse(go, "itembantoa", turret->transform(), 0.16f, 0.22f);
        AddCircleTrigger(go, 0.7f);
    }};
}

eng::Template CannonTemplate() {
    return {"Cannon", [](GameObject* go) {
        // Leans 20 degrees off the vertical: a ball sent straight up would come straight back.
        constexpr float kAim = 70.f;
        const float a = kAim * kDeg;
        // Unit vector of the aim, about (0.34, 0.94). Barrel, flash and both points are placed
        // along it, so a change of kAim turns them all together.
        const Vec2 dir{std::cos(a), std::sin(a)};
        SpriteChild(go, "Glow", Sprite::Make(SpriteShape::Glow, Color(1, 0.45f, 0.3f, 0.45f)), {1.5f, 1.5f},
                    kOrderGlow);
        GameObject* barrel = Child(go, "Barrel", {dir.x * 0.24f, dir.y * 0.24f, 0});
        barrel->transform()->SetLocalEulerZ(kAim);
        AddSprite(barrel, Sprite::Make(SpriteShape::RoundedSquare, Color::Hex(0xff6a4d)), {0.62f, 0.3f},
                  kOrderItem);
        SpriteChild(barrel, "Muzzle", Sprite::Make(SpriteShape::RoundedSquare, Color::Hex(0xffd0c2)),
                    {0.1f, 0.36f}, kOrderItem + 1, {0.3f, 0, 0});
        auto* body = SpriteChild(go, "Body", Sprite::Make(SpriteShape::Circle, Color::Hex(0x3a4156)),
                                 {0.62f, 0.62f}, kOrderItem + 2);
        SpriteChild(go, "Hub", Sprite::Make(SpriteShape::Circle, Color::Hex(0xff6a4d), "ring", 0.25f),
                    {0.62f, 0.62f}, kOrderItem + 3);
        // Sits on the root just past the muzzle's outer edge at 0.24 + 0.3 + 0.05 = 0.59, so it
        // stays put while the barrel recoils.
        GameObject* flash = Child(go, "Flash", {dir.x * 0.62f, dir.y * 0.62f, 0});
        auto* flashRdr = AddSprite(flash, Sprite::Make(SpriteShape::Glow, Color(1, 0.85f, 0.5f, 1)),
                                   {0.7f, 0.7f}, kOrderEffect);
        flashRdr->color.a = 0;
        auto* item = go->AddComponent<ItemCannon>();
        item->spriteRenderer = body;
        item->pointA = Child(go, "Point A", {-dir.x * 0.2f, -dir.y * 0.2f, 0})->transform();
        item->pointB = Child(go, "Point B", {dir.x * 0.62f, dir.y * 0.62f, 0})->transform();
        auto* animator = go->AddComponent<eng::Animator>();
        animator->AddState("idle", {1.f, nullptr, false});
        eng::Transform* bt = barrel->transform();
        animator->AddState("fire", {0.2f, [bt, dir, flashRdr](float t) {
                                        // The barrel's offset goes from 0.24 to 0.16 at half time
                                        // and back. 0.24 is also the offset it was created with;
                                        // change both together or it jumps when a shot starts. The
                                        // idle state has no step of its own, so this clip itself
                                        // must end at the resting look, with the flash faded to 0.
                                        const float back = 0.24f - 0.08f * std::sin(t * 3.14159265f);
                                        bt->SetLocalPosition({dir.x * back, dir.y * back, 0});
                                        flashRdr->color.a = 1 - t;
                                    }});
        animator->AddExitTransition("fire", "idle");
        animator->SetDefaultState("idle");
        item->animator = animator;
        AddCircleTrigger(go, 0.3f);
    }};
}

eng::Template MetalTemplate() {
    return {"Metal", [](GameObject* go) {
        // On the wall layer, so the aim ray meets the plate as it meets walls and bricks.
        go->SetLayer(kWallLayer);
        auto* plate = AddSprite(go, Sprite::Make(SpriteShape::RoundedSquare, Color::Hex(0x8d97ab)), {1, 1},
                                kOrderItem);
        SpriteChild(go, "Inset", Sprite::Make(SpriteShape::RoundedSquare, Color::Hex(0x5d667a)),
                    {0.74f, 0.74f}, kOrderItem + 1);
        GameObject* sheen = Child(go, "Sheen");
        auto* shine = AddShape(sheen, {{{-0.37f, 0.05f}, {-0.05f, 0.37f}, {0.12f, 0.37f}, {-0.37f, -0.12f}}},
                               Color(1, 1, 1, 0.22f), kOrderItem + 2);
        SpriteChild(go, "Edge", Sprite::Make(SpriteShape::RoundedSquare, Color(0.9f, 0.95f, 1, 0.5f), "edge", 0.06f),
                    {1, 1}, kOrderItem + 3);
        for (float x : {-0.36f, 0.36f})
            for (float y : {-0.36f, 0.36f})
                SpriteChild(go, "Rivet", Sprite::Make(SpriteShape::Circle, Color::Hex(0xd7deea)), {0.09f, 0.09f},
                            kOrderItem + 3, {x, y, 0});
        Solid(go->AddComponent<eng::BoxCollider2D>(Vec2{1, 1}));
        // A hit makes it ring: the sheen flares for a moment.
        auto* animator = go->AddComponent<eng::Animator>();
        animator->AddState("idle", {1.f, nullptr, false});
        // Alpha jumps to 0.22 + 0.6 = 0.82 at the hit and falls back to 0.22, the value the sheen
        // was built with. Idle changes nothing, so the two 0.22 have to stay equal.
        animator->AddState("onBlockHit", {0.18f, [shine](float t) { shine->color.a = 0.22f + 0.6f * (1 - t); }});
        animator->AddExitTransition("onBlockHit", "idle");
        animator->SetDefaultState("idle");
        auto* item = go->AddComponent<Item_Metal>();
        item->spriteRenderer = plate;
        item->animator = animator;
    }};
}

eng::Template RotateBarTemplate() {
    return {"Rotate Bar", [](GameObject* go) {
        go->SetLayer(kWallLayer);
        SpriteChild(go, "Glow", Sprite::Make(SpriteShape::Glow, Color(1, 0.8f, 0.3f, 0.5f)), {1.3f, 0.55f},
                    kOrderGlow);
        auto* bar = AddSprite(go, Sprite::Make(SpriteShape::RoundedSquare, Color::Hex(0xffc23d)), {1, 0.16f},
                              kOrderItem);
        SpriteChild(go, "Hub", Sprite::Make(SpriteShape::Circle, Color::Hex(0xfff1c9)), {0.24f, 0.24f},
                    kOrderItem + 1);
        SpriteChild(go, "Pin", Sprite::Make(SpriteShape::Circle, Color::Hex(0x7a4b00)), {0.09f, 0.09f},
                    kOrderItem + 2);
        // Has the size of the bar sprite and shares its object with JustRotate, so the solid part
        // turns with the drawn one. The hub and pin are decoration and have no collider.
        Solid(go->AddComponent<eng::BoxCollider2D>(Vec2{1, 0.16f}));
        go->AddComponent<JustRotate>()->speed = 50;
        auto* animator = go->AddComponent<eng::Animator>();
        animator->AddState("idle", {1.f, nullptr, false});
        animator->AddState("onBlockHit", {0.15f, [bar](float t) {
                                              // Starts almost white and ends at the bar's resting
                                              // gold, which must equal the colour the bar was
                                              // built with, as idle does not restore it.
                                              bar->sprite.color = Color::Lerp(Color::Hex(0xfffbe6),
                                                                              Color::Hex(0xffc23d), t);
                                          }});
        animator->AddExitTransition("onBlockHit", "idle");
        animator->SetDefaultState("idle");
        auto* item = go->AddComponent<ItemRotateBar>();
        item->spriteRenderer = bar;
        item->animator = animator;
    }};
}

eng::Template TntBlastTemplate() {
    return {"TNT Blast", [](GameObject* go) {
        auto* flash = AddBurst(go, 1, Color(1, 0.95f, 0.8f, 0.95f), Color(1, 0.5f, 0.2f, 0), SpriteShape::Glow,
                               1.2f, 0, 0, 0.45f);
        // Replaces the end size of 0 from MakeBurst: the flash is one still particle that doubles
        // in size while its alpha falls to 0.
        flash->endSize = 2.4f;
        flash->sortingOrder = kOrderFlash;
        go->AddComponent<MotionSensitive>();  // the flash only: the fire and sparks are children
        GameObject* fire = Child(go, "Fire");
        auto* f = AddBurst(fire, 56, Color(1, 0.88f, 0.4f, 1), Color(0.95f, 0.22f, 0.05f, 0), SpriteShape::Circle,
                           0.12f, 0.6f, 2.4f, 0.75f);
        // Back to front the blast is smoke 28, fire 29, flash and sparks 30, ring 31.
        f->sortingOrder = kOrderFlash - 1;
        GameObject* sparks = Child(go, "Sparks");
        auto* s = AddBurst(sparks, 30, Color(1, 1, 0.9f, 1), Color(1, 0.7f, 0.2f, 0), SpriteShape::Star,
                           0.08f, 1.5f, 3.2f, 0.6f);
        s->sortingOrder = kOrderFlash;
        GameObject* smoke = Child(go, "Smoke");
        auto* k = AddBurst(smoke, 16, Color(0.35f, 0.32f, 0.4f, 0.55f), Color(0.2f, 0.2f, 0.25f, 0),
                           SpriteShape::Circle, 0.3f, 0.2f, 0.8f, 1.2f);
        k->endSize = 0.5f;
        k->sortingOrder = kOrderFlash - 2;
        GameObject* ring = Child(go, "Shock Ring");
        auto* wave = go->AddComponent<RingWave>();
        wave->ring = AddSprite(ring, Sprite::Make(SpriteShape::Circle, Color(1, 0.9f, 0.7f, 0.9f), "ring", 0.06f),
                               {1, 1}, kOrderFlash + 1);
        wave->fromScale = 0.2f;
        wave->toScale = 2.4f;
        wave->duration = 0.5f;
        // Has to outlast the slowest part, the smoke with its 1.2 s particles; a longer burst
        // needs a longer lifeTime too.
        go->AddComponent<TimedReturn>()->lifeTime = 1.4f;
    }};
}

eng::Template TntBombTemplate() {
    return {"TNT Bomb", [](GameObject* go) {
        // The drawn parts hang on this child, so the fuse animation can scale it while the root
        // keeps its own scale.
        GameObject* body = Child(go, "Body");
        SpriteChild(body, "Glow", Sprite::Make(SpriteShape::Glow, Color(1, 0.4f, 0.2f, 0.55f)), {3.6f, 3.6f},
                    kOrderGlow + 20);
        auto* stick = SpriteChild(body, "Stick", Sprite::Make(SpriteShape::RoundedSquare, Color::Hex(0xe8323c)),
                                  {2.0f, 2.4f}, kOrderEffect);
        for (float y : {-0.78f, 0.78f})
            SpriteChild(body, "Band", Sprite::Make(SpriteShape::Rect, Color::Hex(0x8c1720)), {2.0f, 0.28f},
                        kOrderEffect + 1, {0, y, 0});
        GameObject* label = Child(body, "Label");
        auto* text = label->AddComponent<eng::TextRenderer>("TNT", 0.62f);
        text->bold = true;
        text->color = Color::Hex(0xfff3d6);
        text->sortingOrder = kOrderEffect + 2;
        GameObject* fuse = Child(body, "Fuse", {0.25f, 1.45f, 0});
        fuse->transform()->SetLocalEulerZ(-25);
        AddSprite(fuse, Sprite::Make(SpriteShape::RoundedSquare, Color::Hex(0xd9c7a1)), {0.16f, 0.6f},
                  kOrderEffect);
        auto* spark = SpriteChild(body, "Spark", Sprite::Make(SpriteShape::Glow, Color(1, 0.9f, 0.4f, 1)),
                                  {0.9f, 0.9f}, kOrderEffect + 3, {0.4f, 1.75f, 0});
        go->AddComponent<ItemBombTNT>()->spriteRenderer = stick;
        auto* tnt = go->AddComponent<Item_TNT>();
        tnt->exParticle = TntBlastTemplate();

        // The fuse burns down: the stick swells and flashes, faster and faster, then blows.
        auto* animator = go->AddComponent<eng::Animator>();
        // The fuse runs in unscaled time, as the bursts of its blast do, so slowed or sped-up play
        // does not change it.
        animator->unscaled = true;
        eng::Transform* bt = body->transform();
        const Color red = Color::Hex(0xe8323c);
        // Puts back scale, colour and spark size, which clears what TNT_ex leaves behind. The sine
        // makes one full turn per loop, so the spark's alpha swings between 0.4 and 1 without a
        // jump where the loop restarts.
        animator->AddState("idle", {0.5f, [bt, stick, spark, red](float t) {
                                        bt->SetLocalScale(1);
                                        stick->sprite.color = red;
                                        spark->transform()->SetLocalScale(1);
                                        spark->color.a = 0.7f + 0.3f * std::sin(t * 6.2832f);
                                    },
                                    true});
        animator->AddState("TNT_ex", {0.7f, [bt, stick, spark, red](float t) {
                                          // Squaring t makes the beats come faster: 40 radians
                                          // give a little over six swings, most of them late. The
                                          // stick whitens by t while beat is above 0.5, so the
                                          // first peak near t = 0.2 is only a fifth of the way to
                                          // white, with scale 1 + 0.024 + 0.06 = 1.084, and the
                                          // last, near 0.99, is almost pure white.
                                          const float beat = std::sin(t * t * 40.f);
                                          bt->SetLocalScale(1 + 0.12f * t + 0.06f * beat);
                                          stick->sprite.color = Color::Lerp(red, Color::White(), beat > 0.5f ? t : 0);
                                          spark->transform()->SetLocalScale(1 + t);
                                      }});
        animator->AddExitTransition("TNT_ex", "idle");
        animator->SetDefaultState("idle");
        // The name check keeps the end of any other clip from setting off the blast; only a fuse
        // that has burnt down spawns it.
        animator->onClipEnd.Subscribe([tnt](const std::string& state) {
            if (state == "TNT_ex") tnt->SpawnExEffect();
        });
    }};
}

eng::Template LightBoltTemplate() {
    return {"Light Bolt", [](GameObject* go) {
        auto* bolt = go->AddComponent<LightBolt>();
        bolt->sortingOrder = kOrderBolt;
    }};
}

void BuildLightBolts(GameObject* parent) {
    GameObject* go = Child(parent, "Light Bolts");
    go->AddComponent<LightBoltManager>()->bolt2D = LightBoltTemplate();
}

// Builds one object straight under the parent, not a template, and returns its animator so that
// the caller can set off the strike.
eng::Animator* BuildThunderLight(GameObject* parent) {
    GameObject* go = Child(parent, "Thunder Light", {0, 0.5f, 0});
    auto* overlay = AddSprite(go, Sprite::Make(SpriteShape::Rect, Color(0.75f, 0.85f, 1, 1)), {12, 12},
                              kOrderFlash + 5);
    // The sprite itself is opaque; the renderer's alpha of 0 keeps the 12 by 12 sheet from
    // covering the field at rest.
    overlay->color.a = 0;
    go->AddComponent<MotionSensitive>();  // the flash over the field; the strike itself goes on
    auto* thunder = go->AddComponent<Thunder>();
    thunder->topY = kTopWallY;
    auto* animator = go->AddComponent<eng::Animator>();
    animator->unscaled = true;
    animator->AddState("idle", {1.f, [overlay](float) { overlay->color.a = 0; }, true});
    // Bolts as it starts, two quick flashes and a fading glow.
    auto struck = std::make_shared<bool>(false);
    // The shared flag lets Strike run once per play although several updates may fall below t =
    // 0.05, the first 45 ms. It is set while t is under 0.5 and cleared in the second half, which
    // readies it for the next play. It is held by a shared pointer so that copies of this function
    // use the same flag.
    animator->AddState("Thunder", {0.9f, [overlay, thunder, struck](float t) {
                                       if (t < 0.05f && !*struck) thunder->Strike();
                                       *struck = t < 0.5f;
                                       float a = 0;
                                       // Alpha steps through 0.55, 0.1 and 0.45, which gives the
                                       // two flashes, then falls in a straight line from 0.45 at t
                                       // = 0.26 to 0 at t = 1; at t = 0.63 it is 0.225.
                                       if (t < 0.08f) a = 0.55f;
                                       else if (t < 0.16f) a = 0.1f;
                                       else if (t < 0.26f) a = 0.45f;
                                       else a = 0.45f * (1 - (t - 0.26f) / 0.74f);
                                       overlay->color.a = a;
                                   }});
    animator->AddTransition("", "Thunder", "Thunder");
    animator->AddExitTransition("Thunder", "idle");
    animator->SetDefaultState("idle");
    // Tells the component that the strike is over once the flash clip has ended, and ignores the
    // end of idle.
    animator->onClipEnd.Subscribe([thunder](const std::string& state) {
        if (state == "Thunder") thunder->ThunderDone();
    });
    return animator;
}

}  // namespace game
