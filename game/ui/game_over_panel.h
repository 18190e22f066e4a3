// The game-over panel ("Canvas/GameOverPanel") with its three mode halves: the classic
// continue offer and final score, the level continue offer and result (stars, next or retry,
// the level reward bar), the 100-balls result with its reward bar; the bonus notice and the
// panel's own notice on top. Registered with the switchboard as kGameOverPanel.
#pragma once

namespace eng {
class GameObject;
}

namespace game {

class UIManager;

eng::GameObject* BuildGameOverPanel(UIManager& ui, eng::GameObject* canvas);

}  // namespace game
