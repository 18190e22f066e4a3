// Input: the pointer (mouse, or the first finger of a touch screen), the right button, typed
// text and a few keys. Real events come from the window; the driver and tests inject them.
// Events are queued and latched once per frame (InputSystem's PreFrame), in order: a press and
// a release that arrive between the same two frames give one frame with GetMouseButtonDown and
// the next frame with GetMouseButtonUp. Positions are screen pixels of the play area, origin at
// its bottom-left (see Screen).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/hook.h"
#include "engine/scene/math.h"

namespace eng {

enum class PointerPhase { Down, Move, Up };
enum class Key { Backspace, Return, Escape, Left, Right, Delete, Space, Up, Down, Tab };

struct TextEvent {
    bool isKey = false;
    Key key = Key::Return;  // when isKey
    std::string text;       // UTF-8, when not isKey
};

class Input {
public:
    static constexpr int kButtons = 3;  // 0 primary (left / touch), 1 secondary (right), 2 middle

    static bool GetMouseButtonDown(int button);  // pressed this frame
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonUp(int button);    // released this frame
    // The pointer's own state, whether or not the interface consumed the gesture.
    static bool GetMouseButtonDownRaw(int button);
    static bool GetMouseButtonRaw(int button);
    static bool GetMouseButtonUpRaw(int button);
    // The interface took the current press of the primary button: until that gesture has
    // ended (through the frame of its release) GetMouseButtonDown/GetMouseButton/
    // GetMouseButtonUp report false for button 0. The position is still reported.
    static void ConsumePointer();
    static bool pointerConsumed();
    static Vec3 mousePosition();                 // z = 0
    static bool pointerMovedThisFrame();

    // Typed text and key presses of this frame, in order.
    static const std::vector<TextEvent>& textEvents();
    static std::string inputString();  // the typed text of this frame
    static bool GetKeyDown(Key key);
    // Mouse-wheel steps of this frame (positive: away from the player), and whether the window
    // lost the keyboard focus this frame.
    static float scrollDelta();
    static bool focusLost();

    // The window was asked to close, or the process to stop (SIGTERM, SIGINT: StopSignal).
    static bool quitRequested();
    static void RequestQuit();

    // Queue events for the next latch. Screen pixels, origin bottom-left.
    static void InjectPointer(PointerPhase phase, Vec2 screenPx);
    static void InjectButton(int button, bool down, Vec2 screenPx);
    static void InjectText(const std::string& utf8);
    static void InjectKey(Key key);
    static void InjectScroll(float steps);
    static void InjectFocusLost();

    // The window back end registers the function that pumps its events into the queue.
    static void SetEventPump(std::function<void()> pump);
    // Pumps real events, then latches the queue into this frame's state, then raises onLatched.
    static void BeginFrame();
    // Raised right after each latch: the interface routes the pointer here, so it always sees
    // the fresh frame first whatever order the scene's systems were added in.
    static Hook<>& onLatched();
    // Forgets all state and queued events.
    static void Reset();
};

}  // namespace eng
