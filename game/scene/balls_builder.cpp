/*
 * Assembles the part of the scene that balls are played with: floor, launcher, aiming aids, ball
 * return, level-clear effect and, on request, an automatic player. BuildBalls measures the field
 * and settles the floor first, because the launcher's position depends on both, then creates the
 * components and joins them by setting their pointers. Balls, return markers, tokens and "+1"
 * labels are only described here, as templates whose functions equip an object when one is made.
 * Walls, board and managers are used if they exist already, so they should be built earlier.
 */
#include "game/scene/balls_builder.h"

#include <algorithm>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/pool/template.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/shop/ball_skin.h"
#include "game/shop/skin_painter.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/prefs.h"
#include "game/balls/auto_player.h"
#include "game/balls/ball.h"
#include "game/balls/ball_add_label.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/ball_layers.h"
#include "game/balls/ball_return.h"
#include "game/balls/effect_manager.h"
#include "game/balls/fake_ball.h"
#include "game/balls/return_ball.h"
#include "game/balls/tutorial_manager.h"
#include "game/board/block_spawner.h"
#include "game/board/border_controller.h"
#include "game/core/game_core_manager.h"
#include "game/core/hash_const.h"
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

namespace {

// The aiming lines are tiled dotted sprites drawn at this scale: 6.5 sprite units make one
// world unit, so a line of size (0.5, n) shows n / 6.5 units of dots 0.077 units wide.
constexpr float kLineScale = 1.f / 6.5f;
// The sprites are one unit wide, so the resting ball and its ghost appear 0.2 units wide.
constexpr float kBallScale = 0.2f;
constexpr float kLauncherLift = 0.15f;  // launch point above the floor

// Both walls are looked up by these exact names. The two strings differ in spelling, and each must
// stay equal to the name of its object.
const char* const kLeftWall = "Left Wall (x Auto Set, Dont Change Y)";
const char* const kRightWall = "Right Wall (x Auto Set, Dont Chang Y)";

GameObject* Child(eng::Scene& scene, GameObject* parent, const char* name, Vec3 local = {}) {
    GameObject* go = scene.CreateObject(name, parent);
    go->transform()->SetLocalPosition(local);
    return go;
}

struct FieldExtent {
    // The fallback field: 5.625 units wide, centred on x 0, with its lower edge at -5.
    float left = -2.8125f, right = 2.8125f, bottom = -5.f;
};

FieldExtent ReadField(eng::Scene& scene) {
    FieldExtent f;
    if (eng::Camera* cam = eng::Camera::main()) {
        eng::WorldRect r = cam->worldRect();
        // A camera whose view has no width yet is ignored and the defaults stay.
        if (r.width() > 0) {
            f.left = r.xMin;
            f.right = r.xMax;
            f.bottom = r.yMin;
        }
    }
    // The side walls stand just outside the field edges once placed.
    if (GameObject* l = scene.Find(kLeftWall)) f.left = std::max(f.left, l->transform()->position().x);
    // A wall can only narrow the field: with the edge at 2.8125, a wall at 2.5 moves it to 2.5 and
    // one at 3 changes nothing.
    if (GameObject* r = scene.Find(kRightWall))
        f.right = std::min(f.right, r->transform()->position().x);
    // Walls that have not been placed yet can stand on the same spot. Both at x 0 would give a
    // field of width 0, so below a width of 1 the measurement is dropped, bottom edge included,
    // for the defaults.
    if (f.right - f.left < 1.f) f = FieldExtent{};
    return f;
}

// The floor: the board's bottom wall when it has one, else made here and handed to the board.
GameObject* BuildFloor(eng::Scene& scene, GameSceneRoots& roots, BlockSpawner* board,
                       const FieldExtent& field) {
    GameObject* floor = nullptr;
    // The board's own wall comes first, then one found by name, so an existing floor is equipped
    // and a second one is not laid over it.
    if (board && board->bottomWall) floor = board->bottomWall->gameObject();
    if (!floor) floor = scene.Find("Bottom Wall");
    if (!floor) {
        // With the default field this puts the floor line at -5 + 1.3 = -3.7.
        floor = Child(scene, roots.field, "Bottom Wall", {0, field.bottom + 1.3f, 0});
        if (board) board->bottomWall = floor->transform();
    }
    // Filled in only when empty, so a wall the border controller already has is left as it is.
    if (board && board->borderController && !board->borderController->bottomWall)
        board->borderController->bottomWall = floor->transform();
    floor->SetLayer(kFloorLayer);
    // Solid for balls: its top edge is the floor line.
    auto* solid = floor->AddComponent<eng::BoxCollider2D>(Vec2{40, 1});
    // One unit high and centred 0.5 below the object, the box spans -1 to 0, which puts its top
    // exactly at the object's own y. BuildBalls relies on that when it takes this y as the floor
    // line.
    solid->offset = {0, -0.5f};
    solid->friction = 0;
    solid->bounciness = 0;
    // A trigger for the falling tokens, reaching a little above the line.
    auto* trigger = floor->AddComponent<eng::BoxCollider2D>(Vec2{40, 1});
    // Spans -0.8 to 0.2, so a token is noticed up to 0.2 units before its edge reaches the line.
    trigger->offset = {0, -0.3f};
    trigger->isTrigger = true;
    return floor;
}

eng::Template BallTemplate() {
    return {"Ball", [](GameObject* go) {
                go->SetLayer(kBallLayer);
                auto* rb = go->AddComponent<eng::Rigidbody2D>();
                // With no gravity, damping or spin, a ball in flight keeps its speed and heading
                // between contacts.
                rb->SetGravityScale(0);
                // Continuous collision: without it, a small fast ball could pass through a block
                // between two physics steps.
                rb->SetBullet(true);
                rb->SetMass(1);
                rb->SetFreezeRotation(true);
                rb->SetLinearDamping(0);
                // A radius of 0.5 matches the one-unit sprite, so picture and collider stay the
                // same size at whatever scale the object gets.
                auto* col = go->AddComponent<eng::CircleCollider2D>(0.5f);
                // Full bounce without friction keeps the speed and mirrors the angle at a wall,
                // which is what an aiming line can predict.
                col->bounciness = 1;
                col->friction = 0;
                auto skins = BallSkinSprites();
                auto* body = AddSprite(go, skins[0], {1, 1}, 6);
                // The glow is a child, so it follows the ball's position and scale; its order 5
                // puts it behind the body at 6.
                GameObject* glow = go->scene()->CreateObject("Glow", go);
                auto* g = AddSprite(glow, Sprite::Make(SpriteShape::Glow, Color::Hex(0x9fe8ff)),
                                    {2.6f, 2.6f}, 5);
                g->color = Color(1, 1, 1, 0.8f);
                auto* painter = go->AddComponent<SkinPainter>();
                painter->body = body;
                painter->glow = g;
                auto* ball = go->AddComponent<Ball>();
                ball->ballRenderer = body;
                // Moved only after skins[0] has been used for the body. The list must hold at
                // least one sprite, since that first entry is read without a check.
                ball->sprites = std::move(skins);
            }};
}

eng::Template MarkerTemplate() {
    return {"Return Ball", [](GameObject* go) {
                auto skins = BallSkinSprites();
                // The marker has no body or collider: it is only a picture, and its order 1 keeps
                // it behind the balls and tokens.
                auto* r = AddSprite(go, skins[0], {1, 1}, 1);
                go->AddComponent<SkinPainter>()->body = r;
                auto* marker = go->AddComponent<ReturnBall>();
                marker->sprite = r;
                marker->ball = std::move(skins);
                marker->color = Color(1, 1, 1, 0.7f);
            }};
}

eng::Template TokenTemplate() {
    return {"Fake Ball", [](GameObject* go) {
                go->SetLayer(kTokenLayer);
                auto* rb = go->AddComponent<eng::Rigidbody2D>();
                // Unlike a ball, a token falls.
                rb->SetGravityScale(1);
                rb->SetFreezeRotation(true);
                auto* col = go->AddComponent<eng::CircleCollider2D>(0.5f);
                // As a trigger it reports contacts but is not stopped by them, so the floor's
                // solid box does not hold it up; its fall has to be ended by code that reacts to
                // the contact.
                col->isTrigger = true;
                auto skins = BallSkinSprites();
                auto* r = AddSprite(go, skins[0], {1, 1}, 7);
                go->AddComponent<SkinPainter>()->body = r;
                auto* token = go->AddComponent<FakeBall>();
                token->spriteRenderer = r;
                token->ball = std::move(skins);
            }};
}

eng::Template AddLabelTemplate() {
    return {"Ball Add Text", [](GameObject* go) {
                auto* text = go->AddComponent<eng::TextRenderer>("+1", 0.22f);
                text->bold = true;
                text->color = Color::Hex(0x7dffb0);
                text->outlineWidth = 0.02f;
                // Above the balls at 6 and the tokens at 7, so the label stays readable where they
                // crowd together.
                text->sortingOrder = 20;
                go->AddComponent<BallAddLabel>()->label = text;
            }};
}

// Seats the launcher on the floor when the scene first runs. The board lays out the field
// (and moves the floor) when it first runs, which is after this builder placed the launcher;
// this runs after the board, so the launcher stands on the final floor line from the first
// frame, in the menus as well as in a game.
class SeatOnFloor : public eng::Component {
public:
    eng::Transform* floor = nullptr;
    float lift = 0;
    void Start() override {
        if (!floor) return;
        // Only y is replaced. The x comes from the stored launch point and must survive the
        // seating.
        Vec3 p = transform()->position();
        transform()->SetPosition({p.x, floor->position().y + lift, p.z});
    }
};

// A dotted aiming line on its own object, drawn upwards from its transform.
SpriteRenderer* BuildLine(eng::Scene& scene, GameObject* parent, const char* name, Color c) {
    GameObject* go = Child(scene, parent, name);
    go->transform()->SetLocalScale(kLineScale);
    auto* r = AddSprite(go, Sprite::Make(SpriteShape::DottedLine, c), {0.5f, 0.5f}, 3);
    // The pivot is at the middle of the lower end, so a longer line grows away from the launcher
    // and a turn swings it about its start.
    r->pivot = {0.5f, 0.f};
    // Lines start hidden; the launcher gets only the renderer and reaches the object through it.
    go->SetActive(false);
    return r;
}

}  // namespace

