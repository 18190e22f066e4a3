// HttpSystem: drives the HTTP client from the scene's frame, so that requests awaited in
// routines finish. Add it once to the game scene: scene.AddSystem<eng::HttpSystem>().
#pragma once
#include "engine/net/http.h"
#include "engine/scene/scene.h"

namespace eng {

class HttpSystem : public SceneSystem {
public:
    // Input phase, so an answer that arrived is seen by this frame's routines.
    void PreFrame() override { Http::Poll(); }
};

}  // namespace eng
