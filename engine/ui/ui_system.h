// UISystem: routes the pointer to interface controls. Right after InputSystem latched the
// frame's input, a press is hit-tested against every active raycast-target Image and Label of
// the scene, topmost first (the drawing order: sorting layer, sorting order, then later created
// on top), skipping those clipped away by a RectMask and those whose control is not
// interactable. The control found (or a plain blocking graphic) takes the whole gesture until
// release, and Input::ConsumePointer keeps the press, hold and release from everyone else: the
// play field never sees a press on a control. It also keeps the focused input field.
#pragma once
#include "engine/scene/scene.h"
#include "engine/ui/pointer_event.h"

namespace eng {

class UIControl;
class InputField;
class Renderer;

struct UIHit {
    Renderer* graphic = nullptr;  // the Image or Label hit
    UIControl* control = nullptr; // its control, or null for a plain blocking graphic
    explicit operator bool() const { return graphic != nullptr; }
};

class UISystem : public SceneSystem {
public:
    // Routes the pointer right after Input latches each frame (Input::onLatched), so the order
    // in which the scene's systems were added does not matter.
    explicit UISystem(Scene* scene);
    ~UISystem() override;

    // The scene's UISystem, added when missing (add InputSystem first).
    static UISystem* Of(Scene* scene);
    // The current scene's, or null.
    static UISystem* Current();

    // True from the frame a press was taken by the interface through the frame of its release.
    static bool PointerOverControl();
    // The control holding the current gesture, or null.
    static UIControl* pressedControl();
    static InputField* focusedField();

    // The topmost interface graphic at a screen point and its control.
    UIHit HitTest(Vec2 screenPx) const;
    // Focuses a field (ending the edit of another); null ends the current edit.
    void Focus(InputField* field);

    float dragThresholdPx = 10;  // movement that turns a press in a scroll view into a scroll

    // Runs the frame's routing (called after each input latch of the current scene).
    void Route();

    bool gestureTaken() const { return taken_; }
    UIControl* gestureControl() const;
    InputField* focused() const;

private:
    Scene* scene_;
    HookId latchHook_ = 0;
    PointerEvent Event(Vec2 screen) const;
    void EndGesture();
    bool taken_ = false;
    bool overThisFrame_ = false;
    Ref<UIControl> control_;
    Ref<InputField> focused_;
    Vec2 pressWorld_{}, pressScreen_{}, lastWorld_{};
};

}  // namespace eng
