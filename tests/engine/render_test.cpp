// Drawing: camera conversions, where the offscreen back end puts sprites and text, sorting,
// fill amounts, text caching, particles and the animator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/surface_blend.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

using namespace eng;

namespace {

const Color kBackground = Color::Hex(0x101020);
const Color kRed = Color::Hex(0xff0000);
const Color kGreen = Color::Hex(0x00ff00);
const Color kBlue = Color::Hex(0x0000ff);

struct Rgb {
    int r, g, b;
};

Rgb ToRgb(Color c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; }

bool Near(Rgb a, Rgb b, int tol = 8) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::ostream& operator<<(std::ostream& o, Rgb c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// A scene drawn offscreen through a main camera.
struct Offscreen {
    Scene scene;
    RenderSystem* rs;
    Camera* cam;

    explicit Offscreen(int w = 540, int h = 960) {
        rs = scene.AddSystem<RenderSystem>();
        EXPECT_TRUE(rs->OpenOffscreen(w, h)) << rs->error();
        cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
        cam->backgroundColor = kBackground;
    }

    SpriteRenderer* Sprite(SpriteShape shape, Color c, Vec3 at, Vec2 size = {1, 1},
                           int order = 0) {
        GameObject* go = scene.CreateObject("sprite");
        go->transform()->SetPosition(at);
        auto* sr = go->AddComponent<SpriteRenderer>(Sprite::Make(shape, c), size);
        sr->sortingOrder = order;
        return sr;
    }

    // The colour under a world point in the last capture.
    Rgb At(const PixelImage& img, Vec2 world) const {
        Vec3 s = cam->WorldToScreenPoint(Vec3(world));
        PixelRect vp = Screen::viewport();
        int x = vp.x + int(std::floor(s.x));
        int y = img.height - 1 - (vp.y + int(std::floor(s.y)));
        const std::uint8_t* p = img.At(x, y);
        return {p[0], p[1], p[2]};
    }
};

int CountBright(const PixelImage& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x)
            if (img.At(x, y)[0] > 128) ++n;
    return n;
}

}  // namespace

