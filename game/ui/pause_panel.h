// The pause panel ("Canvas/PauseMenu"): a card that slides in over the game with resume,
// retry, home, the sound switch, the frame-rate counter switch and the log-in invitation.
// Registered with the switchboard as kPauseMenu; the in-game pause button opens it.
#pragma once

namespace eng {
class GameObject;
}

namespace game {

class UIManager;
class MainGameManager;

eng::GameObject* BuildPausePanel(UIManager& ui, eng::GameObject* canvas, MainGameManager* controls);

}  // namespace game