std::vector<Sprite> BallSkinSprites() { return BallSkinBodies(); }

void BuildBalls(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions& options) {
    if (!roots.field) roots.field = scene.CreateObject("Field");
    SetUpBallLayers();

    // The instance may not be set yet while the scene is being built, so the board is also looked
    // up by name. If both fail, `board` stays null and the steps below go on without it.
    BlockSpawner* board = BlockSpawner::instance;
    if (!board)
        if (GameObject* b = scene.Find("Board")) board = b->GetComponent<BlockSpawner>();
    FieldExtent field = ReadField(scene);
    GameObject* floor = BuildFloor(scene, roots, board, field);
    float floorY = floor->transform()->position().y;

    // The launcher, at the stored launch point.
    float rootX = std::clamp(eng::Prefs::GetFloat(HashConst::RootPos), field.left + 0.2f,
                             field.right - 0.2f);
    // The stored x is kept 0.2 inside the edges: in the default field 3 becomes 2.6125. ReadField
    // returns a width of at least 1, so the lower limit of the clamp stays below the upper one, as
    // std::clamp requires.
    GameObject* lo = Child(scene, roots.field, "Ball Launcher", {rootX, floorY + kLauncherLift, 0});
    auto* seat = lo->AddComponent<SeatOnFloor>();
    // The transform is handed over, not the height just read, so that the seat sees where the
    // floor stands after the board has moved it.
    seat->floor = floor->transform();
    seat->lift = kLauncherLift;
    auto* launcher = lo->AddComponent<BallLauncher>();
    launcher->blockSpawner = board;
    // Filled before the parts below, because the resting ball and the ghost take their first
    // picture from sprites[0].
    launcher->sprites = BallSkinSprites();
    launcher->dotSize = 0.5f;
    launcher->delayLauchBalls = 0.15f;
    launcher->ballTemplate = BallTemplate();
    launcher->fakeBallTemplate = TokenTemplate();

    GameObject* rest = Child(scene, lo, "Launcher Ball");
    rest->transform()->SetLocalScale(kBallScale);
    launcher->ballLauncherSpr = AddSprite(rest, launcher->sprites[0], {1, 1}, 6);
    // Being a child of the scaled ball, the glow shrinks with it: 2.6 * 0.2 gives 0.52 units
    // across.
    GameObject* restGlow = Child(scene, rest, "Glow");
    auto* restGlowR =
        AddSprite(restGlow, Sprite::Make(SpriteShape::Glow, Color::Hex(0x9fe8ff)), {2.6f, 2.6f}, 5);
    restGlowR->color = Color(1, 1, 1, 0.8f);
    // The painter gets the same renderer that the launcher holds, so both act on one picture; the
    // ghost further down has a painter without a glow.
    auto* restPainter = rest->AddComponent<SkinPainter>();
    restPainter->body = launcher->ballLauncherSpr;
    restPainter->glow = restGlowR;

    launcher->dottedLine = BuildLine(scene, lo, "Dotted Line", Color(1, 1, 1, 0.85f));
    launcher->subDottedLine = BuildLine(scene, lo, "Sub Dotted Line", Color(1, 1, 1, 0.5f));

    GameObject* ghost = Child(scene, lo, "Sub Launcher");
    ghost->transform()->SetLocalScale(kBallScale);
    // Order 4 and an alpha of 0.45 keep the ghost behind the resting ball at 6 and easy to tell
    // from it.
    launcher->subLauncher = AddSprite(ghost, launcher->sprites[0], {1, 1}, 4);
    launcher->subLauncher->color = Color(1, 1, 1, 0.45f);
    ghost->AddComponent<SkinPainter>()->body = launcher->subLauncher;
    ghost->SetActive(false);

    // The arrow turns about the launcher; its head sits above the resting ball.
    GameObject* arrow = Child(scene, lo, "Arrow Launcher");
    launcher->arrowLauncher =
        AddSprite(arrow, Sprite::Make(SpriteShape::Rect, Color(1, 1, 1, 0.9f)), {0.035f, 0.22f}, 4);
    // The pivot lies below the sprite: 0.75 * 0.22 puts the shaft's lower end 0.165 above the
    // launcher and its upper end at 0.385, just under the head at 0.39. Changing the length means
    // moving the head too.
    launcher->arrowLauncher->pivot = {0.5f, -0.75f};
    GameObject* head = Child(scene, arrow, "Head", {0, 0.39f, 0});
    // Turning by -135 degrees takes the diagonal that points down and left, at 225 degrees, to 90,
    // straight up along the shaft. The head is a child of the arrow, so it follows when the arrow
    // turns.
    head->transform()->SetLocalEulerZ(-135.f);
    AddSprite(head, Sprite::Make(SpriteShape::TriangleBL, Color(1, 1, 1, 0.9f)), {0.12f, 0.12f}, 4);
    arrow->SetActive(false);

    GameObject* count = Child(scene, lo, "Ball Count", {0, -0.36f, 0});
    launcher->ballCountTxt = count->AddComponent<eng::TextRenderer>("", 0.17f);
    launcher->ballCountTxt->bold = true;
    launcher->ballCountTxt->sortingOrder = 8;

    GameObject* puff = Child(scene, lo, "Launch Particle");
    auto* ps = puff->AddComponent<eng::ParticleSystem>();
    // Off, so the puff waits to be played and does not burst when the scene starts.
    ps->playOnAwake = false;
    ps->burstCount = 18;
    ps->lifetime = 0.55f;
    ps->startSpeedMin = 0.8f;
    ps->startSpeedMax = 2.2f;
    ps->startSize = 0.11f;
    // Size and alpha both run down to 0 over the 0.55 seconds, so the particles fade out instead
    // of vanishing at once.
    ps->endSize = 0.f;
    ps->startColor = Color::Hex(0xbff4ff);
    ps->endColor = Color(0.25f, 0.85f, 1.f, 0.f);
    ps->sortingOrder = 9;
    launcher->ballLaucherParitcle = ps;

    // Ring and text are children of the hint, so switching that one object shows or hides both,
    // and both move with the launcher.
    GameObject* hint = Child(scene, lo, "Tutorial Hint");
    GameObject* ring = Child(scene, hint, "Ring");
    AddSprite(ring, Sprite::Make(SpriteShape::Circle, Color(1, 1, 1, 0.6f), "ring", 0.12f),
              {0.46f, 0.46f}, 7);
    GameObject* tip = Child(scene, hint, "Text", {0, 0.75f, 0});
    auto* tipText = tip->AddComponent<eng::TextRenderer>("Drag to aim, release to shoot", 0.15f);
    tipText->color = Color(1, 1, 1, 0.85f);
    tipText->sortingOrder = 7;
    hint->AddComponent<TutorialManager>();

    // The floor counts the balls and tokens back.
    auto* ballReturn = floor->AddComponent<BallReturn>();
    // The component sits on the floor object because the two colliders are there, and it is set up
    // this late because it needs the finished launcher.
    ballReturn->ballLauncher = launcher;
    ballReturn->fakeBall = MarkerTemplate();
    ballReturn->ballAddObj = AddLabelTemplate();

    // The level-clear celebration.
    GameObject* effects = Child(scene, roots.field, "Effects", {0, 0, 0});
    auto* effectManager = effects->AddComponent<EffectManager>();
    GameObject* blast = Child(scene, effects, "Dollar Bill Blast");
    auto* blastPs = blast->AddComponent<eng::ParticleSystem>();
    blastPs->playOnAwake = false;
    blastPs->burstCount = 60;
    blastPs->lifetime = 1.6f;
    blastPs->startSpeedMin = 2.f;
    blastPs->startSpeedMax = 5.f;
    blastPs->startSize = 0.16f;
    blastPs->endSize = 0.06f;
    // Pulls the stars back down within their life: one shot straight up at 5 rises for 1.25 of its
    // 1.6 seconds, to about 3.1 units, and then starts to fall.
    blastPs->gravity = {0, -4.f};
    blastPs->particleShape = SpriteShape::Star;
    blastPs->startColor = Color::Hex(0xffe14a);
    blastPs->endColor = Color(0.45f, 1.f, 0.5f, 0.f);
    blastPs->sortingOrder = 30;
    // The object is off and playOnAwake is false, so showing the blast takes both switching it on
    // and playing it.
    blast->SetActive(false);
    effectManager->dollarBillBlastPar = blastPs;

    // The instance is asked only when `roots` has no managers object. A managers object without
    // the component ends the search, and the launcher is then not handed over.
    if (GameCoreManager* core = roots.managers ? roots.managers->GetComponent<GameCoreManager>()
                                               : GameCoreManager::instance)
        core->ballLauncher = launcher;

    if (options.autoplay) {
        auto* bot = lo->AddComponent<AutoPlayer>();
        bot->launcher = launcher;
        bot->turnLimit = options.turns;
        // With a limit of 20 turns the player starts again after a lost game and so can reach the
        // limit; with 0 it does not restart.
        bot->restartOnGameOver = options.turns > 0;
    }
}

}  // namespace game
