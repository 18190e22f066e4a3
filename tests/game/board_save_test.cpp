// The saved classic board: entries written as the game goes, the restore and the continue.
#include <limits>

#include "engine/platform/random.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/fake_ball.h"
#include "game/board/item_ball.h"
#include "game/board/item_star.h"
#include "game/board/saved_board.h"
#include "tests/game/board_fixture.h"

using namespace game;
using game::testing::BoardFixture;

namespace {

// The raw stored number, which is also the index the next entry will get. SavedBoard::Size() may
// differ, since it checks the number against the entries present.
int Spawned() { return eng::Prefs::GetInt(HashConst::BlockSpawnedSize); }

// Writes entry n as the row step would have left it.
void WriteEntry(int n, int type, eng::Vec3 at, int hits, int alive, int row = 0, int shape = 0,
                int ballValue = 0) {
    SavedBoardEntry e(n);
    e.SetInt(HashConst::BlockID, n);
    // 0 is a brick, 1 an extra ball and 2 a star; the restore picks the piece to build from this
    // number.
    e.SetInt(HashConst::ItemType, type);
    e.SetFloat(HashConst::BlockIDX, at.x);
    e.SetFloat(HashConst::BlockIDY, at.y);
    e.SetFloat(HashConst::BlockIDZ, at.z);
    e.SetInt(HashConst::BlockIDHit, hits);
    // The flag reads backwards: 0 means the piece is still on the board, 1 that it is broken or
    // collected.
    e.SetInt(HashConst::BlockIDAlive, alive);
    e.SetInt(HashConst::CurrentRow, row);
    e.SetInt(HashConst::BlockShape, shape);
    e.SetInt(HashConst::BallItem, ballValue);
    // The size can grow but never shrinks, so rewriting a lower entry keeps the later ones
    // counted. Writing entry 4 into an empty store gives a size of 5.
    if (Spawned() < n + 1) eng::Prefs::SetInt(HashConst::BlockSpawnedSize, n + 1);
}

}  // namespace

using SavedBoardTest = BoardFixture;

// Calls the row step twice: the first call lays a row and writes its entries, the second moves
// those pieces down and must bring their entries along.
TEST_F(SavedBoardTest, RowsWriteEntriesAndTheStepUpdatesThem) {
    // A fixed seed makes the randomly chosen row the same on every run.
    eng::Random::Seed(11);
    board->rowsSpawned = 0;
    board->ClassicModeProces();
    const int n = Spawned();
    // Without this, an empty row would let the loops below pass with nothing checked.
    ASSERT_GT(n, 0);
    ASSERT_EQ(static_cast<int>(board->itemSpawned.size()), n);
    std::vector<float> placedY;
    for (int i = 0; i < n; ++i) {
        Item* it = board->itemSpawned[i].Get();
        SavedBoardEntry e(i);
        EXPECT_EQ(it->id, i);
        EXPECT_EQ(it->gameObject()->name(), std::to_string(i));
        EXPECT_EQ(e.Int(HashConst::BlockID), i);
        const bool brick = dynamic_cast<Block*>(it) != nullptr;
        // Compares two booleans, so it fails both for a brick stored under another type and for
        // another piece stored as type 0.
        EXPECT_EQ(e.Int(HashConst::ItemType) == 0, brick);
        if (brick) {
            EXPECT_EQ(e.Int(HashConst::BlockIDHit), static_cast<Block*>(it)->hitsRemaining);
        }
        // Exact equality is intended: the entry must hold the very coordinates of the piece, while
        // the moved height further down gets a tolerance for the arithmetic.
        EXPECT_EQ(e.Float(HashConst::BlockIDX), it->transform()->position().x);
        EXPECT_EQ(e.Float(HashConst::BlockIDY), it->transform()->position().y);
        EXPECT_EQ(e.alive(), 0);
        EXPECT_EQ(e.currentRow(), 0);
        placedY.push_back(e.Float(HashConst::BlockIDY));
    }
    board->ClassicModeProces();
    // Not strictly greater, because the test does not rely on the second step adding a piece.
    EXPECT_GE(Spawned(), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(SavedBoardEntry(i).currentRow(), 1);
        EXPECT_NEAR(SavedBoardEntry(i).Float(HashConst::BlockIDY), placedY[i] - Pitch(), 1e-4f);
    }
    // Hits and the alive flag follow the ball hits.
    Block* b = PlaceBrick(0, 3, 3);
    Hit(b);
    EXPECT_EQ(SavedBoardEntry(b->id).Int(HashConst::BlockIDHit), 2);
    Hit(b);
    // The third hit takes the count from 1 to 0, and that is what flips the flag to 1.
    Hit(b);
    EXPECT_EQ(SavedBoardEntry(b->id).alive(), 1);
}

