// Level mode: the layout format, the boards built from layouts, the catalogue, unlocks, stars
// and the level-complete procedure.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/store/prefs.h"
#include "engine/tween/tweens.h"
#include "game/balls/ball_launcher.h"
#include "game/board/block.h"
#include "game/board/block_spawner.h"
#include "game/board/boss.h"
#include "game/board/item_laze.h"
#include "game/board/just_rotate.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/game_object.h"
#include "game/core/server_progress.h"
#include "game/levels/layout_parser.h"
#include "game/levels/level_button.h"
#include "game/online/backend_manager.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_star_bar.h"
#include "game/scene/level_check.h"
#include "tests/game/game_scene_rig.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// The cell format

TEST(LayoutCells, DecodesEveryFieldAndRefusesBrokenCells) {
    // A refused token needs just its text and false. The remaining fields keep their defaults,
    // since the loop below never compares them for a refusal.
    struct Case {
        const char* token;
        bool ok;
        bool occupied = false;
        int shape = 0, boom = 0;
        char type = '0';
        int hits = 0;
    };
    const Case cases[] = {
        {"1000-7", true, true, 0, 0, '0', 7},     // a square brick of 7 hits
        {"1135-1", true, true, 1, 3, '5', 1},     // rotating bar, boom kind 3 written for it
        {"1004-1", true, true, 0, 0, '4', 1},     // laser with both rays
        {"1420-250", true, true, 4, 2, '0', 250},
        {"0000-0", true, false, 0, 0, '0', 0},
        {"0000", true, false, 0, 0, '0', 0},      // an empty cell needs no hit count
        {"2xyz-q", true, false, -1, -1, 'z', 0},  // not "1": empty whatever it holds
        {"100z-1", true, true, 0, 0, 'z', 1},     // unknown type: occupied, places nothing
        {"100", false},                           // too short
        {"", false},                              // an empty token (two separators)
        {"1500-3", false},                        // shape 5
        {"1070-3", false},                        // boom kind 7
        {"1x00-3", false},
        {"10003", false},                         // no "-"
        {"1000-", false},
        {"1000-x", false},
        {"1000-3\r", false},                      // a carriage return is not a separator
        {"1000-0", false},                        // a brick of no hits
    };
    // The token is streamed into each check, so a failure in this loop names the row of the table
    // that caused it.
    for (const Case& c : cases) {
        LayoutCell cell;
        std::string why;
        const bool ok = LayoutParser::ParseCell(c.token, cell, &why);
        EXPECT_EQ(ok, c.ok) << c.token << ": " << why;
        // When either side says the token is refused, its fields have no agreed value and are not
        // compared. A refusal must still give a reason, because the whole-file checks quote such
        // reasons to the person editing a layout.
        if (!ok || !c.ok) {
            if (!ok) {
            EXPECT_FALSE(why.empty()) << c.token;
        }
            continue;
        }
        EXPECT_EQ(cell.occupied, c.occupied) << c.token;
        // For an empty cell shape, boom and hits are left open, which is why "2xyz-q" can carry -1
        // for them in the table. The type is compared either way: that same token must still
        // report 'z'.
        if (c.occupied) {
            EXPECT_EQ(cell.shape, c.shape) << c.token;
            EXPECT_EQ(cell.boom, c.boom) << c.token;
            EXPECT_EQ(cell.hits, c.hits) << c.token;
        }
        EXPECT_EQ(cell.type, c.type) << c.token;
    }
}