TEST(Camera, ScreenCornersMapToTheTenUnitHighPlayArea) {
    struct Case {
        int w, h;
        Vec2 camPos;
    };
    for (Case c : {Case{540, 960, {0, 0}}, Case{1280, 720, {0, 0}}, Case{540, 1400, {1.5f, -2}}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Offscreen o(c.w, c.h);
        o.cam->transform()->SetPosition({c.camPos.x, c.camPos.y, -10});
        float halfW = 5 * 9.f / 16.f;
        EXPECT_NEAR(o.cam->pixelHeight() / float(o.cam->pixelWidth()), 16.f / 9.f, 0.01f);
        Vec3 lo = o.cam->ScreenToWorldPoint({0, 0, 10});
        Vec3 hi = o.cam->ScreenToWorldPoint(
            {float(o.cam->pixelWidth()), float(o.cam->pixelHeight()), 0});
        EXPECT_NEAR(lo.x, c.camPos.x - halfW, 1e-2f);
        EXPECT_NEAR(lo.y, c.camPos.y - 5, 1e-4f);
        EXPECT_NEAR(lo.z, 0, 1e-5f);  // camera z + 10
        EXPECT_NEAR(hi.x, c.camPos.x + halfW, 1e-2f);
        EXPECT_NEAR(hi.y, c.camPos.y + 5, 1e-4f);
        Vec3 back = o.cam->WorldToScreenPoint({c.camPos.x + halfW, c.camPos.y - 5, 0});
        EXPECT_NEAR(back.x, o.cam->pixelWidth(), 0.05f);
        EXPECT_NEAR(back.y, 0, 1e-3f);
        EXPECT_NEAR(back.z, 10, 1e-5f);
        WorldRect r = o.cam->worldRect();
        EXPECT_NEAR(r.height(), 10, 1e-4f);
    }
}

TEST(Screen, ABottomInsetKeepsTheWholePlayAreaAboveItsStripWhereItsOwnLayerIsDrawn) {
    Offscreen o;
    Screen::SetBottomInset(0.1f);  // 96 of 960 pixels
    PixelRect vp = Screen::viewport();
    EXPECT_EQ(vp.w * 16, vp.h * 9) << "still exactly 9:16";
    EXPECT_GE(vp.y, 96) << "above the strip";
    EXPECT_LE(vp.y + vp.h, 960);
    EXPECT_EQ(Screen::insetRect(), (PixelRect{0, 0, 540, 96}));
    o.rs->insetColor = kGreen;
    o.rs->insetCentre = {0, -100};
    // Drawn at the strip's middle, and never in the play area.
    o.Sprite(SpriteShape::Rect, kRed, {0, -100, 0}, {0.4f, 0.4f})->sortingLayer = SortingLayer::BottomInset;
    o.Sprite(SpriteShape::Rect, kBlue, {0, 0, 0}, {0.4f, 0.4f})->sortingLayer = SortingLayer::BottomInset;
    PixelImage img = o.rs->Capture();
    auto px = [&](int x, int yFromBottom) {
        const std::uint8_t* p = img.At(x, img.height - 1 - yFromBottom);
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(Near(px(270, 48), ToRgb(kRed))) << px(270, 48);
    EXPECT_TRUE(Near(px(20, 48), ToRgb(kGreen))) << px(20, 48);
    EXPECT_TRUE(Near(o.At(img, {0, 0}), ToRgb(kBackground))) << o.At(img, {0, 0});
    Screen::SetBottomInset(0);
    EXPECT_EQ(Screen::viewport(), (PixelRect{0, 0, 540, 960}));
}

TEST(Screen, PlayAreaIsCentredWithBarsAndWindowPointsMapIntoIt) {
    PixelRect wide = Screen::FitViewport(1280, 720);
    EXPECT_EQ(wide, (PixelRect{437, 0, 405, 720}));
    PixelRect tall = Screen::FitViewport(540, 1200);
    EXPECT_EQ(tall, (PixelRect{0, 120, 540, 960}));

    Scene scene;  // resets Screen
    Screen::SetWindowSize(1280, 720);
    float sx, sy;
    // The window's top-left of the play area (window y grows downwards) is screen (0, h).
    Screen::WindowToScreen(437, 0, sx, sy);
    EXPECT_FLOAT_EQ(sx, 0);
    EXPECT_FLOAT_EQ(sy, 720);
    Screen::WindowToScreen(437 + 405, 720, sx, sy);
    EXPECT_FLOAT_EQ(sx, 405);
    EXPECT_FLOAT_EQ(sy, 0);

    // Any window, a sliver included, shows exactly the same world: 5.625 by 10 units.
    for (auto [w, h] : {std::pair{541, 961}, {1000, 3}, {3, 1000}, {1, 1}, {997, 1999}, {180, 320}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::SetWindowSize(w, h);
        PixelRect vp = Screen::viewport();
        EXPECT_EQ(vp.w * 16, vp.h * 9);
        EXPECT_GE(vp.w, 9);
        if (w >= 9 && h >= 16) {
            EXPECT_LE(vp.w, w);
            EXPECT_LE(vp.h, h);
            EXPECT_TRUE(vp.w + 9 > w || vp.h + 16 > h) << "the largest that fits";
        }
        Camera* cam = scene.CreateObject("cam")->AddComponent<Camera>();
        WorldRect r = cam->worldRect();
        EXPECT_NEAR(r.width(), 5.625f, 1e-5f);
        EXPECT_NEAR(r.height(), 10, 1e-5f);
    }
    // A minimised window (no size) keeps the last picture.
    Screen::SetWindowSize(540, 960);
    Screen::SetWindowSize(0, 0);
    EXPECT_EQ(Screen::viewport(), (PixelRect{0, 0, 540, 960}));
}

TEST(RenderOffscreen, DrawsSpritesWhereTheCameraSaysInSortingOrder) {
    Offscreen o;
    o.cam->transform()->SetPosition({1, 1, -10});  // the view follows the camera
    o.Sprite(SpriteShape::Rect, kRed, {0, 0, 0}, {1, 1});
    // Overlapping pair: the higher order wins although it was created first.
    o.Sprite(SpriteShape::Rect, kGreen, {2, 2, 0}, {1, 1}, 5);
    o.Sprite(SpriteShape::Rect, kBlue, {2, 2, 0}, {1, 1}, 1);
    // The interface layer is above every world order.
    SpriteRenderer* ui = o.Sprite(SpriteShape::Rect, kBlue, {0, 3, 0}, {0.5f, 0.5f}, -100);
    ui->sortingLayer = SortingLayer::Interface;
    o.Sprite(SpriteShape::Rect, kGreen, {0, 3, 0}, {1, 1}, 100);
    // Switched off objects and disabled renderers are not drawn.
    o.Sprite(SpriteShape::Rect, kGreen, {-1, -1, 0})->gameObject()->SetActive(false);
    o.Sprite(SpriteShape::Rect, kGreen, {1, -2, 0})->SetEnabled(false);

    PixelImage img = o.rs->Capture();
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    EXPECT_TRUE(Near(o.At(img, {0, 0}), ToRgb(kRed))) << o.At(img, {0, 0});
    EXPECT_TRUE(Near(o.At(img, {0.4f, -0.4f}), ToRgb(kRed)));
    EXPECT_TRUE(Near(o.At(img, {0.6f, 0}), ToRgb(kBackground)));
    EXPECT_TRUE(Near(o.At(img, {2, 2}), ToRgb(kGreen)));
    EXPECT_TRUE(Near(o.At(img, {0, 3}), ToRgb(kBlue)));
    EXPECT_TRUE(Near(o.At(img, {0, 3.4f}), ToRgb(kGreen)));
    EXPECT_TRUE(Near(o.At(img, {-1, -1}), ToRgb(kBackground)));
    EXPECT_TRUE(Near(o.At(img, {1, -2}), ToRgb(kBackground)));
}

TEST(RenderOffscreen, ShapesPivotRotationScaleAndFill) {
    Offscreen o;
    // A right triangle with the right angle bottom-left covers that corner only.
    o.Sprite(SpriteShape::TriangleBL, kRed, {-1.5f, 3, 0}, {1, 1});
    // A circle leaves its bounding box corners empty.
    o.Sprite(SpriteShape::Circle, kRed, {1.5f, 3, 0}, {1, 1});
    // Pivot at the bottom centre, rotated a quarter turn clockwise: grows to the right.
    SpriteRenderer* bar = o.Sprite(SpriteShape::Rect, kGreen, {-2, 0, 0}, {0.2f, 2});
    bar->pivot = {0.5f, 0};
    bar->transform()->SetEulerZ(-90);
    // Scale doubles the size.
    SpriteRenderer* big = o.Sprite(SpriteShape::Rect, kBlue, {1.5f, 0, 0}, {0.5f, 0.5f});
    big->transform()->SetLocalScale(2);
    // Horizontal fill shows the left part only.
    SpriteRenderer* h = o.Sprite(SpriteShape::Rect, kRed, {0, -2.5f, 0}, {2, 0.5f});
    h->fillAmount = 0.25f;
    // Radial fill, clockwise from the top: a quarter shows the top-right quadrant.
    SpriteRenderer* r = o.Sprite(SpriteShape::Rect, kGreen, {0, -4, 0}, {1, 1});
    r->fillAmount = 0.25f;
    r->fillMethod = FillMethod::Radial360;

    PixelImage img = o.rs->Capture();
    auto bg = ToRgb(kBackground);
    EXPECT_TRUE(Near(o.At(img, {-1.9f, 2.6f}), ToRgb(kRed)));
    EXPECT_TRUE(Near(o.At(img, {-1.1f, 3.4f}), bg));
    EXPECT_TRUE(Near(o.At(img, {1.5f, 3}), ToRgb(kRed)));
    EXPECT_TRUE(Near(o.At(img, {1.1f, 3.4f}), bg));
    EXPECT_TRUE(Near(o.At(img, {-0.2f, 0}), ToRgb(kGreen)));
    EXPECT_TRUE(Near(o.At(img, {-2, 0.5f}), bg));
    EXPECT_TRUE(Near(o.At(img, {1.5f + 0.45f, 0.45f}), ToRgb(kBlue)));
    EXPECT_TRUE(Near(o.At(img, {-0.8f, -2.5f}), ToRgb(kRed)));
    EXPECT_TRUE(Near(o.At(img, {0.2f, -2.5f}), bg));
    EXPECT_TRUE(Near(o.At(img, {0.25f, -3.75f}), ToRgb(kGreen)));
    EXPECT_TRUE(Near(o.At(img, {-0.25f, -3.75f}), bg));
    EXPECT_TRUE(Near(o.At(img, {0.25f, -4.25f}), bg));
}

// Each procedural shape covers the parts of its box its name says and leaves the others empty.
TEST(RenderOffscreen, EveryShapeFillsItsOwnPartOfItsBox) {
    struct Case {
        const char* name;
        SpriteShape shape;
        Vec2 size;
        std::vector<Vec2> filled, empty;  // offsets from the centre, in world units
    };
    const float c = 0.35f;  // towards a corner of a unit box, clear of the diagonal
    const std::vector<Case> cases = {
        {"TriangleBL", SpriteShape::TriangleBL, {1, 1}, {{-c, -c}}, {{c, c}}},
        {"TriangleBR", SpriteShape::TriangleBR, {1, 1}, {{c, -c}}, {{-c, c}}},
        {"TriangleTL", SpriteShape::TriangleTL, {1, 1}, {{-c, c}}, {{c, -c}}},
        {"TriangleTR", SpriteShape::TriangleTR, {1, 1}, {{c, c}}, {{-c, -c}}},
        {"RoundedSquare", SpriteShape::RoundedSquare, {1, 1}, {{0, 0}, {0.45f, 0}, {0, -0.45f}},
         {{0.48f, 0.48f}, {-0.48f, -0.48f}}},
        {"Star", SpriteShape::Star, {1, 1}, {{0, 0}, {0, 0.4f}}, {{0.45f, 0.45f}, {-0.45f, -0.45f}}},
        // Dots as wide as the line, one every two widths from the bottom: at -1.8, -1.0 ... 1.4.
        {"DottedLine", SpriteShape::DottedLine, {0.4f, 4}, {{0, -1.8f}, {0, -1.0f}, {0, 1.4f}},
         {{0, -1.4f}, {0, -0.6f}, {0, 1.8f}, {0.15f, -1.95f}}},
    };
    Offscreen o;
    const Vec2 places[] = {{-2, 3.5f}, {0, 3.5f}, {2, 3.5f}, {-2, 1.5f}, {0, 1.5f}, {2, 1.5f}, {0, -2.5f}};
    for (std::size_t i = 0; i < cases.size(); ++i)
        o.Sprite(cases[i].shape, kRed, Vec3(places[i]), cases[i].size);
    PixelImage img = o.rs->Capture();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        for (Vec2 d : cases[i].filled)
            EXPECT_TRUE(Near(o.At(img, places[i] + d), ToRgb(kRed))) << d.x << "," << d.y;
        for (Vec2 d : cases[i].empty)
            EXPECT_TRUE(Near(o.At(img, places[i] + d), ToRgb(kBackground))) << d.x << "," << d.y;
    }
}

// A glow is brightest in its middle and fades out to nothing at its edge.
TEST(RenderOffscreen, GlowFadesFromTheMiddleToItsEdge) {
    Offscreen o;
    o.Sprite(SpriteShape::Glow, Color::White(), {0, 0, 0}, {2, 2});
    PixelImage img = o.rs->Capture();
    int middle = o.At(img, {0, 0}).r, half = o.At(img, {0.5f, 0}).r, edge = o.At(img, {0.98f, 0}).r;
    int bg = ToRgb(kBackground).r;
    EXPECT_GT(middle, half);
    EXPECT_GT(half, bg + 10);
    EXPECT_LE(edge, bg + 8);
    EXPECT_NEAR(o.At(img, {0, 0.5f}).r, half, 6) << "round, not stretched";
}

TEST(RenderOffscreen, CircleEdgesAreAntiAliased) {
    Offscreen o;
    o.Sprite(SpriteShape::Circle, Color::White(), {0, 0, 0}, {2, 2});
    PixelImage img = o.rs->Capture();
    // Along the rim some pixels are neither the background nor full white.
    int partial = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            int v = img.At(x, y)[0];
            if (v > 40 && v < 230) ++partial;
        }
    EXPECT_GT(partial, 100);  // a 192 px disc has about 600 rim pixels
}

TEST(RenderOffscreen, TextRendersAroundItsPositionAndAlignment) {
    Offscreen o;
    GameObject* go = o.scene.CreateObject("label");
    go->transform()->SetPosition({0, 2, 0});
    auto* t = go->AddComponent<TextRenderer>("88", 0.5f);
    t->color = kRed;
    GameObject* left = o.scene.CreateObject("left");
    left->transform()->SetPosition({-2, -2, 0});
    auto* l = left->AddComponent<TextRenderer>("Score", 0.4f);
    l->align = TextAlign::Left;
    l->color = kRed;

    PixelImage img = o.rs->Capture();
    Vec3 c = o.cam->WorldToScreenPoint({0, 2, 0});
    int cx = int(c.x), cy = img.height - int(c.y);
    int capPx = int(0.5f * o.cam->pixelsPerUnit());
    // Centred: ink on both sides of the position, within about one cap height vertically.
    EXPECT_GT(CountBright(img, cx - 60, cy - capPx, cx, cy + capPx), 50);
    EXPECT_GT(CountBright(img, cx, cy - capPx, cx + 60, cy + capPx), 50);
    EXPECT_EQ(CountBright(img, cx - 100, cy - 3 * capPx, cx + 100, cy - capPx), 0);
    // Left-aligned: everything right of the position.
    Vec3 p = o.cam->WorldToScreenPoint({-2, -2, 0});
    int px = int(p.x), py = img.height - int(p.y);
    EXPECT_EQ(CountBright(img, px - 100, py - 40, px - 2, py + 40), 0);
    EXPECT_GT(CountBright(img, px, py - 40, px + 250, py + 40), 100);

    Vec2 one = TextRenderer::Measure("8", 0.5f), two = TextRenderer::Measure("88", 0.5f);
    EXPECT_NEAR(one.y, 0.5f, 1e-4f);
    EXPECT_GT(one.x, 0.2f);
    EXPECT_NEAR(two.x, 2 * one.x, 0.05f);
}

TEST(RenderOffscreen, RotatedAndScaledTextFollowsItsTransform) {
    Offscreen o;
    GameObject* go = o.scene.CreateObject("label");
    go->transform()->SetEulerZ(90);
    go->transform()->SetLocalScale(1.5f);
    auto* t = go->AddComponent<TextRenderer>("WWWW", 0.3f);
    t->color = kRed;
    t->align = TextAlign::Left;
    PixelImage img = o.rs->Capture();
    int x0 = img.width, x1 = 0, y0 = img.height, y1 = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.At(x, y)[0] > 128) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    ASSERT_LT(x0, x1);
    // Upright the line runs right from its position; a quarter turn counter-clockwise makes it
    // run up from there (image rows grow downwards), still centred across the line.
    Vec2 upright = TextRenderer::Measure("WWWW", 0.3f) * 1.5f * o.cam->pixelsPerUnit();
    EXPECT_NEAR(y1 - y0, upright.x, upright.x * 0.15f);
    EXPECT_NEAR(x1 - x0, upright.y, upright.y * 0.3f);
    EXPECT_NEAR((x0 + x1) / 2.f, img.width / 2.f, 3);
    EXPECT_LE(y1, img.height / 2 + 3);
}

