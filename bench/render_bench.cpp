// One offscreen frame of a busy board: 200 balls (glow and core) and 81 numbered bricks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"

using namespace eng;

namespace {

// Gives each brick a child text and each ball a glow with a child core. The sorting orders 1, 2
// and 3 put the numbers below the glows and the glows below the cores.
void BuildBoard(Scene& scene) {
    scene.CreateObject("Main Camera")->AddComponent<Camera>();
    const Color bands[] = {Color::Hex(0xff5a5f), Color::Hex(0xffb400), Color::Hex(0x3ddc97),
                           Color::Hex(0x4cc9f0), Color::Hex(0x9d4edd)};
    const float s = 0.5f, pitch = 0.55f;
    for (int k = 0; k < 81; ++k) {
        int row = k / 9, col = k % 9;
        GameObject* b = scene.CreateObject("brick");
        b->transform()->SetPosition({-2.2f + col * pitch, 4.f - row * pitch, 0});
        b->AddComponent<SpriteRenderer>(Sprite::Make(SpriteShape::RoundedSquare, bands[k % 5]),
                                        Vec2{s, s});
        // 37 and 150 share no factor, so the 81 numbers all differ (k = 0 gives 1, k = 1 gives 38,
        // k = 5 gives 36) and no brick can reuse another's text.
        auto* t = scene.CreateObject("hits", b)->AddComponent<TextRenderer>(
            std::to_string(1 + (k * 37) % 150), 0.16f);
        t->bold = true;
        t->sortingOrder = 1;
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* ball = scene.CreateObject("ball");
        // Rows of 20 with a small stagger: i = 47 is column 7, row 2, stagger 2 * 0.05, so it
        // lands at (-0.71, -3.76). Glows 0.5 wide at a 0.27 spacing overlap their neighbours.
        ball->transform()->SetPosition(
            {-2.6f + (i % 20) * 0.27f, -4.5f + (i / 20) * 0.32f + (i % 3) * 0.05f, 0});
        auto* glow = ball->AddComponent<SpriteRenderer>(
            Sprite::Make(SpriteShape::Glow, Color(0.55f, 0.8f, 1, 0.6f)), Vec2{0.5f, 0.5f});
        glow->sortingOrder = 2;
        auto* core = scene.CreateObject("core", ball)
                         ->AddComponent<SpriteRenderer>(Sprite::Make(SpriteShape::Circle),
                                                        Vec2{0.18f, 0.18f});
        core->sortingOrder = 3;
    }
}

void BM_OffscreenFrame200Balls81Bricks(benchmark::State& state) {
    Scene scene;
    auto* rs = scene.AddSystem<RenderSystem>();
    // Without an offscreen target there is nothing to measure, so the run is reported as skipped
    // and returns before the timing loop.
    if (!rs->OpenOffscreen(540, 960)) {
        state.SkipWithError(rs->error().c_str());
        return;
    }
    BuildBoard(scene);
    rs->Draw();  // warms the text cache, as every frame after the first finds it warm
    if (const char* path = std::getenv("RENDER_BENCH_SHOT")) rs->Screenshot(path);
    // The scene is not advanced between draws, so every iteration draws the same picture.
    for (auto _ : state) rs->Draw();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OffscreenFrame200Balls81Bricks)->Unit(benchmark::kMillisecond);

}  // namespace
