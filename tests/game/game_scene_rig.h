// The whole game scene as the program builds it, silent, over a store in memory. Used by the
// scene tests and the game benchmarks.
#pragma once
#include <cstdlib>
#include <memory>

#include "engine/platform/log.h"
#include "engine/platform/settings.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "game/scene/game_scene.h"

namespace game::testing {

struct GameSceneRig {
    static constexpr float kFrame = 1.f / 60.f;

    std::unique_ptr<eng::Store> store = eng::Store::OpenMemory();
    std::unique_ptr<eng::Scene> scene;

    GameSceneRig() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        eng::Log::SetEcho(false);
        eng::Store::SetCurrent(store.get());
        // No ad covers the screens unless a test asks for the networks.
        if (!eng::Settings::Has("ads.mode")) eng::Settings::Set("ads.mode", "offline");
        scene = std::make_unique<eng::Scene>();
        eng::InstallEngineSystems(*scene, {.openAudioDevice = false});
        BuildGameScene(*scene, {});
        scene->Frame(kFrame);  // first run: every hook subscribed, the field laid out
    }
    ~GameSceneRig() {
        scene.reset();
        eng::Store::SetCurrent(nullptr);
    }
    GameSceneRig(const GameSceneRig&) = delete;
    GameSceneRig& operator=(const GameSceneRig&) = delete;
};

}  // namespace game::testing