TEST(TextMeasure, EmptyAndMultiLine) {
    Scene scene;
    EXPECT_EQ(TextRenderer::Measure("", 0.5f), Vec2{});
    Vec2 one = TextRenderer::Measure("8", 0.5f), two = TextRenderer::Measure("8\n8", 0.5f);
    EXPECT_NEAR(two.x, one.x, 1e-4f);
    EXPECT_GT(two.y, 2 * one.y);
}

TEST(RenderOffscreen, TextTexturesAreFreedWhenNoLongerDrawn) {
    Offscreen o;
    auto* t = o.scene.CreateObject("label")->AddComponent<TextRenderer>("1");
    for (int i = 0; i < 5; ++i) {
        t->text = std::to_string(i);
        o.scene.Frame(1 / 60.f, true);
    }
    TextCache& cache = o.rs->backend()->textCache();
    EXPECT_EQ(cache.size(), 5u);
    for (std::uint64_t i = 0; i <= TextCache::kKeepFrames + 1; ++i) o.scene.Frame(1 / 60.f, true);
    EXPECT_EQ(cache.size(), 1u);  // only the text still shown
}

TEST(RenderOffscreen, ScreenshotWritesAPng) {
    Offscreen o(90, 160);
    o.Sprite(SpriteShape::Star, kRed, {0, 0, 0}, {3, 3});
    std::string path = ::testing::TempDir() + "render_test_shot.png";
    std::remove(path.c_str());
    ASSERT_TRUE(o.rs->Screenshot(path));
    std::ifstream f(path, std::ios::binary);
    char sig[8] = {};
    f.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::remove(path.c_str());
    EXPECT_FALSE(o.rs->Screenshot("/nonexistent-dir/x/shot.png"));  // reported, no crash
}

