// How a classic game begins: the one place that decides between the saved board and a fresh
// one. A classic game left in progress (its saved board in the store, and it did not end) can
// be resumed as it was (board, score, balls and launch point) through the main menu; every
// other start is fresh. Ending a classic game marks it ended, so a lost game is never offered.
#pragma once
#include <string>

namespace game {

// A classic game on a fresh board from a clean score: the saved game is wiped
// (GameCoreManager::ResetData), the score goes back to 0 and its labels follow, then
// INIT_CLASSIC sets the board up. The best score and the chosen ball skin are kept.
void StartClassicGame();

class ClassicStart {
public:
    // 1 while the saved classic game has ended (lost); 0 while it is being played.
    static inline const std::string kEndedKey = "ClassicEnded";

    // The store holds a classic game that was being played.
    static bool HasGameInProgress();
    // Resumes the saved game: INIT_CLASSIC with the saved board restored (BlockSpawner's
    // RestoreClassic, through SpawnMap). Without a game in progress it starts a fresh one.
    static void Resume();
    // The same as StartClassicGame.
    static void NewGame() { StartClassicGame(); }
    // Read once by the board on INIT_CLASSIC: restore the saved board instead of a new one.
    static bool TakeResume();
    // Marks the saved game ended or in play (the state machine calls this).
    static void MarkEnded(bool ended);

private:
    static inline bool resumeRequested_ = false;
    friend struct ClassicStartReset;
};

}  // namespace game
