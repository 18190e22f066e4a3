#include "game/ui/sl_notice.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/online/sl_manager.h"

namespace game {

void SL_Notice::Bind() {
    if (hooked_) return;
    // Subscribed while the window is off too: a notice is what switches it on.
    eng::ObjectRef self(gameObject());
    notice_ = SL_Manager::onNotice.Subscribe([this, self](std::string mess, bool busy) {
        if (!self.Get()) return;
        SL_Manager::Open(self);
        SetNotece(mess, busy);
    });
    if (eng::Button* ok = okButton.Get())
        ok_ = ok->onClick.Subscribe([self] { SL_Manager::Close(self); });
    hooked_ = true;
}

void SL_Notice::SetNotece(const std::string& mess, bool isProcessing) {
    if (eng::Label* t = noticeTxt.Get()) t->text = mess;
    if (eng::GameObject* g = processingGroup.Get()) g->SetActive(isProcessing);
    if (eng::GameObject* g = noticeGroup.Get()) g->SetActive(!isProcessing);
}

void SL_Notice::Unhook() {
    if (!hooked_) return;
    hooked_ = false;
    SL_Manager::onNotice.Unsubscribe(notice_);
    if (eng::Button* ok = okButton.Get()) ok->onClick.Unsubscribe(ok_);
}

void SL_Notice::OnDestroy() { Unhook(); }

SL_Notice::~SL_Notice() {
    // A scene torn down as a whole skips OnDestroy; the static hook must not keep this.
    if (hooked_) SL_Manager::onNotice.Unsubscribe(notice_);
    hooked_ = false;
}

}  // namespace game
