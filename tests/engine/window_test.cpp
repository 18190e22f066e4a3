// The real window: it draws the same picture as the offscreen back end. Needs an X display
// (tools/run_tests.sh starts Xvfb); skipped with a message when there is none.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"

using namespace eng;

namespace {

// A small picture with every kind of drawing: shapes, a ring, a glow, dots and text.
void BuildScene(Scene& scene) {
    scene.CreateObject("Main Camera")->AddComponent<Camera>();
    SpriteShape shapes[] = {SpriteShape::RoundedSquare, SpriteShape::TriangleBL,
                            SpriteShape::TriangleTR,    SpriteShape::Circle,
                            SpriteShape::Star,          SpriteShape::Rect};
    // The count has to match the shapes array. The centres run from x = -2.2 to 2.3 in steps of
    // 0.9, so bricks 0.8 wide leave gaps of 0.1 and stay within the view, which ends at 2.8125.
    for (int i = 0; i < 6; ++i) {
        GameObject* b = scene.CreateObject("brick");
        b->transform()->SetPosition({-2.2f + i * 0.9f, 3.5f, 0});
        // Each step adds 0x20 to green and 0x10 to blue. The last brick has 0xfffaaf, so neither
        // channel overflows into the next; a seventh step would spill from green into red.
        b->AddComponent<SpriteRenderer>(Sprite::Make(shapes[i], Color::Hex(0xff5a5f + i * 0x2010)),
                                        Vec2{0.8f, 0.8f});
        GameObject* t = scene.CreateObject("label", b);
        auto* tr = t->AddComponent<TextRenderer>(std::to_string(10 * i + 7), 0.25f);
        tr->sortingOrder = 1;
        tr->bold = true;
    }
    GameObject* ball = scene.CreateObject("ball");
    // The tests read the ball's core by pixel. x = 0.5 is 48 pixels right of the centre at 96
    // pixels a unit, so moving the ball means changing those positions too.
    ball->transform()->SetPosition({0.5f, 0, 0});
    ball->AddComponent<SpriteRenderer>(Sprite::Make(SpriteShape::Glow, Color(0.5f, 0.8f, 1, 0.8f)),
                                       Vec2{1.2f, 1.2f});
    // The core is a second renderer on the same object. Its higher order puts it over the glow,
    // which keeps the centre white.
    ball->AddComponent<SpriteRenderer>(Sprite::Make(SpriteShape::Circle), Vec2{0.3f, 0.3f})
        ->sortingOrder = 1;
    GameObject* line = scene.CreateObject("aim");
    line->transform()->SetPosition({0, -4.5f, 0});
    line->transform()->SetEulerZ(20);
    // The scale applies to the size given below, so the dotted line comes out 0.075 wide and 3.75
    // long.
    line->transform()->SetLocalScale(0.15f);
    auto* dots = line->AddComponent<SpriteRenderer>(Sprite::Make(SpriteShape::DottedLine),
                                                    Vec2{0.5f, 25});
    // With the pivot at the lower end, the line starts at the object's position and turns about
    // that point.
    dots->pivot = {0.5f, 0};
    GameObject* ring = scene.CreateObject("ring");
    ring->transform()->SetPosition({-1.5f, -2, 0});
    auto* rr = ring->AddComponent<SpriteRenderer>(
        Sprite::Make(SpriteShape::Circle, Color::Hex(0xffb400), "ring", 0.2f), Vec2{1.2f, 1.2f});
    // The fill covers 0.65 of a full turn, which is 234 degrees.
    rr->fillAmount = 0.65f;
    rr->fillMethod = FillMethod::Radial360;
    GameObject* title = scene.CreateObject("title");
    title->transform()->SetPosition({0, 1.5f, 0});
    auto* tt = title->AddComponent<TextRenderer>("Level - 12", 0.4f);
    tt->sortingLayer = SortingLayer::Interface;
}

}  // namespace

