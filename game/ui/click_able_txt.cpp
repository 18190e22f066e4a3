/*
 * Opens the policy page on a click, reading the setting anew each time, so a changed address
 * counts at once.
 */
#include "game/ui/click_able_txt.h"

#include "engine/platform/open_url.h"
#include "engine/platform/settings.h"

namespace game {

std::string ClickAbleTxt::PolicyUrl() {
    return eng::Settings::GetString(kPolicyUrlSetting, kDefaultPolicyUrl);
}

void ClickAbleTxt::OnPointerClick(const eng::PointerEvent&) { eng::OpenURL(PolicyUrl()); }

}  // namespace game
