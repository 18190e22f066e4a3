// The classic board: the row step's draws, bricks (hits, colours, lasers, blasts, scoring),
// the danger lines and the board-wide operations.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/platform/random.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/ball_return.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "game/board/border_controller.h"
#include "game/board/boss.h"
#include "game/board/game_over_detector.h"
#include "game/board/item_ball.h"
#include "game/core/look_settings.h"
#include "tests/game/board_fixture.h"

using namespace game;
using game::testing::BoardFixture;

namespace {

// Drives a live board through its fixture and compares what stands in the scene with what the
// board saves in the preference entries, whose running count marks where the next row begins.
// Random rows are pinned by seeding the generator, then checked either by rule and statistics or
// by replaying the same draws by hand. Later tests put single pieces in known cells, act on them,
// and let frames or seconds pass before looking, because blasts, slides and delayed state changes
// take effect over time. Mode, game state, time scale, screen size and palette are shared
// settings, so the order in which a test sets them matters.
int Spawned() { return eng::Prefs::GetInt(HashConst::BlockSpawnedSize); }

// A brick with a boom kind counts in both bricks and booms, so the four counters do not add up to
// the row's size. The columns stay in entry order.
struct RowCount {
    int bricks = 0, balls = 0, stars = 0, booms = 0;
    std::vector<int> columns;
};

// What the entries [from, to) of one row hold, checked against the rules of a row generated
// while rowsSpawned was r.
RowCount CheckRow(BlockSpawner* board, int from, int to, int r) {
    // Run this before the next row step: a step rewrites the saved height of older pieces, and the
    // position checks below expect the row to be still at the spawn height.
    RowCount c;
    for (int i = from; i < to; ++i) {
        SavedBoardEntry e(i);
        const int type = e.Int(HashConst::ItemType);
        const int column = e.Int(HashConst::CurrentCollum);
        c.columns.push_back(column);
        EXPECT_NEAR(e.Float(HashConst::BlockIDX), board->GetPosition(column).x, 1e-4f);
        EXPECT_NEAR(e.Float(HashConst::BlockIDY), board->GetPosition(column).y, 1e-4f);
        EXPECT_EQ(e.Int(HashConst::BlockShape), 0);
        if (type == 0) {
            ++c.bricks;
            const int hits = e.Int(HashConst::BlockIDHit);
            // The surplus comes from a draw of 1 or 2 on top of r, so a row made at r = 10 holds
            // bricks of 11 or 12 hits.
            EXPECT_TRUE(hits == r + 1 || hits == r + 2) << "row " << r << " hits " << hits;
            EXPECT_EQ(e.ballItem(), 0);
            EXPECT_GE(e.boomType(), 0);
            EXPECT_LE(e.boomType(), 4);
            if (e.boomType() > 0) ++c.booms;
        } else {
            (type == 1 ? c.balls : c.stars) += 1;
            EXPECT_EQ(type == 1 || type == 2, true);
            EXPECT_EQ(e.boomType(), 0) << "the item's cell never carries a boom kind";
            EXPECT_TRUE(e.ballItem() == 1 || e.ballItem() == 2);
        }
    }
    return c;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Classic rows

using ClassicRowTest = BoardFixture;

// Nothing resets rowsSpawned between rounds: each step must raise it by exactly one and CleanScene
// must leave it alone, or the assertion at the top of the loop fails.
TEST_F(ClassicRowTest, SeededRowsKeepTheRowRules) {
    eng::Random::Seed(20240611);
    int laterRows = 0, starRows = 0, ballRows = 0, plainRows = 0;
    for (int r = 0; r < 140; ++r) {
        ASSERT_EQ(board->rowsSpawned, r);
        // The entry count is read afresh around each step, so the row is the range [from, to)
        // whatever CleanScene does to earlier entries.
        const int from = Spawned();
        board->ClassicModeProces();
        const int to = Spawned();
        // Holds because the scene was emptied after the previous row, leaving this row's pieces
        // alone in the list.
        ASSERT_EQ(static_cast<int>(board->itemSpawned.size()), to - from);
        RowCount c = CheckRow(board, from, to, r);
        EXPECT_LE(c.booms, 1) << "row " << r;
        EXPECT_LE(c.balls + c.stars, 1) << "row " << r;
        // A column fills when a draw of 0 to 99 is at most r + 50. At r = 49 the limit is 99, so
        // no draw can miss; at r = 48 a draw of 99 still leaves a gap.
        if (r >= 49) { EXPECT_EQ(to - from, 9) << "row " << r; }
        // Early rows are certain to carry an extra ball, but a row whose nine column draws all
        // missed has no cell to put it in.
        if (r <= 10 && to > from) {
            EXPECT_EQ(c.balls, 1) << "row " << r;
            EXPECT_EQ(c.stars, 0) << "row " << r;
        }
        if (r > 10) {
            ++laterRows;
            starRows += c.stars;
            ballRows += c.balls;
            plainRows += c.balls + c.stars == 0;
        }
        board->CleanScene();
    }
    // A quarter stars, a quarter extra balls, half neither.
    EXPECT_GT(starRows, laterRows / 8);
    // Rows 11 to 139 make 129 later rows. About 32 stars are expected, and the bounds of 16 and 64
    // leave room for chance under the fixed seed.
    EXPECT_LT(starRows, laterRows / 2);
    EXPECT_GT(ballRows, laterRows / 8);
    EXPECT_LT(ballRows, laterRows / 2);
    EXPECT_GT(plainRows, laterRows / 4);
    EXPECT_LT(plainRows, 3 * laterRows / 4);
}

TEST_F(ClassicRowTest, FirstRowFillsEachColumnWithProbabilityOneHalfAndAHundredth) {
    eng::Random::Seed(99);
    int filled = 0, boomRows = 0;
    const int games = 300;
    for (int g = 0; g < games; ++g) {
        // Set back for each game, since the step raises it and a higher value would fill the
        // columns more often.
        board->rowsSpawned = 0;
        const int from = Spawned();
        board->ClassicModeProces();
        RowCount c = CheckRow(board, from, Spawned(), 0);
        filled += Spawned() - from;
        boomRows += c.booms;
        board->CleanScene();
    }
    // The 9.0 keeps the division in floating point; 300 games give 2700 column draws.
    const double share = filled / (9.0 * games);
    // The comparison is "at most 50" on draws of 0 to 99, which lets 51 values through. That is
    // where the extra hundredth comes from.
    EXPECT_NEAR(share, 0.51, 0.05);
    EXPECT_GT(boomRows, games / 3);  // a boom kind in most rows of three or more bricks
}

TEST_F(ClassicRowTest, ColumnDrawsComeFirstUntilTheTwelfthRow) {
    // Before the column draws: nothing during rows 1 to 11, then the extra-item and the star
    // draw. The chosen columns show where the column draws fell.
    struct Case {
        int rowsSpawned, drawsBefore;
    };
    // The pairs 10 and 11 straddle the change: the row made at 10 still gets its ball without a
    // draw, while the one made at 11 spends two draws first.
    for (Case c : {Case{0, 0}, Case{10, 0}, Case{11, 2}, Case{30, 2}}) {
        eng::Random::Seed(4242);
        // Burns the draws that precede the columns. Their results do not matter here, just that
        // the generator has moved on by as many steps as the board's.
        for (int d = 0; d < c.drawsBefore; ++d) eng::Random::Range(0, 2);
        std::vector<int> expected;
        for (int col = 0; col < 9; ++col)
            if (eng::Random::Range(0, 100) <= std::min(c.rowsSpawned + 50, 100))
                expected.push_back(col);

        // Rewinds the generator, so the board meets the very sequence used for the expectation.
        eng::Random::Seed(4242);
        board->rowsSpawned = c.rowsSpawned;
        const int from = Spawned();
        board->ClassicModeProces();
        std::vector<int> got = CheckRow(board, from, Spawned(), c.rowsSpawned).columns;
        // The expected columns are ascending by construction. Sorting makes this test about which
        // columns were filled, not about the order in which their pieces were saved.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << "rowsSpawned " << c.rowsSpawned;
        board->CleanScene();
    }
}

// Any draw added, dropped or moved in the row step shifts all later ones, so this test must change
// together with the generator code.
TEST_F(ClassicRowTest, EveryDrawOfARowFallsInItsPlace) {
    // The row replayed draw by draw from the same seed: which cells, which piece where, the
    // hits, the boom kind and the ball value must all come out of the same draws.
    struct Piece {
        int column, type, hits, boom, ballValue;
    };
    for (int rows : {0, 4, 11, 25, 60}) {
        for (std::uint64_t seed : {1u, 77u, 2024u}) {
            eng::Random::Seed(seed);
            // Up to row value 10 the ball is granted without touching the generator. Drawing here
            // anyway would shift the column draws that follow.
            bool extra = rows <= 10 ? true : eng::Random::Range(0, 2) == 0;
            // The star draw is made even when the extra-item draw has failed; its result then goes
            // unused.
            const bool star = rows > 10 ? eng::Random::Range(0, 2) == 0 : false;
            std::vector<int> columns;
            for (int c = 0; c < 9; ++c)
                if (eng::Random::Range(0, 100) <= std::min(rows + 50, 100)) columns.push_back(c);
            // The special cell is drawn whether or not an item is due, and it is an index into the
            // filled columns, not a column number. With columns 1, 4 and 7 filled, a pick of 2
            // means column 7.
            const int pick = eng::Random::Range(0, static_cast<int>(columns.size()));
            std::vector<Piece> expected;
            bool boomGiven = false;
            for (int k = 0; k < static_cast<int>(columns.size()); ++k) {
                Piece p{columns[k], 0, 0, 0, 0};
                // Without an item due, the picked cell falls through to the brick branch below,
                // where it gets hits but no boom draw.
                if (k == pick && extra) {
                    extra = false;
                    p.type = star ? 2 : 1;
                    // Drawn for stars as well as balls, so a star's entry also carries a value of
                    // 1 or 2.
                    p.ballValue = eng::Random::Range(0, 2) == 0 ? 1 : 2;
                    p.hits = 1;
                } else {
                    p.hits = rows + eng::Random::Range(1, 3);
                    // The picked cell skips the boom draw altogether, which matters for the
                    // sequence as well as for the result.
                    if (k != pick) {
                        const int boom = eng::Random::Range(0, 2);
                        // Each brick outside the picked cell spends the yes-or-no draw, but the
                        // kind is drawn just for the first yes. Later yeses change nothing and
                        // take no further draw.
                        if (boom == 1 && !boomGiven) p.boom = eng::Random::Range(1, 5);
                        if (boom == 1) boomGiven = true;
                    }
                }
                expected.push_back(p);
            }

            eng::Random::Seed(seed);
            board->rowsSpawned = rows;
            const int from = Spawned();
            board->ClassicModeProces();
            ASSERT_EQ(Spawned() - from, static_cast<int>(expected.size()))
                << "rows " << rows << " seed " << seed;
            // Entries are written left to right in draw order, so the k-th filled column must sit
            // at from + k. Unlike the column test above, nothing is sorted here.
            for (int k = 0; k < static_cast<int>(expected.size()); ++k) {
                SavedBoardEntry e(from + k);
                const Piece& p = expected[k];
                EXPECT_EQ(e.Int(HashConst::CurrentCollum), p.column);
                EXPECT_EQ(e.Int(HashConst::ItemType), p.type) << "rows " << rows << " k " << k;
                EXPECT_EQ(e.Int(HashConst::BlockIDHit), p.hits) << "rows " << rows << " k " << k;
                EXPECT_EQ(e.boomType(), p.boom) << "rows " << rows << " k " << k;
                EXPECT_EQ(e.ballItem(), p.ballValue) << "rows " << rows << " k " << k;
            }
            EXPECT_EQ(board->rowsSpawned, rows + 1);
            board->CleanScene();
        }
    }
}

// Setting the start state must run the whole set-up before the call returns. The last state being
// INIT_CLASSIC shows that the change to PLAY came from that state and not from a later frame.
TEST_F(ClassicRowTest, ClassicStartBuildsTheFirstRowInsideTheInitAndPlays) {
    eng::Random::Seed(7);
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    EXPECT_EQ(GameCoreManager::LASTSTATE(), GameState::INIT_CLASSIC);
    EXPECT_EQ(board->rowsSpawned, 1);
    EXPECT_EQ(static_cast<int>(board->itemSpawned.size()), Spawned());
    EXPECT_TRUE(board->borderController->gameObject()->activeSelf());
    GameCoreManager::SetGAMESTATE(GameState::IDLE);
    EXPECT_FALSE(board->borderController->gameObject()->activeSelf());
}

// A window shrunk to a sliver (or turned wide) while a row arrives: the row is laid out on
// the same grid as every other, bricks of the same size.
TEST_F(ClassicRowTest, RowsKeepTheGridWhateverTheWindowSize) {
    const float s = S();
    const eng::Vec3 first = board->GetPosition(0), last = board->GetPosition(8);
    // The steps in the loop raise this further, but from 49 on the rows stay full, so each window
    // size is tested on all nine cells.
    board->rowsSpawned = 60;  // every cell filled
    for (auto [w, h] : {std::pair{540, 3}, {2, 960}, {1920, 400}, {541, 959}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        eng::Screen::SetWindowSize(w, h);
        EXPECT_NEAR(S(), s, 1e-5f);
        EXPECT_NEAR(board->GetPosition(0).x, first.x, 1e-5f);
        EXPECT_NEAR(board->GetPosition(8).x, last.x, 1e-5f);
        // Rows from earlier sizes remain on the board. Starting at the old list size checks just
        // the row laid out under the current window.
        const std::size_t before = board->itemSpawned.size();
        board->ClassicModeProces();
        for (std::size_t i = before; i < board->itemSpawned.size(); ++i) {
            Item* it = board->itemSpawned[i].Get();
            // The row may also hold a ball or a star, which is not held to the brick scale.
            if (!dynamic_cast<Block*>(it)) continue;
            EXPECT_NEAR(it->transform()->localScale().x, s, 1e-5f);
            const int column = SavedBoardEntry(it->id).Int(HashConst::CurrentCollum);
            EXPECT_NEAR(it->transform()->position().x, board->GetPosition(column).x, 1e-5f);
        }
    }
    // The window size outlives this test unless it is put back.
    eng::Screen::Reset();
}

// The saved entry jumps to the target row at once while the piece slides there over time, so a
// save taken during the slide already holds the final place. Broken pieces step too, which keeps
// their entries in line with the board.
TEST_F(ClassicRowTest, RowStepMovesLiveAndBrokenPiecesOnePitch) {
    Block* live = PlaceBrick(2, 0, 30);
    Block* broken = PlaceBrick(5, 0, 30);
    broken->gameObject()->SetActive(false);  // broken, not reused by this row
    board->rowsSpawned = 0;
    board->ClassicModeProces();
    // The entry holds the target at once.
    EXPECT_NEAR(SavedBoardEntry(live->id).Float(HashConst::BlockIDY), Cell(2, 1).y, 1e-4f);
    Advance(0.3f);
    EXPECT_NEAR(live->transform()->position().y, Cell(2, 1).y, 1e-4f);
    EXPECT_NEAR(broken->transform()->position().y, Cell(5, 1).y, 1e-4f);
    EXPECT_EQ(SavedBoardEntry(live->id).currentRow(), 1);
    EXPECT_EQ(SavedBoardEntry(broken->id).currentRow(), 1);
    EXPECT_NEAR(SavedBoardEntry(broken->id).Float(HashConst::BlockIDY), Cell(5, 1).y, 1e-4f);
}

TEST_F(ClassicRowTest, ReusedCloneStaysInItsNewCellAndStepsOnce) {
    eng::Random::Seed(3);
    Block* first = PlaceBrick(4, 0, 1);
    eng::GameObject* clone = first->gameObject();
    Hit(first);  // broken: back to the pool, still listed
    ASSERT_FALSE(clone->activeSelf());
    // At this value no column draw can miss, so the row needs enough clones to take the broken one
    // out of the pool again.
    board->rowsSpawned = 60;  // all nine cells: the broken clone comes back in this row
    board->ClassicModeProces();
    ASSERT_TRUE(clone->activeSelf());
    Advance(0.4f);
    // The id must be read after the reuse: the clone now belongs to a new entry, and the old id
    // still names the brick that broke.
    const int newId = clone->GetComponent<Item>()->id;
    const int column = SavedBoardEntry(newId).Int(HashConst::CurrentCollum);
    // The clone was listed when the step began. A move meant for the old brick would drag the new
    // one down to row 1, so staying on row 0 is the point here.
    EXPECT_NEAR(clone->transform()->position().y, Cell(column, 0).y, 1e-4f);

    // If the clone were handled once for its old listing and once for its new one, this step would
    // move it two pitches instead of one.
    board->ClassicModeProces();
    Advance(0.4f);
    EXPECT_EQ(SavedBoardEntry(newId).currentRow(), 1);
    EXPECT_NEAR(clone->transform()->position().y, Cell(column, 1).y, 1e-4f);
}

TEST_F(ClassicRowTest, EndOfTurnStepsByModeAndClearsOneTurnPieces) {
    for (int mode : {0, 2}) {
        // Put back in each round because the end of a turn can leave PLAY, as it does in mode 2.
        GameCoreManager::SetGAMESTATE(GameState::PLAY);
        GameCoreManager::playeMode = mode;
        Block* hole = PlaceBrick(1, 3, 9);
        Block* once = PlaceBrick(2, 3, 9);
        Block* marked = PlaceBrick(3, 3, 9);
        marked->inBombList = true;
        board->allHoles.emplace_back(hole);
        board->onceTimeItem.emplace_back(once);
        const int rows = board->rowsSpawned;
        // Stands in for the last ball coming home, so no balls need to be launched to end the
        // turn.
        BallReturn::OnAllBallReturn.Invoke();
        // Mode 0 adds a row and plays on, while mode 2 adds none and ends the game after its one
        // turn.
        EXPECT_EQ(board->rowsSpawned, mode == 0 ? rows + 1 : rows);
        EXPECT_EQ(GameCoreManager::GAMESTATE(), mode == 2 ? GameState::GAMEOVER : GameState::PLAY);
        EXPECT_TRUE(board->allHoles.empty());
        EXPECT_TRUE(board->onceTimeItem.empty());
        EXPECT_FALSE(marked->inBombList);
        Advance(0.3f);
        EXPECT_FALSE(On(hole)) << "mode " << mode;
        EXPECT_FALSE(On(once));
        // The bomb mark is cleared but its brick stays; the holes and one-turn pieces are emptied
        // from their lists and leave the board.
        EXPECT_TRUE(On(marked));
    }
}

// ---------------------------------------------------------------------------------------------
// Bricks

using BrickTest = BoardFixture;

// Bands are five hits wide and rounded up: 5 is still band 1, 6 opens band 2, and 40 lands in band
// 8. Zero has band 0 to itself.
TEST_F(BrickTest, ColourFollowsTheHitBandAndAHitRecolours) {
    const struct {
        int hits, band;
    } cases[] = {{0, 0}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {40, 8}};
    Block* b = PlaceBrick(0, 0, 1);
    // The highest case reads index 8, so a shorter palette must stop the test here.
    ASSERT_GE(b->colors.size(), 9u);
    for (auto c : cases) {
        b->SetHits(c.hits);
        EXPECT_EQ(b->spriteRenderer->color, b->colors[c.band]) << c.hits << " hits";
        EXPECT_EQ(b->text->text, std::to_string(c.hits));
    }
    b->SetHits(5);
    Hit(b);
    ASSERT_NE(b->animator, nullptr);
    EXPECT_EQ(b->animator->currentState(), "onBlockHit");
    EXPECT_EQ(b->hitsRemaining, 4);
    EXPECT_EQ(b->text->text, "4");
    // Asks merely that the colour come from the palette, not which band a hit picks.
    EXPECT_NE(std::find(b->colors.begin(), b->colors.end(), b->spriteRenderer->color),
              b->colors.end());
    EXPECT_EQ(SavedBoardEntry(b->id).Int(HashConst::BlockIDHit), 4);
    // Colours past the palette stay as they were.
    const eng::Color before = b->spriteRenderer->color;
    // Lands past the last index. With nine colours this would be 48 hits, band 10, while the
    // palette ends at 8.
    b->SetHits(5 * static_cast<int>(b->colors.size()) + 3);
    EXPECT_EQ(b->spriteRenderer->color, before);
}

// WCAG contrast ratio between two sRGB colours.
float Contrast(eng::Color a, eng::Color b) {
    // Relative luminance: each channel is taken out of the sRGB curve first, since the weights
    // apply to linear light. The weights add up to 1, so white gives 1 and black 0.
    auto lum = [](eng::Color c) {
        auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    float x = lum(a) + 0.05f, y = lum(b) + 0.05f;
    // The lighter colour goes on top, so argument order does not matter and the result is at least
    // 1. White against black gives 1.05 / 0.05 = 21.
    return x > y ? x / y : y / x;
}

// Both palettes, every band: the number stands out from its brick (dark on the light bands),
// and switching the palette in the settings recolours the bricks already on the board.
TEST_F(BrickTest, NumbersStayLegibleOnEveryBandOfBothPalettes) {
    Block* b = PlaceBrick(0, 0, 1);
    ASSERT_EQ(b->safeColors.size(), b->colors.size());
    bool sawDark = false;
    for (bool safe : {false, true}) {
        LookSettings::SetColorBlindPalette(safe);
        const std::vector<eng::Color>& palette = safe ? b->safeColors : b->colors;
        // Starts at 1 because band 0 belongs to a brick with no hits left.
        for (int band = 1; band < static_cast<int>(palette.size()); ++band) {
            // The upper end of the band: band 3 is tested with 15 hits, where 16 would already be
            // band 4.
            b->SetHits(band * 5);
            EXPECT_EQ(b->spriteRenderer->color, palette[band]) << band;
            // Large bold digits: a contrast of 3 reads; below 4.5 the number also gets an outline.
            const float contrast = Contrast(b->text->color, palette[band]);
            EXPECT_GE(contrast, 3.0f) << "band " << band << (safe ? " (safe)" : "");
            if (contrast < 4.5f) {
                EXPECT_GT(b->text->outlineWidth, 0) << "band " << band << (safe ? " (safe)" : "");
            }
            sawDark = sawDark || b->text->color != eng::Color::White();
        }
    }
    EXPECT_TRUE(sawDark) << "light bands get a dark number";

    // 12 hits fall in band 3. The hits are not set again below, so a colour change can come just
    // from the palette switch itself.
    Block* other = PlaceBrick(3, 0, 12);
    LookSettings::SetColorBlindPalette(false);
    EXPECT_EQ(other->spriteRenderer->color, other->colors[3]);
    LookSettings::SetColorBlindPalette(true);
    EXPECT_EQ(other->spriteRenderer->color, other->safeColors[3]);
    // Leaves the normal palette selected, since the setting is not tied to these bricks.
    LookSettings::SetColorBlindPalette(false);
}

TEST_F(BrickTest, ExtraBallItemsShowWhatTheyGive) {
    for (int value : {1, 2}) {
        SavedBoardEntry e(Spawned());
        e.SetInt(HashConst::BallItem, value);
        // Claims the entry, so that the second round's Spawned() gives a fresh index instead of
        // this one.
        eng::Prefs::SetInt(HashConst::BlockSpawnedSize, e.n + 1);
        eng::GameObject* go = eng::Pool::Spawn(board->itemBallTemplates, Cell(value, 0), board->transform());
        auto* item = go->GetComponent<ItemBall>();
        // The id ties the piece to its entry, the one place where the value is stored. It has to
        // be set before the frame runs, or the label would have the wrong entry to read.
        item->id = e.n;
        Frames(1);
        ASSERT_NE(item->valueText, nullptr);
        EXPECT_EQ(item->valueText->text, "+" + std::to_string(value));
    }
}

// A laser takes 3 off, so 4 hits leave 1 and 9 leave 6, while 2 or 3 end at 0 rather than below
// it.
TEST_F(BrickTest, LaserTakesThreeHitsAndBreaksAtThreeOrLess) {
    const struct {
        int hits;
        bool broken;
        int left;
    } cases[] = {{2, true, 0}, {3, true, 0}, {4, false, 1}, {9, false, 6}};
    int column = 0;
    for (auto c : cases) {
        Block* b = PlaceBrick(column++, 0, c.hits);
        const int score = Score();
        b->DoLaze();
        EXPECT_EQ(On(b), !c.broken) << c.hits;
        EXPECT_EQ(b->hitsRemaining, c.left) << c.hits;
        // Mind the sense of alive(): it reads 1 for a piece that is gone and 0 for one still on
        // the board.
        EXPECT_EQ(SavedBoardEntry(b->id).alive(), c.broken ? 1 : 0);
        // The entry keeps the count from before the laser, unlike a ball hit, which writes the new
        // count through.
        EXPECT_EQ(SavedBoardEntry(b->id).Int(HashConst::BlockIDHit), c.hits) << "not saved";
        EXPECT_EQ(Score() - score, c.broken ? 1 : 0);
    }
}

TEST_F(BrickTest, BallBreakScoresOneAndABlastScoresTheHitsLeftPlusOne) {
    Block* single = PlaceBrick(0, 1, 1);
    const eng::Color colour = single->spriteRenderer->color;
    int score = Score();
    Hit(single);
    EXPECT_FALSE(On(single));
    EXPECT_EQ(SavedBoardEntry(single->id).alive(), 1);
    EXPECT_EQ(Score() - score, 1);
    // The break shards take the brick's colour.
    eng::GameObject* burst = scene->Find("Brick Burst");
    ASSERT_NE(burst, nullptr);
    const eng::Color shard = burst->GetComponent<eng::ParticleSystem>()->startColor;
    // Alpha is taken from the brick itself, so the shards are compared on red, green and blue
    // alone.
    EXPECT_EQ(eng::Color(shard.r, shard.g, shard.b, colour.a), colour);

    Block* boom = PlaceBrick(1, 3, 1, /*row blast*/ 1);
    Block* seven = PlaceBrick(6, 3, 7);
    Block* below = PlaceBrick(6, 4, 7);
    score = Score();
    Hit(boom);
    // The blast acts through a detector that needs a few frames to touch its neighbours, so the
    // results cannot be read right after the hit.
    Frames(4);
    EXPECT_FALSE(On(seven));
    EXPECT_TRUE(On(below));
    // One point for the boom brick broken by the ball, plus 7 hits left + 1 for the brick caught
    // in its blast.
    EXPECT_EQ(Score() - score, 1 + 8);
}

// The points of a break (the last hit's, a blast's) come after the hit's best check; the best
// still never stays below the score, so the final score of a game is always a candidate.
TEST_F(BrickTest, TheBestNeverFallsBelowTheScore) {
    // Starts with the best level with the score, so one unrecorded point would already leave it
    // behind.
    eng::Prefs::SetInt(HashConst::BestScore, Score());
    Block* single = PlaceBrick(0, 1, 1);
    Hit(single);
    EXPECT_EQ(GameStatistic::CurrentBestClassicScore(), Score());
    Block* boom = PlaceBrick(1, 3, 1, /*row blast*/ 1);
    PlaceBrick(6, 3, 7);
    Hit(boom);
    Frames(4);
    // 1 for the single brick, 1 for the boom brick and 7 + 1 for its neighbour.
    EXPECT_GE(Score(), 10);
    EXPECT_EQ(GameStatistic::CurrentBestClassicScore(), Score());
    // A lower score (a new game) leaves the best alone.
    GameStatistic::SetClassicScore(-Score());
    EXPECT_GE(GameStatistic::CurrentBestClassicScore(), 10);
}

// A blast breaks a brick whatever its hits, and a boom brick broken that way sets off its own
// blast. That is how the brick at column 1, row 7 falls without sharing a line with the first.
TEST_F(BrickTest, BlastsChainThroughBoomBricks) {
    Block* both = PlaceBrick(4, 4, 1, 3);      // row and column
    Block* column = PlaceBrick(1, 4, 20, 2);   // on its row; blasts its own column
    Block* far = PlaceBrick(1, 7, 20);         // reached only through the chain
    Block* under = PlaceBrick(4, 7, 20);       // on the first brick's column
    Block* aside = PlaceBrick(2, 6, 20);       // on no blast line
    // More frames than for a single blast, because the second one starts after the first has
    // reached its brick.
    Hit(both);
    Frames(8);
    EXPECT_FALSE(On(column));
    EXPECT_FALSE(On(far));
    EXPECT_FALSE(On(under));
    EXPECT_TRUE(On(aside));
}

TEST_F(BrickTest, ShortCrossReachesTheNeighbouringCellsOnly) {
    Block* centre = PlaceBrick(4, 4, 1, 4);
    std::vector<Block*> near{PlaceBrick(3, 4, 9), PlaceBrick(5, 4, 9), PlaceBrick(4, 3, 9),
                             PlaceBrick(4, 5, 9)};
    // Four cells two steps away along each arm, and one diagonal neighbour, which the cross must
    // also miss.
    std::vector<Block*> beyond{PlaceBrick(2, 4, 9), PlaceBrick(6, 4, 9), PlaceBrick(4, 2, 9),
                               PlaceBrick(4, 6, 9), PlaceBrick(3, 3, 9)};
    Hit(centre);
    Frames(6);
    for (Block* b : near) EXPECT_FALSE(On(b));
    for (Block* b : beyond) EXPECT_TRUE(On(b));
}

TEST_F(BrickTest, DetectorsActOnWhatTheyTouchAndSwitchOffAtOnce) {
    Block* lasered = PlaceBrick(2, 2, 9);
    Block* blasted = PlaceBrick(6, 2, 9);
    eng::GameObject* laser =
        eng::Pool::Spawn(LaserDetectorTemplate(), lasered->transform()->position());
    eng::GameObject* blast = eng::Pool::Spawn(RowBlastTemplate(), blasted->transform()->position());
    blast->transform()->SetLocalScale({0.3f, 0.1f, 1});  // this cell only
    Frames(4);
    // 9 - 3 = 6 after four frames: the detector struck once. Had it stayed on, further strikes
    // would have brought the count down more.
    EXPECT_EQ(lasered->hitsRemaining, 6);
    EXPECT_TRUE(On(lasered));
    EXPECT_FALSE(On(blasted));
    EXPECT_FALSE(laser->activeSelf());
    EXPECT_FALSE(blast->activeSelf());
    // Inactive is not enough: the blast must also be back in the pool, ready for the next one.
    EXPECT_EQ(eng::Pool::FreeCount("Row Blast"), 1);
}

// A boss as a boss level places it: pooled, listed among the level's pieces.
Boss* PlaceBoss(BlockSpawner* board, eng::Vec3 at) {
    // Static, so all calls share one template and the bosses share the pool that the tests count
    // under its name.
    static const eng::Template tmpl{"Test Boss", [](eng::GameObject* go) {
        go->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
        go->scene()->CreateObject("Label", go)->AddComponent<eng::TextRenderer>("", 0.4f);
        go->AddComponent<Boss>();
    }};
    auto* boss = eng::Pool::Spawn(tmpl, at, board->transform())->GetComponent<Boss>();
    // Both lists matter: one holds the pieces on the board, the other those the level still has to
    // lose.
    board->itemSpawned.emplace_back(boss);
    board->blockLevel.emplace_back(boss);
    return boss;
}

// Compares by identity, so two bosses with equal state are still told apart.
bool Listed(const std::vector<eng::Ref<Item>>& list, Item* it) {
    return std::any_of(list.begin(), list.end(), [it](auto& r) { return r.Get() == it; });
}

TEST_F(BrickTest, TheBossTakesAThousandBallHitsAndThreeFromALaserButNoBlast) {
    GameCoreManager::playeMode = 1;
    Boss* boss = PlaceBoss(board, Cell(4, 2));
    // Tells later whether the object still exists. The plain pointer cannot be used for that once
    // the boss is destroyed.
    eng::ObjectRef bossObject(boss->gameObject());
    Frames(1);
    EXPECT_TRUE(boss->isBoss);
    EXPECT_EQ(boss->txt->text, "1000");

    // A blast detector leaves it alone; a laser detector takes 3.
    eng::GameObject* blast = eng::Pool::Spawn(RowBlastTemplate(), boss->transform()->position());
    blast->transform()->SetLocalScale({0.3f, 0.1f, 1});
    Frames(4);
    EXPECT_EQ(boss->totalHit, 1000);
    eng::Pool::Spawn(LaserDetectorTemplate(), boss->transform()->position());
    Frames(4);
    EXPECT_EQ(boss->totalHit, 997);
    EXPECT_EQ(boss->txt->text, "997");

    // The last ball hit shows 0, clears it from the level and destroys it for good.
    for (int i = 0; i < 996; ++i) boss->OnCollisionEnter2D(eng::Collision2D{});
    EXPECT_EQ(boss->txt->text, "1");
    EXPECT_TRUE(Listed(board->blockLevel, boss));
    boss->OnCollisionEnter2D(eng::Collision2D{});
    // These reads must come before the next frame, after which the object is gone.
    EXPECT_EQ(boss->txt->text, "0");
    EXPECT_FALSE(Listed(board->blockLevel, boss));
    Frames(1);
    EXPECT_FALSE(bossObject);
    // Nothing free in the pool shows that a ball kill destroys the boss; the laser kill in the
    // next test returns it instead.
    EXPECT_EQ(eng::Pool::FreeCount("Test Boss"), 0);
}

TEST_F(BrickTest, ALaserFinishesABossWithThreeLeftAndThunderAndBombReachIt) {
    GameCoreManager::playeMode = 1;
    Boss* lasered = PlaceBoss(board, Cell(1, 2));
    Boss* thundered = PlaceBoss(board, Cell(4, 2));
    Boss* bombed = PlaceBoss(board, Cell(7, 2));
    Frames(1);
    lasered->totalHit = 3;
    lasered->DoLaze();
    EXPECT_EQ(lasered->totalHit, 0);
    // As with the saved entries, 1 here marks a piece that has been cleared.
    EXPECT_EQ(lasered->blockLevelAlive, 1);
    EXPECT_FALSE(On(lasered));
    EXPECT_FALSE(Listed(board->blockLevel, lasered));
    EXPECT_EQ(eng::Pool::FreeCount("Test Boss"), 1);  // back to the pool, not destroyed

    board->DoThunder();
    // Thunder costs a boss 3, the same as a laser, whereas the bomb below clears it with 997 hits
    // still left.
    EXPECT_EQ(thundered->totalHit, 997);
    EXPECT_EQ(bombed->totalHit, 997);
    board->OnBomb();
    EXPECT_FALSE(On(thundered));
    EXPECT_FALSE(On(bombed));
    EXPECT_TRUE(board->blockLevel.empty());
    EXPECT_EQ(eng::Pool::FreeCount("Test Boss"), 3);
}

TEST_F(BrickTest, TenBallKindRaisesTheHookOnceWithItsPosition) {
    std::vector<eng::Vec3> calls;
    BallLauncher::OnAdd10Ball += [&](eng::Vec3 p) { calls.push_back(p); };
    Block* b = PlaceBrick(3, 2, 1, 6);
    // Taken before the hit, because the position the hook reports is that of a brick already
    // broken.
    const eng::Vec3 at = b->transform()->position();
    Hit(b);
    // The extra frames give a repeated call the chance to show up.
    Frames(3);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], at);
}

// The brick has a row-blast kind and its neighbour a single hit, so the slightest blast would be
// seen. The point is counted in this mode's own score.
TEST_F(BrickTest, HundredBallsBricksNeverBlastAndScoreTheirMode) {
    GameCoreManager::playeMode = 2;
    Block* boom = PlaceBrick(0, 2, 1, 1);
    Block* neighbour = PlaceBrick(1, 2, 1);
    Frames(1);
    EXPECT_FALSE(boom->bombFire->activeSelf());
    const int before = GameStatistic::Mode100Score();
    Hit(boom);
    Frames(4);
    EXPECT_TRUE(On(neighbour));
    EXPECT_EQ(GameStatistic::Mode100Score() - before, 1);
}

TEST_F(BrickTest, BoomMarkerShowsOnceTheBrickIsPlaced) {
    Block* plain = PlaceBrick(0, 0, 3);
    Block* boom = PlaceBrick(1, 0, 3, 2);
    Frames(1);
    EXPECT_FALSE(plain->bombFire->activeSelf());
    EXPECT_FALSE(plain->boomSpriteRdr->enabled());
    EXPECT_TRUE(boom->bombFire->activeSelf());
    EXPECT_TRUE(boom->boomSpriteRdr->enabled());
    // Kinds start at 1 and 0 means none, so kind 2 uses the sprite at index 1.
    EXPECT_EQ(boom->boomSpriteRdr->sprite, boom->boomSprite[1]);
}

TEST_F(BrickTest, ShapeSetsSpriteColliderAndLabelCorner) {
    Block* b = PlaceBrick(0, 0, 3);
    const struct {
        int shape;
        eng::Vec3 label;
    } cases[] = {{1, {-0.2f, 0.2f, 0}}, {2, {0.2f, -0.2f, 0}}, {3, {0.2f, 0.2f, 0}},
                 {4, {-0.2f, -0.2f, 0}}, {0, {0, 0, 0}}};
    // Shape 0 comes last, which also checks that the label returns to the centre after sitting in
    // a corner.
    for (auto c : cases) {
        b->UpdateSprite(c.shape);
        EXPECT_EQ(b->spriteRenderer->sprite, b->blockShape[c.shape]);
        EXPECT_EQ(b->text->transform()->localPosition(), c.label) << "shape " << c.shape;
        for (int i = 0; i < static_cast<int>(b->colliders.size()); ++i)
            EXPECT_EQ(b->colliders[i]->enabled(), i == c.shape);
    }
    // Sets a known shape first, so that the kept sprite can be told from the default one.
    b->UpdateSprite(2);
    b->UpdateSprite(7);  // beyond the art: sprites kept, no collider
    EXPECT_EQ(b->spriteRenderer->sprite, b->blockShape[2]);
    for (auto* c : b->colliders) EXPECT_FALSE(c->enabled());
}

// ---------------------------------------------------------------------------------------------
// Danger lines

using DangerLineTest = BoardFixture;

TEST_F(DangerLineTest, BrickOnTheGameOverLineEndsTheGameLaterEvenWhilePaused) {
    Play();
    auto* line = board->gameOverDetector->gameObject()->GetComponent<GameOverDetector>();
    for (int round = 0; round < 2; ++round) {  // the second after a continue re-armed it
        // The warnings are switched on beforehand; otherwise finding them hidden after the
        // game-over contact would prove nothing.
        board->GameOverWarning(true);
        Block* b = PlaceBrickAt(board->gameOverDetector->position(), 50);
        // Waits a few frames for physics to report the contact, then stops at once so that the
        // delay timed below starts close to it.
        for (int i = 0; i < 5 && !line->isGameOver; ++i) Frames(1);
        ASSERT_TRUE(line->isGameOver) << "round " << round;
        EXPECT_FALSE(board->gameOverWarning->activeSelf());
        EXPECT_FALSE(board->borderwarning->activeSelf());
        // With time stopped, the delay must run on unscaled time. It is bracketed by the two
        // waits: not yet over after 0.3 s, over by 0.45 s.
        eng::Time::SetTimeScale(0);
        Advance(0.3f);
        EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
        Advance(0.15f);
        EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::GAMEOVER);
        // Taken off the line before play resumes, or it would trip the detector again at once.
        b->ReturnToPool();
        Play();
        EXPECT_FALSE(line->isGameOver);
    }
}

TEST_F(DangerLineTest, ExtraBallReachingTheGameOverLineIsCollected) {
    Play();
    SavedBoardEntry e(Spawned());
    e.SetInt(HashConst::BallItem, 1);
    eng::GameObject* go = eng::Pool::Spawn(board->itemBallTemplates,
                                           board->gameOverDetector->position(), board->transform());
    auto* item = go->GetComponent<ItemBall>();
    item->id = e.n;
    const int collected = BallLauncher::collectedBallCount;
    Frames(4);
    EXPECT_FALSE(On(item));
    EXPECT_EQ(e.alive(), 1);
    EXPECT_EQ(BallLauncher::collectedBallCount, collected + 1);
    EXPECT_FALSE(board->gameOverDetector->gameObject()->GetComponent<GameOverDetector>()->isGameOver);
    // Longer than the delay a brick would start, so a game over set off by mistake would have
    // shown by now.
    Advance(0.5f);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
}

TEST_F(DangerLineTest, StarReachingTheGameOverLineVanishesInsteadOfSlidingBelowTheFloor) {
    Play();
    SavedBoardEntry e(Spawned());
    // Reserves the star's entry. Without this the row made below would begin at the same index and
    // overwrite it.
    eng::Prefs::SetInt(HashConst::BlockSpawnedSize, e.n + 1);
    eng::Vec3 above = board->gameOverDetector->position();
    above.y += Pitch();
    eng::GameObject* go = eng::Pool::Spawn(board->itemStarTemplate, above, board->transform());
    go->transform()->SetLocalScale(board->itemCoinScale);
    auto* star = go->GetComponent<Item>();
    star->id = e.n;
    board->itemSpawned.emplace_back(star);
    const int coins = GameStatistic::CurrentCoin();
    // Checks first that the star survives one pitch above the line, so its end can be put down to
    // the step.
    Frames(2);
    ASSERT_TRUE(On(star));
    board->rowsSpawned = 0;
    board->ClassicModeProces();  // one pitch down: onto the line
    Advance(0.4f);
    EXPECT_FALSE(On(star));
    EXPECT_EQ(e.alive(), 1) << "a restore must not bring it back";
    EXPECT_EQ(GameStatistic::CurrentCoin(), coins) << "vanished, not collected";
    EXPECT_FALSE(board->gameOverDetector->gameObject()->GetComponent<GameOverDetector>()->isGameOver);
}

TEST_F(DangerLineTest, WarningLineWarnsHalfASecondLaterUnlessTheGameIsOver) {
    for (bool over : {false, true}) {
        Play();
        board->GameOverWarning(false);
        Block* b = PlaceBrickAt(board->arlertDetector->position(), 50);
        Frames(2);
        // The contact has already happened, so the state must be looked at when the delay runs
        // out, not when it starts.
        if (over) GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
        Advance(0.4f);
        EXPECT_FALSE(board->gameOverWarning->activeSelf());
        // Brings the total to a little over 0.6 s, past the half second, where the check before it
        // was still short of it.
        Advance(0.2f);
        EXPECT_EQ(board->gameOverWarning->activeSelf(), !over);
        EXPECT_EQ(board->borderwarning->activeSelf(), !over);
        EXPECT_EQ(board->borderMesh->color, over ? board->normalMat : board->arletMat);
        b->ReturnToPool();
        // Lets the contact end, so that the next round's brick counts as a new one.
        Frames(2);
    }
}

// Hiding the warning and calming the border are separate steps: the border colour changes back
// just when the warning is turned off through GameOverWarning(false).
TEST_F(DangerLineTest, CheckHidesTheWarningButKeepsTheAlertBorder) {
    board->GameOverWarning(true);
    board->CheckGameOverWarning();
    EXPECT_FALSE(board->gameOverWarning->activeSelf());
    EXPECT_FALSE(board->borderwarning->activeSelf());
    EXPECT_EQ(board->borderMesh->color, board->arletMat);
    board->GameOverWarning(false);
    EXPECT_EQ(board->borderMesh->color, board->normalMat);
}

TEST_F(DangerLineTest, RemoveThreeLinesClearsTheBricksOfTheThreeLowestBars) {
    const int bars = static_cast<int>(board->allGrids.size());
    ASSERT_GE(bars, 3);
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    // Bricks on every row down to the game-over line.
    std::vector<Block*> rows;
    // Goes on as long as a brick's upper edge is above the line, so the last row placed may
    // already overlap it.
    for (int r = 0; Cell(3, r).y + S() / 2 > board->gameOverDetector->position().y; ++r)
        rows.push_back(PlaceBrick(3, r, 40));
    board->Remove3Line();
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    // The bars are listed from top to bottom. With 9 of them, indices 6, 7 and 8 switch on.
    for (int i = 0; i < bars; ++i) EXPECT_EQ(board->allGrids[i]->activeSelf(), i >= bars - 3);
    // The bars do the clearing while they are on and then switch themselves off, which takes a few
    // frames.
    Frames(6);
    for (auto* bar : board->allGrids) EXPECT_FALSE(bar->activeSelf());
    const int n = static_cast<int>(rows.size());
    // The lowest three rows go in spite of their 40 hits; the rows above must be untouched.
    for (int r = 0; r < n; ++r) EXPECT_EQ(On(rows[r]), r < n - 3) << "row " << r;
}

// ---------------------------------------------------------------------------------------------
// Board-wide operations

using BoardOpsTest = BoardFixture;

TEST_F(BoardOpsTest, BombAndThunderLeaveBrokenPiecesAlone) {
    Block* live = PlaceBrick(0, 0, 5);
    Block* broken = PlaceBrick(1, 0, 5);
    // Switched off directly rather than broken by a hit, so its entry still reads 0. That lets the
    // last check notice if the bomb marks it.
    broken->gameObject()->SetActive(false);
    board->DoThunder();
    EXPECT_EQ(live->hitsRemaining, 2);
    EXPECT_EQ(broken->hitsRemaining, 5);
    const int score = Score();
    board->OnBomb();
    EXPECT_FALSE(On(live));
    // Thunder took the live brick from 5 to 2, and the bomb pays the hits left plus one. A broken
    // brick counted by mistake would add 6.
    EXPECT_EQ(Score() - score, 1 + 2);
    EXPECT_EQ(broken->hitsRemaining, 5);
    EXPECT_EQ(SavedBoardEntry(broken->id).alive(), 0);
}

TEST_F(BoardOpsTest, RandomBricksAreDistinctAndExplodeASecondLaterWhilePaused) {
    GameCoreManager::playeMode = 1;
    for (int count : {1, 2, 5}) {
        board->ClearBlockLevel();
        std::vector<Block*> level;
        for (int i = 0; i < count; ++i) {
            level.push_back(PlaceBrick(i, 2, 9));
            board->blockLevel.emplace_back(level.back());
        }
        std::vector<Block*> chosen = BlockSpawner::GetRandomBlock();
        // At most three bricks are chosen, and the whole level when it has fewer: 1, 2 and 3 for
        // the three rounds.
        EXPECT_EQ(chosen.size(), static_cast<size_t>(std::min(3, count)));
        // A set drops duplicates, so equal sizes mean that no brick was picked twice.
        EXPECT_EQ(std::set<Block*>(chosen.begin(), chosen.end()).size(), chosen.size());
        // The second must pass while time stands still: the bricks are there after 0.9 s and gone
        // after 1.1 s.
        eng::Time::SetTimeScale(0);
        Advance(0.9f);
        for (Block* b : chosen) EXPECT_TRUE(On(b));
        Advance(0.2f);
        for (Block* b : level) {
            const bool picked = std::find(chosen.begin(), chosen.end(), b) != chosen.end();
            EXPECT_EQ(On(b), !picked);
        }
        eng::Time::SetTimeScale(1);
        // Every brick of this little level gone ends the level a second later: not in the
        // next round.
        eng::Tweens::KillAll(false);
    }
    board->ClearBlockLevel();
    EXPECT_TRUE(BlockSpawner::GetRandomBlock().empty());
}

// The first two listed holes lead to each other. A third hole, or a piece not listed as a hole,
// leaves the ball where it is.
TEST_F(BoardOpsTest, BlackHolesPairTheFirstTwoOnly) {
    std::vector<Block*> holes{PlaceBrick(0, 0, 1), PlaceBrick(8, 0, 1), PlaceBrick(4, 5, 1)};
    for (Block* h : holes) board->allHoles.emplace_back(h);
    eng::GameObject* ball = scene->CreateObject("Ball");
    const eng::Vec3 start{1, 1, 0};
    const struct {
        Item* hole;
        eng::Vec3 to;
    } cases[] = {{holes[1], holes[0]->transform()->position()},
                 {holes[0], holes[1]->transform()->position()},
                 {holes[2], start},
                 {PlaceBrick(4, 6, 1), start}};
    for (auto c : cases) {
        // Put back before each case, since the one before may have moved the ball.
        ball->transform()->SetPosition(start);
        board->OnInHole(ball, c.hole);
        EXPECT_EQ(ball->transform()->position(), c.to);
    }
}

TEST_F(BoardOpsTest, AllMapPosIsANineByNineGridFromTheTopRow) {
    auto cells = BlockSpawner::AllMapPos();
    ASSERT_EQ(cells.size(), 81u);
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            // Row by row from the top, left to right: index 0 is column 0 of the top row, 9 starts
            // the second row and 80 is the bottom right cell.
            EXPECT_NEAR(cells[r * 9 + c].x, Cell(c, r).x, 1e-4f);
            EXPECT_NEAR(cells[r * 9 + c].y, Cell(c, r).y, 1e-4f);
        }
}
