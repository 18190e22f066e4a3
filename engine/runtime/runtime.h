// Runtime: puts the engine's systems into a scene in frame order, so the program, the demo and
// whole-scene tests all run the same engine.
#pragma once

namespace eng {

class Scene;

struct RuntimeOptions {
    bool openAudioDevice = true;  // false: silent, the device is never touched
};

// Input, network, device services, physics, tweens, pool, sound, the store's commit, drawing.
// The drawing system is added without a back end: open a window or an offscreen surface on it.
void InstallEngineSystems(Scene& scene, const RuntimeOptions& options = {});

}  // namespace eng
