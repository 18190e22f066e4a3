// The bonus notice over the game-over panel ("GameOverPanel/RewardNotice"): "+10" or "+25"
// coins with claim, no thanks and back. Built under the game-over panel so it closes with it.
#pragma once

namespace eng {
class GameObject;
}

namespace game {

class UIManager;

eng::GameObject* BuildRewardNotice(UIManager& ui, eng::GameObject* gameOverPanel);

}  // namespace game
