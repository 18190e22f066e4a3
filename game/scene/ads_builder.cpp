/*
 * Builds the scene objects that show ads and reports the state of the ads as JSON. BuildAds puts
 * the two managers and the overlay component on one object, builds the full-screen panel under the
 * shared canvas, and adds the banner strip far away from the field, where the render system's
 * inset shows it. BuildAdPanel hands the parts that change during an ad to the overlay as
 * pointers. DescribeAds only reads, and it also answers when a manager or its network does not
 * exist.
 */
#include "game/scene/ads_builder.h"

#include "engine/platform/ad_simulation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ad_overlay.h"
#include "game/ads/ads_manager.h"
#include "game/ads/video_ads_initialize.h"
#include "game/ui/ui_style.h"

namespace game {

using Json = nlohmann::ordered_json;

using eng::Color;
using eng::GameObject;
using eng::SpriteShape;
using eng::Vec2;
using namespace ui_style;

namespace {

// The full-screen ad: a sponsor's card over a dark backing that takes every press.
GameObject* BuildAdPanel(eng::Scene& scene, GameObject* canvas, AdOverlay& overlay) {
    GameObject* root = scene.CreateObject("AdPanel", canvas);
    // Half of this size is 2.8125 by 5, so the row at y 4.45 lies just inside the top edge and the
    // close button at x 2.35, 0.6 wide, ends at 2.65.
    root->AddComponent<eng::UIRect>(Vec2{5.625f, 10.f});
    // Far larger than the 5.625 by 10 root, so it still covers the view when the window has other
    // proportions.
    Picture(root, "Backing", {40, 40}, {}, kInk, SpriteShape::Rect, 0, /*raycast=*/true);
    Picture(root, "GlowTop", {7, 7}, {1.6f, 2.6f}, Color(0.24f, 0.48f, 0.99f, 0.35f), SpriteShape::Glow, 1);
    Picture(root, "GlowLow", {6, 6}, {-1.8f, -2.2f}, Color(0.91f, 0.29f, 0.54f, 0.3f), SpriteShape::Glow, 1);

    // The "Ad" mark and the close button along the top.
    RoundedBox(root, "Badge", {0.7f, 0.42f}, 0.12f, kCoin, 3);
    // RoundedBox is given no position, so the badge is looked up by name and moved afterwards. The
    // name here must match the one above, and the position that of the "Ad" text.
    root->transform()->Find("Badge")->SetLocalPosition({-2.3f, 4.45f, 0});
    eng::Label* mark = Text(root, "AdMark", "Ad", {0.7f, 0.42f}, 0.24f, {-2.3f, 4.45f}, eng::TextAlign::Center, 5);
    mark->bold = true;
    mark->color = kInk;
    overlay.countdown = Text(root, "Countdown", "", {3.2f, 0.4f}, 0.2f, {0, 4.45f}, eng::TextAlign::Center, 5);
    overlay.countdown->color = kCaption;
    // The overlay keeps pointers to these parts, so they have to live as long as it uses them.
    overlay.closeButton = GameButton(root, "CloseButton", "X", {0.6f, 0.6f}, {2.35f, 4.45f}, Color::Hex(0x39406e), 4);

    // The sponsor's message.
    GameObject* card = scene.CreateObject("Card", root);
    card->AddComponent<eng::UIRect>(Vec2{4.8f, 5.6f});
    card->transform()->SetLocalPosition({0, 0.2f, 0});
    // 0.08 larger than the face each way and one order lower, so 0.04 of it shows as a border all
    // round.
    RoundedBox(card, "Rim", {4.88f, 5.68f}, 0.34f, kCardRim, 2);
    RoundedBox(card, "Face", {4.8f, 5.6f}, 0.3f, kCard, 3);
    overlay.title = Text(card, "Title", "Rewarded video", {4.4f, 0.4f}, 0.2f, {0, 2.35f}, eng::TextAlign::Center, 6);
    overlay.title->color = kCaption;
    // A little brick wall with a ball: the sponsor's picture.
    const Color bricks[] = {kPink, kOrange, kCoin, kGreen, kBlue};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 5; ++col) {
            const std::string name = "Brick" + std::to_string(row) + std::to_string(col);
            // Row 1, column 2 lands at x 0, y 0.65 with colour (1 + 2) % 5 = 3, green. Adding the
            // row shifts the colours into diagonals, and bricks of 0.72 on a pitch of 0.8 leave
            // gaps of 0.08.
            Picture(card, name, {0.72f, 0.72f}, {-1.6f + 0.8f * col, 1.45f - 0.8f * row},
                    bricks[(row + col) % 5], SpriteShape::RoundedSquare, 6);
        }
    Picture(card, "BallGlow", {0.9f, 0.9f}, {0.4f, -1.1f}, Color(1, 1, 1, 0.35f), SpriteShape::Glow, 6);
    Picture(card, "Ball", {0.3f, 0.3f}, {0.4f, -1.1f}, Color(1, 1, 1, 1), SpriteShape::Circle, 7);
    eng::Label* headline = Text(card, "Headline", "BRICK STORM", {4.4f, 0.6f}, 0.42f, {0, -1.75f}, eng::TextAlign::Center, 7);
    headline->bold = true;
    Text(card, "Line", "Smash a thousand walls. Free to play.", {4.4f, 0.35f}, 0.16f, {0, -2.25f},
         eng::TextAlign::Center, 7)->color = kCaption;

