// The game's fields in the driver's state answer, and the autoplay run's figures.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/store/prefs.h"
#include "engine/time/time.h"
#include "game/balls/auto_player.h"
#include "game/balls/ball.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/ball_return.h"
#include "game/board/block.h"
#include "game/board/block_spawner.h"
#include "game/board/boss.h"
#include "game/board/item.h"
#include "game/board/item_ball.h"
#include "game/board/item_star.h"
#include "game/board/item_ban_toa.h"
#include "game/board/item_black_hole.h"
#include "game/board/item_bomb_tnt.h"
#include "game/board/item_cannon.h"
#include "game/board/item_laze.h"
#include "game/board/item_metal.h"
#include "game/board/item_rotate_bar.h"
#include "game/board/item_thunder.h"
#include "game/board/just_rotate.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_state.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/core/look_settings.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_star_bar.h"
#include "game/scene/ads_builder.h"
#include "game/scene/game_scene.h"
#include "game/shop/skin_painter.h"

namespace game {

using Json = nlohmann::ordered_json;

namespace {

Json Vec(eng::Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// The first cast that matches wins, so a type has to be tested before any type it derives from. A
// Block with isBoss set also reads "boss", and a piece that matches no cast falls through to
// "item".
const char* KindOf(const Item* it) {
    if (dynamic_cast<const Boss*>(it)) return "boss";
    if (dynamic_cast<const Block*>(it)) return it->isBoss ? "boss" : "brick";
    if (dynamic_cast<const ItemBall*>(it)) return "ball";
    if (dynamic_cast<const ItemStar*>(it)) return "star";
    if (dynamic_cast<const ItemLaze*>(it)) return "laser";
    if (dynamic_cast<const ItemThunder*>(it)) return "thunder";
    if (dynamic_cast<const ItemBlackHole*>(it)) return "blackHole";
    if (dynamic_cast<const ItemBanToa*>(it)) return "spreadShooter";
    if (dynamic_cast<const ItemCannon*>(it)) return "cannon";
    if (dynamic_cast<const Item_Metal*>(it)) return "metal";
    if (dynamic_cast<const ItemRotateBar*>(it)) return "rotateBar";
    if (dynamic_cast<const ItemBombTNT*>(it)) return "tnt";
    return "item";
}

// The saved-board entry of a classic piece, as the store holds it.
Json SavedEntry(int i) {
    // Each field of one piece lives under its own key, made from the field's name and the piece's
    // index, so every read below has to use the same i.
    auto key = [i](const std::string& k) { return HashConst::Key(k, i); };
    // The labels belong to the report and can differ from the constant's name: "Collum" is read
    // from CurrentCollum. Only the three coordinates are read as floats.
    return Json{{"BlockID", eng::Prefs::GetInt(key(HashConst::BlockID))},
                {"ItemType", eng::Prefs::GetInt(key(HashConst::ItemType))},
                {"BlockIDHit", eng::Prefs::GetInt(key(HashConst::BlockIDHit))},
                {"BlockIDAlive", eng::Prefs::GetInt(key(HashConst::BlockIDAlive))},
                {"BlockShape", eng::Prefs::GetInt(key(HashConst::BlockShape))},
                {"Collum", eng::Prefs::GetInt(key(HashConst::CurrentCollum))},
                {"CurrentRow", eng::Prefs::GetInt(key(HashConst::CurrentRow))},
                {"BoomType", eng::Prefs::GetInt(key(HashConst::BoomType))},
                {"BallItem", eng::Prefs::GetInt(key(HashConst::BallItem))},
                {"x", eng::Prefs::GetFloat(key(HashConst::BlockIDX))},
                {"y", eng::Prefs::GetFloat(key(HashConst::BlockIDY))},
                {"z", eng::Prefs::GetFloat(key(HashConst::BlockIDZ))}};
}

// The board's list names a clone again each time the pool hands it out for a new piece: each
// clone once, under the entry it holds now.
std::vector<Item*> DistinctPieces(const std::vector<eng::Ref<Item>>& list) {
    // The set remembers what was seen while the vector keeps the order of first appearance. A list
    // holding A, B, A and a dead reference gives A, B, so callers can use the pointers without a
    // null check.
    std::vector<Item*> out;
    std::unordered_set<Item*> seen;
    for (auto& ref : list)
        if (Item* it = ref.Get(); it && seen.insert(it).second) out.push_back(it);
    return out;
}

}  // namespace

// Writes into the caller's object. The JSON type keeps insertion order, so the order of the
// assignments is the order of the answer. The launcher and board objects are filled locally and
// moved in at the end of their sections.
void DescribeGameState(Json& out) {
    out["gameState"] = GameStateName(GameCoreManager::GAMESTATE());
    out["lastState"] = GameStateName(GameCoreManager::LASTSTATE());
    out["playeMode"] = GameCoreManager::playeMode;
    out["playState"] = static_cast<int>(GameCoreManager::PLAYSTATE());
    out["score"] = GameStatistic::CurrentClassicScore();
    out["best"] = GameStatistic::CurrentBestClassicScore();
    out["coins"] = GameStatistic::CurrentCoin();
    out["totalBallReturn"] = BallReturn::totalBallReturn;
    out["speedUp"] = BallLauncher::speedUp;
    out["look"] = Json{{"colorBlindPalette", LookSettings::ColorBlindPalette()},
                       {"reducedMotion", LookSettings::ReducedMotion()}};

    // Created as an object and not left null, so the answer carries an empty "launcher" when there
    // is no launcher instance.
    Json launcher = Json::object();
    if (BallLauncher* l = BallLauncher::instance) {
        launcher["position"] = Vec(l->transform()->position());
        launcher["ableToLaunch"] = l->ableToLaunch;
        launcher["launchAllBall"] = l->launchAllBall;
        launcher["ballCountTxt"] = l->ballCountTxt ? l->ballCountTxt->text : "";
        // Counts the references in the list, including dead ones that the loop below skips. With
        // five references and one dead, "ballCount" is 5 and "balls" has four entries.
        launcher["ballCount"] = l->balls.size();
        if (l->ballLauncherSpr)
            if (auto* skin = l->ballLauncherSpr->gameObject()->GetComponent<SkinPainter>())
                launcher["skin"] = skin->painted();
        Json balls = Json::array();
        for (auto& ref : l->balls) {
            Ball* b = ref.Get();
            // A reference whose ball is gone yields null here and would crash the reads below.
            if (!b) continue;
            Json jb{{"name", b->gameObject()->name()},
                    {"active", b->gameObject()->activeInHierarchy()},
                    {"position", Vec(b->transform()->position())}};
            // The skin and the velocity are optional: without the component the key is left out,
            // so a reader has to test for it.
            if (auto* skin = b->gameObject()->GetComponent<SkinPainter>()) jb["skin"] = skin->painted();
            if (auto* rb = b->gameObject()->GetComponent<eng::Rigidbody2D>()) {
                eng::Vec2 v = rb->velocity();
                jb["velocity"] = Json::array({v.x, v.y});
            }
            balls.push_back(std::move(jb));
        }
        launcher["balls"] = std::move(balls);
        // Also at the top level, as the driver's contract names them.
        out["ableToLaunch"] = l->ableToLaunch;
        out["launchAllBall"] = l->launchAllBall;
        // Copied back out of the local object, which therefore must not be moved into the answer
        // before these lines have run.
        out["ballCountTxt"] = launcher["ballCountTxt"];
        out["launcherPosition"] = launcher["position"];
    }
    out["launcher"] = std::move(launcher);

    Json board = Json::object();
    if (BlockSpawner* s = BlockSpawner::instance) {
        board["rowsSpawned"] = s->rowsSpawned;
        out["rowsSpawned"] = s->rowsSpawned;
        // The two saved figures come from the store and rowsSpawned from the live spawner, so they
        // can differ when the board has changed since it was last stored.
        board["savedSize"] = eng::Prefs::GetInt(HashConst::BlockSpawnedSize);
        board["savedRows"] = eng::Prefs::GetInt(HashConst::SpawnedRow);
        Json pieces = Json::array();
        // Appends one entry to pieces, which it holds by reference, so every call has to come
        // before pieces is moved into the board. It does not test for null; the lists passed
        // through DistinctPieces hold no null pointers.
        auto describe = [&pieces](Item* it) {
            Json p{{"kind", KindOf(it)},
                   {"id", it->id},
                   {"active", it->gameObject()->activeInHierarchy()},
                   {"position", Vec(it->transform()->position())}};
            if (auto* b = dynamic_cast<Block*>(it)) p["hits"] = b->hitsRemaining;
            // Runs after the Block test on purpose: for a piece that passes both casts, totalHit
            // replaces the hitsRemaining written just before.
            if (auto* b = dynamic_cast<Boss*>(it)) p["hits"] = b->totalHit;
            if (auto* l = dynamic_cast<ItemLaze*>(it)) {
                p["rayType"] = l->rayType;
                // Only the exact value 1 counts as fired; any other value of itemLazeAlive reports
                // false.
                p["fired"] = l->itemLazeAlive == 1;
            }
            if (auto* t = dynamic_cast<ItemThunder*>(it)) p["fired"] = t->isActive;
            // Depends on the component and not on the piece's type, so whatever carries a
            // JustRotate gets its speed and its current angle.
            if (auto* r = it->gameObject()->GetComponent<JustRotate>()) {
                p["speed"] = r->speed;
                p["angle"] = it->transform()->eulerZ();
            }
            // Saved entries are read only in mode 0 and are looked up by the piece's id, so the
            // live piece and its stored record can be compared side by side.
            if (GameCoreManager::playeMode == 0) p["saved"] = SavedEntry(it->id);
            pieces.push_back(std::move(p));
        };
        // Kept in a variable because the one-turn items are checked against it further down.
        const std::vector<Item*> spawned = DistinctPieces(s->itemSpawned);
        for (Item* it : spawned) describe(it);
        // Metal blocks are listed apart from the other pieces, and so are the lasers the laser
        // booster drops (they are one-turn items only).
        for (Item* it : DistinctPieces(s->allMetal)) describe(it);
        // An item already described from itemSpawned is passed over, so a piece held in both lists
        // gets one entry. The search is linear, for each one-turn item.
        for (Item* it : DistinctPieces(s->onceTimeItem))
            if (std::find(spawned.begin(), spawned.end(), it) == spawned.end()) describe(it);
        board["pieces"] = std::move(pieces);
    }
    out["board"] = std::move(board);
    out["level"] = DescribeLevel();
    out["ads"] = DescribeAds();
    DescribeScreens(out);
    DescribeOnline(out);
}

// The fields that need level data or a spawner are left out when that source is missing; the
// others are written in every case, whatever the play mode.
Json DescribeLevel() {
    Json level = Json::object();
    level["index"] = GameStatistic::CurrentLevel();
    if (const LevelData* d = LevelManager::CurrentData()) {
        level["kind"] = LevelManager::KindName(*d);
        // Ordinary levels are stored from zero and shown from one, so levelID 0 gives number 1. A
        // special level's specialID is reported unchanged.
        level["number"] = d->isSpecialLevel ? d->specialID : d->levelID + 1;
        level["unlocked"] = LevelManager::IsPlayable(GameStatistic::CurrentLevel());
    }
    level["levelClear"] = LevelManager::levelClear();
    level["balls"] = BallLauncher::ballLevelMode;
    if (BlockSpawner* s = BlockSpawner::instance) {
        level["bricksLeft"] = s->LevelBricksLeft();
        // True as soon as one live reference in blockLevel has isBoss set. Whether that piece is
        // active on the board is not looked at.
        bool boss = false;
        for (auto& ref : s->blockLevel)
            if (Item* it = ref.Get(); it && it->isBoss) boss = true;
        level["bossLeft"] = boss;
    }
    // Each inner pair starts with a string, which is what makes the JSON library read this list as
    // an object and not as an array of arrays.
    level["starBar"] = {{"value", LevelStarBar::value}, {"max", LevelStarBar::maxValue},
                        {"firstMark", LevelStarBar::FirstMark()},
                        {"secondMark", LevelStarBar::SecondMark()}};
    level["starsLit"] = LevelStarBar::starsLit;
    // The stars in the store for the current level, beside starsLit, which is the bar's running
    // count.
    level["starsStored"] =
        eng::Prefs::GetInt(HashConst::Key(HashConst::LevelStar, GameStatistic::CurrentLevel()));
    // Read straight from the store, whereas "index" above comes from GameStatistic; the two are
    // separate figures.
    level["furthest"] = eng::Prefs::GetInt(HashConst::CurrentLevel);
    return level;
}

// Gives 0 without a spawner, the same answer as for a board that has spawned no row yet.
int RowsSpawned() { return BlockSpawner::instance ? BlockSpawner::instance->rowsSpawned : 0; }

// A missing bot counts as finished, so a caller that waits for the end of the run does not wait
// forever when autoplay is absent.
bool AutoplayFinished() {
    AutoPlayer* bot = AutoPlayer::instance;
    return !bot || bot->finished();
}

int AutoplayTurns() { return AutoPlayer::instance ? AutoPlayer::instance->turnsPlayed : 0; }

// The bot's own figures appear only while a bot exists, but time, frames and scores are always
// present, so a run without one still gives a usable summary.
Json AutoplaySummary() {
    Json out = Json::object();
    if (AutoPlayer* bot = AutoPlayer::instance) {
        out["turns"] = bot->turnsPlayed;
        out["shots"] = bot->shotsFired;
        out["gamesLost"] = bot->gamesLost;
        out["gameEnded"] = bot->gameEnded;
        out["turnsSkipped"] = bot->turnsSkipped;
        out["flatTurnsSkipped"] = bot->flatTurnsSkipped;
        out["longestTurnSeconds"] = bot->longestTurn;
        out["ballsOutsideField"] = bot->ballsOutsideField;
    }
    out["simulatedSeconds"] = eng::Time::time();
    out["frames"] = eng::Time::frameCount();
    out["score"] = GameStatistic::CurrentClassicScore();
    out["best"] = GameStatistic::CurrentBestClassicScore();
    if (BlockSpawner* s = BlockSpawner::instance) {
        out["rowsSpawned"] = s->rowsSpawned;
        // Counts distinct pieces that are switched on. A clone listed twice adds one, and a clone
        // lying inactive adds none; allMetal and onceTimeItem are not part of this figure.
        int active = 0;
        for (Item* it : DistinctPieces(s->itemSpawned))
            if (it->gameObject()->activeInHierarchy()) ++active;
        out["piecesOnBoard"] = active;
    }
    return out;
}

}  // namespace game