// A space and a line feed each close one token, and two in a row leave an empty one between them.
// "a  b\n" therefore gives four tokens, the last empty because nothing follows the line feed.
// Dropping empty tokens would shift the index of each later cell.
TEST(LayoutCells, SplitKeepsEmptyTokensAtEverySeparator) {
    EXPECT_EQ(LayoutParser::Split("a b\nc"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(LayoutParser::Split("a  b\n"), (std::vector<std::string>{"a", "", "b", ""}));
}

// ---------------------------------------------------------------------------------------------
// Whole resources

std::vector<std::string> Cells(int n, const std::string& token = "0000-0") {
    return std::vector<std::string>(n, token);
}

std::string Join(const std::vector<std::string>& t) {
    std::string s;
    // Nine tokens go on a line, with a separator before each token but the first, so the text
    // never ends in one. For a normal level tokens 0 to 80 fill nine lines and token 81, the ball
    // count, starts the tenth. Special grids of five cells per row pass through here too; that
    // works because Split treats both separators alike.
    for (size_t i = 0; i < t.size(); ++i) s += (i ? (i % 9 == 0 ? "\n" : " ") : "") + t[i];
    return s;
}

// A normal level: bricks where `filled` says, `balls` balls, `bonus` bonus rows.
std::vector<std::string> Level(const std::vector<std::pair<int, std::string>>& filled, int balls,
                               int bonus) {
    // The field is 9 by 9, so the cells take tokens 0 to 80, the ball count is token 81 and the
    // bonus-row count token 82. Indexes in `filled` must stay below 81, as they are not checked
    // here.
    auto t = Cells(81);
    for (auto& [k, tok] : filled) t[k] = tok;
    t.push_back(std::to_string(balls));
    t.push_back(std::to_string(bonus));
    return t;
}

TEST(LayoutFiles, ShortOrMalformedResourcesAreRefusedNamingFileAndToken) {
    std::string error;
    // The smallest valid level: 83 tokens with one brick. Each broken variant below copies it and
    // changes one thing, so a refusal can come from that change alone.
    auto good = Level({{0, "1000-3"}}, 5, 0);
    EXPECT_TRUE(LayoutParser::CheckNormal(good, "levelShape7", error)) << error;

    // Cells 78..80 are never read, so nothing there can break a level.
    auto unread = good;
    unread[79] = "junk";
    EXPECT_TRUE(LayoutParser::CheckNormal(unread, "levelShape7", error)) << error;

    struct Case {
        std::vector<std::string> tokens;
        std::string mentions;
    };
    auto badCell = good;
    badCell[17] = "1x00-3";
    auto badBalls = good;
    badBalls[81] = "many";
    auto trailing = good;
    // This adds an 84th, empty token, just what Split returns for a file whose last character is a
    // line feed.
    trailing.push_back("");  // the file ended with a line feed
    auto hugeBonus = good;
    hugeBonus.back() = "100000";
    // Each case pairs a token list with a piece of text its message must contain. The first keeps
    // 82 of the 83 tokens, which cuts off the bonus-row count.
    const Case cases[] = {
        {std::vector<std::string>(good.begin(), good.begin() + 82), "82 tokens"},
        {badCell, "token 17 \"1x00-3\""},
        {badBalls, "token 81 \"many\""},
        {trailing, "ends with a separator"},
        {hugeBonus, "bonus-row count"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a message left from the one before cannot satisfy the searches
        // below.
        error.clear();
        EXPECT_FALSE(LayoutParser::CheckNormal(c.tokens, "levelShape7", error));
        EXPECT_NE(error.find("levelShape7"), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }

    // Bonus files must hold every row the level asks for.
    EXPECT_TRUE(LayoutParser::CheckBonus(Cells(18), 2, "bonus7", error));
    // Two rows of nine need 18 cells, and 17 is one short of that.
    EXPECT_FALSE(LayoutParser::CheckBonus(Cells(17), 2, "bonus7", error));
    EXPECT_NE(error.find("bonus7"), std::string::npos);

    // Special levels: the grid size comes from the last two tokens, the ball count before.
    auto special = Cells(35, "1000-2");
    // The tail reads 12 balls, a 0, 5 cells per row and 7 rows. 5 * 7 = 35 matches the number of
    // cells put in above.
    for (const char* t : {"12", "0", "5", "7"}) special.push_back(t);
    EXPECT_TRUE(LayoutParser::CheckSpecial(special, "specialLevel03", error)) << error;
    EXPECT_EQ(LayoutParser::SpecialOf(special).balls, 12);
    // With the first cell gone 34 cells remain while the tail still promises 35.
    auto tooFew = special;
    tooFew.erase(tooFew.begin());
    EXPECT_FALSE(LayoutParser::CheckSpecial(tooFew, "specialLevel03", error));
    // The token before the last is the number of cells per row. The message has to name that
    // count, not merely report that the cells do not add up.
    auto zeroRow = special;
    zeroRow[zeroRow.size() - 2] = "0";
    EXPECT_FALSE(LayoutParser::CheckSpecial(zeroRow, "specialLevel03", error));
    EXPECT_NE(error.find("cells per row"), std::string::npos) << error;
}

// ---------------------------------------------------------------------------------------------
// Boards built from layouts (the whole scene over a folder of fixture resources)

class LevelScene : public ::testing::Test {
protected:
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("rowbreaker_levels_" + std::to_string(::getpid()));
    std::unique_ptr<game::testing::GameSceneRig> rig;

    void SetUp() override {
        fs::create_directories(root / "levels" / "levelShape");
        fs::create_directories(root / "levels" / "bonusShape");
        fs::create_directories(root / "levels" / "specialLevel");
        // The root is switched before the rig is built, so whatever the scene loads while it
        // starts already comes from the fixture folder.
        eng::Resources::SetRoot(root.string());
        rig = std::make_unique<game::testing::GameSceneRig>();
        eng::Log::Take();
    }
    void TearDown() override {
        // The scene goes first, while the root still points at its files. The folder is deleted
        // last, when nothing from this test uses it.
        rig.reset();
        eng::Resources::SetRoot("");
        fs::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        // `rel` is relative to the levels folder, and its directory must be one of the three made
        // in SetUp. The temporary stream closes at the end of the statement, so the text is on
        // disk before the next call. Writing the same name again replaces the file, which the
        // broken-resource test uses.
        std::ofstream(root / "levels" / rel) << text;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rig->scene->Frame(game::testing::GameSceneRig::kFrame);
    }
    BlockSpawner* board() { return BlockSpawner::instance; }
    LevelManager* levels() { return LevelManager::instance; }
    // The live piece with this layout index, or null.
    Item* Piece(int id) {
        // A reference may have outlived its piece, hence the null test. Ids count the bonus cells
        // first and then the field: with two bonus rows, field cell k has id 18 + k. Pieces kept
        // in other lists, such as metal, are not found here, and a boss is skipped even if its id
        // matches.
        for (auto& r : board()->itemSpawned)
            if (Item* it = r.Get(); it && it->id == id && !it->isBoss) return it;
        return nullptr;
    }
};

TEST_F(LevelScene, BonusRowsWaitAboveTheFieldAndStepIntoViewOneAtATime) {
    // Level 1 (catalogue index 1) with two bonus rows: bonus token 0 is the highest row's
    // rightmost cell, token 9 the lower row's rightmost.
    auto bonus = Cells(18, "1000-4");
    // A hit count unlike the other 17 bonus bricks, so the check on token 0 cannot pass with
    // another brick in its place.
    bonus[0] = "1000-11";
    Write("bonusShape/bonus1.txt", Join(bonus));
    Write("levelShape/levelShape1.txt",
          Join(Level({{0, "1000-5"}, {78, "1000-9"}, {79, "1000-9"}, {80, "1000-9"}}, 6, 2)));
    ASSERT_TRUE(levels()->StartLevel(1));
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    EXPECT_EQ(BallLauncher::ballLevelMode, 6);
    EXPECT_EQ(BallLauncher::instance->BallCount(), 6);
    EXPECT_EQ(LevelStarBar::maxValue, 19) << "18 bonus bricks and one in the field; 78..80 unread";

    // The distance between two rows, one block and one gap. Bonus rows are stacked above the field
    // in these steps.
    const float pitch = board()->BlockScale() + board()->Gap();
    // Cell 8 is the right end of the top field row. Bonus tokens run from right to left, so token
    // 0 belongs above this cell, while field tokens run from left to right.
    const eng::Vec3 topRight = board()->GetPosition(8);
    Item* highest = Piece(0);
    ASSERT_TRUE(highest);
    EXPECT_NEAR(highest->transform()->position().x, topRight.x, 1e-4f);
    EXPECT_NEAR(highest->transform()->position().y, topRight.y + 2 * pitch, 1e-4f);
    EXPECT_EQ(highest->blockLevelRow, -2);
    EXPECT_EQ(dynamic_cast<Block*>(highest)->hitsRemaining, 11);
    EXPECT_EQ(Piece(9)->blockLevelRow, -1);
    // The two bonus rows use ids 0 to 17, so the first field cell is 9 * 2 = 18.
    Item* corner = Piece(18);  // token 9a: row 0, column 0
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->transform()->position().x, board()->GetPosition(0).x, 1e-4f);
    EXPECT_EQ(corner->blockLevelRow, 0);
    EXPECT_FALSE(Piece(18 + 78)) << "cells 78..80 stay empty";

    // Both bonus rows exist from the start but are inactive: 2 * 9 = 18 pieces. Field pieces are
    // active at once.
    int hidden = 0;
    for (auto& r : board()->itemSpawned)
        if (Item* it = r.Get(); it && !it->gameObject()->activeSelf()) ++hidden;
    EXPECT_EQ(hidden, 18);

    // One call moves the board down a row. The row at -1 enters first, and the one at -2 needs a
    // second call.
    board()->LevelModeProcess();
    EXPECT_TRUE(Piece(9)->gameObject()->activeSelf());
    EXPECT_FALSE(Piece(0)->gameObject()->activeSelf());
    board()->LevelModeProcess();
    EXPECT_TRUE(Piece(0)->gameObject()->activeSelf());
    Frames(30);  // the steps settle
    // The highest row started two pitches above the top row and took two steps, so it ends level
    // with it. The field corner went down by the same two pitches.
    EXPECT_NEAR(Piece(0)->transform()->position().y, topRight.y, 1e-3f);
    EXPECT_NEAR(corner->transform()->position().y, board()->GetPosition(0).y - 2 * pitch, 1e-3f);
}

TEST_F(LevelScene, ItemCellsGetTheirKindSettingsAndLists) {
    Write("bonusShape/bonus1.txt", Join(Cells(9)));
    Write("levelShape/levelShape1.txt",
          Join(Level({{0, "1000-7"}, {1, "1004-1"}, {2, "1135-1"}, {3, "1006-1"}, {4, "1007-1"},
                      {5, "1008-1"}, {6, "1009-1"}, {7, "100a-1"}, {8, "100b-1"}, {9, "100c-1"},
                      {10, "100z-1"}, {11, "1001-1"}},
                     5, 0)));
    ASSERT_TRUE(levels()->StartLevel(1));
    // Twelve cells are filled, but just cell 0 is a plain brick, and the star bar counts bricks
    // alone.
    EXPECT_EQ(LevelStarBar::maxValue, 1);
    auto* laser = dynamic_cast<ItemLaze*>(Piece(1));
    ASSERT_TRUE(laser);
    EXPECT_EQ(laser->rayType, 2);
    EXPECT_EQ(laser->gameObject()->name(), "Laze: 1");
    // Types 5 and 6 give the same bar turning in opposite directions; the sign of the speed is the
    // difference.
    EXPECT_EQ(Piece(2)->gameObject()->GetComponent<JustRotate>()->speed, 50.f);
    EXPECT_EQ(Piece(3)->gameObject()->GetComponent<JustRotate>()->speed, -50.f);
    // Cell 2 holds "1135-1", whose third character is the boom kind 3. The key ends in the cell
    // index.
    EXPECT_EQ(eng::Prefs::GetInt("LevelItemBoom2"), 3) << "written for every cell";
    // Cell 10 has type 'z', which has no digit value, so the store gets -1 for it.
    EXPECT_EQ(eng::Prefs::GetInt("LevelItemType10"), -1) << "a letter";
    EXPECT_EQ(board()->allHoles.size(), 2u);
    EXPECT_EQ(board()->allLaze.size(), 1u);
    EXPECT_EQ(board()->onceTimeItem.size(), 5u) << "two bars, cannon, spread shooter, thunder";
    ASSERT_EQ(board()->allMetal.size(), 1u);
    EXPECT_FALSE(Piece(8)) << "metal is listed apart from the other pieces";
    EXPECT_FALSE(Piece(10)) << "an unknown type places nothing";
    EXPECT_TRUE(Piece(11));
}

TEST_F(LevelScene, SpecialGridHasItsOwnCellsAndNeverMoves) {
    auto t = Cells(35);
    t[0] = "1000-3";
    t[6] = "1200-2";
    // 9 balls, a 0, 5 cells per row and 7 rows, in the order the parser reads from the end of the
    // file.
    for (const char* s : {"9", "0", "5", "7"}) t.push_back(s);
    Write("specialLevel/specialLevel02.txt", Join(t));
    // Starting by catalogue index does not ask whether the entry is unlocked. ChooseLevel is the
    // call that does.
    ASSERT_TRUE(levels()->StartLevel(4));  // special 2
    EXPECT_TRUE(LevelManager::isSpecialLevel);
    EXPECT_EQ(BallLauncher::ballLevelMode, 9);
    const float width = board()->RightX() - board()->LeftX() - 2 * board()->offset;
    // The divisor is one more than the number of cells: 5 per row gives 6, and the 7 rows give 8
    // for the height below. Width and height are worked out apart, so the cells need not be
    // square.
    const float ss = width / 6;
    const float v = std::fabs(board()->bottomWall->position().y - board()->topWall->position().y) / 8;
    // With 5 cells per row, index 6 is 1 * 5 + 1.
    Item* second = Piece(6);  // row 1, column 1
    ASSERT_TRUE(second);
    EXPECT_NEAR(second->transform()->localScale().x, ss, 1e-4f);
    EXPECT_NEAR(second->transform()->localScale().y, v, 1e-4f);
    const eng::Vec3 before = second->transform()->position();
    // Rows lie 1.1 cell heights apart, which leaves a tenth of a cell between them.
    EXPECT_NEAR(before.y, Piece(0)->transform()->position().y - 1.1f * v, 1e-4f);

    BallLauncher::OnSkipTurn.Invoke();  // an end of turn
    // Thirty frames are enough for a row step to settle in the bonus-row test, so a wrongly
    // started move would show here.
    Frames(30);
    EXPECT_NEAR(second->transform()->position().y, before.y, 1e-5f);

    // The flag stays set after the level: it must not stop a classic game's rows.
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    // Taken after the classic game has set itself up, so the difference below counts just the row
    // added by the end of turn.
    const int rows = board()->rowsSpawned;
    BallLauncher::OnSkipTurn.Invoke();
    EXPECT_EQ(board()->rowsSpawned, rows + 1);
}

TEST_F(LevelScene, BossLevelNeedsTheBossAndCompletesOnceEverythingIsGone) {
    Write("bonusShape/bonus5.txt", Join(Cells(9)));
    Write("levelShape/levelShape5.txt", Join(Level({{0, "1000-1"}, {8, "1000-1"}}, 10, 0)));
    // Catalogue index 6 is the normal level with levelID 4, and the files are numbered from 1,
    // hence levelShape5 and bonus5.
    ASSERT_TRUE(levels()->StartLevel(6));
    EXPECT_TRUE(LevelManager::isContainBoss);
    EXPECT_EQ(LevelStarBar::maxValue, 2) << "the bar counts the bricks, not the boss";
    // Piece() leaves out bosses, so this one is looked up in the list of pieces that belong to the
    // level.
    Boss* boss = nullptr;
    for (auto& r : board()->blockLevel)
        if (auto* b = dynamic_cast<Boss*>(r.Get())) boss = b;
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->totalHit, 1000);

    // Destroying a brick takes both calls in this order: the explosion, then the return to the
    // pool. Both bricks go first, so that the boss alone keeps the level open.
    for (int id : {0, 8}) {
        auto* b = dynamic_cast<Block*>(Piece(id));
        b->DoExplosion();
        b->ReturnToPool();
    }
    EXPECT_FALSE(LevelManager::levelClear());
    boss->DoExplosion();
    EXPECT_TRUE(LevelManager::levelClear());
}

TEST_F(LevelScene, HundredBallsMapMakesEveryOccupiedCellABrickOfTwentyFiveToAHundred) {
    // Three cells begin with '1' and are occupied: a brick, an item and a shaped cell of type 7.
    // Cell 40 begins with '2' and counts as empty whatever follows.
    auto t = Level({{0, "1000-1"}, {10, "1001-1"}, {20, "1307-1"}, {40, "2b00-3"}}, 5, 0);
    // Numbers 50 to 99 all get the same layout, so the expected board does not depend on which of
    // them is loaded.
    for (int n = 50; n < 100; ++n) Write("levelShape/levelShape" + std::to_string(n) + ".txt", Join(t));
    // Setting this state loads the map and goes on to PLAY within the same call, so no frames are
    // needed before the checks.
    GameCoreManager::SetGAMESTATE(GameState::INIT_100BALLS);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    int bricks = 0;
    for (auto& r : board()->itemSpawned) {
        auto* b = dynamic_cast<Block*>(r.Get());
        ASSERT_TRUE(b);
        // The layout asks for 1 hit in each of these cells. The range shows that this mode
        // replaces the written count with its own.
        EXPECT_GE(b->hitsRemaining, 25);
        EXPECT_LE(b->hitsRemaining, 100);
        ++bricks;
    }
    EXPECT_EQ(bricks, 3) << "the item cells are bricks too";
}

TEST_F(LevelScene, ABrokenResourceLeavesTheGameWhereItWas) {
    Write("bonusShape/bonus1.txt", Join(Cells(9)));
    auto bad = Level({{0, "1000-3"}}, 5, 0);
    // The first cell is valid and the broken one comes later, so a loader that placed pieces while
    // still checking would leave a brick behind. The last check in this test would catch it.
    bad[30] = "1000-";
    Write("levelShape/levelShape1.txt", Join(bad));
    const auto before = GameCoreManager::GAMESTATE();
    EXPECT_FALSE(levels()->StartLevel(1));
    EXPECT_EQ(GameCoreManager::GAMESTATE(), before);
    EXPECT_TRUE(eng::Log::Contains("levels/levelShape/levelShape1: token 30 \"1000-\""));

    // A level that asks for more bonus rows than its bonus file holds.
    Write("levelShape/levelShape1.txt", Join(Level({{0, "1000-3"}}, 5, 3)));
    EXPECT_FALSE(levels()->StartLevel(1));
    EXPECT_TRUE(eng::Log::Contains("levels/bonusShape/bonus1"));
    EXPECT_TRUE(LevelManager::levelLoaded.empty());
    // A missing one.
    EXPECT_FALSE(levels()->StartLevel(2));
    EXPECT_TRUE(eng::Log::Contains("levelShape2: the resource is missing"));
    // Out of the catalogue.
    EXPECT_FALSE(levels()->StartLevel(132));
    EXPECT_EQ(GameCoreManager::GAMESTATE(), before);
    EXPECT_TRUE(board()->itemSpawned.empty());
}

// ---------------------------------------------------------------------------------------------
// The catalogue, unlocks, stars and the end of a level

TEST_F(LevelScene, CatalogueOrderSpecialInFrontOfEveryThreeNormals) {
    const auto& all = LevelManager::allLevels;
    // 33 groups of four, a special and then three normals, make 132 entries. Special s stands at
    // index 4 * (s - 1), so 33 is at 128. A normal entry at index i has levelID i - i / 4 - 1:
    // index 6 gives 6 - 1 - 1 = 4 and index 131 gives 131 - 32 - 1 = 98.
    ASSERT_EQ(all.size(), 132u);
    auto kind = [&](int i) { return std::string(LevelManager::KindName(all[i])); };
    EXPECT_EQ(kind(0), "special");
    EXPECT_EQ(all[0].specialID, 1);
    EXPECT_EQ(all[1].levelID, 0);
    EXPECT_EQ(all[3].levelID, 2);
    EXPECT_EQ(all[4].specialID, 2);
    EXPECT_EQ(kind(6), "boss");
    EXPECT_EQ(all[6].levelID, 4);
    EXPECT_EQ(all[128].specialID, 33);
    EXPECT_EQ(all[131].levelID, 98);
    int bosses = 0;
    for (auto& d : all) bosses += d.containBoss;
    EXPECT_EQ(bosses, 1);

    // A fresh store: only the first entry may be played.
    EXPECT_TRUE(LevelManager::IsPlayable(0));
    EXPECT_FALSE(LevelManager::IsPlayable(1));
    // A locked entry is refused before any loading, and the state stays IDLE.
    EXPECT_FALSE(levels()->ChooseLevel(1));
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::IDLE);
    // Special files use a number of at least two digits, so 7 becomes 07. Normal ones are not
    // padded.
    EXPECT_EQ(LevelManager::SpecialResource(7), "levels/specialLevel/specialLevel07");
    EXPECT_EQ(LevelManager::SpecialResource(12), "levels/specialLevel/specialLevel12");
    // A layout name in the store cannot lead the loader elsewhere.
    eng::Prefs::SetString(HashConst::Key(HashConst::LevelShape, 3), "../../etc/passwd");
    EXPECT_EQ(LevelManager::NormalResource(3), "levels/levelShape/levelShape3");
}

TEST_F(LevelScene, ClearingTheFurthestLevelRecordsStarsUnlocksTheNextAndEndsTheGame) {
    auto t = Cells(35);
    // Ten bricks of one hit fill the first two rows and give the bar a maximum of 10.
    for (int k = 0; k < 10; ++k) t[k] = "1000-1";
    for (const char* s : {"9", "0", "5", "7"}) t.push_back(s);
    Write("specialLevel/specialLevel01.txt", Join(t));
    ASSERT_TRUE(levels()->ChooseLevel(0));
    // The first entry shows its tips first.
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PREPLAY);
    // Leaving the tips for INIT_LEVEL builds the board and reaches PLAY in the same call.
    GameCoreManager::SetGAMESTATE(GameState::INIT_LEVEL);
    ASSERT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    ASSERT_EQ(LevelStarBar::maxValue, 10);

    // The id must belong to a brick still on the board, since the result of the lookup is used
    // unchecked.
    auto destroy = [&](int id) {
        auto* b = dynamic_cast<Block*>(Piece(id));
        b->DoExplosion();
        b->ReturnToPool();
    };
    // Marks at 3 and 6, each tested against the value before the step.
    for (int id = 0; id < 3; ++id) destroy(id);
    // The third brick is tested against a value of 2, still below the mark at 3. The fourth meets
    // the value 3 and earns the first star; in the same way the seventh meets 6 and earns the
    // second.
    EXPECT_EQ(eng::Prefs::GetInt("LevelStar0"), 0);
    destroy(3);
    EXPECT_EQ(eng::Prefs::GetInt("LevelStar0"), 1);
    for (int id = 4; id < 7; ++id) destroy(id);
    EXPECT_EQ(eng::Prefs::GetInt("LevelStar0"), 2);
    for (int id = 7; id < 9; ++id) destroy(id);
    EXPECT_FALSE(LevelManager::levelClear());
    destroy(9);
    EXPECT_TRUE(LevelManager::levelClear());
    // The third star comes with the clear itself, on the tenth brick.
    EXPECT_EQ(eng::Prefs::GetInt("LevelStar0"), 3);
    EXPECT_EQ(eng::Prefs::GetInt("CurrentLevel"), 1);
    // Clearing entry 0 opens entry 1 and no more, so the one after it stays locked.
    EXPECT_EQ(eng::Prefs::GetInt("LevelUnlock1"), 1);
    EXPECT_EQ(eng::Prefs::GetInt("LevelUnlock2"), 0);
    EXPECT_EQ(GameCoreManager::PLAYSTATE(), UserState::YOUWIN);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    // The win is shown while the game is still in PLAY. Game over follows later, and after 65
    // frames it has arrived and the user state is back to NONE.
    Frames(65);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::GAMEOVER);
    EXPECT_EQ(GameCoreManager::PLAYSTATE(), UserState::NONE);

    // Replaying it (no longer the furthest) changes no stars, even cleared again.
    eng::Prefs::SetInt("LevelStar0", 2);
    ASSERT_TRUE(levels()->StartLevel(0));
    for (int id = 0; id < 10; ++id) destroy(id);
    EXPECT_TRUE(LevelManager::levelClear());
    EXPECT_EQ(eng::Prefs::GetInt("LevelStar0"), 2);
    EXPECT_EQ(eng::Prefs::GetInt("CurrentLevel"), 1);
}

