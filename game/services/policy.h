// Policy: the privacy-policy panel, accepted once before the start menu first shows. The OK
// button only works while the agree toggle is on; accepting stores "Policy" = 1 and slides the
// start menu in. A link opens the policy page.
#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"
#include "engine/scene/scene.h"

namespace eng {
class Button;
class Toggle;
class Image;
}  // namespace eng

namespace game {

class UIAnimationFlyIn;

class Policy : public eng::Component {
public:
    static constexpr const char* kKey = "Policy";

    eng::Ref<eng::Button> Okbutton;
    eng::Ref<eng::Toggle> agreeToggle;
    eng::ObjectRef particleBall;       // decoration, hidden when first run
    eng::ObjectRef startMenu;          // the start menu's object
    UIAnimationFlyIn* startMenuAnim = nullptr;  // its slide
    eng::Color okOn = eng::Color::Hex(0x2fd07a);
    eng::Color okOff = eng::Color::Hex(0x59618a);

    // Shows the panel when the policy was never accepted, else switches it off.
    void Init();
    void OnCheckAgree(bool on);
    void OnAgree();
    void ReadPolicy(const std::string& policyUrl);

    void Start() override;
    void OnDestroy() override;

private:
    void Bind();
    eng::Image* OkImage() const;
    void PaintOk(bool on);
    eng::HookId okSub_ = 0, toggleSub_ = 0;
    bool bound_ = false;
};

}  // namespace game
