// LevelManager: the level catalogue and the end of a level. Builds the ordered catalogue (one
// special level in front of every three normal levels), keeps each entry's unlock flag and
// stars in the store (or, logged in, in the account's server copy), loads a level's layout
// resources into the token lists the board builds from, starts a chosen level, runs the
// level-complete procedure and moves on to the next entry. One component; reached through
// `instance` and its static fields.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/pool/template.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "game/levels/level_data.h"

namespace eng {
class Transform;
}

namespace game {

class LevelButton;

class LevelManager : public eng::Component {
public:
    static inline LevelManager* instance = nullptr;

    // Scene values.
    int totalLevel = 99;                     // normal levels
    eng::Template buttonLevel;               // one clone per entry (no buttons when unset)
    eng::Transform* levelLayout = nullptr;   // the grid the buttons go under

    // The catalogue in display order; its indexes are the level indexes of the store keys.
    static inline std::vector<LevelData> allLevels;
    std::vector<int> normalLevel, specialData;  // indexes into allLevels, in catalogue order
    std::vector<LevelButton*> allButtonsLevel, normalButtons, specialButtons;
    static inline std::optional<LevelData> currentNormalData, currentSpecialData;

    // Kind of the level being played (read by the board and the display).
    static inline bool isSpecialLevel = false;
    static inline bool isContainBoss = false;
    // Tokens of the last loaded layouts.
    static inline std::vector<std::string> levelLoaded, specialLevelLoaded, mainLevel;

    // Raised whenever levelClear is set to true.
    static inline eng::Hook<> ActionOnLevelComplete;

    static bool levelClear() { return isLevelClear; }
    static void SetlevelClear(bool v);

    // Where the layout resources live under the assets folder.
    static inline const std::string kFolder = "levels/";
    // Resource names.
    static std::string NormalResource(int n);     // normal level n, 1-based
    static std::string SpecialResource(int level);  // special level by its specialID
    static std::string BonusResource(int n);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    ~LevelManager() override { LevelManager::OnDestroy(); }

    // Builds allLevels (and the buttons when a template is set). Run when first run; callable
    // before that (tests, the level checker).
    void First();
    // Unlocks and stars from the store or the server copy; repaints the buttons.
    void ReInit();
    // The same for the entries alone.
    static void RefreshData();

    // Loaders: fill the token lists and return true, or log why the resource is refused and
    // leave every list as it was.
    static bool LoadLevel(int level);         // normal level by levelID (0-based)
    static bool LoadSpecialLevel(int level);  // special level by specialID (1-based)
    static std::optional<std::vector<std::string>> BonusLevel(int level, int rows);
    static bool Load100BallMap();

    // An entry may be played (unlocked in the store, or reached on the account).
    static bool IsPlayable(int index);
    // A level button's click: a playable entry is loaded and started (the tips first for the
    // first and every tenth level). Returns false when nothing happened.
    bool ChooseLevel(int index);
    // Loads entry index and starts it at once (no tips), whether unlocked or not: the
    // command-line start and the level checker.
    bool StartLevel(int index);
    // The result panel's next level: after a cleared level the following entry; after the last
    // entry of the catalogue it stays there.
    bool NextLevel();

    // The level-complete procedure, run when the last level brick or the boss has gone.
    static void LevelComplete();
    // The entry being played (null outside the catalogue's range).
    static const LevelData* CurrentData();
    // "normal", "special" or "boss".
    static const char* KindName(const LevelData& d);

    // Logged in with a server copy installed.
    static bool LoggedIn();
    // The player is on the furthest level reached.
    static bool OnFurthestLevel();

private:
    void HighlightFurthest();
    static bool Load(const LevelData& d);
    std::vector<std::pair<eng::Hook<>*, eng::HookId>> subscriptions_;
    static inline bool isLevelClear = false;
    bool built_ = false;
};

}  // namespace game
