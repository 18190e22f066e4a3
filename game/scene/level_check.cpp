/*
 * Runs the layouts through LayoutParser, plays single levels with the autoplay bot and turns the
 * outcomes into text. CheckShippedLayouts and CheckLevel work independently, and LevelCheckTable
 * takes the results of both. The JSON keys written by CheckLevel are the contract with
 * LevelCheckTable, which reads them back by name and type. CheckLevel replaces the current store
 * and the random seed and reads its results from static game state, so levels have to be played
 * one after another.
 */
#include "game/scene/level_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/resources.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "game/balls/auto_player.h"
#include "game/balls/ball_launcher.h"
#include "game/board/block_spawner.h"
#include "game/core/game_core_manager.h"
#include "game/levels/layout_parser.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_star_bar.h"
#include "game/scene/game_scene.h"

namespace game {

using Json = nlohmann::ordered_json;

namespace {

// Returns an empty string on success, otherwise the error text. The meaning of bonusRows depends
// on kind: for a normal layout (0) it is an optional output, written only when the check passes;
// for a bonus layout (2) it is an input and must not be null; for a special layout (1) it is not
// touched.
std::string CheckOne(const std::string& resource, int kind, int* bonusRows) {
    auto text = eng::Resources::LoadText(resource);
    if (!text) return resource + ": missing";
    auto tokens = LayoutParser::Split(*text);
    std::string error;
    bool ok = kind == 0   ? LayoutParser::CheckNormal(tokens, resource, error)
              : kind == 1 ? LayoutParser::CheckSpecial(tokens, resource, error)
                          : LayoutParser::CheckBonus(tokens, *bonusRows, resource, error);
    if (ok && kind == 0 && bonusRows) *bonusRows = LayoutParser::BonusRows(tokens);
    return ok ? std::string() : error;
}

}  // namespace

std::vector<std::string> CheckShippedLayouts(int normalLevels) {
    std::vector<std::string> errors;
    for (int n = 1; n <= normalLevels; ++n) {
        int rows = 0;
        std::string e = CheckOne(LevelManager::NormalResource(n), 0, &rows);
        if (!e.empty()) {
            errors.push_back(e);
            // The bonus check needs the row count taken from the normal layout, so a broken normal
            // layout skips its bonus file and yields one error instead of two.
            continue;
        }
        e = CheckOne(LevelManager::BonusResource(n), 2, &rows);
        if (!e.empty()) errors.push_back(e);
    }
    // There is one special layout for every three normal ones, rounded down: 99 normal levels
    // check specials 1 to 33, and 98 check 1 to 32.
    for (int k = 1; k <= normalLevels / 3; ++k) {
        std::string e = CheckOne(LevelManager::SpecialResource(k), 1, nullptr);
        if (!e.empty()) errors.push_back(e);
    }
    return errors;
}

Json CheckLevel(int index, const LevelCheckOptions& o) {
    Json r = Json::object();
    r["index"] = index;
    // The store is declared outside the inner block so that it outlives the scene using it. The
    // scene is destroyed at the end of that block, then the current store is cleared, and only on
    // return is the store itself freed.
    auto store = eng::Store::OpenMemory();
    eng::Store::SetCurrent(store.get());
    // Seeding happens before the scene is built and depends only on the seed and the index, so an
    // entry starts from the same random state whichever entries ran before it. Seed 1 with index 5
    // gives 1000008.
    eng::Random::Seed(o.seed * 1000003ull + static_cast<std::uint64_t>(index));
    {
        auto scene = std::make_unique<eng::Scene>();
        eng::InstallEngineSystems(*scene, {.openAudioDevice = false});
        GameSceneOptions options;
        options.start = "level:" + std::to_string(index);
        options.autoplay = true;
        BuildGameScene(*scene, options);
        const double began = eng::Time::time();
        // A GAMEOVER state ends the loop only after PLAY has been seen once, so a state held
        // before the level begins is not taken for a loss.
        bool started = false;
        while (eng::Time::time() - began < o.maxSimulatedSeconds) {
            scene->Frame(o.frameTime);
            const GameState st = GameCoreManager::GAMESTATE();
            if (st == GameState::PLAY) started = true;
            if (started && st == GameState::GAMEOVER) break;
            if (!started && eng::Time::time() - began > 5) break;  // the level never began
            AutoPlayer* bot = AutoPlayer::instance;
            if (bot && bot->turnsPlayed >= o.maxTurns) break;
        }
        // The results are collected while the scene still exists, because the bot and the block
        // spawner are reached through their instance pointers.
        const LevelData* d = LevelManager::CurrentData();
        r["kind"] = d ? LevelManager::KindName(*d) : "none";
        // A special level reports its specialID unchanged, while other levels count from zero
        // inside: levelID 4 is reported as 5.
        r["number"] = d ? (d->isSpecialLevel ? d->specialID : d->levelID + 1) : 0;
        r["balls"] = BallLauncher::ballLevelMode;
        r["bricks"] = LevelStarBar::maxValue;
        r["started"] = started;
        r["cleared"] = LevelManager::levelClear();
        r["turns"] = AutoPlayer::instance ? AutoPlayer::instance->turnsPlayed : 0;
        r["stars"] = LevelStarBar::starsLit;
        r["bricksLeft"] = BlockSpawner::instance ? BlockSpawner::instance->LevelBricksLeft() : 0;
        r["simulatedSeconds"] = eng::Time::time() - began;
        // The order of the tests matters: a cleared level counts as cleared even if the state is
        // also GAMEOVER. The "out of turns" result also covers a started game that reached the
        // simulated time limit.
        r["end"] = LevelManager::levelClear()                          ? "cleared"
                   : GameCoreManager::GAMESTATE() == GameState::GAMEOVER ? "lost"
                   : started                                             ? "out of turns"
                                                                         : "not started";
    }
    eng::Store::SetCurrent(nullptr);
    return r;
}

std::string LevelCheckTable(const std::vector<Json>& results,
                            const std::vector<std::string>& layoutErrors, double realSeconds) {
    std::string out;
    char line[512];
    int cleared = 0;
    std::vector<int> turns;
    // The results are const, and operator[] on a const JSON object does not add a missing key, so
    // every entry must carry all the fields that CheckLevel writes.
    for (auto& r : results) {
        if (r["cleared"].get<bool>()) {
            ++cleared;
            turns.push_back(r["turns"].get<int>());
        }
    }
    std::sort(turns.begin(), turns.end());
    out += "# Level check\n\n";
    std::snprintf(line, sizeof line,
                  "Layouts parsed: %s. Levels played: %zu, cleared by the bot: %d.\n",
                  layoutErrors.empty() ? "all" : (std::to_string(layoutErrors.size()) + " broken").c_str(),
                  results.size(), cleared);
    out += line;
    if (!turns.empty()) {
        // The median is the element at size / 2, which is the upper middle one for an even count:
        // turns 3, 5, 8, 12 give 8.
        std::snprintf(line, sizeof line, "Turns per cleared level: min %d, median %d, max %d.\n",
                      turns.front(), turns[turns.size() / 2], turns.back());
        out += line;
    }
    // The hardest: most turns, then least margin.
    std::vector<const Json*> order;
    // Pointers are sorted instead of the entries, so the table further down keeps the order of the
    // caller's results.
    for (auto& r : results) order.push_back(&r);
    // Levels that were not cleared come first, and within each group more turns come first.
    // Entries that tie on both have no fixed order.
    std::sort(order.begin(), order.end(), [](const Json* a, const Json* b) {
        const bool ca = (*a)["cleared"].get<bool>(), cb = (*b)["cleared"].get<bool>();
        if (ca != cb) return !ca;
        return (*a)["turns"].get<int>() > (*b)["turns"].get<int>();
    });
    out += "Hardest five:";
    for (size_t i = 0; i < order.size() && i < 5; ++i) {
        const Json& r = *order[i];
        // The last entry printed ends with a full stop and the others with a semicolon. With three
        // results, i = 2 compares 3 < 3 and gets the full stop.
        std::snprintf(line, sizeof line, " %s %d (index %d, %d turns, %s)%s",
                      r["kind"].get<std::string>().c_str(), r["number"].get<int>(),
                      r["index"].get<int>(), r["turns"].get<int>(),
                      r["end"].get<std::string>().c_str(), i + 1 < std::min<size_t>(5, order.size()) ? ";" : ".");
        out += line;
    }
    std::snprintf(line, sizeof line, "\nChecker time: %.1f s real.\n\n", realSeconds);
    out += line;
    for (auto& e : layoutErrors) out += "- broken: " + e + "\n";
    out += "| index | kind | number | balls | bricks | result | turns | stars | bar of turns |\n";
    out += "|---:|---|---:|---:|---:|---|---:|---:|---|\n";
    for (auto& r : results) {
        const int t = r["turns"].get<int>();
        // The bar has one mark per turn and stops at 60, so 75 turns still draw 60 marks while the
        // turns column shows 75.
        std::snprintf(line, sizeof line, "| %d | %s | %d | %d | %d | %s | %d | %d | %s |\n",
                      r["index"].get<int>(), r["kind"].get<std::string>().c_str(),
                      r["number"].get<int>(), r["balls"].get<int>(), r["bricks"].get<int>(),
                      r["end"].get<std::string>().c_str(), t, r["stars"].get<int>(),
                      std::string(static_cast<size_t>(std::min(t, 60)), '#').c_str());
        out += line;
    }
    return out;
}

}  // namespace game