// Each case writes an entry, spawns a ball item tied to it and collects it. The entry's flag
// decides whether the pickup still pays out.
TEST_F(SavedBoardTest, ExtraBallCollectedOnceAddsItsValue) {
    eng::GameObject* launcherObj = scene->CreateObject("Launcher");
    auto* launcher = launcherObj->AddComponent<BallLauncher>();
    launcher->fakeBallTemplate = {"Token", [](eng::GameObject* go) { go->AddComponent<FakeBall>(); }};
    Frames(1);

    const struct {
        // The last case is a ball whose entry is already marked collected: its value of 2 adds
        // nothing to the stored balls and launches no token.
        int value, alreadyCollected, storedGain, tokens;
    } cases[] = {{2, 0, 2, 1}, {1, 0, 1, 1}, {2, 1, 0, 0}};
    for (auto c : cases) {
        const int n = Spawned();
        WriteEntry(n, 1, Cell(4, 2), 1, c.alreadyCollected, 0, 0, c.value);
        eng::GameObject* go =
            eng::Pool::Spawn(board->itemBallTemplates, Cell(4, 2), board->transform());
        auto* item = go->GetComponent<ItemBall>();
        // Must be set before the next frame, because the value is known only to the entry and the
        // item reaches it through this id to choose its sprite.
        item->id = n;
        Frames(1);
        EXPECT_EQ(item->spriteRenderer->sprite, item->sprites[c.value - 1]);
        // The counters carry over from case to case, so each check works on the difference from
        // these readings.
        const int stored = eng::Prefs::GetInt(HashConst::BallCalssicMode);
        const int collected = BallLauncher::collectedBallCount;
        const size_t tokens = launcher->fakeBalls.size();
        item->OnHitBall();
        EXPECT_FALSE(On(item));
        EXPECT_EQ(SavedBoardEntry(n).alive(), 1);
        EXPECT_EQ(eng::Prefs::GetInt(HashConst::BallCalssicMode) - stored, c.storedGain);
        // Counts pickups rather than ball value: it rises by 1 for a ball worth 2, and even for
        // the one already collected.
        EXPECT_EQ(BallLauncher::collectedBallCount - collected, 1);
        // Fatal on a mismatch, since back() on an empty list below would be undefined.
        ASSERT_EQ(launcher->fakeBalls.size() - tokens, static_cast<size_t>(c.tokens));
        if (c.tokens) { EXPECT_EQ(launcher->fakeBalls.back()->valueAdd, c.value); }
    }
}

