// MenuToast: a short message over a screen ("no ad available" and the like), shown for a couple
// of seconds and then gone.
#pragma once
#include <string>

#include "engine/scene/component.h"

namespace eng {
class GameObject;
class Label;
}  // namespace eng

namespace game {

class MenuToast : public eng::Component {
public:
    eng::Label* text = nullptr;
    float seconds = 2.2f;

    void Show(const std::string& message);

    // Builds a hidden toast near the bottom of `parent` (orders relative, as the screen builders).
    static MenuToast* Build(eng::GameObject* parent, float y);
};

}  // namespace game
