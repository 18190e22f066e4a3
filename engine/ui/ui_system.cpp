/*
 * Turns the latched mouse state into one gesture at a time for one control. Route runs on each
 * latch while its scene is current: a press is resolved by HitTest and stored as the gesture, and
 * later frames send drags, cancel, up and click to the stored control. A gesture can be taken with
 * no control, when a plain or blocked graphic was hit. Callbacks may change the state under Route,
 * so control_ is updated before a cancel and read again around the release.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/clip_region.h"
#include "engine/render/renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_control.h"

namespace eng {

namespace {

// The nearest enabled control on this object or above it.
UIControl* ControlOf(GameObject* go) {
    // Components switched off are passed over and the climb goes on, but an enabled control that
    // is not interactable still stops it; HitTest then decides what that means.
    for (GameObject* g = go; g; g = g->parent())
        for (auto& c : g->components())
            if (auto* ctl = dynamic_cast<UIControl*>(c.get()); ctl && ctl->enabled()) return ctl;
    return nullptr;
}

// The nearest scroll view strictly above a control that can take a drag.
ScrollView* ScrollAbove(UIControl* c) {
    // The climb begins at the control's own object, so another ScrollView beside it is found as
    // well.
    for (GameObject* g = c->gameObject(); g; g = g->parent())
        for (auto& comp : g->components())
            if (auto* sv = dynamic_cast<ScrollView*>(comp.get());
                sv && sv != c && sv->IsInteractable())
                return sv;
    return nullptr;
}

bool RaycastTarget(Renderer* rd, Vec2 world) {
    if (auto* im = dynamic_cast<Image*>(rd)) return im->raycastTarget && im->ContainsWorld(world);
    if (auto* lb = dynamic_cast<Label*>(rd)) return lb->raycastTarget && lb->ContainsWorld(world);
    return false;
}

}  // namespace

UISystem::UISystem(Scene* scene) : scene_(scene) {
    // The callback holds `this`, so the destructor has to unsubscribe it.
    latchHook_ = Input::onLatched().Subscribe([this] {
        if (Scene::Current() == scene_) Route();
    });
}

UISystem::~UISystem() { Input::onLatched().Unsubscribe(latchHook_); }

UISystem* UISystem::Of(Scene* scene) {
    if (!scene) return nullptr;
    if (auto* s = scene->GetSystem<UISystem>()) return s;
    return scene->AddSystem<UISystem>(scene);
}

UISystem* UISystem::Current() {
    Scene* s = Scene::Current();
    return s ? s->GetSystem<UISystem>() : nullptr;
}

bool UISystem::PointerOverControl() {
    UISystem* ui = Current();
    return ui && ui->overThisFrame_;
}

UIControl* UISystem::pressedControl() {
    UISystem* ui = Current();
    return ui ? ui->gestureControl() : nullptr;
}

InputField* UISystem::focusedField() {
    UISystem* ui = Current();
    return ui ? ui->focused() : nullptr;
}

// Null also while a gesture is held by a graphic without a control; gestureTaken tells the two
// cases apart.
UIControl* UISystem::gestureControl() const { return taken_ ? control_.Get() : nullptr; }
InputField* UISystem::focused() const { return focused_.Get(); }

UIHit UISystem::HitTest(Vec2 screenPx) const {
    Scene* scene = scene_;
    Camera* cam = Camera::main();
    if (!scene || !cam) return {};
    Vec2 world = cam->ScreenToWorldPoint({screenPx.x, screenPx.y, 0}).xy();
    std::vector<Renderer*> hits;
    for (Renderer* rd : Renderer::All()) {
        GameObject* go = rd->gameObject();
        if (!go || go->scene() != scene || go->destroyed() || !rd->isActiveAndEnabled()) continue;
        if (!RaycastTarget(rd, world)) continue;
        WorldRect clip;
        if (ClipRegion::ClipFor(go, clip) &&
            !(world.x >= clip.xMin && world.x <= clip.xMax && world.y >= clip.yMin &&
              world.y <= clip.yMax))
            continue;  // masked away: not there to press
        hits.push_back(rd);
    }
    std::sort(hits.begin(), hits.end(), [](const Renderer* a, const Renderer* b) {
        if (a->sortingLayer != b->sortingLayer) return a->sortingLayer > b->sortingLayer;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        return a->creationIndex() > b->creationIndex();
    });
    // The topmost graphic wins. One whose control is not interactable lets the press through
    // to what lies below; if nothing below takes it, it still keeps it off the play field.
    UIHit blocked;
    for (Renderer* rd : hits) {
        UIControl* c = ControlOf(rd->gameObject());
        // A graphic with no control ends the search, even below a blocked one: with a disabled
        // button over a panel over an enabled button, the panel wins and the lower button gets
        // nothing.
        if (!c) return {rd, nullptr};
        if (c->IsInteractable()) return {rd, c};
        if (!blocked) blocked = {rd, nullptr};
    }
    return blocked;
}

void UISystem::Focus(InputField* field) {
    InputField* cur = focused_.Get();
    if (cur == field) return;
    // The new field is stored before the old one is told, so code run by its Focus call sees the
    // new state. If that call moves the focus again, the check below keeps this field from being
    // focused too.
    focused_ = field;
    if (cur) cur->Focus(false, true);
    if (field && focused_.Get() == field) field->Focus(true, false);
}

PointerEvent UISystem::Event(Vec2 screen) const {
    PointerEvent e;
    e.screen = screen;
    Camera* cam = Camera::main();
    e.world = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : screen;
    e.pressWorld = pressWorld_;
    // Movement since the last routed frame; Route must update lastWorld_ only after building the
    // event.
    e.delta = e.world - lastWorld_;
    return e;
}

void UISystem::EndGesture() {
    taken_ = false;
    control_ = {};
}

void UISystem::Route() {
    // Cleared on the frame after the release, not by EndGesture, so PointerOverControl stays true
    // through the release frame.
    if (!taken_) overThisFrame_ = false;
    Vec2 screen = Input::mousePosition().xy();

    if (taken_) {
        UIControl* c = control_.Get();
        if (c && !c->IsInteractable()) {
            // Switched off or made not interactable mid-gesture: it hears no more of it.
            control_ = {};
            c->OnPointerCancel();
            c = nullptr;
        }
        bool held = Input::GetMouseButtonRaw(0), up = Input::GetMouseButtonUpRaw(0);
        // The release frame has `up` set without `held`, so both must be missing before the
        // gesture counts as lost.
        if (!held && !up) {
            // The gesture vanished without a release (input was reset).
            if (c) c->OnPointerCancel();
            EndGesture();
        } else {
            PointerEvent e = Event(screen);
            if (c && Input::pointerMovedThisFrame()) {
                // Distance is taken in screen pixels from the press, not from the last frame: with
                // a threshold of 10, a move of (6, 8) is exactly enough. A ScrollView returns
                // false from PassesDragToScroll, so the gesture is not handed on a second time.
                if (c->PassesDragToScroll() &&
                    Vec2::Distance(screen, pressScreen_) >= dragThresholdPx) {
                    if (ScrollView* sv = ScrollAbove(c)) {
                        // The press becomes a scroll: the control lets go without a click.
                        control_ = sv;
                        c->OnPointerCancel();
                        PointerEvent start = e;
                        // The scroll view gets its down event at the original press point with no
                        // movement, then this frame's real event through the OnDrag below.
                        start.world = pressWorld_;
                        start.delta = {};
                        sv->OnPointerDown(start);
                        c = sv;
                    }
                }
                if (c) c->OnDrag(e);
            }
            lastWorld_ = e.world;
            if (up) {
                // OnDrag or the handover may have changed the control, so it is read again. The
                // click check after OnPointerUp does the same, and the hit test there must find
                // this control on top.
                c = control_.Get();
                if (c) {
                    c->OnPointerUp(e);
                    // A click needs the release over the control that was pressed.
                    if (control_.Get() == c && c->IsInteractable() && HitTest(screen).control == c)
                        c->OnPointerClick(e);
                }
                EndGesture();
            }
        }
        return;
    }

    if (!Input::GetMouseButtonDownRaw(0)) return;
    UIHit hit = HitTest(screen);
    InputField* f = focused_.Get();
    // Comes before the early return, so a press on empty space ends the edit too.
    if (f && hit.control != f) Focus(nullptr);  // a press elsewhere ends the edit
    if (!hit) return;
    taken_ = true;
    overThisFrame_ = true;
    // Reached only when a graphic was hit; other presses stay available to the rest of the game.
    Input::ConsumePointer();
    control_ = hit.control;
    pressScreen_ = screen;
    Camera* cam = Camera::main();
    // Set before Event is called, so the down event carries this press point and a delta of zero.
    pressWorld_ = lastWorld_ = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}).xy() : screen;
    if (hit.control) hit.control->OnPointerDown(Event(screen));
}

}  // namespace eng
