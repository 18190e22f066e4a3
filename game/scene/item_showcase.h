// The item showcase: a level-mode board with every board item among a few rows of bricks,
// started with `--start showcase`, to play and look at the items.
#pragma once

namespace game {

// Starts a level-mode game on the showcase board (the state machine's level start, then the
// pieces, then play).
void StartItemShowcase();

}  // namespace game
