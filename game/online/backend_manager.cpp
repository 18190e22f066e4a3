#include "game/online/backend_manager.h"

#include "engine/scene/static_reset.h"

namespace game {

ENG_STATIC_RESET({
    BackendManager::isLogedIn = false;
    BackendManager::ActionUpdateDataToServer.Clear();
});

}  // namespace game
