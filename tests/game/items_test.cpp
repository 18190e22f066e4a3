// The board items of level layouts and boosters: lasers, thunder and its bolts, black holes,
// the spread shooter, the cannon, metal, the rotating bar and the TNT blast, on a small board.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/animator.h"
#include "engine/render/renderer.h"
#include "game/ui/background.h"
#include "game/balls/ball.h"
#include "game/balls/ball_layers.h"
#include "game/board/boss.h"
#include "game/board/item_ban_toa.h"
#include "game/board/item_black_hole.h"
#include "game/board/item_cannon.h"
#include "game/board/item_laze.h"
#include "game/board/item_metal.h"
#include "game/board/item_rotate_bar.h"
#include "game/board/item_thunder.h"
#include "game/board/item_tnt.h"
#include "game/board/just_rotate.h"
#include "game/board/light_bolt.h"
#include "game/board/light_bolt_manager.h"
#include "game/board/thunder.h"
#include "game/core/main_game_manager.h"
#include "game/levels/level_manager.h"
#include "game/scene/item_templates.h"
#include "tests/game/board_fixture.h"

using namespace game;
using game::testing::BoardFixture;

namespace {

// Adds to the board fixture the means to fire balls, build a level from cell tokens and find its
// pieces again.
class ItemsTest : public BoardFixture {
protected:
    // A ball as the launcher fires one: a small bullet on the balls' layer.
    Ball* MakeBall(eng::Vec3 at, eng::Vec2 velocity = {}) {
        eng::GameObject* go = scene->CreateObject("Ball");
        go->SetLayer(kBallLayer);
        go->SetTag("Ball");
        // The collider radius of 0.5 under this scale makes a ball 0.1 units in radius.
        go->transform()->SetLocalScale(0.2f);
        go->transform()->SetPosition(at);
        auto* rb = go->AddComponent<eng::Rigidbody2D>();
        rb->SetGravityScale(0);
        rb->SetBullet(true);
        rb->SetFreezeRotation(true);
        auto* col = go->AddComponent<eng::CircleCollider2D>(0.5f);
        col->bounciness = 1;
        col->friction = 0;
        auto* ball = go->AddComponent<Ball>();
        rb->SetVelocity(velocity);
        return ball;
    }
    // Lets a test call an item's trigger handler directly, without waiting for a ball to fly into
    // it.
    static eng::Collider2D* Collider(Ball* b) { return b->GetComponent<eng::CircleCollider2D>(); }

    // A normal level whose cells hold these tokens, built as the game builds one.
    struct CellToken {
        int column, row;
        const char* token;
    };
    // Takes a braced list straight from a test; BuildCells does the work and also serves lists put
    // together in a loop.
    void Build(std::initializer_list<CellToken> cells) { BuildCells(cells); }
    void BuildCells(const std::vector<CellToken>& cells) {
        // 81 cells in nine rows of nine, all empty at first. The cell at column 4, row 3 is token
        // 3 * 9 + 4 = 31. Two more entries follow the cells.
        std::vector<std::string> tokens(81, "0000-0");
        for (const CellToken& c : cells) tokens[c.row * 9 + c.column] = c.token;
        tokens.push_back("10");
        tokens.push_back("0");
        // InitLevel takes its layout from these statics, so they must be filled in before the
        // call.
        LevelManager::mainLevel = tokens;
        LevelManager::levelLoaded = tokens;
        LevelManager::isSpecialLevel = false;
        LevelManager::isContainBoss = false;
        board->InitLevel();
        // An assertion in a helper ends only the helper, so a test goes on after this failure and
        // then reports missing pieces as well.
        ASSERT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    }
    // The piece of the level on that cell.
    template <typename T>
    T* At(int column, int row) {
        // A piece's id is its token index, so column 7, row 6 is 61. Both lists are searched
        // because metal is kept apart from the other items, and switched-off pieces are passed
        // over since they may be back in the pool.
        const int id = row * 9 + column;
        for (auto* list : {&board->itemSpawned, &board->allMetal})
            for (auto& r : *list)
                if (Item* it = r.Get(); it && it->id == id && it->gameObject()->activeSelf())
                    if (auto* t = dynamic_cast<T*>(it)) return t;
        // Records the failure and returns null, so a test that uses the result without a check
        // stops right there.
        ADD_FAILURE() << "nothing of that kind at " << column << ", " << row;
        return nullptr;
    }

