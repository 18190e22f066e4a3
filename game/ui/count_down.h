// CountDown: the five-second continue countdown. While it runs, the fill of `outLineImg` shows
// the time left; when it runs out, the done action runs once. Clearing `startCountDown` from
// outside freezes it (the fill stays, the done action never runs).
//
// The start and done actions live in static hooks shared by every countdown: each start
// replaces them, so only one countdown may run at a time (the game runs at most one).
#pragma once
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Image;
}

namespace game {

class CountDown : public eng::Component {
public:
    eng::Ref<eng::Image> outLineImg;  // its fill amount shows the time left
    bool startCountDown = false;      // running
    float timeCountDownRoot = 5;      // the full time
    float timeCountDown = 5;          // the time left

    // The start and done actions of the countdown started last.
    static inline eng::Hook<> actionOnStartCountDown;
    static inline eng::Hook<> actionOnStopCountDown;

    // Adopts both actions and asks for the looping clock sound. A countdown already running
    // goes on with its time left; otherwise it starts over from 5 s and runs the start action.
    void StartCountDown(std::function<void()> actionOnStart, std::function<void()> actionOnDone);

    void Update() override;
};

}  // namespace game
