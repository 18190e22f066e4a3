// ClickAbleTxt: a text that opens the privacy-policy page when clicked. Its object needs a
// raycast-target Label (or Image) so that the press finds it. The address is the setting
// "policyUrl".
#pragma once
#include <string>

#include "engine/ui/ui_control.h"

namespace game {

class ClickAbleTxt : public eng::UIControl {
public:
    static constexpr const char* kPolicyUrlSetting = "policyUrl";
    static constexpr const char* kDefaultPolicyUrl = "https://rowbreaker.app/privacy-policy";

    // The address opened: the setting, else the default.
    static std::string PolicyUrl();

    void OnPointerClick(const eng::PointerEvent& e) override;
};

}  // namespace game