TEST_F(LevelScene, NextLevelMovesOnAfterAClearAndStaysOnTheLastEntry) {
    auto t = Cells(35, "1000-1");
    for (const char* s : {"9", "0", "5", "7"}) t.push_back(s);
    Write("specialLevel/specialLevel01.txt", Join(t));
    Write("bonusShape/bonus1.txt", Join(Cells(9)));
    Write("levelShape/levelShape1.txt", Join(Level({{0, "1000-3"}}, 5, 0)));
    Write("bonusShape/bonus99.txt", Join(Cells(9)));
    Write("levelShape/levelShape99.txt", Join(Level({{4, "1000-3"}}, 5, 0)));

    ASSERT_TRUE(levels()->StartLevel(0));
    // The flag is set directly, since this test is about moving on and not about how a level gets
    // cleared.
    LevelManager::SetlevelClear(true);
    ASSERT_TRUE(levels()->NextLevel());
    EXPECT_EQ(GameStatistic::CurrentLevel(), 1);
    EXPECT_FALSE(LevelManager::isSpecialLevel);
    EXPECT_FALSE(LevelManager::levelClear());
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);

    // Index 131 has levelID 98, which is file number 99.
    ASSERT_TRUE(levels()->StartLevel(131));
    LevelManager::SetlevelClear(true);
    eng::Log::Take();
    // There is no entry after this one. The call still succeeds, but the current level stays 131
    // and the log says why.
    ASSERT_TRUE(levels()->NextLevel());
    EXPECT_EQ(GameStatistic::CurrentLevel(), 131);
    EXPECT_TRUE(eng::Log::Contains("last of the catalogue"));
}

