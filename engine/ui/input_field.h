// InputField: a single line of text typed while the field is focused. A click on the field
// focuses it; a press anywhere else, Return or Escape (which also restores the text it had when
// focused) ends the edit and raises onEndEdit; Return then raises onSubmit and Tab moves the focus
// to `next`. Typed text comes from Input's text events;
// Backspace removes the last character. `characterLimit` counts characters (UTF-8 code points;
// 0 = no limit). A password field shows one '*' per character. `textComponent` shows the text,
// `placeholder` shows while the text is empty, and `caret` blinks after the text while focused
// (in unscaled time, so it blinks in a paused game).
#pragma once
#include <string>

#include "engine/scene/hook.h"
#include "engine/scene/scene.h"
#include "engine/ui/selectable.h"

namespace eng {

class Label;
class Image;

enum class ContentType { Standard, Password };

class InputField : public Selectable {
public:
    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit); raises onValueChanged when it changes.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    // What the field shows: the text, or '*' per character for a password.
    std::string displayText() const;

    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    float caretBlinkRate = 0.85f;  // blinks per second; 0: steady
    Ref<Label> textComponent;
    Ref<Label> placeholder;
    Ref<Image> caret;

    Hook<std::string> onValueChanged;
    Hook<std::string> onEndEdit;
    // Raised after onEndEdit when Return ended the edit (a form submits on it).
    Hook<std::string> onSubmit;
    // Tab ends the edit and focuses this field (the next one of a form), when set and usable.
    Ref<InputField> next;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Whether the caret is drawn this frame.
    bool caretVisible() const;

    void Update() override;      // takes the typed text while focused
    void LateUpdate() override;  // shows the text, placeholder and caret
    void OnDisable() override;
    void OnPointerClick(const PointerEvent& e) override;

private:
    friend class UISystem;
    void Focus(bool on, bool notify);
    void Apply(const std::string& t, bool notify);
    std::string text_;
    std::string textAtFocus_;
    bool focused_ = false;
    double focusTime_ = 0;
};

}  // namespace eng