TEST_F(SavedBoardTest, StarAddsOneCoinAndMarksOnlyClassicEntries) {
    // Mode 0 is the classic game, where collecting marks the entry. In mode 1 the coin is still
    // paid but the entry stays at 0.
    for (int mode : {0, 1}) {
        GameCoreManager::playeMode = mode;
        const int n = Spawned();
        WriteEntry(n, 2, Cell(2, 2), 1, 0);
        eng::GameObject* go = eng::Pool::Spawn(board->itemStarTemplate, Cell(2, 2), board->transform());
        go->GetComponent<Item>()->id = n;
        const int coins = GameStatistic::CurrentCoin();
        go->GetComponent<ItemStar>()->DoExplosion();
        EXPECT_EQ(GameStatistic::CurrentCoin(), coins + 1);
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(SavedBoardEntry(n).alive(), mode == 0 ? 1 : 0) << "mode " << mode;
        eng::GameObject* burst = scene->Find("Star Burst");
        ASSERT_NE(burst, nullptr);
        EXPECT_TRUE(burst->activeSelf());
        EXPECT_EQ(burst->transform()->localScale(), eng::Vec3(0.35f, 0.35f, 0.35f));
    }
}

TEST_F(SavedBoardTest, SpawnMapRebuildsAndDropsTheLivePiecesOneAfterAnother) {
    // Five entries: bricks 0, 2 and 4 (4 a triangle), an extra ball (1) and a star (3),
    // the ball and brick 2 already gone.
    WriteEntry(0, 0, Cell(0, 2), 7, 0);
    WriteEntry(1, 1, Cell(1, 2), 1, 1, 0, 0, 2);
    WriteEntry(2, 0, Cell(2, 3), 4, 1);
    WriteEntry(3, 2, Cell(3, 3), 1, 0, 0, 0, 1);
    // Shape 2 is what makes the restored brick carry the sprite "triangle2" checked below.
    WriteEntry(4, 0, Cell(4, 4), 12, 0, 0, 2);
    // Starts outside PLAY so that the later switch to PLAY can be put down to the restore.
    GameCoreManager::SetGAMESTATE(GameState::IDLE);
    const int score = Score();
    // Live pieces all start at this one height, six units above the board's origin, whatever row
    // they belong to.
    const float dropY = board->transform()->position().y + 6;

    board->SpawnMap();
    // Gone pieces are listed too, though switched off, so here the position in the list equals the
    // entry number.
    ASSERT_EQ(board->itemSpawned.size(), 5u);
    std::vector<Item*> pieces;
    for (auto& r : board->itemSpawned) pieces.push_back(r.Get());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pieces[i]->id, i);
    EXPECT_FALSE(On(pieces[1]));
    EXPECT_FALSE(On(pieces[2]));
    EXPECT_EQ(static_cast<Block*>(pieces[0])->hitsRemaining, 7);
    EXPECT_EQ(static_cast<Block*>(pieces[4])->spriteRenderer->sprite.name, "triangle2");
    EXPECT_NE(dynamic_cast<ItemStar*>(pieces[3]), nullptr);
    EXPECT_EQ(Score(), score) << "pieces broken in their game score nothing again";
    for (int i : {0, 3, 4}) EXPECT_FLOAT_EQ(pieces[i]->transform()->position().y, dropY);

    // Checks between the first and last drop: piece 0 has landed while piece 4 has not left its
    // starting height, which shows that the drops are staggered.
    Advance(0.43f);
    EXPECT_NE(GameCoreManager::GAMESTATE(), GameState::PLAY);
    EXPECT_NEAR(pieces[0]->transform()->position().y, Cell(0, 2).y, 1e-4f);
    EXPECT_FLOAT_EQ(pieces[4]->transform()->position().y, dropY) << "the last drop waits";
    // About 0.52 s in, play has resumed; the landing of the last pieces is checked 0.3 s later.
    Advance(0.09f);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    Advance(0.3f);
    EXPECT_NEAR(pieces[3]->transform()->position().y, Cell(3, 3).y, 1e-4f);
    EXPECT_NEAR(pieces[4]->transform()->position().y, Cell(4, 4).y, 1e-4f);
    // The working lists and counter of the drop must be empty again, or leftovers would mix with
    // the next restore.
    EXPECT_EQ(board->spawnedCount, 0);
    EXPECT_TRUE(board->itemToAnimation.empty());
    EXPECT_TRUE(board->SpawnPos.empty());
}

