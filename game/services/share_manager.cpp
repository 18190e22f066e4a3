/*
 * Captures the screen and offers it to other apps through a coroutine started by Share. Each stage
 * needs the one before it, so an empty capture or a failed write logs a line and ends the routine
 * before the share sheet opens.
 */
#include "game/services/share_manager.h"

#include <filesystem>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/png_writer.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/routine.h"

namespace game {

void ShareManager::Awake() { instance = this; }

// Runs a second time from the destructor, which is harmless; the comparison keeps an old manager
// from clearing a newer one's instance.
void ShareManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string ShareManager::FilePath() {
    return (std::filesystem::path(eng::Paths::CacheDir()) / kFileName).string();
}

void ShareManager::Share() { StartCoroutine(TakeAndShare()); }

eng::Routine ShareManager::TakeAndShare() {
    co_await eng::EndOfFrame();  // the frame is fully drawn
    eng::Scene* scene = gameObject()->scene();
    // Without a scene or render system the image stays empty and takes the failure path below.
    auto* render = scene ? scene->GetSystem<eng::RenderSystem>() : nullptr;
    eng::PixelImage image;
    if (render) image = render->Capture();
    if (image.empty()) {
        eng::Log::Line("Share: no picture of the screen to share");
        co_return;
    }
    const std::string path = FilePath();
    if (!eng::PngWriter::Write(path, image.width, image.height, image.rgba.data())) {
        eng::Log::Line("Share: could not write " + path);
        co_return;
    }
    // The handler captures nothing, so a late answer does not depend on this component still
    // existing.
    eng::ShareSheet::Share(path, kSubject, kText, [](eng::ShareResult r, const std::string& target) {
        eng::Log::Line(std::string("Share result: ") + eng::ShareResultName(r) +
                       ", selected app: " + target);
    });
}

}  // namespace game
