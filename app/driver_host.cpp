/*
 * Carries out the automation driver's requests on the running scene and answers with JSON or an
 * error text. Click and Type find their target through Control, which refuses what a player could
 * not use, then press it through PressAndRelease, which injects pointer events and steps frames so
 * that the scene handles them like real input. Find and DescribeState only report and step no
 * frame. Failures come back as false or null with the reason in the error string.
 */
#include "app/driver_host.h"

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/platform/ad_simulation.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace app {

using eng::Json;

// The time step is the same for each frame however long the last one took. drawFrames is read on
// each call, so it can be set after construction.
void DriverHostImpl::StepFrame() { scene_.Frame(frameTime_, drawFrames); }

void DriverHostImpl::Pointer(eng::PointerPhase phase, eng::Vec2 screen) {
    // Only queues the event; the caller has to step a frame before the scene can react to it.
    eng::Input::InjectPointer(phase, screen);
}

eng::Vec2 DriverHostImpl::WorldToScreen(eng::Vec2 world) const {
    eng::Camera* cam = eng::Camera::main();
    // Without a main camera there is nothing to project with, so the point comes back unchanged,
    // still in world units.
    if (!cam) return world;
    eng::Vec3 s = cam->WorldToScreenPoint(eng::Vec3(world.x, world.y, 0));
    return {s.x, s.y};
}

void DriverHostImpl::DescribeState(Json& out) {
    out["frame"] = eng::Time::frameCount();
    out["time"] = eng::Time::time();
    out["unscaledTime"] = eng::Time::unscaledTime();
    out["timeScale"] = eng::Time::timeScale();
    // Made before the audio system is looked up, so the answer has a "sounds" array, if an empty
    // one, even in a scene without audio.
    Json sounds = Json::array();
    if (auto* audio = scene_.GetSystem<eng::AudioSystem>())
        for (auto& p : audio->TakeRecorded())
            sounds.push_back(Json{{"clip", p.clip}, {"source", p.source}, {"loop", p.loop}});
    out["sounds"] = sounds;
    // Runs last, on the same object, so a game field with one of the names above would replace it.
    if (describeGame) describeGame(out);
}

namespace {

const char* KindOf(const eng::UIControl* c) {
    if (dynamic_cast<const eng::Button*>(c)) return "Button";
    if (dynamic_cast<const eng::Toggle*>(c)) return "Toggle";
    if (dynamic_cast<const eng::Slider*>(c)) return "Slider";
    if (dynamic_cast<const eng::InputField*>(c)) return "InputField";
    if (dynamic_cast<const eng::ScrollView*>(c)) return "ScrollView";
    // The fallback for a control that is none of the five kinds above, so the answer still has a
    // kind.
    return "Control";
}

// Where a press lands on an object: the centre of its rect, else its position.
eng::Vec2 PressPoint(eng::GameObject* go) {
    if (auto* r = go->GetComponent<eng::UIRect>()) return r->worldCenter();
    return go->transform()->position().xy();
}

}  // namespace

// Works for objects that are inactive or are no controls, which Control would refuse; a script can
// therefore look at something before it is usable. Only a missing object is an error.
bool DriverHostImpl::Find(const std::string& path, Json& out, std::string& error) {
    eng::GameObject* go = scene_.Find(path);
    if (!go) {
        error = "no object at " + path;
        return false;
    }
    eng::Vec3 p = go->transform()->position();
    out["path"] = go->transform()->Path();
    out["active"] = go->activeInHierarchy();
    out["activeSelf"] = go->activeSelf();
    out["position"] = {p.x, p.y, p.z};
    auto* control = go->GetComponent<eng::UIControl>();
    // The object's own text comes first; the child caption is looked for only when it has none.
    if (auto* t = go->GetComponent<eng::TextRenderer>()) {
        out["text"] = t->text;
    } else if (control && (dynamic_cast<eng::Button*>(control) ||
                           dynamic_cast<eng::Toggle*>(control))) {
        // A button's or toggle's caption sits on a child label.
        if (auto* t = go->GetComponentInChildren<eng::TextRenderer>(true)) out["text"] = t->text;
    }
    // Plain objects end here, so "control", "screen" and "value" are present only for controls.
    if (!control) return true;
    eng::Vec2 centre = WorldToScreen(PressPoint(go));
    out["control"] = KindOf(control);
    out["interactable"] = control->IsInteractable();
    out["screen"] = {centre.x, centre.y};
    if (auto* s = dynamic_cast<eng::Slider*>(control)) {
        out["value"] = s->value();
        out["min"] = s->minValue();
        out["max"] = s->maxValue();
    } else if (auto* t = dynamic_cast<eng::Toggle*>(control)) {
        out["value"] = t->isOn();
    } else if (auto* f = dynamic_cast<eng::InputField*>(control)) {
        // A password never leaves the program: only its mask and length are told.
        bool secret = f->contentType == eng::ContentType::Password;
        out["value"] = secret ? f->displayText() : f->text();
        // Replaces any "text" set further up. For an ordinary field "value" is the stored text and
        // "text" is what the field displays; for a password both are the displayed form.
        out["text"] = f->displayText();
        out["masked"] = secret;
        out["length"] = f->displayText().size();
        out["focused"] = f->isFocused();
    } else if (auto* v = dynamic_cast<eng::ScrollView*>(control)) {
        eng::Vec2 n = v->normalizedPosition();
        out["value"] = {n.x, n.y};
    }
    return true;
}

// The tests run from the most basic to the most specific, and the first that fails gives the
// error: a hidden, disabled button is reported as not active, not as not interactable.
eng::UIControl* DriverHostImpl::Control(const std::string& path, std::string& error) {
    eng::GameObject* go = scene_.Find(path);
    if (!go) {
        error = "no object at " + path;
        return nullptr;
    }
    if (!go->activeInHierarchy()) {
        error = "object is not active: " + path;
        return nullptr;
    }
    auto* control = go->GetComponent<eng::UIControl>();
    if (!control) {
        error = "not a control: " + path;
        return nullptr;
    }
    if (!control->IsInteractable()) {
        error = "control is not interactable: " + path;
        return nullptr;
    }
    return control;
}

bool DriverHostImpl::PressAndRelease(eng::UIControl* control, const std::string& path,
                                     std::string& error) {
    eng::Vec2 at = WorldToScreen(PressPoint(control->gameObject()));
    // Pressed through the real pointer path: whatever is on top at that point takes it, so
    // a covered control is reported rather than something else clicked.
    eng::UISystem* ui = eng::UISystem::Of(&scene_);
    eng::UIHit hit = ui->HitTest(at);
    // An empty spot also fails here, because then the hit has no control; only a real hit has a
    // graphic whose path can be added to the message.
    if (hit.control != control) {
        error = "control is covered at its centre: " + path;
        if (hit) error += " (by " + hit.graphic->transform()->Path() + ")";
        return false;
    }
    // Down and up are handled in separate frames, so the control sees a press that begins in one
    // frame and ends in the next. Both frames have run when this returns, and the effect of the
    // click can be asked for at once.
    eng::Input::InjectPointer(eng::PointerPhase::Down, at);
    StepFrame();
    eng::Input::InjectPointer(eng::PointerPhase::Up, at);
    StepFrame();
    return true;
}

bool DriverHostImpl::Click(const std::string& path, std::string& error) {
    eng::UIControl* control = Control(path, error);
    return control && PressAndRelease(control, path, error);
}

bool DriverHostImpl::Type(const std::string& path, const std::string& text, std::string& error) {
    eng::UIControl* control = Control(path, error);
    if (!control) return false;
    auto* field = dynamic_cast<eng::InputField*>(control);
    if (!field) {
        error = "not an input field: " + path;
        return false;
    }
    // A field that already has the focus is typed into directly, without the press, its two frames
    // or the test for being covered.
    if (!field->isFocused()) {
        if (!PressAndRelease(control, path, error)) return false;
        // A press that landed may still not give the focus, and text sent then would not reach
        // this field.
        if (!field->isFocused()) {
            error = "input field did not take the focus: " + path;
            return false;
        }
    }
    // Typed as text events; "\b" is Backspace, "\n" or "\r" Return, "\x1b" Escape.
    std::string run;
    // Sends the collected characters before a key, so the order is kept: "ab\bc" becomes the text
    // "ab", Backspace, then the text "c". The empty test avoids sending blank text when two keys
    // follow each other. The keys are single ASCII bytes, so a UTF-8 character is never split
    // between two runs.
    auto flush = [&] {
        if (!run.empty()) eng::Input::InjectText(run);
        run.clear();
    };
    for (char ch : text) {
        if (ch == '\b' || ch == '\n' || ch == '\r' || ch == '\x1b') {
            flush();
            eng::Input::InjectKey(ch == '\b' ? eng::Key::Backspace
                                  : ch == '\x1b' ? eng::Key::Escape
                                                 : eng::Key::Return);
        } else {
            run += ch;
        }
    }
    flush();
    // One frame takes in the whole sequence, however many runs and keys were sent.
    StepFrame();
    return true;
}

bool DriverHostImpl::Screenshot(const std::string& file, std::string& error) {
    auto* render = scene_.GetSystem<eng::RenderSystem>();
    if (!render || !render->isOpen()) {
        error = "nothing to draw into";
        return false;
    }
    // StepFrame draws only when drawFrames is set, so the picture is drawn here before it is
    // written.
    scene_.DrawNow();
    if (!render->Screenshot(file)) {
        error = "could not write " + file;
        return false;
    }
    return true;
}

bool DriverHostImpl::Ad(const std::string& action, std::string& error) {
    const eng::ShowingAd& ad = eng::AdScreen::current();
    if (!ad.active) {
        error = "no ad is showing";
        return false;
    }
    // Finish and fail are told apart by name; any other action is taken as a wish to close the ad,
    // which can be refused.
    if (action == "finish") {
        eng::AdScreen::Finish();
    } else if (action == "fail") {
        eng::AdScreen::Fail("the driver broke the ad");
    } else if (!eng::AdScreen::Close()) {
        error = "the ad cannot be closed yet";
        return false;
    }
    // The network hears of it on the next frame, as it would from the player.
    StepFrame();
    return true;
}

}  // namespace app
