/*
 * Runs one brick from its first hit to its return to the pool. Ball contacts and laser damage both
 * lower hitsRemaining; at 0 they record the brick as destroyed, explode it and hand it back. An
 * explosion plays the effect, scores by game mode and releases the blast of the boom kind, which
 * is looked up by id. So the id must be set before the marker or a blast is asked for, and the
 * brick must stay in place until DoExplosion returns.
 */
#include "game/board/block.h"

#include <cmath>
#include <string>

#include "engine/physics/collider_2d.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/pool/pool.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "game/balls/ball_launcher.h"
#include "game/board/block_spawner.h"
#include "game/board/saved_board_entry.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/core/look_settings.h"
#include "game/levels/level_star_bar.h"
#include "game/services/audio_manager.h"

namespace game {

namespace {
constexpr int kClassic = 0, kLevel = 1, kHundred = 2;
int Mode() { return GameCoreManager::playeMode; }
}  // namespace

ENG_STATIC_RESET({ Block::scoreOnSwitchOff = true; });

void Block::Awake() {
    Item::Awake();
    if (!text) text = gameObject()->GetComponentInChildren<eng::TextRenderer>(true);
    UpdateVisualState();
}

void Block::OnEnable() {
    // Replaces Init(): the shape stays as the placing code set it.
    blockLevelAlive = 0;
    // The spawner sets id only after taking the brick from the pool, and BoomKind looks the kind
    // up by id, so the marker has to wait until the frame's placing code has run.
    StartCoroutine(MarkerAtEndOfFrame());
}

void Block::OnDisable() {
    if (Mode() == kClassic && scoreOnSwitchOff) GameStatistic::SetClassicScore(1);
}

eng::Routine Block::MarkerAtEndOfFrame() {
    co_await eng::EndOfFrame();
    UpdateBoomMarker();
}

void Block::OnCollisionEnter2D(const eng::Collision2D&) {
    OnHitBall();
    hitsRemaining -= 1;
    if (Mode() == kClassic) {
        // Saved on each hit, so that a resumed game gives the brick back with the hits it had
        // left.
        SavedBoardEntry(id).SetInt(HashConst::BlockIDHit, hitsRemaining);
        if (GameStatistic::CurrentClassicScore() > GameStatistic::CurrentBestClassicScore())
            GameStatistic::SetNewBest();
    }
    if (hitsRemaining > 0) {
        RandomColor();
        AudioManager::HitBlockSound();
        return;
    }
    MarkDestroyed();
    const int kind = BoomKind();
    DoExplosion();
    if (kind != 0)
        AudioManager::BlockBoom();
    else
        AudioManager::BlockExposionSound();
    ReturnToPool();
}

// DoExplosion calls this again after the ball and laser paths have, so it must bear repeats;
// ClearLevel does so by returning when the brick is no longer listed. 100-balls mode keeps no
// record.
void Block::MarkDestroyed() {
    if (Mode() == kClassic) {
        SavedBoardEntry(id).MarkGone();
    } else if (Mode() == kLevel) {
        blockLevelAlive = 1;
        if (auto* board = BlockSpawner::instance) board->ClearLevel(this);
    }
}

void Block::SetHits(int hits) {
    hitsRemaining = hits;
    UpdateVisualState();
}

void Block::UpdateVisualState() {
    if (text) text->text = std::to_string(hitsRemaining);
    // The band k is the smallest k >= 0 with hits <= 5k.
    int k = hitsRemaining <= 0 ? 0 : (hitsRemaining + 4) / 5;
    const std::vector<eng::Color>& palette = Palette();
    // Hits 1 to 5 give band 1 and 6 gives (6 + 4) / 5 = 2. A band past the end of the palette
    // leaves the colour as it was.
    if (k < static_cast<int>(palette.size())) ApplyColor(palette[k]);
}

void Block::RandomColor() {
    if (text) text->text = std::to_string(hitsRemaining);
    const std::vector<eng::Color>& palette = Palette();
    if (palette.empty()) return;
    // Any palette colour may come up, not just the band's. The index stays in range because Range
    // leaves out its upper bound.
    ApplyColor(palette[eng::Random::Range(0, static_cast<int>(palette.size()))]);
}

const std::vector<eng::Color>& Block::Palette() const {
    return LookSettings::ColorBlindPalette() && !safeColors.empty() ? safeColors : colors;
}

namespace {
// WCAG relative luminance of a colour given in sRGB.
float Luminance(eng::Color c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
const eng::Color kDarkNumber = eng::Color::Hex(0x0b0f1f);
constexpr float kNumberOutline = 0.035f;  // brick units
}  // namespace

void Block::ApplyColor(eng::Color c) {
    if (spriteRenderer) spriteRenderer->color = c;
    if (spriteInside) spriteInside->color = c;
    if (text) {
        // White numbers, as the look has them; on a light brick where white would fade the
        // number turns dark, and on a middling one it keeps a thin dark outline.
        const float whiteContrast = 1.05f / (Luminance(c) + 0.05f);
        // Assigning a whole colour would overwrite the label's alpha, so it is kept and put back.
        const float alpha = text->color.a;
        // Luminance 0.1 gives 1.05 / 0.15 = 7, white without outline; 0.25 gives 1.05 / 0.3 = 3.5,
        // white with outline; 0.5 gives about 1.9, a dark number.
        text->color = whiteContrast >= 3.f ? eng::Color::White() : kDarkNumber;
        text->color.a = alpha;
        text->outlineWidth = whiteContrast >= 3.f && whiteContrast < 4.5f ? kNumberOutline : 0.f;
        text->outlineColor = eng::Color(kDarkNumber.r, kDarkNumber.g, kDarkNumber.b, 0.85f * alpha);
    }
}

void Block::UpdateSprite(int shapeIndex) {
    const int n = static_cast<int>(blockShape.size());
    if (shapeIndex >= 0 && shapeIndex < n) {
        if (spriteRenderer) spriteRenderer->sprite = blockShape[shapeIndex];
        if (outLine && shapeIndex < static_cast<int>(shapeOuntLine.size()))
            outLine->sprite = shapeOuntLine[shapeIndex];
        if (spriteInside && shapeIndex < static_cast<int>(blockInside.size()))
            spriteInside->sprite = blockInside[shapeIndex];
    }
    // A reused brick may still have another shape's collider on, so each one is set, not just the
    // new one.
    for (int i = 0; i < static_cast<int>(colliders.size()); ++i)
        if (colliders[i]) colliders[i]->SetEnabled(i == shapeIndex);
    if (!text) return;
    // The label is placed by sprite name, not by index, so this has to follow the sprite change
    // above. The conditional makes a temporary string, which the reference keeps alive.
    const std::string& name = spriteRenderer ? spriteRenderer->sprite.name : std::string();
    eng::Vec3 at{0, 0, 0};
    if (name.find("triangle1") != std::string::npos)
        at = {-0.2f, 0.2f, 0};
    else if (name.find("triangle2") != std::string::npos)
        at = {0.2f, -0.2f, 0};
    else if (name.find("triangle3") != std::string::npos)
        at = {0.2f, 0.2f, 0};
    else if (name.find("triangle4") != std::string::npos)
        at = {-0.2f, -0.2f, 0};
    text->transform()->SetLocalPosition(at);
}

int Block::BoomKind() const {
    switch (Mode()) {
        case kClassic: return SavedBoardEntry(id).boomType();
        case kLevel: return eng::Prefs::GetInt(HashConst::Key(HashConst::LevelItemBoomType, id));
        default: return 0;
    }
}

void Block::UpdateBoomMarker() {
    const int k = BoomKind();
    if (boomSpriteRdr) {
        // Kinds count from 1 and sprites from 0: with four sprites, kinds 1 to 4 have a marker and
        // kind 5 is logged.
        const bool shown = k > 0 && k <= static_cast<int>(boomSprite.size());
        if (k > 0 && !shown)
            eng::Log::Line("Block " + std::to_string(id) + ": no marker for boom kind " +
                           std::to_string(k));
        boomSpriteRdr->SetEnabled(shown);
        if (shown) {
            boomSpriteRdr->sprite = boomSprite[k - 1];
            if (k - 1 < static_cast<int>(boomSpriteSize.size()))
                boomSpriteRdr->size = boomSpriteSize[k - 1];
        }
    }
    if (bombFire) bombFire->SetActive(k != 0);
}

void Block::DoLaze() {
    const int old = hitsRemaining;
    // Stops at 0 instead of going negative: 5 becomes 2, while 3, 2 and 1 all become 0 and take
    // the branch below.
    hitsRemaining = old > 2 ? old - 3 : 0;
    if (old <= 3) {
        MarkDestroyed();
        // A brick that is switched off is still recorded as destroyed, but plays no effect and
        // sends out no blast.
        if (gameObject()->activeInHierarchy()) DoExplosion();
        ReturnToPool();
    }
    UpdateVisualState();
}

void Block::DoExplosion() {
    const eng::Vec3 at = transform()->position();
    if (inBombList) {
        // The mark only picks the effect and is used up here, so a reused brick doesn't inherit
        // it.
        inBombList = false;
        PlayEffect(bombParticle, at, 0.5f);
    } else {
        // The shards take the brick's colour.
        PlayEffect(breakParticle, at, 0.5f, spriteRenderer ? &spriteRenderer->color : nullptr);
    }
    // Passes the hits still left: 0 for a brick worn down by balls or laser, but 7 for one blown
    // up with 7 to go.
    if (Mode() == kClassic) GameStatistic::SetClassicScore(hitsRemaining);
    // The board's bomb and its random pick come here without marking the brick first.
    MarkDestroyed();
    OnBlockDestroy();
    // Blasts start from the brick's position, so the caller may return it to the pool only after
    // this.
    DoBoom(BoomKind());
}

void Block::OnBlockDestroy() {
    if (Mode() == kLevel) {
        GameStatistic::SetLevelScore(false);
        GameStatistic::PlayState(false);
        LevelStarBar::SetSliderValue(1);
    } else if (Mode() == kHundred) {
        GameStatistic::Set100BallScore(1);
    }
}

void Block::DoBoom(int kind) {
    // Kind 4 reaches just past one brick, while kinds 1 to 3 use a fixed length of 10.
    const float shortCross = 1.05f * BlockSpawner::blockScale();
    switch (kind) {
        case 1: SpawnBlast(dectectHorizontal, 10, 0); break;
        case 2: SpawnBlast(dectectVirtical, 10, 90); break;
        case 3:
            SpawnBlast(dectectHorizontal, 10, 0);
            SpawnBlast(dectectVirtical, 10, 90);
            break;
        case 4:
            SpawnBlast(dectectHorizontal, shortCross, 0);
            SpawnBlast(dectectVirtical, shortCross, 90);
            break;
        case 5:
            if (auto* board = BlockSpawner::instance) board->ActiveAllGrid();
            break;
        case 6:
            if (BallLauncher::OnAdd10Ball.HasSubscribers())
                BallLauncher::OnAdd10Ball.Invoke(transform()->position());
            break;
        default: break;
    }
}

void Block::SpawnBlast(const eng::Template& blast, float length, float rotation) {
    if (!IsSet(blast)) return;
    eng::GameObject* go = eng::Pool::Spawn(blast, transform()->position());
    if (!go) return;
    // The length always lies along the blast's own x axis; the rotation of 90 turns it into a
    // column.
    go->transform()->SetLocalScale({length, 0.25f * transform()->localScale().y, 1});
    go->transform()->SetLocalEulerZ(rotation);
    // A reused blast may come back with components switched off, so they are switched on again.
    for (auto& c : go->components())
        if (!c->enabled()) c->SetEnabled(true);
}

}  // namespace game
