/*
 * Mirrors the state of eng::AdScreen into the overlay on every LateUpdate and keeps no ad state of
 * its own. Refresh sets the bottom inset for a banner first, so that happens even when no
 * full-screen ad is active and the rest is skipped. Widgets left null are passed over.
 */
#include "game/ads/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/ad_simulation.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

namespace game {

void AdOverlay::Start() {
    if (closeButton) closeButton->onClick.Subscribe([] { eng::AdScreen::Close(); });
    Refresh();
}

// The inset belongs to the screen, not to this object, so it would outlast the overlay if not
// cleared.
void AdOverlay::OnDestroy() { eng::Screen::SetBottomInset(0); }

void AdOverlay::LateUpdate() { Refresh(); }

void AdOverlay::Refresh() {
    eng::Screen::SetBottomInset(eng::AdScreen::anyBanner() ? kBannerShare : 0);
    const eng::ShowingAd& ad = eng::AdScreen::current();
    if (panel && panel->activeSelf() != ad.active) panel->SetActive(ad.active);
    if (!ad.active) return;
    const bool rewarded = ad.kind == eng::AdKind::Rewarded;
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only at the end.
    const int left = static_cast<int>(std::ceil(std::max(0.0, ad.length - ad.elapsed)));
    if (title) title->text = rewarded ? "Rewarded video" : "Advertisement";
    if (countdown) {
        if (rewarded) {
            countdown->text = ad.complete() ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
        } else if (!ad.closable()) {
            const int wait = static_cast<int>(std::ceil(std::max(0.0, ad.closableAfter - ad.elapsed)));
            countdown->text = "Close in " + std::to_string(wait) + " s";
        } else {
            countdown->text = "Ends in " + std::to_string(left) + " s";
        }
    }
    if (source) source->text = ad.network + " / " + ad.unit;
    if (progress) {
        // An ad without a length counts as full, which also avoids dividing by zero.
        const float share = ad.length > 0 ? static_cast<float>(ad.elapsed / ad.length) : 1.f;
        const float s = std::clamp(share, 0.001f, 1.f);
        progress->SetLocalScale(eng::Vec3(s, 1, 1));
        eng::Vec3 at = progress->localPosition();
        // Scaling shrinks the fill about its centre, so it moves left by half the missing width:
        // at s 0.25 and width 4, x is -1.5 and the left end stays at -2.
        progress->SetLocalPosition({-(1 - s) * progressWidth * 0.5f, at.y, at.z});
    }
    if (closeButton) closeButton->interactable = ad.closable();
}

}  // namespace game
