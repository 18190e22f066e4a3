/*
 * Registers the engine's systems on a scene in a fixed sequence, which is part of the behaviour:
 * moving a call changes which system gets its turn first in a frame.
 */
#include "engine/runtime/runtime.h"

#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/net/http_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_system.h"
#include "engine/pool/pool_system.h"
#include "engine/render/render_system.h"
#include "engine/scene/scene.h"
#include "engine/store/store_system.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/ui_system.h"

namespace eng {

void InstallEngineSystems(Scene& scene, const RuntimeOptions& options) {
    scene.AddSystem<InputSystem>();
    scene.AddSystem<UISystem>(&scene);  // takes presses on controls before the game sees them
    scene.AddSystem<HttpSystem>();
    scene.AddSystem<PlatformSystem>();
    scene.AddSystem<PhysicsWorld>();
    scene.AddSystem<TweenSystem>();
    scene.AddSystem<PoolSystem>();
    scene.AddSystem<AudioSystem>(options.openAudioDevice);
    scene.AddSystem<StoreSystem>();
    // Stays last so that drawing shows what the systems above did in the same frame; one that
    // changes the picture belongs before it.
    scene.AddSystem<RenderSystem>();
}

}  // namespace eng