    // Progress of the video and where it comes from.
    const float barW = 4.8f;
    Picture(root, "Bar", {barW, 0.1f}, {0, -3.2f}, Color::Hex(0x2a3160), SpriteShape::Rect, 3);
    // Same place and size as the track but one order higher, so at full width it hides the track.
    eng::Image* fill = Picture(root, "BarFill", {barW, 0.1f}, {0, -3.2f}, kCoin, SpriteShape::Rect, 4);
    overlay.progress = fill->transform();
    // The overlay works from the fill's transform and this width, so it must stay equal to the
    // width the fill was made with.
    overlay.progressWidth = barW;
    // Part of the picture only: it is not interactable, so a press on it does nothing.
    GameButton(root, "InstallButton", "INSTALL", {3.2f, 0.85f}, {0, -4.0f}, kGreen, 4)->interactable = false;
    overlay.source = Text(root, "Source", "", {4.8f, 0.3f}, 0.13f, {0, -4.65f}, eng::TextAlign::Center, 5);
    overlay.source->color = kGrey;
    // Comes last so that every part exists when the sorting is raised. The orders 0 to 7 above
    // only rank the parts among themselves.
    RaiseSorting(root, 1000);
    return root;
}

// The banner strip: drawn in the window's reserved bottom strip, around the render system's
// inset centre.
void BuildBanner(eng::Scene& scene) {
    // One point serves both the inset and the banner object; if the two differed, the strip would
    // show an empty place. At y -100 it is well outside the field, which lies around the origin.
    const Vec2 c{0, -100};
    if (auto* render = scene.GetSystem<eng::RenderSystem>()) {
        render->insetCentre = c;
        render->insetColor = kInk;
    }
    GameObject* banner = scene.CreateObject("AdBanner");
    banner->transform()->SetLocalPosition({c.x, c.y, 0});
    RoundedBox(banner, "Face", {5.3f, 0.62f}, 0.14f, kCard, 1);
    RoundedBox(banner, "Badge", {0.42f, 0.26f}, 0.06f, kCoin, 2);
    banner->transform()->Find("Badge")->SetLocalPosition({-2.35f, 0.08f, 0});
    eng::Label* mark = Text(banner, "AdMark", "Ad", {0.42f, 0.26f}, 0.15f, {-2.35f, 0.08f}, eng::TextAlign::Center, 3);
    mark->bold = true;
    mark->color = kInk;
    const Color bricks[] = {kPink, kOrange, kCoin};
    // The bricks stand at x -2.0, -1.7 and -1.4; at 0.28 wide they leave gaps of 0.02.
    for (int i = 0; i < 3; ++i)
        Picture(banner, "Brick" + std::to_string(i), {0.28f, 0.28f}, {-2.0f + 0.3f * i, 0}, bricks[i],
                SpriteShape::RoundedSquare, 2);
    eng::Label* line = Text(banner, "Line", "BRICK STORM  -  free to play", {2.6f, 0.4f}, 0.17f, {0.25f, 0},
                            eng::TextAlign::Center, 3);
    line->bold = true;
    RoundedBox(banner, "Play", {0.9f, 0.38f}, 0.12f, kGreen, 2);
    banner->transform()->Find("Play")->SetLocalPosition({2.05f, 0, 0});
    Text(banner, "PlayText", "PLAY", {0.9f, 0.38f}, 0.16f, {2.05f, 0}, eng::TextAlign::Center, 3)->bold = true;
    std::vector<eng::Renderer*> all;
    // Runs after the last piece is made: a renderer added below this would keep its own layer and
    // be left out of the strip.
    banner->GetComponentsInChildren<eng::Renderer>(all, true);
    for (eng::Renderer* r : all) r->sortingLayer = eng::SortingLayer::BottomInset;
}

}  // namespace