TEST_F(LevelScene, ALostLevelKeepsTheStarsItReachedOnTheFurthestLevel) {
    // Entry 1 becomes the furthest level and is unlocked, which both ChooseLevel and the recording
    // of stars depend on.
    eng::Prefs::SetInt("CurrentLevel", 1);
    eng::Prefs::SetInt("LevelUnlock1", 1);
    Write("bonusShape/bonus1.txt", Join(Cells(9)));
    std::vector<std::pair<int, std::string>> bricks;
    for (int k = 0; k < 10; ++k) bricks.push_back({k, "1000-1"});
    Write("levelShape/levelShape1.txt", Join(Level(bricks, 5, 0)));
    ASSERT_TRUE(levels()->ChooseLevel(1));
    ASSERT_EQ(GameCoreManager::GAMESTATE(), GameState::PREPLAY) << "normal level 1 shows its tips";
    GameCoreManager::SetGAMESTATE(GameState::INIT_LEVEL);
    // Eight of ten bricks pass the marks at 3 and 6 but do not clear the level, so two stars are
    // due.
    for (int id = 0; id < 8; ++id) {
        auto* b = dynamic_cast<Block*>(Piece(id));
        b->DoExplosion();
        b->ReturnToPool();
    }
    // The game ends with bricks left. The stars already reached stay, and the next entry is not
    // unlocked.
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    EXPECT_EQ(eng::Prefs::GetInt("LevelStar1"), 2);
    EXPECT_EQ(eng::Prefs::GetInt("LevelUnlock2"), 0);
}