TEST(ParticleSystem, BurstSpawnsThenDies) {
    Scene scene;
    GameObject* go = scene.CreateObject("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;  // set right after creation: still honoured
    ps->burstCount = 12;
    ps->lifetime = 0.5f;
    ps->duration = 0.2f;
    scene.Frame(0.05f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    scene.Frame(0.05f);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->IsAlive());
    for (int i = 0; i < 12; ++i) scene.Frame(0.05f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, SwitchingTheObjectOffClearsItAndOnPlaysAgain) {
    Scene scene;
    GameObject* go = scene.CreateObject("fx");
    auto* ps = go->AddComponent<ParticleSystem>();  // plays on awake
    ps->burstCount = 5;
    ps->lifetime = 10;
    scene.Frame(0.05f);
    EXPECT_EQ(ps->particleCount(), 5);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    scene.Frame(0.05f);
    EXPECT_EQ(ps->particleCount(), 5);  // a fresh burst, no stale particles
}

TEST(ParticleSystem, LoopsEmitUntilStoppedAndUnscaledRunsWhilePaused) {
    Scene scene;
    auto* loop = scene.CreateObject("loop")->AddComponent<ParticleSystem>();
    loop->burstCount = 0;
    loop->emissionRate = 100;
    loop->loop = true;
    loop->lifetime = 0.3f;
    auto* scaled = scene.CreateObject("scaled")->AddComponent<ParticleSystem>();
    scaled->burstCount = 0;
    scaled->emissionRate = 100;
    auto* unscaled = scene.CreateObject("unscaled")->AddComponent<ParticleSystem>();
    unscaled->burstCount = 0;
    unscaled->emissionRate = 100;
    unscaled->unscaled = true;

    for (int i = 0; i < 60; ++i) scene.Frame(0.05f);  // 3 s, well past one cycle
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_NEAR(loop->particleCount(), 30, 6);  // rate x lifetime
    loop->Stop();
    for (int i = 0; i < 8; ++i) scene.Frame(0.05f);
    EXPECT_EQ(loop->particleCount(), 0);

    Time::SetTimeScale(0);
    scaled->Play();
    unscaled->Play();
    for (int i = 0; i < 4; ++i) scene.Frame(0.05f);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_GT(unscaled->particleCount(), 10);
    unscaled->Clear();
    EXPECT_EQ(unscaled->particleCount(), 0);
}

TEST(Animator, TriggersMoveBetweenStatesAndClipEndsAreReported) {
    Scene scene;
    auto* an = scene.CreateObject("anim")->AddComponent<Animator>();
    std::vector<float> samples;
    an->AddState("Idle", {1, nullptr, true});
    an->AddState("Hit", {0.2f, [&](float t) { samples.push_back(t); }, false});
    an->AddState("Boom", {0.1f, nullptr, false});
    an->AddTransition("Idle", "hit", "Hit");
    an->AddExitTransition("Hit", "Idle");
    an->AddTransition("", "boom", "Boom");  // from any state
    std::vector<std::string> ends;
    an->onClipEnd += [&](const std::string& s) { ends.push_back(s); };

    scene.Frame(0.05f);
    EXPECT_EQ(an->currentState(), "Idle");
    an->SetTrigger("nothing");  // matches no transition: stays pending, harmless
    an->SetTrigger("hit");
    scene.Frame(0.05f);
    EXPECT_EQ(an->currentState(), "Hit");
    ASSERT_FALSE(samples.empty());
    EXPECT_FLOAT_EQ(samples.front(), 0);
    for (int i = 0; i < 5; ++i) scene.Frame(0.05f);
    EXPECT_FLOAT_EQ(samples.back(), 1);
    EXPECT_EQ(ends, (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(an->currentState(), "Idle");  // back through the exit transition

    an->Play("Boom");  // direct play
    scene.Frame(0.2f);
    EXPECT_EQ(ends.back(), "Boom");
    an->SetTrigger("boom");  // any-state transition re-enters it
    an->speed = 0;
    scene.Frame(0.2f);
    EXPECT_EQ(an->currentState(), "Boom");
    EXPECT_EQ(an->normalizedTime(), 0);
    an->Play("Missing");  // logged, nothing changes
    EXPECT_EQ(an->currentState(), "Boom");
}

TEST(Animator, LoopingClipsReportEveryCycleAndUnscaledRunsWhilePaused) {
    Scene scene;
    auto* an = scene.CreateObject("anim")->AddComponent<Animator>();
    an->AddState("Spin", {0.25f, nullptr, true});
    an->unscaled = true;
    int ends = 0;
    an->onClipEnd += [&](const std::string&) { ++ends; };
    Time::SetTimeScale(0);
    for (int i = 0; i < 9; ++i) scene.Frame(0.125f);  // 1.125 s of unscaled time
    EXPECT_EQ(ends, 4);
}

// Balls and round pieces are round at every size: the half-covered rim of a white disc on
// black lies at its radius in every direction, with no flats of a polygon, from a few pixels
// across to a screen-sized disc, drawn upright or turned.
TEST(RenderOffscreen, CirclesAreRoundAtEverySize) {
    struct Case {
        float radiusPx;
        float rotation;
    };
    for (Case c : {Case{3, 0}, Case{11, 0}, Case{11, 33}, Case{60, 0}, Case{400, 0}, Case{520, 0}}) {
        SCOPED_TRACE(c.radiusPx);
        Offscreen o(1080, 1920);  // 192 pixels a unit
        o.cam->backgroundColor = Color(0, 0, 0, 1);
        const float unit = 192.f;
        SpriteRenderer* sr =
            o.Sprite(SpriteShape::Circle, Color::White(), {0, 0, 0}, {2 * c.radiusPx / unit, 2 * c.radiusPx / unit});
        sr->transform()->SetEulerZ(c.rotation);
        PixelImage img = o.rs->Capture();
        // The disc's centre in pixels, where the picture may have put it on the pixel grid.
        double sx = 0, sy = 0, sum = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                double v = img.At(x, y)[0];
                sx += v * x;
                sy += v * y;
                sum += v;
            }
        ASSERT_GT(sum, 0);
        const double cx = sx / sum + 0.5, cy = sy / sum + 0.5;
        // Area: the disc's pixels add up to pi r^2.
        EXPECT_NEAR(sum / 255.0, 3.14159265 * c.radiusPx * c.radiusPx, 0.02 * 3.14159265 * c.radiusPx * c.radiusPx + 2);
        double worst = 0;
        for (int k = 0; k < 720; ++k) {
            double a = k * 3.14159265 / 360, dx = std::cos(a), dy = std::sin(a);
            // Walk out from the centre to where the brightness falls through one half.
            double prev = 1, at = -1;
            for (double t = 0; t < c.radiusPx + 4; t += 0.05) {
                int x = int(std::floor(cx + dx * t)), y = int(std::floor(cy + dy * t));
                if (x < 0 || y < 0 || x >= img.width || y >= img.height) break;
                double v = img.At(x, y)[0] / 255.0;
                if (prev >= 0.5 && v < 0.5) {
                    at = t;
                    break;
                }
                prev = v;
            }
            ASSERT_GT(at, 0) << "no rim at angle " << k / 2.0;
            worst = std::max(worst, std::fabs(at - c.radiusPx));
        }
        // Sampling pixels along a ray costs up to a pixel's diagonal over two; a polygon's flats
        // and corners show beyond it.
        EXPECT_LT(worst, 0.8) << "the rim strays from the circle";
    }
}

// The baked sprites stay within their memory budget, the least recently drawn going first,
// and what the current frame draws is never thrown out.
TEST(SpriteCache, KeepsToItsBudgetFreeingTheLeastRecentlyDrawn) {
    SpriteCache cache(nullptr);
    auto disc = [](float px) {
        SpriteBake b;
        b.shape = SpriteShape::Circle;
        b.width = b.height = px;
        return b;
    };
    const BakedSprite* kept = cache.Get(disc(62));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->width, 64);
    const std::size_t budget = kept->bytes * 10;  // room for ten 62-pixel discs
    cache.SetBudget(budget);
    EXPECT_EQ(cache.Get(disc(62)), kept) << "the same bake is found again";
    cache.EndFrame();
    for (int i = 1; i <= 30; ++i) {
        cache.Get(disc(62));  // drawn every frame
        cache.Get(disc(62 - i * 0.25f));
        cache.EndFrame();
        EXPECT_LE(cache.bytes(), budget);
    }
    EXPECT_LT(cache.size(), 11u);
    EXPECT_EQ(cache.Get(disc(62)), kept) << "a sprite drawn every frame stays";
    // A single frame that needs more than the budget keeps all of it until the frame after.
    for (int i = 0; i < 20; ++i) cache.Get(disc(40 + i));
    cache.EndFrame();
    EXPECT_GE(cache.size(), 20u);
    cache.EndFrame();
    EXPECT_LE(cache.bytes(), budget);
}

// Drawing a mask straight into the picture matches the usual source-over of a straight colour
// whose alpha is scaled by the coverage, for every mix of colour, alpha and coverage, in rows
// with clear gaps long and short, solid runs long and short, and runs of every length (the
// four-at-a-time path and the rest); the clip cuts rows and columns off.
TEST(SurfaceBlend, MatchesSourceOverOfStraightColours) {
    const int w = 40, h = 8, mw = 35, mh = 4;
    std::vector<std::uint32_t> pixels(std::size_t(w) * h);
    const BlendTarget dst{pixels.data(), w, h, w * 4};
    const std::uint32_t backs[] = {0xff000000u, 0xffffffffu, 0xff3070c0u};
    const std::uint32_t colours[] = {0xff402000u, 0x30c0ff00u, 0xffffff00u};
    const std::uint32_t alphas[] = {1, 64, 128, 200, 254, 255};
    std::vector<std::uint8_t> cov(std::size_t(mw) * mh, 0);
    for (int i = 0; i < mw; ++i) {
        cov[std::size_t(i)] = std::uint8_t(i * 53 % 256);                      // every coverage
        cov[std::size_t(mw + i)] = (i % 12 < 2 || i > 30) ? 0 : (i < 20 ? 255 : 77);  // gaps, runs
        cov[std::size_t(2 * mw + i)] = i % 3 ? 255 : (i % 2 ? 0 : 9);          // short pieces
        cov[std::size_t(3 * mw + i)] = 200;                                     // below the clip
    }
    BlendMask mask;
    mask.SetCoverage(mw, mh, cov);
    // Eight pixels at a time where the processor can, and four.
    const bool wide = surface_blend::SetWideBlending(true);
    for (bool useWide : {true, false})
    for (std::uint32_t back : backs)
        for (std::uint32_t colour : colours)
            for (std::uint32_t a : alphas) {
                if (useWide && !wide) continue;
                surface_blend::SetWideBlending(useWide);
                SCOPED_TRACE(testing::Message() << std::hex << back << " " << colour << " alpha "
                                                << std::dec << a << (useWide ? " wide" : ""));
                std::fill(pixels.begin(), pixels.end(), back);
                const BlendRect clip{0, 0, 36, 6};  // cuts the mask's last column and row
                surface_blend::Draw(dst, clip, 2, 3, mask, colour | a);
                surface_blend::Fill(dst, {0, 0, w, h}, {0, 0, 5, 2}, 0x80ff4000u | a);
                auto px = [&](int x, int y) { return pixels[std::size_t(y) * w + x]; };
                auto expect = [&](std::uint32_t rgb, double alpha, std::uint32_t got, int x, int y) {
                    for (int sh : {0, 8, 16}) {
                        double sc = (rgb >> sh) & 255, dc = (back >> sh) & 255;
                        double want = sc * alpha + dc * (1 - alpha);
                        EXPECT_NEAR(double((got >> sh) & 255), want, 1.6)
                            << "channel " << sh << " at " << x << "," << y;
                    }
                };
                for (int y = 3; y < 3 + mh; ++y)
                    for (int x = 2; x < 2 + mw; ++x) {
                        const bool inside = x < clip.w && y < clip.h;
                        const double c = cov[std::size_t(y - 3) * mw + (x - 2)] / 255.0;
                        expect(colour >> 8, inside ? c * a / 255.0 : 0, px(x, y), x, y);
                    }
                expect(0x80ff40u, a / 255.0, px(4, 1), 4, 1);
                expect(0, 0, px(5, 1), 5, 1);
            }
    surface_blend::SetWideBlending(true);
}

// Opaque layers painted in one pass give the picture of painting them one after the other,
// however they overlap, stick out of the picture or cover nothing.
TEST(SurfaceBlend, LayersPaintedAtOnceMatchFillsOneByOne) {
    const int w = 37, h = 23;
    std::vector<std::uint32_t> once(std::size_t(w) * h, 0xff123456u), oneByOne = once;
    const BlendTarget a{once.data(), w, h, w * 4}, b{oneByOne.data(), w, h, w * 4};
    std::vector<SolidRect> layers;
    std::uint32_t seed = 12345;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % std::uint32_t(n));
    };
    for (int i = 0; i < 40; ++i) {
        SolidRect r{{next(w + 10) - 5, next(h + 10) - 5, next(w), next(h)},
                    0xff000000u | std::uint32_t(i * 0x050b17)};
        if (i % 13 == 0) r.rect = {-3, -3, w + 6, h + 6};  // a whole-picture layer
        layers.push_back(r);
        surface_blend::Fill(b, {0, 0, w, h}, r.rect, (r.argb << 8) | 255u);
    }
    surface_blend::FillLayers(a, {0, 0, w, h}, layers.data(), int(layers.size()));
    EXPECT_EQ(once, oneByOne);
}

