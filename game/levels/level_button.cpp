/*
 * Paints one button of the level list from its level's record and passes clicks on to the level
 * manager. The button's index selects the record in LevelManager::allLevels, so index and list
 * must be set before Init runs. Init takes a snapshot: a later change of lock or stars shows only
 * after another call.
 */
#include "game/levels/level_button.h"

#include <string>

#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "game/core/hash_const.h"
#include "game/levels/level_data.h"
#include "game/levels/level_manager.h"
#include "game/ui/button_base.h"

namespace game {

namespace {
void Show(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

// Returns null for an index outside the list. The pointer leads into allLevels itself, so it
// shouldn't be kept across changes to that list.
const LevelData* LevelButton::data() const {
    if (index < 0 || index >= static_cast<int>(LevelManager::allLevels.size())) return nullptr;
    return &LevelManager::allLevels[index];
}

void LevelButton::Init() {
    const LevelData* d = data();
    if (!d) return;
    if (d->isSpecialLevel) {
        if (levelTxt) levelTxt->gameObject()->SetActive(false);
        Show(specialIcon, true);
        if (specialTxt) specialTxt->text = "Special: " + std::to_string(d->specialID);
        Show(starContainer, false);
        Show(lockIcon, false);
    } else {
        if (levelTxt) {
            // Switched back on explicitly, since an earlier Init for a special level may have
            // hidden it.
            levelTxt->gameObject()->SetActive(true);
            // Shown counting from one: levelID 0 reads "1".
            levelTxt->text = std::to_string(d->levelID + 1);
        }
        Show(starContainer, d->isUnlock);
        Show(lockIcon, !d->isUnlock);
        Show(specialIcon, false);
    }
    if (buttonImg) buttonImg->sprite = d->isUnlock ? unlockSprite : lockSprite;
    // Logged-in players see the stars in the level record, others those stored on the device under
    // this index.
    const int stars = LevelManager::LoggedIn()
                          ? d->currentStar
                          : eng::Prefs::GetInt(HashConst::Key(HashConst::LevelStar, index));
    // With 2 stars, pictures 0 and 1 get starOn and picture 2 gets starOff.
    for (int j = 0; j < 3; ++j)
        if (starImgs[j]) starImgs[j]->sprite = j < stars ? starOn : starOff;
}

void LevelButton::OnClick() {
    if (LevelManager* m = LevelManager::instance) m->ChooseLevel(index);
}

void LevelButton::Highlight() {
    if (auto* b = gameObject()->GetComponent<ButtonBase>()) b->DoHighLight();
}

}  // namespace game
