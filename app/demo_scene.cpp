/*
 * Builds a small playable scene in code: a walled field without gravity, a grid of bricks, twelve
 * bouncing balls and a few interface controls. BuildDemoScene sets the camera and the physics
 * rules first, then places the walls, bricks, balls, title and canvas. After it returns, what goes
 * on working from here is callbacks: DemoBrick answers collisions, and two lambdas rewrite labels
 * when the button or the name field changes. Those lambdas outlive the function, so they hold
 * their data through shared or checked references.
 */
#include "app/demo_scene.h"

#include <memory>
#include <string>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_factory.h"

namespace app {

namespace {

using namespace eng;

constexpr int kBallLayer = 8;
constexpr int kWallLayer = 10;

// A brick that counts its hits down and disappears at zero.
class DemoBrick : public Component {
public:
    int hits = 5;
    TextRenderer* label = nullptr;
    void OnCollisionEnter2D(const Collision2D&) override {
        // The count drops before the test, so a brick with 1 hit left is switched off and returns
        // here, and its label never shows 0. The object is deactivated, not destroyed.
        if (--hits <= 0) {
            gameObject()->SetActive(false);
            return;
        }
        if (label) label->text = std::to_string(hits);
    }
};

// Sprite and collider take the same size, so what is seen is what the balls hit.
GameObject* Wall(Scene& scene, const char* name, Vec2 at, Vec2 size) {
    GameObject* w = scene.CreateObject(name);
    w->SetLayer(kWallLayer);
    w->transform()->SetPosition({at.x, at.y, 0});
    auto* sr = w->AddComponent<SpriteRenderer>(Sprite::Make(SpriteShape::Rect, Color::Hex(0x2b3553)), size);
    sr->sortingOrder = 1;
    auto* box = w->AddComponent<BoxCollider2D>(size);
    // Full bounce and no friction, as on the bricks and balls: nothing here pushes a ball after
    // its launch, so speed lost at a wall would not come back.
    box->bounciness = 1;
    box->friction = 0;
    return w;
}

}  // namespace

void BuildDemoScene(Scene& scene) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->AddComponent<Camera>();
    PhysicsWorld::Of(&scene)->SetGravity({0, 0});
    // Bricks share the wall layer, so this one rule lets balls pass through each other while they
    // still strike walls and bricks.
    PhysicsWorld::Of(&scene)->IgnoreLayerCollision(kBallLayer, kBallLayer, true);

    // The corners are closed: the top wall and the floor are 5.7 wide and reach x = 2.85, which is
    // also the outer face of the side walls (2.75 plus half of 0.2).
    Wall(scene, "Left Wall", {-2.75f, 0}, {0.2f, 10});
    Wall(scene, "Right Wall", {2.75f, 0}, {0.2f, 10});
    Wall(scene, "Top Wall", {0, 4.9f}, {5.7f, 0.2f});
    Wall(scene, "Floor", {0, -4.9f}, {5.7f, 0.2f});

    const Color palette[] = {Color::Hex(0xff5e7e), Color::Hex(0xffb347), Color::Hex(0x5ee0a0),
                             Color::Hex(0x4fc3f7), Color::Hex(0xb388ff)};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) {
            // Leaves diagonal gaps for the balls to get through: row 0 has no brick in columns 0,
            // 3 and 6, row 1 none in columns 2 and 5.
            if ((row + col) % 3 == 0) continue;
            GameObject* b = scene.CreateObject("Brick");
            b->SetLayer(kWallLayer);
            b->transform()->SetPosition({-2.1f + col * 0.7f, 3.6f - row * 0.7f, 0});
            b->AddComponent<SpriteRenderer>(Sprite::Make(SpriteShape::RoundedSquare, palette[(row + col) % 5]),
                                            Vec2{0.62f, 0.62f});
            auto* box = b->AddComponent<BoxCollider2D>(Vec2{0.62f, 0.62f});
            box->bounciness = 1;
            box->friction = 0;
            auto* brick = b->AddComponent<DemoBrick>();
            // Row 1, column 3 gives 3 + 10 % 9 = 4 hits, and row 1, column 1 gives 3 + 8 % 9 = 11.
            // Set before the label is made, because the label's first text is read from it.
            brick->hits = 3 + (row * 7 + col) % 9;
            GameObject* l = scene.CreateObject("Label", b);
            brick->label = l->AddComponent<TextRenderer>(std::to_string(brick->hits), 0.22f);
            brick->label->sortingOrder = 3;
            brick->label->bold = true;
        }

    for (int i = 0; i < 12; ++i) {
        GameObject* ball = scene.CreateObject("Ball");
        ball->SetLayer(kBallLayer);
        ball->transform()->SetPosition({Random::Range(-2.f, 2.f), Random::Range(-4.f, -1.f), 0});
        auto* glow = ball->AddComponent<SpriteRenderer>(Sprite::Make(SpriteShape::Glow, Color::Hex(0x9ad8ff, 0.5f)),
                                                        Vec2{0.5f, 0.5f});
        glow->sortingOrder = 4;
        GameObject* core = scene.CreateObject("Core", ball);
        core->AddComponent<SpriteRenderer>(Sprite::Make(SpriteShape::Circle), Vec2{0.2f, 0.2f})->sortingOrder = 5;
        auto* rb = ball->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetBullet(true);
        // The radius matches the core sprite, 0.2 across; the wider glow is only drawn and touches
        // nothing.
        auto* c = ball->AddComponent<CircleCollider2D>(0.1f);
        c->bounciness = 1;
        c->friction = 0;
        // The angle is in radians and stays clear of 0 and pi, so each ball starts upwards with a
        // speed of 7. At 0.3 the velocity is about (6.7, 2.1); a level start would only swing
        // between the side walls.
        float a = Random::Range(0.3f, 2.8f);
        rb->SetVelocity({std::cos(a) * 7.f, std::sin(a) * 7.f});
    }

    GameObject* title = scene.CreateObject("Title");
    title->transform()->SetPosition({0, -2.6f, 0});
    auto* t = title->AddComponent<TextRenderer>("Rowbreaker engine demo", 0.25f);
    t->sortingLayer = 1;

    // Interface controls over the field: a button counting its clicks into a label, and a name
    // field greeting whoever types into it.
    GameObject* canvas = UIFactory::MakeCanvas(scene)->gameObject();
    Button* button = UIFactory::MakeButton(canvas, "ClickButton", "Click me", {2.2f, 0.6f},
                                           {-1.3f, -4.3f});
    Label* count = UIFactory::MakeLabel(canvas, "ClickCount", "Clicks: 0", {2.2f, 0.6f}, 0.26f,
                                        {1.3f, -4.3f});
    // The counter is shared because the handler runs long after this function's locals are gone.
    auto clicks = std::make_shared<int>(0);
    Ref<Label> countRef(count);
    button->onClick += [clicks, countRef] {
        ++*clicks;
        if (Label* l = countRef.Get()) l->text = "Clicks: " + std::to_string(*clicks);
    };
    InputField* name = UIFactory::MakeInputField(canvas, "NameField", {4.6f, 0.55f}, {0, -3.5f},
                                                 "Type your name");
    name->characterLimit = 24;
    Label* greeting = UIFactory::MakeLabel(canvas, "Greeting", "Hello!", {4.6f, 0.4f}, 0.22f,
                                           {0, -3.0f});
    Ref<Label> greetingRef(greeting);
    name->onValueChanged += [greetingRef](const std::string& text) {
        if (Label* l = greetingRef.Get()) l->text = text.empty() ? "Hello!" : "Hello, " + text + "!";
    };
}

}  // namespace app