void BuildAds(eng::Scene& scene, GameSceneRoots& roots, const GameSceneOptions&) {
    GameObject* ads = scene.CreateObject("Ads");
    ads->AddComponent<AdsManager>();
    ads->AddComponent<VideoAdsInitialize>();
    // Needed before the panel, because BuildAdPanel writes its parts into it.
    auto* overlay = ads->AddComponent<AdOverlay>();
    // Made here only when no canvas has been set, and stored in `roots` so that builders that run
    // later share it.
    if (!roots.canvas) roots.canvas = scene.CreateObject("Canvas");
    overlay->panel = BuildAdPanel(scene, roots.canvas, *overlay);
    // Switched off once complete; the Ads object itself stays active, so the overlay component can
    // still run and show the panel.
    overlay->panel->SetActive(false);
    BuildBanner(scene);
}

Json DescribeAds() {
    Json out = Json::object();
    Json units = Json::object();
    // With no manager `units` stays an empty object and the reward keys are left out, which tells
    // a reader more than a row of false values would.
    if (AdsManager* m = AdsManager::instance) {
        // Each test checks its pointer first, so a network or ad that has not been created reads
        // as false.
        units["initialized"] = m->network() && m->network()->initialized();
        units["bannerLoaded"] = m->bannerView && m->bannerView->IsLoaded();
        units["interstitialLoaded"] = m->interstitial && m->interstitial->IsLoaded();
        units["rewardedLoaded"] = m->IsRewardAdsLoaded();
        units["bannerShown"] = m->network() && eng::AdScreen::bannerShown(m->network()->name());
        out["reward"] = RewardTypeName(m->reward);
        out["rewardValue"] = static_cast<int>(m->reward);
    }
    out["BallId"] = AdsManager::BallId;
    out["units"] = std::move(units);
    Json placements = Json::object();
    // As with `units`: no component gives an empty object, and a component without a network gives
    // false for all four.
    if (VideoAdsInitialize* v = VideoAdsInitialize::instance) {
        eng::PlacementAdNetwork* n = v->network();
        placements["initialized"] = n && n->initialized();
        placements["rewardedVideoReady"] = n && n->IsReady(v->myPlacementId);
        placements["interstitialReady"] = n && n->IsReady(eng::PlacementAdNetwork::kDefaultInterstitial);
        placements["bannerShown"] = n && eng::AdScreen::bannerShown(n->name());
    }
    out["placements"] = std::move(placements);
    const eng::ShowingAd& ad = eng::AdScreen::current();
    if (ad.active) {
        out["showing"] = Json{{"network", ad.network},
                              {"kind", ad.kind == eng::AdKind::Rewarded ? "rewarded" : "interstitial"},
                              {"unit", ad.unit},
                              {"elapsed", ad.elapsed},
                              {"length", ad.length},
                              {"closable", ad.closable()}};
    } else {
        // An explicit null keeps the key in the answer, so a reader can test it without first
        // asking whether it is there.
        out["showing"] = nullptr;
    }
    out["anyBanner"] = eng::AdScreen::anyBanner();
    return out;
}

}  // namespace game
