// Pointer and keyboard input: events queued between frames are latched in order, one
// button change per button per frame, so no press or release is lost.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/scene/scene.h"

using namespace eng;

namespace {

// Tests here inject events through the static Input calls, run a scene frame so the InputSystem
// latches them, then read the button, pointer and text state back. Now gathers one button's down,
// held and up flags with the pointer position, and ExpectFrame compares them in one go. Nothing
// injected shows before the next frame, so the order is inject, frame, read. Input state sits
// outside the scene object, which is why a fresh InputScene has to clear what the last one left.
struct InputScene {
    Scene scene;
    InputScene() { scene.AddSystem<InputSystem>(); }
    void Frame() { scene.Frame(1 / 60.f); }
};

struct Frame {
    bool down, held, up;
    Vec2 pos;
};

Frame Now(int b = 0) {
    return {Input::GetMouseButtonDown(b), Input::GetMouseButton(b), Input::GetMouseButtonUp(b),
            Input::mousePosition().xy()};
}

void ExpectFrame(Frame f, bool down, bool held, bool up, Vec2 pos) {
    EXPECT_EQ(f.down, down);
    EXPECT_EQ(f.held, held);
    EXPECT_EQ(f.up, up);
    EXPECT_EQ(f.pos, pos);
}

}  // namespace

TEST(Input, PressAndReleaseBetweenTwoFramesGiveADownFrameThenAnUpFrame) {
    InputScene s;
    Input::InjectPointer(PointerPhase::Down, {10, 20});
    Input::InjectPointer(PointerPhase::Move, {15, 25});
    Input::InjectPointer(PointerPhase::Up, {30, 40});
    Input::InjectPointer(PointerPhase::Down, {50, 60});  // a second tap waits its turn too
    EXPECT_FALSE(Input::GetMouseButtonDown(0));  // nothing before the latch

    s.Frame();
    SCOPED_TRACE("frame 1");
    // Down and Move share this frame because a move changes no button. Up would be a second change
    // to button 0, so it waits with what follows it, and the position stops at {15, 25}.
    ExpectFrame(Now(), true, true, false, {15, 25});
    EXPECT_TRUE(Input::pointerMovedThisFrame());
    s.Frame();
    ExpectFrame(Now(), false, false, true, {30, 40});
    s.Frame();
    ExpectFrame(Now(), true, true, false, {50, 60});
    s.Frame();
    // With the queue empty the button stays held, but the down flag lasts a single frame.
    ExpectFrame(Now(), false, true, false, {50, 60});
    EXPECT_FALSE(Input::pointerMovedThisFrame());
}

TEST(Input, RepeatedStatesOnlyMoveAndButtonsAreIndependent) {
    InputScene s;
    Input::InjectPointer(PointerPhase::Up, {1, 1});  // released while not held: just a move
    Input::InjectButton(1, true, {2, 2});
    Input::InjectPointer(PointerPhase::Down, {3, 3});
    Input::InjectPointer(PointerPhase::Down, {4, 4});  // already held: a move, not a new press
    Input::InjectButton(7, true, {9, 9});              // no such button: ignored
    s.Frame();
    // The repeated Down changes no state, so it needs no frame of its own and its position {4, 4}
    // replaces {3, 3}. The {9, 9} of the ignored button 7 leaves no trace.
    ExpectFrame(Now(0), true, true, false, {4, 4});
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
    s.Frame();
    ExpectFrame(Now(0), false, true, false, {4, 4});
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST(Input, TypedTextAndKeysKeepTheirOrder) {
    InputScene s;
    Input::InjectText("ab");
    Input::InjectKey(Key::Backspace);
    Input::InjectText("c");
    Input::InjectKey(Key::Return);
    s.Frame();
    const auto& ev = Input::textEvents();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].text, "ab");
    EXPECT_TRUE(ev[1].isKey && ev[1].key == Key::Backspace);
    EXPECT_EQ(ev[2].text, "c");
    EXPECT_TRUE(ev[3].isKey && ev[3].key == Key::Return);
    // The string joins the text events and skips keys, so Backspace erases nothing here: "ab" and
    // "c" give "abc", not "ac".
    EXPECT_EQ(Input::inputString(), "abc");
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    s.Frame();
    EXPECT_TRUE(Input::textEvents().empty());
}

TEST(Input, WheelStepsAddUpAndFocusLossLastsOneFrame) {
    InputScene s;
    Input::InjectScroll(1);
    Input::InjectScroll(0.5f);
    Input::InjectFocusLost();
    s.Frame();
    EXPECT_FLOAT_EQ(Input::scrollDelta(), 1.5f);
    EXPECT_TRUE(Input::focusLost());
    s.Frame();
    EXPECT_EQ(Input::scrollDelta(), 0);
    EXPECT_FALSE(Input::focusLost());
}

TEST(Input, ANewSceneStartsWithNothingHeldOrQueued) {
    {
        InputScene s;
        Input::InjectPointer(PointerPhase::Down, {5, 5});
        s.Frame();
        // No frame of this scene follows, so the release is still queued at the end of the block.
        // If it survived, the next scene would start with a wrong event.
        Input::InjectPointer(PointerPhase::Up, {5, 5});
        Input::RequestQuit();
    }
    InputScene s;
    EXPECT_FALSE(Input::quitRequested());
    s.Frame();
    ExpectFrame(Now(), false, false, false, {0, 0});
}
