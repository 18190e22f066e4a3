// Assembles the one game scene: managers, field, launcher, board, templates and look.
#pragma once
#include <cstdint>

namespace eng {
class Scene;
class GameObject;
}  // namespace eng

namespace game {

struct GameSceneOptions {
    bool withWindow = false;  // drawing back end chosen by the app; the scene does not care
    std::uint64_t seed = 0;   // random source seed (0: from the clock)
};

// The scene objects other builders hang their parts under.
struct GameSceneRoots {
    eng::GameObject* managers = nullptr;  // "GameManager": state machine, statistics, sound...
    eng::GameObject* field = nullptr;     // "Field": walls, floor, board, launcher
    eng::GameObject* canvas = nullptr;    // "Canvas": interface controls
};

// Builds everything into a fresh scene. Each subsystem has its own builder below, called in
// this order: core, field and board, balls, interface.
GameSceneRoots BuildGameScene(eng::Scene& scene, const GameSceneOptions& options);

}  // namespace game
