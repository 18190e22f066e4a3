#pragma once
#include "engine/pool/template.h"

namespace eng {
class GameObject;
class Animator;
}  // namespace eng

namespace game {

// Templates of the board items that layouts and boosters place, each with its collider, look
// and animations. Sizes are in the item's own units: the board scales each clone to its cell.
eng::Template LaserTemplate();
eng::Template ThunderItemTemplate();
eng::Template BlackHoleInTemplate(int variant);   // variant 0 or 1
eng::Template BlackHoleOutTemplate(int variant);  // variant 0 or 1
eng::Template SpreadShooterTemplate();
eng::Template CannonTemplate();
eng::Template MetalTemplate();
eng::Template RotateBarTemplate();
// The TNT booster's bomb: its "TNT_ex" animation ends in the blast.
eng::Template TntBombTemplate();
eng::Template TntBlastTemplate();
eng::Template LightBoltTemplate();

// The lightning manager (its bolts) under parent.
void BuildLightBolts(eng::GameObject* parent);
// The flash of the thunder booster over the field: an object "Thunder Light" under parent
// whose animator plays "Thunder" on the trigger "Thunder" and calls Thunder::ThunderDone at
// the end of it.
eng::Animator* BuildThunderLight(eng::GameObject* parent);

}  // namespace game
