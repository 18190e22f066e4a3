// CheckConnection: the internet check run at start. While it runs a small "checking" line shows;
// a failed check shows a "no internet" strip with a "check again" button; a successful one
// takes the whole strip away. The strip never blocks the game: without a connection the game
// plays offline. The address is the "connectivityUrl" setting.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
}

namespace game {

class CheckConnection : public eng::Component {
public:
    eng::ObjectRef checkingGroup, nointernet;
    eng::Ref<eng::Button> checkAgain;

    // Starts a check.
    void Init();
    bool checking() const { return checking_; }
    bool failed() const { return failed_; }

    void Start() override;
    void OnDestroy() override;
    ~CheckConnection() override;

private:
    eng::Routine Check();
    eng::HookId againSub_ = 0, playSub_ = 0, idleSub_ = 0;
    bool checking_ = false, failed_ = false, inGame_ = false;
};

}  // namespace game
