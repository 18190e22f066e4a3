// StartEffect: the start banner of a level that begins behind its tips panel. Its two halves
// shrink from ten times their size onto the middle, then part to the sides and leave.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace game {

class StartEffect : public eng::Component {
public:
    float duration = 1;  // seconds of the first half's shrink
    eng::ObjectRef start1, start2;  // the two halves of the banner

    // start1 shrinks over duration, start2 over duration x 1.5; once start2 is done the halves
    // move to local x -5 and +5 over duration x 1.25.
    void DoShow();
};

}  // namespace game