    // The bolts on screen now.
    std::vector<LightBolt*> Bolts() {
        std::vector<LightBolt*> out;
        // Bolts are found through the list of all renderers, and those switched off are left out
        // because they are waiting in the pool.
        for (eng::Renderer* r : eng::Renderer::All())
            if (auto* b = dynamic_cast<LightBolt*>(r); b && b->gameObject()->activeInHierarchy())
                out.push_back(b);
        // In the order they were made.
        std::sort(out.begin(), out.end(),
                  [](LightBolt* x, LightBolt* y) { return x->creationIndex() < y->creationIndex(); });
        return out;
    }

};

// Compares identity, not kind: another item of the same type in the list does not count.
bool Listed(const std::vector<eng::Ref<Item>>& list, const Item* it) {
    return std::any_of(list.begin(), list.end(), [it](auto& r) { return r.Get() == it; });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Placing layout items

TEST_F(ItemsTest, LayoutCellsPlaceTheirItemsWithTheirSettingsAndLists) {
    GameCoreManager::playeMode = 1;
    Build({{0, 0, "1002-1"}, {1, 0, "1003-1"}, {2, 0, "1004-1"}, {3, 0, "1005-1"}, {4, 0, "1006-1"},
           {5, 0, "1007-1"}, {6, 0, "1008-1"}, {7, 0, "1009-1"}, {8, 0, "100a-1"},
           {0, 1, "100b-1"}, {1, 1, "100c-1"}});
    // The tokens 1002, 1003 and 1004 stand in columns 0, 1 and 2, so the column number is also the
    // expected ray type.
    for (int c = 0; c < 3; ++c) {
        auto* laser = At<ItemLaze>(c, 0);
        ASSERT_TRUE(laser);
        EXPECT_EQ(laser->rayType, c);
        EXPECT_EQ(laser->lazeTypeSpr->sprite.name, laser->lazeType[c].name);
        // Each mark is hidden only for the opposite single-ray type, so a laser of both rays shows
        // both marks.
        EXPECT_EQ(laser->horizontalMark->activeSelf(), c != ItemLaze::kVertical);
        EXPECT_EQ(laser->verticalMark->activeSelf(), c != ItemLaze::kHorizontal);
        EXPECT_TRUE(Listed(board->allLaze, laser));
        EXPECT_FALSE(Listed(board->onceTimeItem, laser));
    }
    // The two bar tokens differ only in the sense of turning, 50 against -50.
    EXPECT_EQ(At<ItemRotateBar>(3, 0)->GetComponent<JustRotate>()->speed, 50.f);
    EXPECT_EQ(At<ItemRotateBar>(4, 0)->GetComponent<JustRotate>()->speed, -50.f);
    Item* holeIn = At<ItemBlackHole>(5, 0);
    Item* holeOut = At<ItemBlackHole>(6, 0);
    EXPECT_TRUE(Listed(board->allHoles, holeIn) && Listed(board->allHoles, holeOut));
    for (Item* it : std::initializer_list<Item*>{At<ItemRotateBar>(3, 0), At<ItemCannon>(7, 0),
                                                 At<ItemBanToa>(8, 0), At<ItemThunder>(1, 1)})
        EXPECT_TRUE(Listed(board->onceTimeItem, it));
    Item* metal = At<Item_Metal>(0, 1);
    EXPECT_TRUE(Listed(board->allMetal, metal));
    // Metal must stay out of itemSpawned, or whatever works through that list would treat it like
    // the other pieces.
    EXPECT_FALSE(Listed(board->itemSpawned, metal));
    EXPECT_TRUE(board->blockLevel.empty()) << "items are not bricks of the level";
}

TEST_F(ItemsTest, EndOfTurnRemovesOneTurnItemsAndHolesButKeepsMetalAndUnfiredLasers) {
    GameCoreManager::playeMode = 1;
    Build({{0, 1, "100c-1"}, {1, 1, "1009-1"}, {2, 1, "100a-1"}, {3, 1, "1005-1"}, {4, 1, "1007-1"},
           {5, 1, "100b-1"}, {6, 1, "1002-1"}, {7, 1, "1003-1"}, {0, 8, "1000-50"}});
    auto* thunder = At<ItemThunder>(0, 1);
    auto* cannon = At<ItemCannon>(1, 1);
    auto* shooter = At<ItemBanToa>(2, 1);
    auto* bar = At<ItemRotateBar>(3, 1);
    auto* hole = At<ItemBlackHole>(4, 1);
    auto* metal = At<Item_Metal>(5, 1);
    auto* fired = At<ItemLaze>(6, 1);
    auto* idle = At<ItemLaze>(7, 1);
    // Of two lasers in the same row only this one fires, so the difference at the end of the turn
    // comes from the firing alone.
    fired->OnHitBall();
    board->OnEndTurn();
    Advance(0.4f);
    for (Item* it : std::initializer_list<Item*>{thunder, cannon, shooter, bar, hole}) {
        EXPECT_FALSE(it->gameObject()->activeSelf()) << it->gameObject()->name();
        // Removed items go back to the pool and are not destroyed, so the pointers taken above can
        // still be read.
        EXPECT_TRUE(eng::Pool::Owns(it->gameObject()));
    }
    EXPECT_TRUE(board->onceTimeItem.empty());
    EXPECT_TRUE(board->allHoles.empty());
    EXPECT_TRUE(On(metal));
    EXPECT_FALSE(On(fired)) << "a laser that fired goes at the row step";
    EXPECT_TRUE(On(idle));
    // Metal stays to the end of the game.
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    Advance(0.4f);
    EXPECT_FALSE(On(metal));
}

// ---------------------------------------------------------------------------------------------
// Laser

TEST_F(ItemsTest, LaserOfBothRaysDamagesItsRowAndColumnOnEveryFiring) {
    Build({{4, 3, "1004-1"}});
    auto* laser = At<ItemLaze>(4, 3);
    // Each firing takes 3 off a brick: 9 goes to 6, 3 and gone, while 7 goes to 4, 1 and gone
    // although it is no multiple of 3.
    Block* row = PlaceBrick(0, 3, 9);
    Block* column = PlaceBrick(4, 0, 7);
    Block* elsewhere = PlaceBrick(2, 5, 9);
    Block* neighbourRow = PlaceBrick(6, 4, 9);
    Ball* ball = MakeBall(Cell(4, 8));
    for (int firing = 1; firing <= 3; ++firing) {
        laser->OnTriggerEnter2D(Collider(ball));
        EXPECT_TRUE(laser->detectBarHorizontal->activeSelf());
        EXPECT_TRUE(laser->detectBarVertical->activeSelf());
        // Four frames give physics time to report what the bars touch and the bars time to switch
        // off again. Each firing needs them off before the next.
        Frames(4);
        EXPECT_FALSE(laser->detectBarHorizontal->activeSelf()) << "bars live a moment";
        EXPECT_FALSE(laser->detectBarVertical->activeSelf());
        // After the third firing the bricks are gone, so their counts are read for the first two
        // only: 6, then 3.
        if (firing < 3) {
            EXPECT_EQ(row->hitsRemaining, 9 - 3 * firing);
            EXPECT_TRUE(On(row));
        }
    }
    EXPECT_FALSE(On(row)) << "the third firing destroys a brick of 9";
    EXPECT_FALSE(On(column)) << "7, 4, 1, gone";
    EXPECT_EQ(elsewhere->hitsRemaining, 9);
    EXPECT_EQ(neighbourRow->hitsRemaining, 9);
    // Still 1 after three firings: it marks that the laser has fired and does not count how often.
    EXPECT_EQ(laser->itemLazeAlive, 1);
    // Both rays lit across the field, through the laser.
    EXPECT_TRUE(laser->horizontalLazeRay->activeSelf());
    EXPECT_TRUE(laser->virticalLazeRay->activeSelf());
    // The horizontal ray is centred on the field at x 0 and takes only its height from the laser,
    // so it spans the whole width wherever the laser stands.
    EXPECT_NEAR(laser->horizontalLazeRay->transform()->position().x, 0, 1e-4f);
    EXPECT_NEAR(laser->horizontalLazeRay->transform()->position().y, Cell(4, 3).y, 1e-4f);
    EXPECT_NEAR(laser->virticalLazeRay->transform()->position().x, Cell(4, 3).x, 1e-4f);
    EXPECT_NEAR(laser->horizontalLazeRay->transform()->lossyScale().x, Background::SubBackScaleX(),
                1e-3f);
    // Switched off, the rays go out; switched on again it has not fired.
    laser->gameObject()->SetActive(false);
    EXPECT_FALSE(laser->horizontalLazeRay->activeSelf());
    laser->gameObject()->SetActive(true);
    EXPECT_EQ(laser->itemLazeAlive, 0);
    EXPECT_FALSE(laser->virticalLazeRay->activeSelf());
}

TEST_F(ItemsTest, LaserRayTypeChoosesItsLinesAndOtherTypesFireNothing) {
    const struct {
        char type;
        bool rowHit, columnHit;
    } cases[] = {{'2', true, false}, {'3', false, true}};
    Build({{0, 2, "1002-1"}, {4, 2, "1003-1"}, {4, 7, "1002-1"}, {0, 8, "1002-1"}});
    int col = 0;
    for (auto c : cases) {
        SCOPED_TRACE(c.type);
        auto* laser = At<ItemLaze>(col, 2);
        // One brick in the laser's row and one in its column, both of 9, so a hit leaves 6 and a
        // miss leaves 9.
        Block* row = PlaceBrick(col + 2, 2, 9);
        Block* column = PlaceBrick(col, 6, 9);
        laser->OnTriggerEnter2D(Collider(MakeBall(Cell(col, 7))));
        Frames(3);
        EXPECT_EQ(row->hitsRemaining, c.rowHit ? 6 : 9);
        EXPECT_EQ(column->hitsRemaining, c.columnHit ? 6 : 9);
        EXPECT_EQ(laser->horizontalLazeRay->activeSelf(), c.rowHit);
        EXPECT_EQ(laser->virticalLazeRay->activeSelf(), c.columnHit);
        // Moves on from the laser in column 0 to the one in column 4.
        col += 4;
    }
    auto* odd = At<ItemLaze>(4, 7);
    // Placed as a row laser and then given a type outside the known three, so neither its bars nor
    // its damage may appear.
    odd->SetRayType(5);
    Block* near = PlaceBrick(6, 7, 9);
    odd->OnTriggerEnter2D(Collider(MakeBall(Cell(4, 8))));
    Frames(3);
    EXPECT_EQ(near->hitsRemaining, 9);
    EXPECT_FALSE(odd->detectBarHorizontal->activeSelf());
    // Something that is not a ball fires nothing.
    auto* laser = At<ItemLaze>(0, 8);
    Block* row = PlaceBrick(3, 8, 9);
    // The brick's own collider is passed in, so the handler has to tell a ball from other things.
    laser->OnTriggerEnter2D(row->GetComponent<eng::Collider2D>());
    Frames(3);
    EXPECT_EQ(row->hitsRemaining, 9);
    EXPECT_EQ(laser->itemLazeAlive, 0);
}

TEST_F(ItemsTest, AFlyingBallFiresTheLaserAndItsRayHitsTheBoss) {
    GameCoreManager::playeMode = 1;
    Build({{4, 4, "1002-1"}, {8, 4, "1000-5"}});
    auto* laser = At<ItemLaze>(4, 4);
    auto* brick = At<Block>(8, 4);
    // The box and the label are added before Boss, so they are already there when the component
    // joins the object.
    static const eng::Template bossTmpl{"Items Boss", [](eng::GameObject* go) {
        go->AddComponent<eng::BoxCollider2D>(eng::Vec2{1, 1});
        go->scene()->CreateObject("Label", go)->AddComponent<eng::TextRenderer>("", 0.4f);
        go->AddComponent<Boss>();
    }};
    auto* boss = eng::Pool::Spawn(bossTmpl, Cell(0, 4), board->transform())->GetComponent<Boss>();
    // The layout did not place this boss, so it is listed by hand as the board would list its own
    // pieces.
    board->itemSpawned.emplace_back(boss);
    Frames(1);
    // Starts three rows below the laser and flies up at 8 units a second, so the trigger comes
    // from physics this time and not from a direct call.
    MakeBall(Cell(4, 7), {0, 8});
    Frames(30);
    EXPECT_EQ(laser->itemLazeAlive, 1);
    // The ray reaches both ends of the row and takes 3 from each: the brick goes from 5 to 2, and
    // the boss loses the same.
    EXPECT_EQ(brick->hitsRemaining, 2);
    EXPECT_EQ(boss->totalHit, 997);
}

// ---------------------------------------------------------------------------------------------
// Thunder and lightning

TEST_F(ItemsTest, ThunderStrikesUpToThreeLevelBricksOncePerLife) {
    GameCoreManager::playeMode = 1;
    // Three bricks give a full strike, two a partial one, and none must give no bolt and no
    // failure.
    for (int bricks : {3, 2, 0}) {
        SCOPED_TRACE(bricks);
        std::vector<CellToken> cells{{4, 6, "100c-1"}};
        // Bricks go to columns 0, 2 and 4 of row 1, clear of the thunder in row 6.
        for (int i = 0; i < bricks; ++i) cells.push_back({i * 2, 1, "1000-20"});
        BuildCells(cells);
        std::vector<Block*> level;
        for (int i = 0; i < bricks; ++i) level.push_back(At<Block>(i * 2, 1));
        auto* thunder = At<ItemThunder>(4, 6);
        Ball* ball = MakeBall(Cell(4, 7));
        thunder->OnTriggerEnter2D(Collider(ball));
        thunder->OnTriggerEnter2D(Collider(ball));  // spent: no second strike
        EXPECT_TRUE(thunder->isActive);
        std::vector<LightBolt*> bolts = Bolts();
        ASSERT_EQ(bolts.size(), static_cast<size_t>(bricks));
        // Which bolt goes to which brick is not fixed, so the end points are compared as a set.
        // That also shows two bolts sharing one brick, since another brick would then be missing
        // from it.
        std::set<std::pair<float, float>> ends;
        for (LightBolt* b : bolts) {
            EXPECT_TRUE(b->isPlaying);
            EXPECT_NEAR(b->startPoint.x, Cell(4, 6).x, 1e-4f);
            ends.insert({b->endPoint.x, b->endPoint.y});
        }
        for (Block* b : level) EXPECT_EQ(ends.count({b->transform()->position().x, b->transform()->position().y}), 1u);
        // The struck bricks explode a second later, paused or not.
        eng::Time::SetTimeScale(0);
        // Checked at 0.9 s and 1.1 s, on either side of the one second, with the time scale at 0.
        Advance(0.9f);
        for (Block* b : level) EXPECT_TRUE(On(b));
        Advance(0.2f);
        for (Block* b : level) EXPECT_FALSE(On(b));
        eng::Time::SetTimeScale(1);
        // 1.4 s after the strike in all, past the 1.25 s a bolt stays.
        Advance(0.3f);
        EXPECT_TRUE(Bolts().empty()) << "bolts are gone 1.25 s after the strike";
        // A new life may strike again.
        thunder->gameObject()->SetActive(false);
        thunder->gameObject()->SetActive(true);
        EXPECT_FALSE(thunder->isActive);
        thunder->ReturnToPool();
        // The last brick of this little level gone ends the level a second later: not in
        // the next round.
        eng::Tweens::KillAll(false);
    }
}

TEST_F(ItemsTest, BoltPlaysOneSecondAndLeavesAQuarterSecondLaterInUnscaledTime) {
    // One bolt for each end point, in the order given, which is why the sorted list can be checked
    // by index.
    LightBoltManager::SpawnLightBolt({0, 0}, {{1, 2}, {-1, 1}});
    std::vector<LightBolt*> bolts = Bolts();
    ASSERT_EQ(bolts.size(), 2u);
    EXPECT_EQ(bolts[0]->endPoint.x, 1.f);
    EXPECT_EQ(bolts[1]->endPoint.x, -1.f);
    // The bolt runs from its start to its end point.
    EXPECT_EQ(bolts[0]->points().front().x, 0.f);
    EXPECT_EQ(bolts[0]->points().back().y, 2.f);
    eng::Time::SetTimeScale(0);
    // The steps stop at 0.95 s, 1.05 s and 1.3 s: before the end of play, between that and the
    // leaving, and after both.
    Advance(0.95f);
    EXPECT_TRUE(bolts[0]->isPlaying);
    Advance(0.1f);
    EXPECT_FALSE(bolts[0]->isPlaying);
    EXPECT_TRUE(bolts[0]->gameObject()->activeSelf());
    Advance(0.25f);
    EXPECT_FALSE(bolts[0]->gameObject()->activeSelf());
    // Both bolts are back in the pool, ready for the next strike.
    EXPECT_EQ(eng::Pool::FreeCount("Light Bolt"), 2);
    eng::Time::SetTimeScale(1);
}

TEST_F(ItemsTest, ThunderLightCallsThunderDoneWhenItsFlashEnds) {
    auto* animator = scene->Find("Field/Thunder Light")->GetComponent<eng::Animator>();
    Frames(1);
    // The trigger is pulled on the animator itself, so the booster's flag has to be raised by hand
    // below.
    animator->SetTrigger("Thunder");
    Frames(2);
    EXPECT_EQ(animator->currentState(), "Thunder");
    int ends = 0;
    // Counts only the end of the Thunder clip, so the idle clip cannot add to it.
    animator->onClipEnd.Subscribe([&](const std::string& s) { ends += s == "Thunder"; });
    MainGameManager::isUsingThunder = true;
    // Half a second into the flash the flag must still be up; after a full second the clip has
    // ended, once, and has cleared it.
    Advance(0.5f);
    EXPECT_TRUE(MainGameManager::isUsingThunder) << "still flashing";
    Advance(0.5f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(MainGameManager::isUsingThunder) << "the booster can be used again";
    EXPECT_EQ(animator->currentState(), "idle");
}

// ---------------------------------------------------------------------------------------------
// Black holes, spread shooter, cannon

TEST_F(ItemsTest, ABallEnteringOneBlackHoleLeavesByTheOtherWithItsVelocity) {
    Build({{1, 2, "1007-1"}, {7, 6, "1008-1"}});
    auto* in = At<ItemBlackHole>(1, 2);
    auto* out = At<ItemBlackHole>(7, 6);
    Frames(1);
    // Starts two rows below the entrance and rises into it.
    Ball* ball = MakeBall(Cell(1, 4), {0, 6});
    // 12 frames are 0.2 s, in which a ball at speed 6 covers 1.2 units: enough to go in and come
    // out above the exit.
    Frames(12);
    const eng::Vec3 p = ball->transform()->position();
    const eng::Vec2 v = ball->rb->velocity();
    EXPECT_NEAR(p.x, out->transform()->position().x, 0.05f) << "it came out of the exit";
    EXPECT_GT(p.y, out->transform()->position().y) << "and goes on upwards";
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_NEAR(v.y, 6, 1e-3f);
    // This flag is what makes the ball ignore holes for the moment. Without it the exit, where the
    // ball now is, could take it straight back.
    EXPECT_TRUE(ball->inHole);
    // Within half a second it ignores holes: the exit does not send it back.
    in->OnTriggerEnter2D(Collider(ball));
    EXPECT_NEAR(ball->transform()->position().x, p.x, 0.2f);
    Advance(0.5f);
    EXPECT_FALSE(ball->inHole);
}

TEST_F(ItemsTest, SpreadShooterSendsSuccessiveBallsAlongSuccessiveEndPoints) {
    Build({{4, 5, "100a-1"}});
    auto* shooter = At<ItemBanToa>(4, 5);
    ASSERT_EQ(shooter->endPoint.size(), 3u);
    // The balls come in at speed 3 and must leave at this one: the shooter sets the speed as well
    // as the direction.
    const float speed = GameStatistic::StartVelocity();
    for (int n = 0; n < 7; ++n) {
        Ball* ball = MakeBall(Cell(4, 5), {0, -3});
        const eng::Vec3 before = ball->transform()->position();
        shooter->OnTriggerEnter2D(Collider(ball));
        // The expected direction runs from the start point to end point n % 3, so balls 1, 4 and 7
        // share the first one.
        const eng::Vec3 a = shooter->startPoint->position(), b = shooter->endPoint[n % 3]->position();
        eng::Vec2 dir{b.x - a.x, b.y - a.y};
        dir = dir * (1 / dir.Length());
        const eng::Vec2 v = ball->rb->velocity();
        EXPECT_NEAR(v.x, dir.x * speed, 1e-3f) << "ball " << n + 1;
        EXPECT_NEAR(v.y, dir.y * speed, 1e-3f) << "ball " << n + 1;
        // The shooter turns a ball where it is, whereas the cannon moves it to its mouth.
        EXPECT_EQ(ball->transform()->position(), before);
        EXPECT_GT(v.y, 0) << "the fan points up the field";
    }
    // Seven balls over three end points: 7 % 3 = 1, so the second point is next.
    EXPECT_EQ(shooter->index, 1);
    // Without end points nothing changes.
    shooter->endPoint.clear();
    Ball* ball = MakeBall(Cell(4, 5), {0, -3});
    shooter->OnTriggerEnter2D(Collider(ball));
    EXPECT_NEAR(ball->rb->velocity().y, -3, 1e-4f);
}

TEST_F(ItemsTest, CannonShootsEveryBallFromItsMouthTheSameWay) {
    Build({{3, 6, "1009-1"}});
    auto* cannon = At<ItemCannon>(3, 6);
    const eng::Vec3 a = cannon->pointA->position(), b = cannon->pointB->position();
    // The barrel runs from pointA to pointB, and pointB is the mouth from which the balls leave.
    eng::Vec2 dir{b.x - a.x, b.y - a.y};
    dir = dir * (1 / dir.Length());
    EXPECT_GT(dir.y, 0.8f);
    EXPECT_GT(std::fabs(dir.x), 0.1f) << "never straight up";
    // One ball falls and one comes in sideways; both must leave at the same place with the same
    // velocity.
    for (eng::Vec2 incoming : {eng::Vec2{0, -5}, eng::Vec2{4, 1}}) {
        Ball* ball = MakeBall(Cell(3, 6), incoming);
        cannon->OnTriggerEnter2D(Collider(ball));
        EXPECT_NEAR(ball->transform()->position().x, b.x, 1e-4f);
        EXPECT_NEAR(ball->transform()->position().y, b.y, 1e-4f);
        EXPECT_NEAR(ball->rb->velocity().x, dir.x * GameStatistic::StartVelocity(), 1e-3f);
        EXPECT_NEAR(ball->rb->velocity().y, dir.y * GameStatistic::StartVelocity(), 1e-3f);
    }
    // A real ball leaves along the barrel and does not fall back in.
    Ball* flying = MakeBall(Cell(3, 8), {0, 6});
    Frames(20);
    EXPECT_GT(flying->transform()->position().y, b.y);
    EXPECT_NEAR(flying->rb->velocity().x, dir.x * GameStatistic::StartVelocity(), 1e-2f);
}

// ---------------------------------------------------------------------------------------------
// Metal and the rotating bar

TEST_F(ItemsTest, MetalBouncesBallsAndNothingBreaksIt) {
    Build({{4, 3, "100b-1"}, {0, 3, "1004-1"}});
    auto* metal = At<Item_Metal>(4, 3);
    Frames(1);
    // Flies up from three rows below the metal at speed 8, so a downward speed after half a second
    // means it has hit and turned.
    Ball* ball = MakeBall(Cell(4, 6), {0, 8});
    Frames(30);
    EXPECT_LT(ball->rb->velocity().y, 0) << "bounced back down";
    // Lasers, blasts, the bomb and the thunder booster leave it.
    At<ItemLaze>(0, 3)->OnTriggerEnter2D(Collider(ball));
    eng::GameObject* blast = eng::Pool::Spawn(RowBlastTemplate(), metal->transform()->position());
    // Spawned on the metal and stretched 10 wide, so the blast is sure to cover it.
    blast->transform()->SetLocalScale({10, 0.1f, 1});
    Frames(3);
    board->OnBomb();
    board->DoThunder();
    Frames(2);
    EXPECT_TRUE(On(metal));
    EXPECT_TRUE(Listed(board->allMetal, metal));
}

TEST_F(ItemsTest, RotateBarTurnsAtItsSpeedInScaledTimeAndIsSolid) {
    Build({{2, 2, "1005-1"}, {6, 2, "1006-1"}});
    auto* forward = At<ItemRotateBar>(2, 2);
    auto* back = At<ItemRotateBar>(6, 2);
    const float f0 = forward->transform()->eulerZ(), b0 = back->transform()->eulerZ();
    Advance(1.0f);
    // At 50 degrees a second one frame is about 0.83 degrees, so the tolerance of 1.5 allows for
    // one frame more or less.
    EXPECT_NEAR(forward->transform()->eulerZ() - f0, 50, 1.5f);
    EXPECT_NEAR(back->transform()->eulerZ() - b0, -50, 1.5f);
    eng::Time::SetTimeScale(0);
    const float still = back->transform()->eulerZ();
    Advance(0.5f);
    EXPECT_EQ(back->transform()->eulerZ(), still);
    eng::Time::SetTimeScale(1);
    // Held flat, it stays so, and a ball rising into its middle comes back.
    JustRotate* rotate = back->GetComponent<JustRotate>();
    // Stopped and laid flat, so the ball meets a level surface and the bounce does not depend on
    // the angle the bar had reached.
    rotate->canRotate = false;
    back->transform()->SetLocalEulerZ(0);
    Ball* ball = MakeBall(Cell(6, 5), {0, 8});
    Frames(30);
    EXPECT_EQ(back->transform()->eulerZ(), 0.f);
    EXPECT_LT(ball->rb->velocity().y, 0);
    // An axis other than Z keeps the flat bar as it is.
    rotate->canRotate = true;
    rotate->rotateAxis = RotateAxis::X;
    // The bar is switched off and on after the axis is changed, and only then is the new direction
    // read back.
    back->gameObject()->SetActive(false);
    back->gameObject()->SetActive(true);
    EXPECT_EQ(rotate->rotateDirection, (eng::Vec3{1, 0, 0}));
    const float before = back->transform()->eulerZ();
    Frames(10);
    EXPECT_EQ(back->transform()->eulerZ(), before);
}

// ---------------------------------------------------------------------------------------------
// TNT

TEST_F(ItemsTest, TntBlastExplodesEveryBrickAndLeavesThePool) {
    Build({{3, 3, "100b-1"}});
    auto* metal = At<Item_Metal>(3, 3);
    Block* a = PlaceBrick(0, 0, 30);
    Block* b = PlaceBrick(8, 7, 2);
    Block* broken = PlaceBrick(4, 4, 5);
    // Still listed but switched off, like a brick already broken: the blast must pass it by, so
    // its count stays 5.
    broken->gameObject()->SetActive(false);
    eng::GameObject* bomb = eng::Pool::Spawn(TntBombTemplate(), {0, 0, 0});
    auto* animator = bomb->GetComponent<eng::Animator>();
    Frames(1);
    // Starts the bomb's clip directly. The bricks still stand after half a second and are gone
    // half a second later.
    animator->Play("TNT_ex");
    Frames(30);
    EXPECT_TRUE(On(a)) << "the fuse is still burning";
    Advance(0.5f);
    EXPECT_FALSE(On(a));
    EXPECT_FALSE(On(b));
    EXPECT_EQ(broken->hitsRemaining, 5);
    EXPECT_TRUE(On(metal));
    EXPECT_FALSE(bomb->activeSelf());
    // The pointer can still be read here because the bomb went back to the pool and was not
    // destroyed.
    EXPECT_TRUE(eng::Pool::Owns(bomb));
    EXPECT_GE(eng::Pool::FreeCount("TNT Bomb"), 1);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY) << "only a 100-balls game ends";
}

TEST_F(ItemsTest, TntInAHundredBallsGameEndsItASecondLaterWhilePaused) {
    GameCoreManager::playeMode = 2;
    Play();
    PlaceBrick(2, 2, 40);
    // Read before the blast, so the check at the end measures the step of one whatever the
    // starting value.
    const int reward = GameStatistic::Current100Reward();
    // Raised by hand because the bomb is spawned here without the booster; the blast has to take
    // it down again.
    MainGameManager::isUsingTNT = true;
    eng::GameObject* bomb = eng::Pool::Spawn(TntBombTemplate(), {0, 0, 0});
    // Called directly, so the second is counted from the blast itself and not from the start of
    // the fuse.
    bomb->GetComponent<Item_TNT>()->SpawnExEffect();
    eng::Time::SetTimeScale(0);
    // Still in play at 0.9 s and over by 1.1 s, although the time scale is 0: the wait runs in
    // unscaled time.
    Advance(0.9f);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    Advance(0.2f);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::GAMEOVER);
    EXPECT_EQ(GameStatistic::Current100Reward(), reward + 1);
    EXPECT_FALSE(MainGameManager::isUsingTNT);
    eng::Time::SetTimeScale(1);
}
