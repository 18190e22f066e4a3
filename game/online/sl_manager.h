// SL_Manager: the overlay of the account windows, the leaderboard window and the notice window,
// through which every online, ad and account message reaches the player. Notice() works
// before the overlay is built too: the text then goes to the log only.
#pragma once
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Toggle;
}

namespace game {

class SL_Manager : public eng::Component {
public:
    static inline SL_Manager* instance = nullptr;
    // Shows `mess` in the notice window (every caller passes false for `isProcessing`).
    static void Notice(const std::string& mess, bool isProcessing);
    // The last text shown, for the driver and the tests.
    static inline std::string lastNotice;
    // Raised with each notice; the notice window subscribes.
    static inline eng::Hook<std::string, bool> onNotice;

    // Flips the stored "Remember" between 0 and 1.
    static void OnRemember();

    // The overlay's windows (set by the scene; each may be missing).
    eng::ObjectRef LoginWindows, RegisterWindows, ForgotPassWindows, ResetPassWindows, ActiveWindows,
        ActiveNotice, UserInforWindows, leaderboardWindows, noticeWindows;
    eng::Ref<eng::Toggle> rememberToggle;

    // Switches a window on and slides it in (when it slides); closes one by sliding it out and
    // switching it off when it is out. Both take a missing window quietly.
    static void Open(const eng::ObjectRef& window);
    static void Close(const eng::ObjectRef& window, std::function<void()> then = {});
    static bool IsOpen(const eng::ObjectRef& window);

    void OpenRegisterWindows();
    void OpenLoginWindows();
    void RegisterSuccess();
    void ForgotDone();
    void SignedIn();
    void ShowUserInfor();
    void Modify();

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace game