// A backdrop of opaque and translucent rectangles, with sprites and triangles between them,
// comes out as if each were blended in turn over the last.
TEST(RenderOffscreen, BackdropLayersBlendInTurn) {
    Offscreen o;
    const Color back = Color::Hex(0x203040), field = Color::Hex(0xc08040);
    const Color tintA(0, 0, 1, 0.5f), tintB(1, 1, 1, 0.25f);
    o.Sprite(SpriteShape::Rect, back, {0, 0, 0}, {5.625f, 10}, 0);
    o.Sprite(SpriteShape::Rect, field, {0, 1, 0}, {4, 4}, 1);
    o.Sprite(SpriteShape::Rect, tintA, {1, 1, 0}, {2, 6}, 2);     // over the field and beyond it
    SpriteRenderer* turned = o.Sprite(SpriteShape::Rect, kGreen, {-1.5f, -3, 0}, {0.8f, 0.8f}, 3);
    turned->transform()->SetEulerZ(30);
    o.Sprite(SpriteShape::Rect, tintB, {0, 0, 0}, {5.625f, 1.2f}, 4);  // over the field and the back
    o.Sprite(SpriteShape::Circle, kRed, {-1.5f, 2, 0}, {0.6f, 0.6f}, 5);
    o.Sprite(SpriteShape::Rect, kBlue, {-1.5f, 2, 0}, {0.2f, 0.2f}, 6);  // opaque, over the circle

    PixelImage img = o.rs->Capture();
    auto over = [](Color top, Rgb under) {
        auto ch = [&](float t, int u) { return int(std::lround(t * 255 * top.a + u * (1 - top.a))); };
        return Rgb{ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b)};
    };
    const Rgb b = ToRgb(back), f = ToRgb(field);
    struct Case {
        Vec2 at;
        Rgb want;
    };
    const Case cases[] = {
        {{-2.5f, 4}, b},
        {{-1, 2.5f}, f},
        {{0.5f, 2.5f}, over(tintA, f)},
        {{1.5f, -2}, over(tintA, b)},
        {{-1.5f, -3}, ToRgb(kGreen)},
        {{-2.5f, 0.4f}, over(tintB, b)},
        {{-1.5f, 0.4f}, over(tintB, f)},
        {{0.5f, 0.4f}, over(tintB, over(tintA, f))},
        {{1.8f, -0.4f}, over(tintB, over(tintA, f))},
        {{2.5f, 0.4f}, over(tintB, b)},
        {{-1.5f, 2.2f}, ToRgb(kRed)},
        {{-1.5f, 2}, ToRgb(kBlue)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(o.At(img, c.at), c.want, 1))
            << "at " << c.at.x << "," << c.at.y << ": " << o.At(img, c.at) << " not " << c.want;
}