// The account's copy of the progress, as the online client will install it.
struct FakeAccount : ServerProgress {
    std::vector<std::pair<int, int>> levels;  // (id, star) per level reached
    int reward = 0;
    std::string today;
    int coin() const override { return 0; }
    void SetCoin(int) override {}
    int levelStatus() const override { return reward; }
    void SetLevelStatus(int v) override { reward = v; }
    int hundredStatus() const override { return 0; }
    void SetHundredStatus(int) override {}
    std::string todayScoreText() const override { return today; }
    void SetTodayScoreText(const std::string& t) override { today = t; }
    // The length of the list is the number of levels reached. Stars are read and written by
    // position k, which must be below this count; the stored id plays no part in the lookup.
    int unlockedLevelCount() const override { return static_cast<int>(levels.size()); }
    int unlockedLevelStar(int k) const override { return levels[k].second; }
    void SetUnlockedLevelStar(int k, int star) override { levels[k].second = star; }
    void AppendUnlockedLevel(int id, int star) override { levels.push_back({id, star}); }
};

TEST_F(LevelScene, LoggedInUnlocksAndStarsFollowTheAccountNotTheStore) {
    FakeAccount account;
    // Entry 0 has three stars, entry 1 is reached without any, and entry 2 is still locked.
    account.levels = {{0, 3}, {1, 0}};
    GameStatistic::serverProgress = &account;
    BackendManager::isLogedIn = true;
    levels()->ReInit();
    EXPECT_TRUE(LevelManager::allLevels[1].isUnlock);
    EXPECT_EQ(LevelManager::allLevels[0].currentStar, 3);
    EXPECT_FALSE(LevelManager::IsPlayable(2));
    // Logging out hands the catalogue back to the store.
    BackendManager::isLogedIn = false;
    BackendManager::ActionOnLogOut.Invoke();
    EXPECT_FALSE(LevelManager::allLevels[1].isUnlock);
    BackendManager::isLogedIn = true;
    BackendManager::ActionOnAllDataLoaded.Invoke();
    EXPECT_TRUE(LevelManager::allLevels[1].isUnlock);

    Write("bonusShape/bonus1.txt", Join(Cells(9)));
    Write("levelShape/levelShape1.txt", Join(Level({{0, "1000-1"}}, 5, 0)));
    ASSERT_TRUE(levels()->StartLevel(1));
    GameStatistic::scoreLevel = 0;
    auto* b = dynamic_cast<Block*>(Piece(0));
    b->DoExplosion();
    b->ReturnToPool();
    ASSERT_TRUE(LevelManager::levelClear());
    // One more pair was appended to the two set up above.
    EXPECT_EQ(account.levels.size(), 3u) << "the next entry is reached on the account";
    // The level has a single brick, so its one clear takes the entry from 0 to 3 stars.
    EXPECT_EQ(account.levels[1].second, 3);
    EXPECT_EQ(account.reward, 1);
    EXPECT_EQ(eng::Prefs::GetInt("LevelUnlock2"), 0) << "the store is left alone";
    EXPECT_EQ(eng::Prefs::GetInt("LevelStar1"), 0);
    // Both are static and outlive this test, while `account` is a local variable. The pointer must
    // be reset before it goes out of scope.
    BackendManager::isLogedIn = false;
    GameStatistic::serverProgress = nullptr;
}

