#include "game/online/backend_manager.h"

#include "engine/scene/static_reset.h"

namespace game {

// Defined here (not inline) so that every user links this file and its reset with it.
bool BackendManager::isLogedIn = false;
std::string BackendManager::userName;
eng::Hook<> BackendManager::ActionUpdateDataToServer;
eng::Hook<> BackendManager::ActionOnGameOver;

ENG_STATIC_RESET({
    BackendManager::isLogedIn = false;
    BackendManager::userName.clear();
    BackendManager::ActionUpdateDataToServer.Clear();
    BackendManager::ActionOnGameOver.Clear();
});

}  // namespace game
