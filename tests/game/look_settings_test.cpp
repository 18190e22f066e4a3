// Reduced motion over the whole game scene: flashes left out, panels standing in place at
// once, and everything back when the setting is switched off again.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/pool/pool.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/render/sprite_renderer.h"
#include "game/board/block_spawner.h"
#include "game/board/gameover_warning.h"
#include "game/core/look_settings.h"
#include "game/scene/board_builder.h"
#include "engine/ui/toggle.h"
#include "game/ui/ui_animation_fly_in.h"
#include "tests/game/game_scene_rig.h"

namespace game {
namespace {

using testing::GameSceneRig;

// Runs the whole game scene with reduced motion on and then off, and works both look switches from
// the pause panel. An object counts as drawn unless one of its own components is a disabled
// renderer, so children are not looked at and an object without renderers passes. The first test
// covers an effect already in the scene, effects spawned from the pool, a sliding panel and the
// warning band. The second goes from the toggles to the stored settings and back.
bool Drawn(eng::GameObject* go) {
    for (auto& c : go->components())
        if (auto* r = dynamic_cast<eng::Renderer*>(c.get()); r && !r->enabled()) return false;
    return true;
}

TEST(ReducedMotion, NoFlashesAndPanelsAppearWithoutSliding) {
    GameSceneRig rig;
    eng::GameObject* thunder = rig.scene->Find("Field/Thunder Light");
    ASSERT_NE(thunder, nullptr);
    EXPECT_TRUE(Drawn(thunder));

    // A panel with a sliding card.
    eng::GameObject* panel = rig.scene->CreateObject("Panel", rig.scene->Find("Canvas"));
    eng::GameObject* card = rig.scene->CreateObject("Card", panel);
    auto* fly = panel->AddComponent<UIAnimationFlyIn>();
    fly->mainChild = card->transform();

    // The light is already in the scene here, while the burst and the blast are spawned
    // afterwards, so both ways of picking up the setting are covered.
    LookSettings::SetReducedMotion(true);
    EXPECT_FALSE(Drawn(thunder)) << "a lasting flash follows the setting at once";
    eng::GameObject* burst = eng::Pool::Spawn(BrickBurstTemplate(), {0, 0, 0}, nullptr);
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(Drawn(burst->Find("Pop"))) << "the white pop of a break";
    EXPECT_TRUE(Drawn(burst)) << "the shards stay";
    eng::GameObject* blast = eng::Pool::Spawn(RowBlastTemplate(), {0, 0, 0}, nullptr);
    EXPECT_FALSE(Drawn(blast));

    // No frame runs between DoShow or DoHide and its checks, so the callback must fire and the
    // card must reach its end position inside the call itself.
    bool shown = false, hidden = false;
    fly->DoShow([&] { shown = true; });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(fly->IsAnimating());
    EXPECT_FLOAT_EQ(card->transform()->localPosition().x, 0);
    fly->DoHide([&] { hidden = true; });
    EXPECT_TRUE(hidden);
    EXPECT_FLOAT_EQ(card->transform()->localPosition().x, fly->outPos);

    // The danger band at the game-over line warns steadily instead of flashing.
    auto bandAlphas = [&] {
        BlockSpawner::instance->gameOverWarning->SetActive(true);
        auto* warning = BlockSpawner::instance->gameOverWarning->GetComponent<GameoverWarning>();
        std::vector<float> seen;
        // The result is the spread between the highest and lowest alpha, so a steady band gives
        // about 0 however opaque it is.
        for (int i = 0; i < 40; ++i) {
            rig.scene->Frame(GameSceneRig::kFrame);
            seen.push_back(warning->band->color.a);
        }
        BlockSpawner::instance->gameOverWarning->SetActive(false);
        return *std::max_element(seen.begin(), seen.end()) - *std::min_element(seen.begin(), seen.end());
    };
    EXPECT_LT(bandAlphas(), 0.01f);

    LookSettings::SetReducedMotion(false);
    EXPECT_GT(bandAlphas(), 0.2f);
    EXPECT_TRUE(Drawn(thunder));
    // The burst was spawned with its pop hidden. Handing it back and spawning again shows that a
    // reused object does not keep that state.
    eng::Pool::Recycle(burst);
    burst = eng::Pool::Spawn(BrickBurstTemplate(), {0, 0, 0}, nullptr);
    EXPECT_TRUE(Drawn(burst->Find("Pop")));
    shown = false;
    fly->DoShow([&] { shown = true; });
    EXPECT_FALSE(shown) << "with motion the panel slides in first";
    EXPECT_TRUE(fly->IsAnimating());
}

// Both settings are switched from the pause panel, and the switches show the store's values
// each time the panel opens.
TEST(LookSettingsToggles, ThePausePanelSwitchesBothSettings) {
    GameSceneRig rig;
    eng::GameObject* panel = rig.scene->Find("Canvas/PauseMenu");
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    rig.scene->Frame(GameSceneRig::kFrame);
    auto toggle = [&](const char* name) {
        eng::GameObject* go = panel->Find(std::string("Card/") + name);
        return go ? go->GetComponent<eng::Toggle>() : nullptr;
    };
    eng::Toggle* colours = toggle("ColorBlindToggle");
    eng::Toggle* motion = toggle("ReducedMotionToggle");
    ASSERT_NE(colours, nullptr);
    ASSERT_NE(motion, nullptr);
    EXPECT_FALSE(colours->isOn());
    EXPECT_FALSE(motion->isOn());
    colours->SetIsOn(true);
    EXPECT_TRUE(LookSettings::ColorBlindPalette());
    motion->SetIsOn(true);
    EXPECT_TRUE(LookSettings::ReducedMotion());
    motion->SetIsOn(false);
    EXPECT_FALSE(LookSettings::ReducedMotion());

    // The values change while the panel is closed and no frame follows its reopening, so
    // activation alone must refresh the switches. Each new value is the opposite of what its
    // toggle last showed: colours was on, motion was off.
    panel->SetActive(false);
    LookSettings::SetColorBlindPalette(false);  // changed elsewhere (the driver, another run)
    LookSettings::SetReducedMotion(true);
    panel->SetActive(true);
    EXPECT_FALSE(colours->isOn());
    EXPECT_TRUE(motion->isOn());
}

}  // namespace
}  // namespace game