// A skipped entry shifts the list against the entry numbers: entry 2 ends up in slot 1. Were
// targets looked up by the wrong one of the two, it would land at the height of row 2 instead of
// row 4.
TEST_F(SavedBoardTest, SpawnMapSkipsAnUnknownEntryAndKeepsTheOthersTargets) {
    WriteEntry(0, 0, Cell(0, 2), 3, 0);
    WriteEntry(1, 7, Cell(1, 2), 3, 0);  // a damaged entry
    WriteEntry(2, 0, Cell(5, 4), 3, 0);
    board->SpawnMap();
    EXPECT_TRUE(eng::Log::Contains("unknown type 7"));
    ASSERT_EQ(board->itemSpawned.size(), 2u);
    Advance(0.8f);
    Item* last = board->itemSpawned[1].Get();
    EXPECT_EQ(last->id, 2);
    EXPECT_NEAR(last->transform()->position().y, Cell(5, 4).y, 1e-4f);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
}

TEST_F(SavedBoardTest, ASavedSizeBeyondTheStoredEntriesIsDamageAndIgnored) {
    WriteEntry(0, 0, Cell(0, 2), 3, 0);
    WriteEntry(1, 0, Cell(1, 2), 3, 0);
    // Both sizes far exceed the two entries written. The largest integer comes last because the
    // final check needs it still stored.
    for (int hostile : {2000000000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(hostile);
        // Empties the log so that the message found below belongs to this round.
        eng::Log::Take();
        eng::Prefs::SetInt(HashConst::BlockSpawnedSize, hostile);
        EXPECT_EQ(SavedBoard::Size(), 2);
        EXPECT_TRUE(eng::Log::Contains("claims " + std::to_string(hostile) + " entries but the store holds 2"));
    }
    board->SpawnMap();
    EXPECT_EQ(board->itemSpawned.size(), 2u);
    // The next piece is numbered after the stored size, held at the largest integer.
    board->rowsSpawned = 0;
    board->ClassicModeProces();
    // Adding one to the largest integer would overflow, so the stored size has to stay where it is
    // even though new pieces were laid.
    EXPECT_EQ(Spawned(), std::numeric_limits<int>::max());
}

TEST_F(SavedBoardTest, ContinueRemovesPiecesOfSixRowStepsOrMore) {
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    // The values sit around the limit: a counter of 5 stays, 6 is the first to go.
    const int rows[] = {0, 5, 6, 9};
    std::vector<Block*> bricks;
    for (int i = 0; i < 4; ++i) {
        bricks.push_back(PlaceBrick(i, 1, 10));
        SavedBoardEntry(bricks.back()->id).SetInt(HashConst::CurrentRow, rows[i]);
    }
    // Its counter of 7 is over the limit too, but it is already back in the pool, so the continue
    // must not break it a second time and score for it.
    Block* gone = PlaceBrick(6, 1, 10);
    SavedBoardEntry(gone->id).SetInt(HashConst::CurrentRow, 7);
    gone->ReturnToPool();
    const int score = Score();
    board->ContinuePlayClassicCallBack();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(On(bricks[i]), rows[i] <= 5) << "row counter " << rows[i];
        EXPECT_EQ(SavedBoardEntry(bricks[i]->id).alive(), rows[i] <= 5 ? 0 : 1);
    }
    // Counters 6 and 9 give the two points.
    EXPECT_EQ(Score() - score, 2) << "one point per brick switched off, none for the gone one";
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
}

TEST_F(SavedBoardTest, ClearingTheBoardForANewGameScoresNothing) {
    for (int c = 0; c < 5; ++c) PlaceBrick(c, 0, 4);
    const int score = Score();
    // The state change alone starts the new game; the test makes no direct call to clear the board
    // or lay a row.
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    EXPECT_EQ(Score(), score);
    // One row counted shows that the new game's first row was laid, so the unchanged score covers
    // a start that really ran.
    EXPECT_EQ(board->rowsSpawned, 1);
}
