// MenuLook: the shared look of the menus and panels: a dark field, flat bright colours, rounded
// buttons and clear type. Every builder returns the new control; sizes and positions are world
// units local to the parent. Orders are relative: a screen builder raises its whole tree to its
// own band with RaiseOrders once it is built.
#pragma once
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/math.h"

namespace eng {
class GameObject;
class Image;
class Label;
class Button;
class Toggle;
}  // namespace eng

namespace game {

class UIAnimationFlyIn;

namespace look {

inline const eng::Color kField = eng::Color::Hex(0x0b1026);      // the dark background
inline const eng::Color kCard = eng::Color::Hex(0x182048);       // panels on it
inline const eng::Color kCardEdge = eng::Color::Hex(0x2c3a7a);
inline const eng::Color kDim = eng::Color(0.02f, 0.03f, 0.08f, 0.82f);
inline const eng::Color kText = eng::Color::Hex(0xf4f6ff);
inline const eng::Color kMuted = eng::Color::Hex(0x9aa6d6);
inline const eng::Color kBlue = eng::Color::Hex(0x3d7bfd);
inline const eng::Color kGreen = eng::Color::Hex(0x2fd07a);
inline const eng::Color kOrange = eng::Color::Hex(0xff9a2e);
inline const eng::Color kPink = eng::Color::Hex(0xff4f8b);
inline const eng::Color kPurple = eng::Color::Hex(0x9b5cff);
inline const eng::Color kCyan = eng::Color::Hex(0x27c9e8);
inline const eng::Color kGold = eng::Color::Hex(0xffc83d);
inline const eng::Color kGrey = eng::Color::Hex(0x59618a);
inline const eng::Color kRed = eng::Color::Hex(0xff4b5c);

// World size of the screen (the camera's 10 units of height at 9:16).
constexpr float kScreenW = 5.625f;
constexpr float kScreenH = 10.f;

// A screen's root: a full-screen rect under `parent`, anchored at its centre.
eng::GameObject* ScreenRoot(eng::GameObject* parent, const std::string& name);
// A full-screen picture that takes every press (nothing behind the screen is reachable).
eng::Image* Backdrop(eng::GameObject* parent, eng::Color color = kField);
// A rounded card.
eng::Image* Card(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 at,
                 eng::Color color = kCard, int order = 1);
// A flat shape that takes no press.
eng::Image* Shape(eng::GameObject* parent, const std::string& name, eng::SpriteShape shape, eng::Vec2 size,
                  eng::Vec2 at, eng::Color color, int order = 2, float stroke = 0);
eng::Label* Text(eng::GameObject* parent, const std::string& name, const std::string& text,
                 eng::Vec2 size, float fontSize, eng::Vec2 at, eng::Color color = kText,
                 bool bold = false, int order = 4);
// A rounded button with a bold caption ("Text"), a darker lip ("Lip") under it, the click sound and the
// press that never reaches the play field (ButtonBase).
eng::Button* Button(eng::GameObject* parent, const std::string& name, const std::string& text,
                    eng::Vec2 size, eng::Vec2 at, eng::Color color = kBlue, float fontSize = 0.26f,
                    int order = 2);
// A round button showing a glyph (a symbol of the font) as its caption "Text".
eng::Button* IconButton(eng::GameObject* parent, const std::string& name,
                        const std::string& glyph, float diameter, eng::Vec2 at,
                        eng::Color color = kBlue, int order = 2);
// A coin picture with the total beside it; returns the total's label.
eng::Label* CoinChip(eng::GameObject* parent, const std::string& name, eng::Vec2 at, int order = 3);
// A toggle drawn as a rounded box with a check, and its caption.
eng::Toggle* CheckBox(eng::GameObject* parent, const std::string& name, const std::string& text,
                      eng::Vec2 size, eng::Vec2 at, int order = 3);
// A sliding panel: `root` gets a UIAnimationFlyIn moving its child "Main" (created here).
UIAnimationFlyIn* SlidingPanel(eng::GameObject* root, eng::GameObject** main, float outPos = -10.f);

// Adds `base` to the sorting order of every renderer at and below `root`.
void RaiseOrders(eng::GameObject* root, int base);

}  // namespace look
}  // namespace game
