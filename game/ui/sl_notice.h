// SL_Notice: the notice window of the account overlay: one message with its OK button, or a
// busy indicator. It listens to SL_Manager::onNotice: each notice switches the window on, slides
// it in and replaces the text; OK slides it out and switches it off.
#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Label;
class Button;
}  // namespace eng

namespace game {

class SL_Notice : public eng::Component {
public:
    eng::Ref<eng::Label> noticeTxt;
    eng::Ref<eng::Button> okButton;
    eng::ObjectRef noticeGroup, processingGroup;

    void SetNotece(const std::string& mess, bool isProcessing);

    // Subscribes to the notices and binds OK (once the fields are set; the window may be off).
    void Bind();
    void OnDestroy() override;
    ~SL_Notice() override;

private:
    void Unhook();
    eng::HookId notice_ = 0, ok_ = 0;
    bool hooked_ = false;
};

}  // namespace game