TEST_F(LevelScene, ButtonsPaintTheirEntryAndALockedOneStartsNothing) {
    eng::GameObject* go = rig->scene->CreateObject("Level Button");
    auto* button = go->AddComponent<LevelButton>();
    // Makes a text object as a child of the button, where the button's own parts belong.
    auto label = [&](const char* name) {
        return rig->scene->CreateObject(name, go)->AddComponent<eng::TextRenderer>("", 0.3f);
    };
    button->levelTxt = label("Number");
    button->specialTxt = label("Special");
    button->lockIcon = rig->scene->CreateObject("Lock", go);
    button->specialIcon = rig->scene->CreateObject("Icon", go);
    // Taken by reference, so the assignment fills the button's own slots.
    for (auto& star : button->starImgs)
        star = rig->scene->CreateObject("Star", go)->AddComponent<eng::SpriteRenderer>();
    // The two sprites differ by name alone, which is enough to tell which one a star was painted
    // with.
    button->starOn.name = "on";
    button->starOff.name = "off";

    button->index = 4;  // special 2, locked
    button->Init();
    EXPECT_EQ(button->specialTxt->text, "Special: 2");
    EXPECT_TRUE(button->specialIcon->activeSelf());
    button->OnClick();
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::IDLE);

    eng::Prefs::SetInt("LevelUnlock3", 1);
    eng::Prefs::SetInt("LevelStar3", 2);
    // The catalogue keeps its own copy of unlocks and stars. Without this call Init would still
    // paint entry 3 as locked.
    LevelManager::RefreshData();
    // Index 3 has levelID 2, and the label counts from 1.
    button->index = 3;  // normal 3
    button->Init();
    EXPECT_EQ(button->levelTxt->text, "3");
    EXPECT_FALSE(button->lockIcon->activeSelf());
    EXPECT_FALSE(button->specialIcon->activeSelf());
    // Two stars light the images at 0 and 1, so the one at 2 is the first painted off.
    EXPECT_EQ(button->starImgs[1]->sprite.name, "on");
    EXPECT_EQ(button->starImgs[2]->sprite.name, "off");
    button->index = 500;  // outside the catalogue: nothing to paint, nothing to start
    button->Init();
    button->OnClick();
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::IDLE);
}

}  // namespace

namespace {

// The shipped content: every layout parses, and the bot clears a few levels (the whole
// catalogue is the checker's job: tools and bench).
TEST(ShippedLevels, EveryLayoutParsesAndTheBotClearsTheFirstLevels) {
    // Selects SDL's dummy audio driver, so the test runs on a machine without a sound device. It
    // has to be set before audio is opened.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::Log::SetEcho(false);
    // The check returns a list of problems. Comparing it with an empty list, rather than testing
    // its size, makes a failure print each of them.
    EXPECT_EQ(CheckShippedLayouts(), std::vector<std::string>{});
    // The first special level and the first normal one, so both layout formats are played through.
    for (int index : {0, 1}) {
        const auto r = CheckLevel(index, {});
        // The whole result is printed on failure, as the two values checked would not show how the
        // run went.
        EXPECT_TRUE(r["cleared"].get<bool>()) << r.dump();
        EXPECT_EQ(r["stars"].get<int>(), 3) << r.dump();
    }
}

}  // namespace
