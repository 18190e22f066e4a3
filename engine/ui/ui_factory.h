// UIFactory: builds the standard controls as small object trees with sensible looks, so game
// screens and tests read as a list of controls. Every builder returns the new object's control
// (its object is `->gameObject()`); sizes are world units, positions local to the parent.
#pragma once
#include <string>

#include "engine/render/render_context.h"
#include "engine/scene/math.h"

namespace eng {

class Scene;
class GameObject;
class Canvas;
class Image;
class Label;
class Button;
class Toggle;
class Slider;
class ScrollView;
class GridLayout;
class InputField;

class UIFactory {
public:
    static Canvas* MakeCanvas(Scene& scene, const std::string& name = "Canvas");
    static Image* MakePanel(GameObject* parent, const std::string& name, Vec2 size, Color color,
                            Vec2 at = {});
    static Label* MakeLabel(GameObject* parent, const std::string& name, const std::string& text,
                            Vec2 size, float fontSize = 0.3f, Vec2 at = {},
                            TextAlign align = TextAlign::Center);
    // A rounded button with a centred label child named "Text".
    static Button* MakeButton(GameObject* parent, const std::string& name,
                              const std::string& text, Vec2 size, Vec2 at = {},
                              Color color = Color::Hex(0x3d7bfd));
    // A box with a check-mark child "Checkmark" and a label "Label" to its right.
    static Toggle* MakeToggle(GameObject* parent, const std::string& name,
                              const std::string& text, Vec2 size, Vec2 at = {});
    // A track, a fill ("Fill") and a round handle ("Handle").
    static Slider* MakeSlider(GameObject* parent, const std::string& name, Vec2 size,
                              Vec2 at = {}, float minValue = 0, float maxValue = 1);
    // A masked viewport with a "Content" child (top-anchored, as tall as the viewport) holding
    // a GridLayout with fitHeight; put the items under scroll->content->gameObject().
    static ScrollView* MakeScrollView(GameObject* parent, const std::string& name, Vec2 size,
                                      Vec2 at = {});
    // A box with "Text", "Placeholder" and "Caret" children, clipped to the box.
    static InputField* MakeInputField(GameObject* parent, const std::string& name, Vec2 size,
                                      Vec2 at = {}, const std::string& placeholder = "",
                                      float fontSize = 0.28f);
};

}  // namespace eng