TEST(Window, ShowsTheSamePictureAsTheOffscreenBackEnd) {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY is treated like a missing one. GTEST_SKIP leaves the test at once, so no
    // window is tried.
    if (!display || !*display) GTEST_SKIP() << "DISPLAY is not set: no X server for a real window";
    Scene scene;
    auto* rs = scene.AddSystem<RenderSystem>();
    ASSERT_TRUE(rs->OpenWindow(540, 960, "Rowbreaker window test")) << rs->error();
    ASSERT_TRUE(rs->backend()->isWindow());
    BuildScene(scene);
    for (int i = 0; i < 3; ++i) scene.Frame(1 / 60.f, true);

    PixelImage onScreen = rs->Capture();
    std::string error;
    // The second back end takes its size from the captured picture, so the two can be compared
    // pixel by pixel. No frame runs between the capture and DrawInto, so both show the same state
    // of the scene.
    auto offscreen = RenderBackend::CreateOffscreen(onScreen.width, onScreen.height, &error);
    ASSERT_TRUE(offscreen) << error;
    rs->DrawInto(*offscreen);
    PixelImage reference = offscreen->ReadPixels();
    ASSERT_EQ(onScreen.width, 540);
    ASSERT_EQ(onScreen.height, 960);
    // The loop below uses one index for both buffers, so their sizes have to be equal before it
    // starts.
    ASSERT_EQ(reference.rgba.size(), onScreen.rgba.size());

    double sum = 0;
    std::size_t close = 0, pixels = std::size_t(onScreen.width) * onScreen.height;
    // Red, green and blue are compared and alpha is left out. The mean catches a slight change
    // spread over the whole picture, while the share of close pixels catches a strong change in a
    // small area, which the mean would hide.
    for (std::size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(onScreen.rgba[i * 4 + c]) - int(reference.rgba[i * 4 + c]));
            sum += d;
            worst = std::max(worst, d);
        }
        // A pixel is judged by its worst channel. Of 518400 pixels, fewer than 5184 may be more
        // than 24 steps off, which leaves room for edges smoothed differently.
        if (worst <= 24) ++close;
    }
    double mean = sum / (pixels * 3.0), share = double(close) / pixels;
    std::printf("window (%s) vs offscreen: mean abs diff %.3f, %.2f%% of pixels within 24\n",
                rs->backend()->rendererName().c_str(), mean, share * 100);
    EXPECT_LT(mean, 3.0) << "renderer " << rs->backend()->rendererName();
    EXPECT_GT(share, 0.99) << "renderer " << rs->backend()->rendererName();
    // These limits repeat the two expectations above and must be changed along with them, or a
    // failure could leave no pictures behind.
    if (mean >= 3.0 || share <= 0.99) {
        std::string dir = ::testing::TempDir();
        SavePng(onScreen, dir + "window_test_window.png");
        SavePng(reference, dir + "window_test_offscreen.png");
        ADD_FAILURE() << "pictures kept in " << dir << "window_test_*.png";
    }
    // Not a blank picture: the ball's white core is in the middle of the screen.
    const std::uint8_t* core = onScreen.At(270 + 48, 480);
    EXPECT_GT(core[0], 200);
    EXPECT_GT(core[2], 200);

    // A window whose frames do not wait for the display keeps to the display's rate, never
    // to the game's cap of 300; offscreen runs keep the cap.
    RenderBackend* win = rs->backend();
    EXPECT_GT(win->refreshRate(), 0);
    // With vsync the display itself sets the pace and the cap passes through unchanged. Without
    // it, a display at 60 Hz gives min(300, 60) = 60.
    EXPECT_EQ(win->PacedFrameRate(300), win->vsync() ? 300 : std::min(300, win->refreshRate()));
    EXPECT_EQ(offscreen->PacedFrameRate(300), 300);
}

