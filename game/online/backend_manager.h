// BackendManager: the client of the game's online account. For now only what the game flow
// already needs: whether a player is logged in, and the hook that asks for the server copy of
// the progress to be sent.
#pragma once
#include <string>
#include "engine/scene/hook.h"

namespace game {

class BackendManager {
public:
    static bool isLogedIn;  // false until a login succeeds
    static std::string userName;  // the logged-in player's name
    // Raised when the progress should reach the server (sent only while logged in).
    static eng::Hook<> ActionUpdateDataToServer;
    // Raised after a cleared level while logged in: the score upload.
    static eng::Hook<> ActionOnGameOver;
};

}  // namespace game
