#pragma once
#include "game/scene/game_scene.h"

namespace game {
class UIManager;
// Builds the menus and panels around play over the in-game screen and links them: main menu,
// level grid, shop, tips, how to play, daily reward, rate, more games, start menu, the account
// welcome, policy, welcome picture and the connection strip. With a start mode the start-up
// screens stay away; the connection check runs only when the options ask for it.
void BuildMenus(UIManager& ui, eng::GameObject* canvas, const GameSceneOptions& options);
}  // namespace game