// A full text cache frees the texts drawn longest ago, and keeps one drawn now and then.
TEST(TextCache, AFullCacheFreesTheTextsDrawnLongestAgo) {
    std::unique_ptr<RenderBackend> b = RenderBackend::CreateOffscreen(64, 64);
    ASSERT_TRUE(b);
    TextCache& cache = b->textCache();
    auto get = [&](const std::string& s) { return cache.Get(s, 10, false, 0, 0, TextAlign::Left); };
    const TextTexture* kept = get("kept");
    ASSERT_NE(kept, nullptr);
    const int n = int(TextCache::kMaxEntries) + 40;
    for (int i = 0; i < n; ++i) {
        get(std::to_string(i));
        if (i % 100 == 0) {
            get("kept");
            cache.EndFrame();
        }
    }
    cache.EndFrame();
    EXPECT_EQ(cache.size(), TextCache::kMaxEntries);
    const TextTexture* last = get(std::to_string(n - 1));
    EXPECT_EQ(get("kept"), kept) << "drawn lately, so still there";
    EXPECT_EQ(cache.size(), TextCache::kMaxEntries) << "the newest were kept too";
    EXPECT_NE(last, nullptr);
    get("0");  // among the oldest: rendered again
    EXPECT_EQ(cache.size(), TextCache::kMaxEntries + 1);
}
