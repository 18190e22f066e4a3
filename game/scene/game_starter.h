// GameStarter: starts the mode asked for on the command line once every manager has run its
// first frame (they subscribe to the state hooks when first run).
#pragma once
#include <string>

#include "engine/scene/component.h"

namespace game {

class GameStarter : public eng::Component {
public:
    std::string mode;  // "classic", "level:N", "100balls"
    void Update() override;

private:
    int frames_ = 0;
};

}  // namespace game
