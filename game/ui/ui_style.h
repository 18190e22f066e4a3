// UiStyle: the look shared by the game's screens and panels (colours, panel frames, text, the
// standard game button) so that every screen builder reads as a list of its parts.
#pragma once
#include <string>

#include "engine/render/sprite.h"
#include "engine/scene/math.h"
#include "engine/ui/label.h"

namespace eng {
class GameObject;
class Image;
class Button;
}  // namespace eng

namespace game {

namespace ui_style {

inline const eng::Color kInk = eng::Color::Hex(0x0f1428);        // darkest backing
inline const eng::Color kCard = eng::Color::Hex(0x1c2347);       // panel card
inline const eng::Color kCardRim = eng::Color::Hex(0x4a5cc8);    // panel card border
inline const eng::Color kCaption = eng::Color(0.62f, 0.68f, 0.86f, 1);
inline const eng::Color kCoin = eng::Color::Hex(0xffc83d);
inline const eng::Color kGreen = eng::Color::Hex(0x2fc46b);
inline const eng::Color kBlue = eng::Color::Hex(0x3d7bfd);
inline const eng::Color kOrange = eng::Color::Hex(0xff8a2b);
inline const eng::Color kPink = eng::Color::Hex(0xe84a8a);
inline const eng::Color kGrey = eng::Color(0.5f, 0.5f, 0.5f, 1);
inline const eng::Color kDim = eng::Color(0.02f, 0.03f, 0.08f, 0.72f);  // behind a panel

// A picture; with raycast false it never takes a press (the press goes on to what lies below).
eng::Image* Picture(eng::GameObject* parent, const std::string& name, eng::Vec2 size,
                    eng::Vec2 at, eng::Color color, eng::SpriteShape shape, int order = 0,
                    bool raycast = false);
eng::Label* Text(eng::GameObject* parent, const std::string& name, const std::string& text,
                 eng::Vec2 size, float font, eng::Vec2 at,
                 eng::TextAlign align = eng::TextAlign::Center, int order = 2);
// A rounded game button with its caption on the child "Text" and a ButtonBase (the click
// sound, the press that is no aiming drag).
eng::Button* GameButton(eng::GameObject* parent, const std::string& name,
                        const std::string& text, eng::Vec2 size, eng::Vec2 at, eng::Color color,
                        int order = 0);
// A shine that crosses the button now and then (LightSweep and its animator on the button).
void AddLightSweep(eng::Button* button);
// A small coin drawn from two circles.
void CoinIcon(eng::GameObject* parent, const std::string& name, float size, eng::Vec2 at,
              int order = 1);
// A box with corners of the given radius (the rounded-square sprite rounds by its size), built
// from two bars and four discs that all take presses.
void RoundedBox(eng::GameObject* parent, const std::string& name, eng::Vec2 size, float radius,
                eng::Color color, int order);
// A panel card: a dim full-screen backing that takes every press, and a rounded card with a
// rim; returns the card (the object that slides).
eng::GameObject* PanelCard(eng::GameObject* panel, eng::Vec2 size, eng::Vec2 at = {});
// Adds `add` to the sorting order of every renderer at and below root, so a panel built after
// the screens below it draws (and takes presses) on top of them.
void RaiseSorting(eng::GameObject* root, int add);

}  // namespace ui_style

}  // namespace game
