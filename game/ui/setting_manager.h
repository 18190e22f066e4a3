// SettingManager: the settings panel of the main and start menus: the sound switch, the privacy
// policy, the support e-mail, and the registration form (which comes with the online account).
#pragma once
#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

namespace game {

class UIAnimationFlyIn;
class MenuToast;

class SettingManager : public eng::Component {
public:
    UIAnimationFlyIn* anim = nullptr;
    UIAnimationFlyIn* registerAnim = nullptr;  // the registration form, when the scene has one
    eng::Ref<eng::Button> registerButton, soundButton, policyButton, mailButton, backButton;
    eng::Label* soundTxt = nullptr;
    MenuToast* toast = nullptr;
    std::function<void()> sendEmail;

    void Open();
    void Close();

    void Start() override;
    void OnDestroy() override;
    ~SettingManager() override;

private:
    void SoundSetting();
    std::vector<std::pair<eng::Ref<eng::Button>, eng::HookId>> clicks_;
    eng::HookId soundSub_ = 0;
};

}  // namespace game
