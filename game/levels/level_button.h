// LevelButton: one catalogue entry in the level grid. Paints itself from its entry (number or
// "Special: n", lock, three stars) and starts the entry when clicked and playable. Every scene
// reference is optional.
#pragma once
#include <array>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"

namespace eng {
class TextRenderer;
class SpriteRenderer;
class GameObject;
}  // namespace eng

namespace game {

struct LevelData;

class LevelButton : public eng::Component {
public:
    int index = -1;  // the entry's index in LevelManager::allLevels

    eng::TextRenderer* levelTxt = nullptr;
    eng::TextRenderer* specialTxt = nullptr;
    eng::SpriteRenderer* buttonImg = nullptr;
    eng::Sprite lockSprite, unlockSprite;
    eng::GameObject* starContainer = nullptr;
    eng::GameObject* lockIcon = nullptr;
    eng::GameObject* specialIcon = nullptr;
    std::array<eng::SpriteRenderer*, 3> starImgs{};
    eng::Sprite starOn, starOff;

    // The entry (null when the index is out of the catalogue).
    const LevelData* data() const;
    // Paints the button from its entry.
    void Init();
    // The click: starts the entry when it may be played.
    void OnClick();
    // Pulses the button (the furthest unlocked entry).
    void Highlight();
};

}  // namespace game
