// How a classic game begins: the one place that decides between the saved board and a fresh
// one. Today every classic start is fresh; a resume offer (the main menu's) would restore the
// saved board here with BlockSpawner::SpawnMap instead of wiping it.
#pragma once

namespace game {

// A classic game on a fresh board from a clean score: the saved game is wiped
// (GameCoreManager::ResetData), the score goes back to 0 and its labels follow, then
// INIT_CLASSIC sets the board up. The best score is kept.
void StartClassicGame();

}  // namespace game
