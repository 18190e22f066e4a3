/*
 * Edits one line of UTF-8 text while focused_ is set. Update applies the frame's text events to
 * text_, and LateUpdate then copies the result to the label, placeholder and caret, so the display
 * follows edits of the same frame. Text enters through Admit, which keeps whole characters and
 * enforces the limit. Focus changes are shared with UISystem, which keeps its own record of the
 * focused control, so ending an edit has to update both sides.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace eng {

namespace {

// In UTF-8 each byte after the first of a character has the form 10xxxxxx, so counting the other
// bytes counts characters.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// The characters of s that fit after `have` characters under `limit` (0: no limit); control
// characters (a single line takes no line breaks or tabs) are dropped.
std::string Admit(const std::string& s, std::size_t have, int limit) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = i + 1;
        while (j < s.size() && IsContinuation(static_cast<unsigned char>(s[j]))) ++j;
        unsigned char lead = static_cast<unsigned char>(s[i]);
        bool control = lead < 0x20 || lead == 0x7F;
        if (!control) {
            // Checked per character, so a multi-byte one is taken whole or not at all. With limit
            // 5 and 3 characters present, "abc" yields "ab".
            if (limit > 0 && have >= static_cast<std::size_t>(limit)) break;
            out.append(s, i, j - i);
            ++have;
        }
        i = j;
    }
    return out;
}

// Drops the trailing continuation bytes, then the lead byte: for the bytes C3 A9 (é) both go in
// one call.
void PopCodePoint(std::string& s) {
    while (!s.empty() && IsContinuation(static_cast<unsigned char>(s.back()))) s.pop_back();
    if (!s.empty()) s.pop_back();
}

}  // namespace

void InputField::Apply(const std::string& t, bool notify) {
    std::string cut = Admit(t, 0, characterLimit);
    // The comparison comes after the cut, so new text that differs only beyond the limit raises
    // nothing.
    if (cut == text_) return;
    text_ = std::move(cut);
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& t) { Apply(t, true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Apply(t, false); }

std::string InputField::displayText() const {
    if (contentType == ContentType::Password) return std::string(CodePoints(text_), '*');
    return text_;
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (UISystem* ui = UISystem::Of(scene())) ui->Focus(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    UISystem* ui = scene() ? scene()->GetSystem<UISystem>() : nullptr;
    // While the system names this field as focused, the edit ends through it so that its record
    // changes too; otherwise the field ends the edit itself.
    if (ui && ui->focused() == this)
        ui->Focus(nullptr);
    else
        Focus(false, true);
}

void InputField::Focus(bool on, bool notify) {
    // Repeated calls with the same state do nothing, so one edit raises onEndEdit at most once.
    if (on == focused_) return;
    focused_ = on;
    if (on) {
        textAtFocus_ = text_;
        focusTime_ = Time::unscaledTime();
    } else if (notify) {
        onEndEdit.Invoke(text_);
    }
}

bool InputField::caretVisible() const {
    if (!focused_) return false;
    if (caretBlinkRate <= 0) return true;
    double period = 1.0 / caretBlinkRate;
    // The phase counts from the moment of focus, so the caret shows at once. A rate of 0.85 gives
    // a period of about 1.18 seconds, with the caret visible for the first half.
    double phase = std::fmod(Time::unscaledTime() - focusTime_, period);
    return phase < period * 0.5;
}

void InputField::Update() {
    if (!focused_) return;
    // A field that stops being interactable in mid-edit ends the edit before it reads any of this
    // frame's events.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    for (const TextEvent& e : Input::textEvents()) {
        if (!e.isKey) {
            std::string add = Admit(e.text, CodePoints(text_), characterLimit);
            if (add.empty()) continue;
            text_ += add;
            onValueChanged.Invoke(text_);
        } else if (e.key == Key::Backspace) {
            if (text_.empty()) continue;
            PopCodePoint(text_);
            onValueChanged.Invoke(text_);
        } else if (e.key == Key::Return) {
            // The edit ends before onSubmit is raised, and the rest of this frame's events are
            // left unread by this field.
            DeactivateInputField();
            onSubmit.Invoke(text_);
            return;
        } else if (e.key == Key::Tab) {
            InputField* to = next.Get();
            DeactivateInputField();
            if (to && to != this && to->IsInteractable() && to->gameObject()->activeInHierarchy())
                to->ActivateInputField();
            return;
        } else if (e.key == Key::Escape) {
            // The old text is put back before the edit ends, so onEndEdit receives the restored
            // text and not the abandoned one.
            if (text_ != textAtFocus_) {
                text_ = textAtFocus_;
                onValueChanged.Invoke(text_);
            }
            DeactivateInputField();
            return;
        }
        if (!focused_) return;  // a handler ended the edit
    }
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    std::string shown = displayText();
    Label* label = textComponent.Get();
    if (label) label->text = shown;
    if (Label* ph = placeholder.Get()) {
        bool want = text_.empty();
        // SetActive is called only when the state has to change, not on each frame.
        if (ph->gameObject()->activeSelf() != want) ph->gameObject()->SetActive(want);
    }
    Image* c = caret.Get();
    if (!c) return;
    bool visible = caretVisible();
    if (c->enabled() != visible) c->SetEnabled(visible);
    if (!visible || !label) return;
    // The caret stands after the text; text wider than its box is shown by its end.
    const UIRect* box = label->GetComponent<UIRect>();
    // Measures the shown string, so a password's caret follows the asterisks and not the hidden
    // text.
    Vec2 size = TextRenderer::Measure(shown, label->fontSize, label->bold);
    if (box) {
        bool overflow = size.x > box->size.x;
        label->align = overflow ? TextAlign::Right : TextAlign::Left;
        WorldRect l = box->localRect();
        // In a box from -2 to 2, text 3 wide puts the caret at 1; text 5 wide is right-aligned and
        // the caret stays at 2.
        float x = overflow ? l.xMax : l.xMin + size.x;
        Vec3 at = label->transform()->TransformPoint({x, (l.yMin + l.yMax) * 0.5f, 0});
        at.z = c->transform()->position().z;
        c->transform()->SetPosition(at + Vec3{0.02f, 0, 0});
    } else {
        Vec3 at = label->transform()->position();
        at.x += size.x;
        c->transform()->SetPosition(at + Vec3{0.02f, 0, 0});
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (!focused_) return;
    // Switched off mid-edit: the edit ends quietly.
    Focus(false, false);
    // focused_ is already false here, so if the system calls back into Focus(false, ...) it
    // returns early and no onEndEdit is raised.
    UISystem* ui = scene() ? scene()->GetSystem<UISystem>() : nullptr;
    if (ui && ui->focused() == this) ui->Focus(nullptr);
}

void InputField::OnPointerClick(const PointerEvent&) { ActivateInputField(); }

}  // namespace eng
