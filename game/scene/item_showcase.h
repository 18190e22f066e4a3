// The item showcase: a level-mode board with every board item among a few rows of bricks,
// started with `--start showcase`, to play and look at the items.
#pragma once

namespace game {

// Starts a level-mode game on the showcase board: its layout is handed to the level catalogue's
// lists and the level starts as any level does (a clear counts for the current catalogue entry).
void StartItemShowcase();

}  // namespace game