TEST(Window, AResizedWindowKeepsThePlayAreaCentredAtItsAspect) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "DISPLAY is not set: no X server for a real window";
    Scene scene;
    auto* rs = scene.AddSystem<RenderSystem>();
    ASSERT_TRUE(rs->OpenWindow(540, 960, "Rowbreaker resize test")) << rs->error();
    BuildScene(scene);
    scene.Frame(1 / 60.f, true);
    SDL_Window* window = SDL_RenderGetWindow(rs->backend()->sdl());
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 960, 540);  // turned to landscape
    int w = 0, h = 0;
    // This waits at least a second in all before giving up. Each round runs a frame, so the resize
    // can be taken in, and then asks the back end for its size.
    for (int i = 0; i < 200 && w != 960; ++i) {  // the X server answers in its own time
        SDL_Delay(5);
        scene.Frame(1 / 60.f, true);
        rs->backend()->OutputSize(w, h);
    }
    ASSERT_EQ(w, 960) << "the window was not resized";
    ASSERT_EQ(h, 540);
    // The loop ends as soon as the new size is reported, which may be after a frame drawn at the
    // old one. This frame makes sure that the capture shows the new layout.
    scene.Frame(1 / 60.f, true);
    EXPECT_EQ(Screen::windowWidth(), 960);
    EXPECT_EQ(Screen::viewport(), Screen::FitViewport(960, 540));
    // At a height of 540 the play area is 303.75 wide, which has to become a whole number. The
    // tolerance of 0.01 covers that rounding.
    EXPECT_NEAR(Screen::height() / float(Screen::width()), 16.f / 9.f, 0.01f);

    PixelImage img = rs->Capture();
    ASSERT_EQ(img.width, 960);
    ASSERT_EQ(img.height, 540);
    // The ball's white core is still at its place in the (now smaller) centred play area, and
    // the bars beside it are plain.
    PixelRect vp = Screen::viewport();
    // The play area shrinks to 540 / 960 = 0.5625 of its size, so the ball's 48 pixels from the
    // centre become 27.
    float scale = vp.h / 960.f;
    const std::uint8_t* core = img.At(480 + int(48 * scale), 270);
    EXPECT_GT(core[0], 200);
    EXPECT_GT(core[2], 200);
    // The samples are taken in the middle of each side bar. Comparing them shows that the two bars
    // have the same colour, whatever that colour is.
    const std::uint8_t* left = img.At(vp.x / 2, 270);
    const std::uint8_t* right = img.At(vp.x + vp.w + vp.x / 2, 270);
    EXPECT_EQ(std::vector<std::uint8_t>(left, left + 3), std::vector<std::uint8_t>(right, right + 3));

    // Shrunk to a sliver, the window stops at its minimum size.
    SDL_SetWindowSize(window, 40, 6);
    int minW = 0, minH = 0;
    SDL_GetWindowMinimumSize(window, &minW, &minH);
    EXPECT_EQ(minW, Screen::kMinWindowWidth);
    EXPECT_EQ(minH, Screen::kMinWindowHeight);
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_GE(w, Screen::kMinWindowWidth);
    EXPECT_GE(h, Screen::kMinWindowHeight);
}

TEST(Window, WithoutADisplayOpeningFailsWithAClearMessage) {
    const char* old = std::getenv("DISPLAY");
    // The values are copied because setenv may replace the storage that getenv points to. After
    // that the old pointers serve just to tell a variable that was unset from one that was empty.
    std::string saved = old ? old : "";
    const char* oldDriver = std::getenv("SDL_VIDEODRIVER");
    std::string savedDriver = oldDriver ? oldDriver : "";
    setenv("DISPLAY", ":65000", 1);  // no server there
    // Naming the driver keeps SDL from falling back to another one that could open a window
    // without an X server.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    {
        // The inner block destroys the scene and its render system before the environment is put
        // back.
        Scene scene;
        auto* rs = scene.AddSystem<RenderSystem>();
        EXPECT_FALSE(rs->OpenWindow(540, 960, "none"));
        EXPECT_FALSE(rs->isOpen());
        EXPECT_NE(rs->error().find("Cannot open a window"), std::string::npos) << rs->error();
        // A caller that ignores the failed opening may still run drawing frames, so these must do
        // nothing harmful.
        scene.Frame(1 / 60.f, true);  // drawing with nothing open is harmless
    }
    // The environment belongs to the whole process, and the other window tests read DISPLAY to
    // decide whether to run. A variable that was missing before is removed again, not left as an
    // empty string.
    if (old) setenv("DISPLAY", saved.c_str(), 1); else unsetenv("DISPLAY");
    if (oldDriver) setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
}
