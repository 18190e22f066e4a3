// ClassicStart: how a classic game begins. A classic game left in progress (its saved board in
// the store, and it did not end) can be resumed as it was: board, score, balls and launch point.
// Any other start is a clean one: the saved game is wiped first. Ending a classic game marks it
// ended, so a lost game is never offered again.
#pragma once
#include <string>

namespace game {

class ClassicStart {
public:
    // 1 while the saved classic game has ended (lost); 0 while it is being played.
    static inline const std::string kEndedKey = "ClassicEnded";

    // The store holds a classic game that was being played.
    static bool HasGameInProgress();
    // Resumes the saved game (INIT_CLASSIC with the saved board restored).
    static void Resume();
    // Wipes the saved game (the selected skin stays) and starts a new one.
    static void NewGame();
    // Read once by the board on INIT_CLASSIC: restore the saved board instead of a new one.
    static bool TakeResume();
    // Marks the saved game ended or in play (the state machine calls this).
    static void MarkEnded(bool ended);

private:
    static inline bool resumeRequested_ = false;
    friend struct ClassicStartReset;
};

}  // namespace game
