/*
 * Builds the level catalogue, loads layouts into static token lists and moves the game between
 * levels. First fills allLevels from the store once, and RefreshData later overwrites unlocks and
 * stars from the store or the account's server copy. ChooseLevel, StartLevel and NextLevel share
 * one path: Load checks the resource and sets the tokens and kind flags, then the current index is
 * set, and the game state changes last, so whoever reacts to it finds the level ready.
 * LevelComplete records the progress, refreshes the catalogue and ends the game after a delay.
 */
#include "game/levels/level_manager.h"

#include <cctype>

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/resources.h"
#include "engine/pool/pool.h"
#include "engine/scene/game_object.h"
#include "engine/scene/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/tween/tweens.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/effect_manager.h"
#include "game/board/block_spawner.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/core/server_progress.h"
#include "game/levels/layout_parser.h"
#include "game/levels/level_button.h"
#include "game/levels/level_star_bar.h"
#include "game/online/backend_manager.h"

namespace game {

using eng::Prefs;

// These fields are static and outlive any one manager, so they need their own reset. The last call
// passes false and so raises no event.
ENG_STATIC_RESET({
    LevelManager::instance = nullptr;
    LevelManager::allLevels.clear();
    LevelManager::currentNormalData.reset();
    LevelManager::currentSpecialData.reset();
    LevelManager::isSpecialLevel = false;
    LevelManager::isContainBoss = false;
    LevelManager::levelLoaded.clear();
    LevelManager::specialLevelLoaded.clear();
    LevelManager::mainLevel.clear();
    LevelManager::ActionOnLevelComplete.Clear();
    LevelManager::SetlevelClear(false);
});

namespace {

// A layout name kept in the store must be the plain name of a shipped resource: the store is
// outside input and must not steer the loader to another file.
bool PlainLayoutName(const std::string& name) {
    const std::string prefix = "levelShape";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    // "levelShape12" passes; "levelShape", "levelShape1a" and "levelShape/12" do not. The cast
    // matters because isdigit is undefined for negative char values.
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Reports just a missing resource; whether the tokens form a valid layout is for the caller to
// check.
std::optional<std::vector<std::string>> LoadTokens(const std::string& resource) {
    auto text = eng::Resources::LoadText(resource);
    if (!text) {
        eng::Log::Line("layout " + resource + ": the resource is missing; level not loaded");
        return std::nullopt;
    }
    return LayoutParser::Split(*text);
}

}  // namespace

void LevelManager::SetlevelClear(bool v) {
    // Stored before the hook is raised, so listeners already read levelClear() as true. Setting
    // true again raises it again.
    isLevelClear = v;
    if (v) ActionOnLevelComplete.Invoke();
}

std::string LevelManager::NormalResource(int n) {
    // A stored name takes precedence over the default. First seeds these keys with "levelShape" +
    // index, so normal level 1 reads key 1 and gets "levelShape1" unless something else was
    // stored.
    std::string name = Prefs::GetString(HashConst::Key(HashConst::LevelShape, n));
    if (name.empty()) name = "levelShape" + std::to_string(n);
    if (!PlainLayoutName(name)) {
        eng::Log::Line("stored layout name \"" + name + "\" of level " + std::to_string(n) +
                       " is not a level resource; the shipped layout is used");
        name = "levelShape" + std::to_string(n);
    }
    return kFolder + "levelShape/" + name;
}

std::string LevelManager::SpecialResource(int level) {
    std::string number;
    // 7 becomes "07" and 12 stays "12". Above 50 the number is drawn at random, so two calls may
    // name different layouts; the default catalogue stops at special level 33.
    if (level < 10)
        number = "0" + std::to_string(level);
    else if (level <= 50)
        number = std::to_string(level);
    else
        number = std::to_string(eng::Random::Range(10, 30));
    return kFolder + "specialLevel/specialLevel" + number;
}

std::string LevelManager::BonusResource(int n) {
    return kFolder + "bonusShape/bonus" + std::to_string(n);
}

// ---------------------------------------------------------------------------------------------
// Life

void LevelManager::Awake() {
    instance = this;
    // Entry 0 has to be open even with an empty store; written here so that First, called from
    // Start, already reads it as unlocked.
    Prefs::SetInt(HashConst::Key(HashConst::LevelUnlock, 0), 1);
}

void LevelManager::OnDestroy() {
    // The destructor calls this method again; the emptied list makes that second run harmless.
    for (auto [hook, id] : subscriptions_) hook->Unsubscribe(id);
    subscriptions_.clear();
    if (instance == this) instance = nullptr;
}

void LevelManager::Start() {
    // The catalogue comes before the subscriptions, so a ReInit raised by a hook finds entries to
    // refresh.
    First();
    auto sub = [this](eng::Hook<>& hook, std::function<void()> fn) {
        // Keeps hook and id together, which is what OnDestroy needs to undo each subscription.
        subscriptions_.emplace_back(&hook, hook.Subscribe(std::move(fn)));
    };
    // Idle, loaded account data and logging out can each change which source holds the progress,
    // or its values, so all three read it again.
    sub(GameCoreManager::ActionOnIdle, [this] { ReInit(); });
    sub(BackendManager::ActionOnAllDataLoaded, [this] { ReInit(); });
    sub(BackendManager::ActionOnLogOut, [this] { ReInit(); });
    sub(BallLauncher::OnSkipTurn, [] {
        // Skipping a turn matters here only once the level is cleared: the game then ends, after
        // the particle effect when there is an effect manager and at once otherwise.
        if (!levelClear()) return;
        auto over = [] { GameCoreManager::SetGAMESTATE(GameState::GAMEOVER); };
        if (EffectManager* fx = EffectManager::instance)
            fx->PlayParticle(fx->dollarBillBlastPar, 2.f, over);
        else
            over();
    });
    // A new level game starts uncleared, with an empty star bar (the board sets its maximum).
    sub(GameCoreManager::ActionOnInitLevelMode, [] { SetlevelClear(false); });
}

void LevelManager::First() {
    // A second call does nothing, so StartLevel can call this freely. It also means that a button
    // template set after the first call is not used.
    if (built_) return;
    built_ = true;
    allLevels.clear();
    normalLevel.clear();
    specialData.clear();
    // 99 gives 99 + 33 = 132 entries, with specials at 0, 4, ... 128. Keep totalLevel a multiple
    // of 3: 100 would give 133 entries, 34 of them special.
    const int entries = totalLevel + totalLevel / 3;
    for (int i = 0; i < entries; ++i) {
        LevelData d;
        // Provisional: special entries keep the index, normal ones are renumbered below.
        d.levelID = i;
        d.isSpecialLevel = i % 4 == 0;
        d.isUnlock = Prefs::GetInt(HashConst::Key(HashConst::LevelUnlock, i)) == 1;
        d.currentStar = Prefs::GetInt(HashConst::Key(HashConst::LevelStar, i));
        const std::string key = HashConst::Key(HashConst::LevelShape, i);
        // Written only when empty, so a name already stored for this entry survives.
        if (Prefs::GetString(key).empty()) Prefs::SetString(key, "levelShape" + std::to_string(i));
        allLevels.push_back(d);
        (d.isSpecialLevel ? specialData : normalLevel).push_back(i);
    }
    for (int k = 0; k < static_cast<int>(normalLevel.size()); ++k) {
        // Entries 1, 2, 3, 5, 6 get levelID 0 to 4, which puts the boss at entry 6. LoadLevel
        // turns this number into the layout's number by adding 1.
        allLevels[normalLevel[k]].levelID = k;
        allLevels[normalLevel[k]].containBoss = k == 4;
    }
    for (int k = 0; k < static_cast<int>(specialData.size()); ++k)
        allLevels[specialData[k]].specialID = k + 1;
    // Copies, not references: a later RefreshData does not reach them. Values already set, for
    // example by an earlier manager, are kept.
    if (!currentNormalData && !normalLevel.empty()) currentNormalData = allLevels[normalLevel[0]];
    if (!currentSpecialData && !specialData.empty()) currentSpecialData = allLevels[specialData[0]];

    // The buttons, when the scene gives a template.
    if (buttonLevel.build) {
        for (int i = 0; i < entries; ++i) {
            eng::GameObject* go = eng::Pool::Spawn(buttonLevel, {0, 0, 0}, levelLayout);
            // A failed spawn leaves a gap, so a button's place in allButtonsLevel may differ from
            // its entry; use button->index.
            if (!go) continue;
            go->SetName("Level " + std::to_string(i));
            auto* button = go->GetComponent<LevelButton>();
            if (!button) {
                eng::Log::Line("LevelManager: the button template carries no LevelButton");
                eng::Pool::Recycle(go);
                // The clones share one template, so the next one would lack the component too.
                break;
            }
            // Set before Init, which paints from the entry this index selects.
            button->index = i;
            button->Init();
            allButtonsLevel.push_back(button);
            (allLevels[i].isSpecialLevel ? specialButtons : normalButtons).push_back(button);
        }
        HighlightFurthest();
    }
}

void LevelManager::HighlightFurthest() {
    // Goes from the end, so the first unlocked entry met is the furthest, even when locked ones
    // lie before it.
    for (int i = static_cast<int>(allButtonsLevel.size()) - 1; i >= 0; --i) {
        LevelButton* b = allButtonsLevel[i];
        if (b && b->index >= 0 && b->index < static_cast<int>(allLevels.size()) &&
            allLevels[b->index].isUnlock) {
            b->Highlight();
            return;
        }
    }
}

void LevelManager::ReInit() {
    // Data first: Init paints from the entries refreshed here.
    RefreshData();
    for (LevelButton* b : allButtonsLevel)
        if (b) b->Init();
}

void LevelManager::RefreshData() {
    // A null sp selects the store for the whole pass, so one refresh never mixes the two sources.
    ServerProgress* sp = LoggedIn() ? GameStatistic::serverProgress : nullptr;
    for (int k = 0; k < static_cast<int>(allLevels.size()); ++k) {
        LevelData& d = allLevels[k];
        if (sp) {
            // A count of 5 unlocks entries 0 to 4. Stars are asked for only below the count, and
            // the rest get 0.
            const bool reached = k < sp->unlockedLevelCount();
            d.isUnlock = reached;
            d.currentStar = reached ? sp->unlockedLevelStar(k) : 0;
        } else {
            d.isUnlock = Prefs::GetInt(HashConst::Key(HashConst::LevelUnlock, k)) == 1;
            d.currentStar = Prefs::GetInt(HashConst::Key(HashConst::LevelStar, k));
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Loading

bool LevelManager::LoadLevel(int level) {
    // levelID counts from 0 and the resources from 1, so levelID 4 loads layout 5; the bonus
    // layout uses the same number.
    const std::string resource = NormalResource(level + 1);
    auto tokens = LoadTokens(resource);
    if (!tokens) return false;
    std::string error;
    if (!LayoutParser::CheckNormal(*tokens, resource, error)) {
        eng::Log::Line(error + "; level not loaded");
        return false;
    }
    const int rows = LayoutParser::BonusRows(*tokens);
    std::vector<std::string> loaded;
    if (rows >= 1) {
        auto bonus = BonusLevel(level + 1, rows);
        if (!bonus) return false;
        // Takes just the rows the layout asks for, kColumns tokens each; with 2 rows that is the
        // first 2 * kColumns. They go in front of the level's own tokens.
        loaded.assign(bonus->begin(), bonus->begin() + LayoutParser::kColumns * rows);
    }
    loaded.insert(loaded.end(), tokens->begin(), tokens->end());
    // Assigned only after all checks, so a refused level leaves both lists alone. levelLoaded
    // holds bonus rows plus level, mainLevel the level alone; tokens is moved last because the
    // insert above still copies from it.
    levelLoaded = std::move(loaded);
    mainLevel = std::move(*tokens);
    return true;
}

std::optional<std::vector<std::string>> LevelManager::BonusLevel(int level, int rows) {
    const std::string resource = BonusResource(level);
    auto tokens = LoadTokens(resource);
    if (!tokens) return std::nullopt;
    std::string error;
    if (!LayoutParser::CheckBonus(*tokens, rows, resource, error)) {
        eng::Log::Line(error + "; level not loaded");
        return std::nullopt;
    }
    // Returns the whole resource; LoadLevel cuts it to the rows it needs.
    return tokens;
}

bool LevelManager::LoadSpecialLevel(int level) {
    const std::string resource = SpecialResource(level);
    auto tokens = LoadTokens(resource);
    if (!tokens) return false;
    std::string error;
    if (!LayoutParser::CheckSpecial(*tokens, resource, error)) {
        eng::Log::Line(error + "; level not loaded");
        return false;
    }
    // Special levels have their own list; levelLoaded and mainLevel keep the last normal level.
    specialLevelLoaded = std::move(*tokens);
    return true;
}

bool LevelManager::Load100BallMap() {
    const int n = eng::Random::Range(50, 100);
    // Builds the name directly, so layout names kept in the store have no effect here. Only
    // levelLoaded is replaced; mainLevel and the kind flags stay as they were.
    const std::string resource = kFolder + "levelShape/levelShape" + std::to_string(n);
    auto tokens = LoadTokens(resource);
    if (!tokens) return false;
    std::string error;
    if (!LayoutParser::Check100Map(*tokens, resource, error)) {
        eng::Log::Line(error + "; map not loaded");
        return false;
    }
    levelLoaded = std::move(*tokens);
    return true;
}

bool LevelManager::Load(const LevelData& d) {
    if (d.isSpecialLevel) {
        if (!LoadSpecialLevel(d.specialID)) return false;
    } else {
        // Beyond levelID 300 a random layout stands in, so loading the same entry twice may
        // differ. The default catalogue ends at levelID 98.
        const int id = d.levelID > 300 ? eng::Random::Range(100, 250) : d.levelID;
        if (!LoadLevel(id)) return false;
    }
    // Set after a successful load, so a refused level does not change the kind of the one in play.
    isSpecialLevel = d.isSpecialLevel;
    isContainBoss = d.containBoss;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Choosing and playing

bool LevelManager::IsPlayable(int index) {
    if (index < 0 || index >= static_cast<int>(allLevels.size())) return false;
    // Asks the live source and not the entry's isUnlock, which is a copy and may lag until the
    // next RefreshData.
    if (LoggedIn()) return index < GameStatistic::serverProgress->unlockedLevelCount();
    return Prefs::GetInt(HashConst::Key(HashConst::LevelUnlock, index)) == 1;
}

bool LevelManager::ChooseLevel(int index) {
    if (!IsPlayable(index)) return false;
    const LevelData& d = allLevels[index];
    if (!Load(d)) return false;
    (d.isSpecialLevel ? currentSpecialData : currentNormalData) = d;
    GameStatistic::SetCurrentLevel(index);
    // Normal levels with levelID 0, 9, 19 and so on go to PREPLAY. A special entry's levelID is
    // its index, a multiple of 4, so levelID + 1 is odd and only entry 0 qualifies.
    if (d.levelID == 0 || (d.levelID + 1) % 10 == 0) {
        if (auto* board = BlockSpawner::instance) board->ClearAll();
        GameCoreManager::SetGAMESTATE(GameState::PREPLAY);
    } else {
        GameCoreManager::SetGAMESTATE(GameState::INIT_LEVEL);
    }
    return true;
}

bool LevelManager::StartLevel(int index) {
    // Allows a call before Start has run; without it the catalogue would be empty and the index
    // refused.
    First();
    if (index < 0 || index >= static_cast<int>(allLevels.size())) {
        eng::Log::Line("level " + std::to_string(index) + " is not in the catalogue (0 to " +
                       std::to_string(allLevels.size()) + " - 1)");
        return false;
    }
    const LevelData& d = allLevels[index];
    if (!Load(d)) return false;
    (d.isSpecialLevel ? currentSpecialData : currentNormalData) = d;
    GameStatistic::SetCurrentLevel(index);
    // Coming back to the same state would start nothing.
    if (GameCoreManager::GAMESTATE() == GameState::INIT_LEVEL)
        GameCoreManager::SetGAMESTATE(GameState::IDLE);
    GameCoreManager::SetGAMESTATE(GameState::INIT_LEVEL);
    return true;
}

bool LevelManager::NextLevel() {
    const int last = static_cast<int>(allLevels.size()) - 1;
    if (last < 0) return false;
    int index = GameStatistic::CurrentLevel();
    // Read before the flag is reset below. An uncleared level keeps its index and is played again.
    if (levelClear()) {
        if (index < last)
            index += 1;
        else
            eng::Log::Line("level " + std::to_string(index) +
                           " is the last of the catalogue; there is no next level, it is played again");
    }
    // Brings a current level outside the catalogue back in: with 132 entries, 140 becomes 131.
    if (index < 0 || index > last) index = last;
    const LevelData& d = allLevels[index];
    if (!Load(d)) return false;
    GameStatistic::SetCurrentLevel(index);
    SetlevelClear(false);
    GameCoreManager::SetGAMESTATE(GameState::INIT_LEVEL);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The end of a level

bool LevelManager::LoggedIn() { return BackendManager::isLogedIn && GameStatistic::serverProgress; }

bool LevelManager::OnFurthestLevel() {
    const int current = GameStatistic::CurrentLevel();
    // An unlocked count of 5 means the furthest index is 4. The store keeps the index itself, so
    // it is compared directly.
    if (LoggedIn()) return current == GameStatistic::serverProgress->unlockedLevelCount() - 1;
    return current == Prefs::GetInt(HashConst::CurrentLevel);
}

void LevelManager::LevelComplete() {
    const int current = GameStatistic::CurrentLevel();
    if (LoggedIn()) {
        ServerProgress* sp = GameStatistic::serverProgress;
        // True on the account's furthest level: with 5 unlocked and level 4 played, index 5 is
        // appended with 0 stars and the level's score is added to today's. A replay unlocks
        // nothing and adds 1.
        if (sp->unlockedLevelCount() == current + 1) {
            LevelStarBar::SetLevelStarProcess(2, true);
            sp->AppendUnlockedLevel(current + 1, 0);
            GameStatistic::SetReward(false);
            GameStatistic::SetTodaySavedScore(GameStatistic::todaySavedScore() +
                                              GameStatistic::scoreLevel);
            eng::Log::Line("Score To Update: " + std::to_string(GameStatistic::todaySavedScore()));
        } else {
            LevelStarBar::SetLevelStarProcess(2, false);
            GameStatistic::SetTodaySavedScore(GameStatistic::todaySavedScore() + 1);
        }
        eng::Tweens::DelayedCall(0.25f, [] { BackendManager::ActionOnGameOver.Invoke(); }, true);
    } else if (current == Prefs::GetInt(HashConst::CurrentLevel)) {
        // Furthest index and unlock flag move together: finishing 4 stores 5 and unlocks entry 5.
        // After the last entry the index is one past the catalogue, which LevelGrid::Open absorbs
        // by clamping.
        Prefs::SetInt(HashConst::CurrentLevel, current + 1);
        Prefs::SetInt(HashConst::Key(HashConst::LevelUnlock, current + 1), 1);
        LevelStarBar::SetLevelStarProcess(2, true);
    } else {
        LevelStarBar::SetLevelStarProcess(2, false);
    }
    RefreshData();  // the catalogue's copy follows the store
    GameCoreManager::SetPLAYSTATE(UserState::YOUWIN);
    // Raises ActionOnLevelComplete, so it comes after the refreshed catalogue and YOUWIN, which
    // listeners then find in place.
    SetlevelClear(true);
    // The game over waits a second after the win. The callback captures nothing, so it does not
    // depend on this manager still existing.
    eng::Tweens::DelayedCall(
        1.f,
        [] {
            GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
            GameCoreManager::SetPLAYSTATE(UserState::NONE);
        },
        true);
}

const LevelData* LevelManager::CurrentData() {
    const int i = GameStatistic::CurrentLevel();
    if (i < 0 || i >= static_cast<int>(allLevels.size())) return nullptr;
    // Points into allLevels, so do not keep it across a rebuild of the catalogue.
    return &allLevels[i];
}

const char* LevelManager::KindName(const LevelData& d) {
    // Tested first; First sets containBoss on a normal entry only, so the two kinds do not
    // overlap.
    if (d.isSpecialLevel) return "special";
    return d.containBoss ? "boss" : "normal";
}

}  // namespace game
