// The interface's costs on a level-selection screen: 100 level buttons with labels in a masked,
// scrolling grid over a full-screen panel. A press's hit test, a frame of dragging the list
// (layout, clamping, control updates), and drawing it clipped.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

using namespace eng;

namespace {

// Builds the screen shared by the benchmarks below. Each one constructs its own, so a list
// scrolled by one run does not affect the next.
struct LevelScreen {
    Scene scene;
    Camera* cam;
    ScrollView* list;
    LevelScreen() {
        scene.AddSystem<InputSystem>();
        UISystem::Of(&scene);
        cam = scene.CreateObject("Main Camera")->AddComponent<Camera>();
        GameObject* canvas = UIFactory::MakeCanvas(scene)->gameObject();
        UIFactory::MakePanel(canvas, "Background", {5.6f, 10}, Color::Hex(0x141a2e));
        list = UIFactory::MakeScrollView(canvas, "Levels", {5, 7}, {0, -0.5f});
        GameObject* content = list->content.Get()->gameObject();
        auto* grid = content->GetComponent<GridLayout>();
        // Four columns take 4 * 1.15 + 3 * 0.1 = 4.9 units, which fits the 5-unit-wide view. The
        // 100 buttons make 25 rows, 25 * 1.15 + 24 * 0.1 = 31.15 units against a height of 7, so
        // most of them lie outside the mask.
        grid->columns = 4;
        grid->cellSize = {1.15f, 1.15f};
        grid->spacing = {0.1f, 0.1f};
        for (int i = 0; i < 100; ++i)
            UIFactory::MakeButton(content, "Level" + std::to_string(i + 1), std::to_string(i + 1),
                                  {1.15f, 1.15f});
        // One frame runs here so that the first layout is not part of any measurement.
        scene.Frame(1 / 60.f);
    }
    // Pointer positions and hit tests take screen coordinates, while the benchmarks think in world
    // units.
    Vec2 Screen(Vec2 w) const { return cam->WorldToScreenPoint({w.x, w.y, 0}).xy(); }
};

void BM_UiHitTestOnALevelGrid(benchmark::State& state) {
    LevelScreen s;
    UISystem* ui = s.scene.GetSystem<UISystem>();
    Vec2 at = s.Screen({0.6f, 1.5f});
    for (auto _ : state) benchmark::DoNotOptimize(ui->HitTest(at));
}
BENCHMARK(BM_UiHitTestOnALevelGrid)->Unit(benchmark::kMicrosecond);

void BM_UiFrameDraggingALevelGrid(benchmark::State& state) {
    LevelScreen s;
    s.list->inertia = false;
    // The press gets a frame of its own, so the drag has begun before the first timed move.
    Input::InjectPointer(PointerPhase::Down, s.Screen({0, 0}));
    s.scene.Frame(1 / 60.f);
    float y = 0;
    for (auto _ : state) {
        // From -2, y climbs 0.05 a frame until it passes 2, then jumps back, a cycle of about 80
        // frames.
        y = y > 2 ? -2 : y + 0.05f;  // up and back, within the list
        Input::InjectPointer(PointerPhase::Move, s.Screen({0, y}));
        s.scene.Frame(1 / 60.f);
    }
    // Releases the pointer so that no press is left held when the scene goes away.
    Input::InjectPointer(PointerPhase::Up, s.Screen({0, y}));
    s.scene.Frame(1 / 60.f);
}
BENCHMARK(BM_UiFrameDraggingALevelGrid)->Unit(benchmark::kMicrosecond);

void BM_UiDrawAMaskedLevelGrid(benchmark::State& state) {
    LevelScreen s;
    // Added here and not in LevelScreen, which keeps the other two benchmarks from setting up a
    // renderer.
    auto* rs = s.scene.AddSystem<RenderSystem>();
    if (!rs->OpenOffscreen(540, 960)) {
        state.SkipWithError(rs->error().c_str());
        return;
    }
    rs->Draw();  // warms the text cache
    for (auto _ : state) rs->Draw();
}
BENCHMARK(BM_UiDrawAMaskedLevelGrid)->Unit(benchmark::kMillisecond);

}  // namespace
