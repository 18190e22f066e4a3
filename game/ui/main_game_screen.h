// The in-game screen ("Canvas/MainGame"): the three top bars (one per play mode), the button
// bar under the field and the praise text. Registered with the switchboard as kMainGame.
#pragma once

namespace eng {
class GameObject;
}

namespace game {

class UIManager;

eng::GameObject* BuildMainGameScreen(UIManager& ui, eng::GameObject* canvas);

// The floor bar of the bar booster under the floor object: a solid bar that balls bounce off,
// waiting off screen until the booster slides it in.
eng::GameObject* BuildFloorBar(eng::GameObject* floor);

}  // namespace game
