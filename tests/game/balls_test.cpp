#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/prefs.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "game/balls/auto_player.h"
#include "game/balls/ball.h"
#include "game/balls/ball_launcher.h"
#include "game/balls/ball_layers.h"
#include "game/balls/ball_return.h"
#include "game/balls/fake_ball.h"
#include "game/balls/return_ball.h"
#include "game/board/block_spawner.h"
#include "game/board/game_over_detector.h"
#include "game/board/item.h"
#include "game/board/item_ball.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/scene/balls_builder.h"
#include "game/scene/core_builder.h"
#include "game/scene/game_scene.h"
#include "tests/game/game_scene_rig.h"
#include "game/ui/ui_manager.h"

using namespace game;
using eng::Prefs;
using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kTopY = 3.5f;
constexpr float kSideX = 2.8125f;  // inner faces of the side walls

// The field without a board: camera, walls on the aim layer, the state machine and the balls
// subsystem as the game builds it (floor, launcher, templates).
class BallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        store = eng::Store::OpenMemory();
        eng::Store::SetCurrent(store.get());
        scene = std::make_unique<eng::Scene>();
        eng::InstallEngineSystems(*scene, {.openAudioDevice = false});
        eng::Input::Reset();
        eng::Random::Seed(7);
        scene->CreateObject("Main Camera")->AddComponent<eng::Camera>();
        GameSceneRoots roots;
        roots.managers = scene->CreateObject("GameManager");
        roots.field = scene->CreateObject("Field");
        BuildCore(*scene, roots, {});
        Wall("Right Wall (x Auto Set, Dont Chang Y)", {kSideX + 0.5f, 0}, {1, 30});
        Wall("Left Wall (x Auto Set, Dont Change Y)", {-kSideX - 0.5f, 0}, {1, 30});
        Wall("Top Wall(Do not change Postion )", {0, kTopY + 0.5f}, {30, 1});
        BuildBalls(*scene, roots, {});
        launcher = BallLauncher::instance;
        floor = BallReturn::instance;
        ASSERT_NE(launcher, nullptr);
        ASSERT_NE(floor, nullptr);
        scene->Frame(kFrame);  // first run: every hook subscribed
    }
    void TearDown() override {
        scene.reset();
        eng::Store::SetCurrent(nullptr);
    }

    void Wall(const char* name, Vec2 pos, Vec2 size) {
        eng::GameObject* go = scene->CreateObject(name);
        go->SetLayer(kAimLayer);
        go->transform()->SetPosition({pos.x, pos.y, 0});
        auto* box = go->AddComponent<eng::BoxCollider2D>(size);
        box->bounciness = 1;
        box->friction = 0;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) scene->Frame(kFrame);
    }
    // Runs frames until pred holds or the time is up; true if it held.
    template <class Pred>
    bool RunUntil(float seconds, Pred pred) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (pred()) return true;
            scene->Frame(kFrame);
        }
        return pred();
    }
    // A level game of n balls, in play.
    void StartLevel(int n) {
        BallLauncher::ballLevelMode = n;
        GameCoreManager::SetGAMESTATE(GameState::INIT_LEVEL);
        GameCoreManager::SetGAMESTATE(GameState::PLAY);
        scene->Frame(kFrame);
    }
    void StartClassic() {
        GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
        scene->Frame(kFrame);
    }
    Vec3 LauncherPos() const { return launcher->transform()->position(); }
    // Press, drag and release at a world point through the launcher's pointer phases.
    void Shoot(Vec3 aim, bool drag = true) {
        launcher->worldPosition = aim;
        launcher->StartDrag();
        if (drag) launcher->OnDrag();
        launcher->EndDrag();
    }
    Vec3 Above(float dx, float dy) const { return LauncherPos() + Vec3{dx, dy, 0}; }
    int ActiveBalls() const {
        int n = 0;
        for (auto& b : launcher->balls)
            if (b && b->gameObject()->activeSelf()) ++n;
        return n;
    }
    std::string Label() const { return launcher->ballCountTxt->text; }
    static bool Shown(eng::SpriteRenderer* r) { return r->gameObject()->activeInHierarchy(); }

    std::unique_ptr<eng::Store> store;
    std::unique_ptr<eng::Scene> scene;
    BallLauncher* launcher = nullptr;
    BallReturn* floor = nullptr;
};

}  // namespace

TEST_F(BallsTest, LabelCountsDownAsTheBallsLeaveThenEmpties) {
    StartLevel(5);
    EXPECT_EQ(launcher->BallCount(), 5);
    EXPECT_EQ(Label(), "x5");

    Shoot(Above(0.4f, 3));
    std::vector<std::string> labels{Label()};
    double lastBallAt = -1, emptiedAt = -1;
    ASSERT_TRUE(RunUntil(3.f, [&] {
        if (Label() != labels.back()) {
            labels.push_back(Label());
            if (Label() == "x1") lastBallAt = eng::Time::time();
            if (Label().empty()) emptiedAt = eng::Time::time();
        }
        return launcher->launchAllBall;
    }));
    EXPECT_EQ(labels, (std::vector<std::string>{"x5", "x4", "x3", "x2", "x1", ""}));
    EXPECT_NEAR(emptiedAt - lastBallAt, 0.15, 1.5 * kFrame);
    EXPECT_FALSE(Shown(launcher->ballLauncherSpr));
    EXPECT_FALSE(launcher->ableToLaunch);
}

TEST_F(BallsTest, PressesThatMustNotFire) {
    StartLevel(3);
    // Back in play after a game over (a continue): a pressed button now holds the shot.
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    GameCoreManager::SetGAMESTATE(GameState::PLAY);
    int launches = 0;
    BallLauncher::OnLaunchBall += [&] { ++launches; };
    struct Case {
        const char* name;
        Vec2 aim;      // from the launcher
        bool drag;     // at least one drag step between press and release
        bool button;   // an interface button is being pressed
    } cases[] = {
        {"dragged below the launcher", {1, -0.3f}, true, false},
        {"tapped below the launcher", {-1, -0.5f}, false, false},
        {"button pressed, above the launcher", {0.5f, 3}, true, true},
        {"released on the launcher itself", {0, 0}, true, false},
        {"tapped on the launcher itself", {0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIManager::isBtnClicking = c.button;
        Shoot(Above(c.aim.x, c.aim.y), c.drag);
        Run(0.3f);
        EXPECT_EQ(launches, 0);
        EXPECT_EQ(ActiveBalls(), 0);
        EXPECT_TRUE(launcher->ableToLaunch);
        EXPECT_FALSE(UIManager::isBtnClicking);
        EXPECT_FALSE(Shown(launcher->arrowLauncher));
        if (!c.button) {
            EXPECT_FALSE(Shown(launcher->dottedLine));
            EXPECT_FALSE(Shown(launcher->subDottedLine));
            EXPECT_FALSE(Shown(launcher->subLauncher));
        }
    }
    // A level release still fires: any aim at the launcher's height counts.
    Shoot(Above(2, 0));
    EXPECT_EQ(launches, 1);
}

TEST_F(BallsTest, ButtonFlagLeftFromTheMenusIsDroppedByTheFirstDrag) {
    StartLevel(1);  // the state before PLAY was INIT_LEVEL
    int launches = 0;
    BallLauncher::OnLaunchBall += [&] { ++launches; };
    UIManager::isBtnClicking = true;
    Shoot(Above(0.5f, 3));
    EXPECT_FALSE(UIManager::isBtnClicking);
    EXPECT_EQ(launches, 1);
}

TEST_F(BallsTest, AimingLineFollowsTheRayAndItsReflection) {
    StartLevel(1);
    Vec3 p = LauncherPos();
    struct Case {
        const char* name;
        Vec2 dir;
        float lineRotation;
        float subRotation;
        Vec2 brickAt{}, brickSize{};  // from the launcher; no size, no brick
    } cases[] = {
        {"up a little right, off the top wall", {0.2f, 1}, -11.31f, -168.69f},
        {"right, off the right wall", {1, 1}, -45.f, 45.f},
        {"left, off the left wall", {-1, 1}, 45.f, -45.f},
        // Bricks reflect the aim about the face the ray meets, whatever was aimed at before.
        {"off a brick's underside", {0.2f, 1}, -11.31f, -168.69f, {0, 2}, {1, 0.5f}},
        {"off a brick's left side", {1, 1}, -45.f, 45.f, {1.5f, 1.5f}, {0.5f, 2}},
        {"off a brick's right side, up and left", {-0.5f, 1}, 26.57f, -26.57f, {-1, 1.5f}, {0.5f, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GameObject* brick = nullptr;
        if (c.brickSize.x > 0) {
            brick = scene->CreateObject("7");
            brick->SetLayer(kAimLayer);
            brick->transform()->SetPosition(p + Vec3{c.brickAt.x, c.brickAt.y, 0});
            brick->AddComponent<eng::BoxCollider2D>(c.brickSize);
            scene->Frame(kFrame);
        }
        launcher->worldPosition = p + Vec3{c.dir.x, c.dir.y, 0};
        launcher->StartDrag();
        launcher->OnDrag();
        ASSERT_TRUE(launcher->hit);
        EXPECT_TRUE(Shown(launcher->dottedLine));
        EXPECT_TRUE(Shown(launcher->subLauncher));
        EXPECT_TRUE(Shown(launcher->arrowLauncher));
        EXPECT_NEAR(launcher->dottedLine->transform()->eulerZ(), c.lineRotation, 0.05f);
        EXPECT_NEAR(launcher->arrowLauncher->transform()->eulerZ(), c.lineRotation, 0.05f);
        EXPECT_NEAR(launcher->subDottedLine->transform()->eulerZ(), c.subRotation, 0.05f);
        Vec2 hitPoint = launcher->hit.point;
        EXPECT_NEAR(launcher->subDottedLine->transform()->position().x, hitPoint.x, 1e-4f);
        EXPECT_NEAR(launcher->subLauncher->transform()->position().y, hitPoint.y, 1e-4f);
        float dist = Vec2::Distance(p.xy(), hitPoint);
        EXPECT_FLOAT_EQ(launcher->dottedLine->size.y, std::trunc(dist * 6.5f) + 1);
        EXPECT_FLOAT_EQ(launcher->subDottedLine->size.y, 10.f);
        if (brick) {
            EXPECT_EQ(launcher->hit.gameObject, brick);
        }
        // Move the pointer below the launcher, where a release cancels: the aim goes at once,
        // and comes back when the pointer does.
        launcher->worldPosition = p + Vec3{0.5f, -1, 0};
        launcher->OnDrag();
        for (eng::SpriteRenderer* r : {launcher->dottedLine, launcher->subDottedLine,
                                       launcher->subLauncher, launcher->arrowLauncher})
            EXPECT_FALSE(Shown(r)) << r->gameObject()->name();
        launcher->worldPosition = p + Vec3{c.dir.x, c.dir.y, 0};
        launcher->OnDrag();
        EXPECT_TRUE(Shown(launcher->dottedLine));
        launcher->worldPosition = p + Vec3{0.5f, -1, 0};
        launcher->OnDrag();
        launcher->EndDrag();  // released below: no shot, nothing of the aim left
        EXPECT_FALSE(Shown(launcher->subLauncher));
        EXPECT_FALSE(Shown(launcher->dottedLine));
        if (brick) {
            scene->Destroy(brick);
            scene->Frame(kFrame);
        }
    }
    EXPECT_TRUE(launcher->ableToLaunch);
}

TEST_F(BallsTest, SkipRecallsFlyingBallsAndStopsTheUnfiredOnes) {
    StartLevel(5);
    int skips = 0, turnEnds = 0;
    BallLauncher::OnSkipTurn += [&] { ++skips; };
    BallReturn::OnAllBallReturn += [&] { ++turnEnds; };
    Shoot(Above(0.3f, 3));
    ASSERT_TRUE(RunUntil(1.f, [&] { return ActiveBalls() == 2; }));
    Run(0.05f);

    launcher->Skip();
    EXPECT_TRUE(launcher->ableToLaunch);
    EXPECT_FALSE(launcher->launchAllBall);
    EXPECT_EQ(Label(), "x0");  // the stored level count (nothing stored for this level)
    // A shot tried while the recall runs fires nothing: the recall would switch its balls off.
    eng::Camera* cam = eng::Camera::main();
    auto gesture = [&] {
        Vec2 at = cam->WorldToScreenPoint(Above(0.5f, 2)).xy();
        for (auto phase : {eng::PointerPhase::Down, eng::PointerPhase::Move, eng::PointerPhase::Up}) {
            eng::Input::InjectPointer(phase, at);
            scene->Frame(kFrame);
        }
    };
    int launches = 0;
    BallLauncher::OnLaunchBall += [&] { ++launches; };
    gesture();
    EXPECT_EQ(launches, 0);
    bool unfiredStayedOff = true;
    RunUntil(2.f, [&] {
        for (std::size_t i = 2; i < launcher->balls.size(); ++i)
            if (launcher->balls[i]->gameObject()->activeSelf()) unfiredStayedOff = false;
        return skips > 0;
    });
    Run(0.5f);
    EXPECT_TRUE(unfiredStayedOff);
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(turnEnds, 0);
    EXPECT_EQ(ActiveBalls(), 0);
    EXPECT_EQ(BallReturn::totalBallReturn, 0);
    for (auto& b : launcher->balls) EXPECT_EQ(b->transform()->position().xy(), LauncherPos().xy());
    // A second skip with nothing in flight does nothing.
    launcher->Skip();
    Run(1.f);
    EXPECT_EQ(skips, 1);
    gesture();  // the turn has ended: the same gesture fires
    EXPECT_EQ(launches, 1);
}

TEST_F(BallsTest, OneBallClassicTurnEndsOnItsLandingAndMovesTheLauncher) {
    StartClassic();
    ASSERT_EQ(launcher->BallCount(), 1);
    float startX = LauncherPos().x;
    int turnEnds = 0;
    BallReturn::OnAllBallReturn += [&] { ++turnEnds; };

    Shoot(Above(0.9f, 3));
    ASSERT_TRUE(RunUntil(5.f, [&] { return turnEnds > 0; }));
    float rootX = Prefs::GetFloat("RootX");
    EXPECT_GT(std::fabs(rootX - startX), 0.3f);
    EXPECT_FLOAT_EQ(LauncherPos().x, rootX);
    EXPECT_TRUE(launcher->ableToLaunch);
    EXPECT_EQ(BallReturn::totalBallReturn, 0);
    EXPECT_TRUE(Shown(launcher->ballLauncherSpr));
    Run(0.5f);
    EXPECT_EQ(turnEnds, 1);
}

TEST_F(BallsTest, LauncherWaitsForTheLastBallBeforeMovingToTheFirstLanding) {
    StartLevel(20);
    float startX = LauncherPos().x;
    Shoot(Above(0.5f, 3));

    // The first ball lands while the others are still being fired.
    ASSERT_TRUE(RunUntil(4.f, [] { return BallReturn::totalBallReturn >= 1; }));
    ASSERT_FALSE(launcher->launchAllBall);
    float rootX = Prefs::GetFloat("RootX");
    EXPECT_GT(std::fabs(rootX - startX), 0.3f);
    EXPECT_FLOAT_EQ(LauncherPos().x, startX);
    ReturnBall* first = floor->fistBall.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->transform()->position().x, rootX, 1e-4f);
    EXPECT_NEAR(first->transform()->position().y, LauncherPos().y, 1e-4f);

    ASSERT_TRUE(RunUntil(5.f, [&] { return launcher->launchAllBall; }));
    int backAtLastShot = BallReturn::totalBallReturn;
    ASSERT_TRUE(RunUntil(4.f, [&] { return BallReturn::totalBallReturn > backAtLastShot; }));
    Run(kFrame);
    EXPECT_FLOAT_EQ(LauncherPos().x, rootX);
    EXPECT_FALSE(floor->fistBall);

    int turnEnds = 0;
    BallReturn::OnAllBallReturn += [&] { ++turnEnds; };
    ASSERT_TRUE(RunUntil(8.f, [&] { return turnEnds > 0; }));
    EXPECT_TRUE(launcher->ableToLaunch);
    EXPECT_EQ(launcher->ballTextValue, 20);
    EXPECT_EQ(Label(), "x20");
}

TEST_F(BallsTest, HundredBonusBallsLastOneTurn) {
    StartClassic();
    for (int i = 0; i < 11; ++i) launcher->SpawnBall(false);  // a classic game of 12 balls
    launcher->delayLauchBalls = 0.01f;                          // keep the test short
    BallLauncher::OnAdd100Ball.Invoke();
    ASSERT_EQ(launcher->BallCount(), 112);
    scene->Frame(kFrame);
    EXPECT_EQ(Label(), "x112");

    int turnEnds = 0;
    BallReturn::OnAllBallReturn += [&] { ++turnEnds; };
    Shoot(Above(-0.6f, 3));
    int mostInFlight = 0;
    ASSERT_TRUE(RunUntil(20.f, [&] {
        mostInFlight = std::max(mostInFlight, ActiveBalls() + BallReturn::totalBallReturn);
        return turnEnds > 0;
    }));
    EXPECT_EQ(mostInFlight, 112);
    EXPECT_EQ(launcher->ballTextValue, 112);
    EXPECT_EQ(launcher->BallCount(), 12);
    EXPECT_TRUE(launcher->AddedBall.empty());
    EXPECT_FALSE(launcher->addball);
    scene->Frame(kFrame);
    EXPECT_EQ(Label(), "x12");
}

TEST_F(BallsTest, TokensAddTheirValueWhenTheyReachTheFloor) {
    StartLevel(2);
    launcher->ableToLaunch = false;  // a turn in flight: the label shows the count back
    launcher->ballTextValue = 3;
    launcher->SpawnFakeBall(nullptr, {1.f, 0.f, 0});
    ASSERT_EQ(launcher->fakeBalls.size(), 1u);
    launcher->fakeBalls[0]->valueAdd = 2;
    ASSERT_TRUE(RunUntil(3.f, [&] { return !launcher->fakeBalls[0]; }));
    EXPECT_EQ(launcher->ballTextValue, 5);
    EXPECT_EQ(Label(), "x5");
    eng::GameObject* plus = scene->Find("Ball Add Text");
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->GetComponent<eng::TextRenderer>()->text, "+2");
    // The game ending at that moment (every tween killed) does not leave the label standing.
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    Run(1.f);
    EXPECT_FALSE(plus->activeSelf());
}

TEST_F(BallsTest, BallSpeedIsRefreshedEveryTwoSecondsDoubledAfterSpeedUp) {
    StartLevel(1);
    int speedUps = 0;
    BallLauncher::OnSpeedUp += [&] { ++speedUps; };
    // Aimed flat to the right: it flies between the side walls for as long as the test needs.
    Shoot(Above(3, 0.25f));
    EXPECT_FALSE(BallLauncher::speedUp);
    Ball* ball = launcher->balls[0].Get();
    ball->rb->SetVelocity({10, 0});
    Run(0.1f);
    EXPECT_NEAR(ball->rb->velocity().Length(), 10.f, 0.05f);
    BallLauncher::speedUp = true;
    Run(1.5f);
    EXPECT_NEAR(ball->rb->velocity().Length(), 10.f, 0.05f);
    Run(0.6f);
    EXPECT_NEAR(ball->rb->velocity().Length(), 20.f, 0.1f);

    // The speed-up signal: 10 s of PLAY after a launch; a pause stops the count.
    BallLauncher::OnLaunchBall.Invoke();
    Run(6.f);
    GameCoreManager::SetGAMESTATE(GameState::PAUSE);
    Run(6.f);
    GameCoreManager::SetGAMESTATE(GameState::PLAY);
    EXPECT_EQ(speedUps, 0);
    Run(4.2f);
    EXPECT_EQ(speedUps, 1);
    EXPECT_TRUE(BallLauncher::speedUp);
}

// A ball that rises almost straight into a 45-degree face is sent off no flatter than a few
// degrees, so it sinks back to the floor within the turn; a steeper departure keeps its angle of
// reflection exactly.
TEST_F(BallsTest, ABounceNeverLevelsOutABallThatArrivedSteep) {
    StartLevel(1);
    // A wedge above the launcher whose lower face looks down and to the left.
    eng::GameObject* wedge = scene->CreateObject("Wedge");
    wedge->SetLayer(kAimLayer);
    Vec3 at = Above(0, 3);
    wedge->transform()->SetPosition(at);
    auto* face = wedge->AddComponent<eng::PolygonCollider2D>(
        std::vector<Vec2>{{-1.f, 1.f}, {1.f, -1.f}, {1.f, 1.f}});
    face->bounciness = 1;
    face->friction = 0;
    scene->Frame(kFrame);

    struct Case {
        float offVertical;  // degrees the ball rises off straight up, leaning right
        float leaves;       // degrees below the horizon it must leave at
    };
    const float kPi = 3.14159265f;
    for (Case c : {Case{0.f, 3.f}, Case{0.3f, 3.f}, Case{2.f, 3.f}, Case{10.f, 10.f}}) {
        SCOPED_TRACE(c.offVertical);
        Shoot(Above(0, 2));
        ASSERT_TRUE(RunUntil(1.f, [&] { return ActiveBalls() > 0; }));
        Ball* ball = launcher->balls[0].Get();
        float a = c.offVertical * kPi / 180.f;
        ball->rb->SetPosition({at.x, at.y - 2.f});
        ball->rb->SetVelocity({10 * std::sin(a), 10 * std::cos(a)});
        ASSERT_TRUE(RunUntil(1.f, [&] { return ball->rb->velocity().x < 0; }));
        Vec2 v = ball->rb->velocity();
        EXPECT_NEAR(v.Length(), 10.f, 0.05f);
        EXPECT_NEAR(std::atan2(-v.y, -v.x) * 180.f / kPi, c.leaves, 0.05f);
        launcher->Skip();
        ASSERT_TRUE(RunUntil(5.f, [&] { return ActiveBalls() == 0; }));
        Run(1.f);  // the recall's end of turn
    }
}

TEST_F(BallsTest, PointerInputDrivesTheSameShot) {
    StartLevel(2);
    eng::Camera* cam = eng::Camera::main();
    auto screenOf = [&](Vec3 world) { return cam->WorldToScreenPoint(world).xy(); };
    int launches = 0;
    BallLauncher::OnLaunchBall += [&] { ++launches; };
    eng::Input::InjectPointer(eng::PointerPhase::Down, screenOf(Above(0.2f, 2)));
    scene->Frame(kFrame);
    eng::Input::InjectPointer(eng::PointerPhase::Move, screenOf(Above(0.5f, 2)));
    scene->Frame(kFrame);
    EXPECT_TRUE(Shown(launcher->dottedLine));
    eng::Input::InjectPointer(eng::PointerPhase::Up, screenOf(Above(0.5f, 2)));
    scene->Frame(kFrame);
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(ActiveBalls(), 1);
    Vec2 v = launcher->balls[0]->rb->velocity();
    EXPECT_NEAR(v.x / v.y, 0.25f, 0.02f);
}

TEST_F(BallsTest, AutoPlayerFiresThroughTheLauncherAndCountsTurns) {
    auto* bot = launcher->gameObject()->AddComponent<AutoPlayer>();
    bot->turnLimit = 2;
    StartClassic();
    int launches = 0;
    BallLauncher::OnLaunchBall += [&] { ++launches; };
    ASSERT_TRUE(RunUntil(20.f, [&] { return bot->finished(); }));
    EXPECT_EQ(bot->turnsPlayed, 2);
    EXPECT_EQ(launches, 2);
    Run(2.f);
    EXPECT_EQ(launches, 2);  // stopped at its limit
}

// What a long soak reports: a ball that got out of the field is counted once for its turn,
// and a turn still running at the bot's limit is skipped and counted, as flat when a ball was
// still flying level.
TEST_F(BallsTest, AutoPlayerCountsABallOutOfTheFieldAndATurnPastItsLimit) {
    auto* bot = launcher->gameObject()->AddComponent<AutoPlayer>();
    bot->skipAfter = 3.f;
    StartClassic();
    ASSERT_TRUE(RunUntil(5.f, [&] { return ActiveBalls() > 0; }));
    Run(0.2f);
    EXPECT_EQ(bot->ballsOutsideField, 0);
    Ball* ball = launcher->balls[0].Get();
    ball->rb->SetVelocity({0, 0});
    ball->rb->SetGravityScale(0);
    ball->rb->SetPosition({40.f, 0.f});  // far beyond the side wall, and kept there
    Run(0.5f);
    EXPECT_EQ(bot->ballsOutsideField, 1) << "one ball, one turn: counted once";
    ASSERT_TRUE(RunUntil(5.f, [&] { return bot->turnsSkipped > 0; }));
    EXPECT_EQ(bot->turnsSkipped, 1);
    EXPECT_EQ(bot->flatTurnsSkipped, 0) << "a ball standing still is not flying level";
    EXPECT_GE(bot->longestTurn, 3.f);

    bot->skipAfter = 1e6f;  // no skip until the next shot's ball flies level
    ASSERT_TRUE(RunUntil(5.f, [&] { return ActiveBalls() == 0; }));  // the recall is over
    ASSERT_TRUE(RunUntil(5.f, [&] { return ActiveBalls() > 0; }));
    Run(0.2f);
    ball = launcher->balls[0].Get();
    ball->rb->SetPosition({0.f, 2.f});
    ball->rb->SetVelocity({10.f, 0.f});  // level between the side walls
    bot->skipAfter = 3.f;
    ASSERT_TRUE(RunUntil(5.f, [&] { return bot->turnsSkipped > 1; }));
    EXPECT_EQ(bot->flatTurnsSkipped, 1);
}

TEST_F(BallsTest, TwoTenBallBurstsRelaunchEveryBonusBallFromTheLatestBrick) {
    StartLevel(3);
    Shoot(Above(0.3f, 3));
    Run(0.5f);
    const Vec3 first{-1.f, 1.f, 0}, second{1.5f, 2.f, 0};
    BallLauncher::OnAdd10Ball.Invoke(first);
    ASSERT_EQ(launcher->AddedBall.size(), 10u);
    Run(kFrame);
    BallLauncher::OnAdd10Ball.Invoke(second);
    ASSERT_EQ(launcher->AddedBall.size(), 20u);
    EXPECT_EQ(launcher->BallCount(), 23);
    for (auto& b : launcher->AddedBall) {
        EXPECT_EQ(b->transform()->position().xy(), second.xy());
        EXPECT_TRUE(b->gameObject()->activeSelf());
        EXPECT_EQ(b->gameObject()->name(), "Ball Addddddd");
    }
    // They burst away from the launcher, which lies below the brick.
    Run(0.1f);
    for (auto& b : launcher->AddedBall) EXPECT_GT(b->rb->velocity().y, 0.f);
    // The end of the turn takes them out again.
    launcher->OnAllBallReturn();
    EXPECT_EQ(launcher->BallCount(), 3);
    EXPECT_TRUE(launcher->AddedBall.empty());
}

TEST_F(BallsTest, HundredBallsTurnEndsTheGameOneSecondLater) {
    Prefs::SetInt("Ball100Mode", 3);
    GameCoreManager::SetGAMESTATE(GameState::INIT_100BALLS);
    ASSERT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    ASSERT_EQ(launcher->BallCount(), 3);
    int turnEnds = 0;
    BallReturn::OnAllBallReturn += [&] { ++turnEnds; };
    Shoot(Above(-0.4f, 3));
    ASSERT_TRUE(RunUntil(6.f, [&] { return turnEnds > 0; }));
    EXPECT_EQ(Prefs::GetInt("Reward100"), 1);
    EXPECT_FALSE(launcher->ableToLaunch);
    Run(0.9f);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    Run(0.2f);
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::GAMEOVER);
}

TEST_F(BallsTest, ClassicRestartBeginsWithOneBallWhateverTheStoreHolds) {
    StartClassic();
    for (int i = 0; i < 6; ++i) launcher->SpawnBall(false);
    Prefs::SetInt("TotalBall", 7);
    Shoot(Above(0.2f, 3));
    Run(0.2f);
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    GameCoreManager::instance->RestartEvent();
    EXPECT_EQ(GameCoreManager::GAMESTATE(), GameState::PLAY);
    EXPECT_EQ(launcher->BallCount(), 1);
    EXPECT_TRUE(launcher->ableToLaunch);
    EXPECT_EQ(Prefs::GetInt("TotalBall"), 1);  // wiped to 0, then a game starts with 1
    Run(1.f);
    EXPECT_EQ(ActiveBalls(), 0);  // the old launch sequence fired nothing more
}

TEST_F(BallsTest, BlackHolesPassABallOnOnceEveryHalfSecond) {
    eng::GameObject* boardObj = scene->CreateObject("Board");
    boardObj->SetActive(false);  // only its hole list is needed
    auto* board = boardObj->AddComponent<BlockSpawner>();
    BlockSpawner::instance = board;
    std::vector<Item*> holes;
    for (Vec3 p : {Vec3{-1, 1, 0}, Vec3{1, 2, 0}, Vec3{0, 3, 0}}) {
        eng::GameObject* go = scene->CreateObject("Hole");
        go->transform()->SetPosition(p);
        holes.push_back(go->AddComponent<Item>());
        board->allHoles.emplace_back(holes.back());
    }
    StartLevel(1);
    Shoot(Above(3, 0.2f));
    Ball* ball = launcher->balls[0].Get();
    auto at = [&] { return ball->transform()->position().xy(); };

    ball->OnInBlackHole(holes[0]);
    EXPECT_EQ(at(), (Vec2{1, 2}));
    ball->OnInBlackHole(holes[1]);  // within half a second: no second jump
    EXPECT_EQ(at(), (Vec2{1, 2}));
    Run(0.55f);
    Vec2 before = at();
    ball->OnInBlackHole(holes[2]);  // a third hole pairs with nothing
    EXPECT_EQ(at(), before);
    Run(0.55f);
    ball->OnInBlackHole(holes[1]);
    EXPECT_EQ(at(), (Vec2{-1, 1}));
    // Switched off during the wait, it comes back able to jump.
    ball->gameObject()->SetActive(false);
    ball->gameObject()->SetActive(true);
    ball->OnInBlackHole(holes[0]);
    EXPECT_EQ(at(), (Vec2{1, 2}));
}

TEST_F(BallsTest, ARestartLeavesNothingOfTheOldTurnInTheNewGame) {
    StartClassic();
    int skips = 0;
    BallLauncher::OnSkipTurn += [&] { ++skips; };

    // Restarted while the launch sequence waits after the only ball.
    Shoot(Above(0.3f, 3));
    GameCoreManager::instance->RestartEvent();
    Run(0.5f);
    EXPECT_TRUE(Shown(launcher->ballLauncherSpr));
    EXPECT_FALSE(launcher->launchAllBall);
    EXPECT_TRUE(launcher->ableToLaunch);

    // Restarted while a skip calls the balls back: the old turn's end never arrives.
    Shoot(Above(0.3f, 3));
    Run(0.6f);
    launcher->Skip();
    GameCoreManager::instance->RestartEvent();
    Run(2.f);
    EXPECT_EQ(skips, 0);
    EXPECT_EQ(ActiveBalls(), 0);
    // The new game's ball flies and comes back as usual.
    int turnEnds = 0;
    BallReturn::OnAllBallReturn += [&] { ++turnEnds; };
    Shoot(Above(0.9f, 3));
    EXPECT_TRUE(RunUntil(5.f, [&] { return turnEnds > 0; }));
}

TEST_F(BallsTest, AMarkerStillFlyingWhenTheNextTurnStartsIsNotReusedHalfWay) {
    StartLevel(2);
    Ball* a = launcher->balls[0].Get();
    Ball* b = launcher->balls[1].Get();
    float ly = LauncherPos().y;
    auto land = [&](Ball* ball, float x) {
        ball->gameObject()->SetActive(true);
        ball->transform()->SetPosition({x, ly - 0.05f, 0});
        floor->OnBallReturn(ball);
    };
    launcher->launchAllBall = false;
    land(a, -2.f);
    land(b, 2.f);  // last of the turn: its marker flies 4 units, for 0.8 s
    ASSERT_TRUE(launcher->ableToLaunch);
    Run(0.1f);

    // The next launch clears the markers; the new turn's first ball lands at once.
    BallLauncher::OnLaunchBall.Invoke();
    land(a, 1.f);
    ReturnBall* first = floor->fistBall.Get();
    ASSERT_NE(first, nullptr);
    Run(1.f);
    ASSERT_TRUE(floor->fistBall);
    EXPECT_NEAR(first->transform()->position().x, 1.f, 1e-4f);
    EXPECT_NEAR(first->transform()->localScale().x, 0.2f, 1e-4f);
}

// The whole game scene, as the program builds it.
class BallsSceneTest : public ::testing::Test {
protected:
    game::testing::GameSceneRig rig;
    std::unique_ptr<eng::Scene>& scene = rig.scene;
};

TEST_F(BallsSceneTest, LauncherStandsOnTheFloorOfTheLaidOutFieldFromTheFirstFrame) {
    ASSERT_NE(BallLauncher::instance, nullptr);
    ASSERT_NE(BallReturn::instance, nullptr);
    // Still in the menus: no game has placed the launcher yet.
    ASSERT_EQ(GameCoreManager::GAMESTATE(), GameState::IDLE);
    EXPECT_NEAR(BallLauncher::instance->transform()->position().y,
                BallReturn::instance->transform()->position().y + 0.15f, 1e-4f);
}

TEST_F(BallsSceneTest, NothingFiresOnceABrickHasReachedTheGameOverLine) {
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    scene->Frame(kFrame);
    BallLauncher* launcher = BallLauncher::instance;
    ASSERT_TRUE(launcher->ableToLaunch);
    auto* line =
        BlockSpawner::instance->gameOverDetector->gameObject()->GetComponent<GameOverDetector>();
    ASSERT_NE(line, nullptr);
    line->isGameOver = true;  // a brick has just touched the line; the end is 0.4 s away

    int launches = 0;
    BallLauncher::OnLaunchBall += [&] { ++launches; };
    launcher->worldPosition = launcher->transform()->position() + Vec3{0.5f, 3, 0};
    launcher->StartDrag();
    launcher->OnDrag();
    launcher->EndDrag();
    EXPECT_EQ(launches, 0);
    EXPECT_TRUE(launcher->ableToLaunch);
    EXPECT_FALSE(launcher->dottedLine->gameObject()->activeInHierarchy());

    // Play going on again (a continue) arms the line and the launcher fires.
    GameCoreManager::SetGAMESTATE(GameState::GAMEOVER);
    GameCoreManager::SetGAMESTATE(GameState::PLAY);
    launcher->StartDrag();
    launcher->OnDrag();
    launcher->EndDrag();
    EXPECT_EQ(launches, 1);
}

TEST_F(BallsSceneTest, AutoPlayerWithOneBallGoesForAnExtraBallInTheOpen) {
    GameCoreManager::SetGAMESTATE(GameState::INIT_CLASSIC);
    scene->Frame(kFrame);
    BallLauncher* launcher = BallLauncher::instance;
    ASSERT_EQ(launcher->BallCount(), 1);
    // Clear the first row but its extra ball, and put that off to one side, well away from
    // the launcher's straight-up line.
    ItemBall* extra = nullptr;
    for (auto& ref : BlockSpawner::instance->itemSpawned) {
        Item* it = ref.Get();
        if (!it || !it->gameObject()->activeInHierarchy()) continue;
        if (auto* ball = dynamic_cast<ItemBall*>(it))
            extra = ball;
        else
            it->ReturnToPool();
    }
    ASSERT_NE(extra, nullptr);
    const Vec3 from = launcher->transform()->position();
    extra->transform()->SetPosition({from.x + 1.6f, from.y + 3.2f, 0});
    scene->Frame(kFrame);

    auto* bot = launcher->gameObject()->AddComponent<AutoPlayer>();
    bot->turnLimit = 1;
    for (int i = 0; i < 60 * 20 && !bot->finished(); ++i) scene->Frame(kFrame);
    ASSERT_TRUE(bot->finished());
    // The collected ball joins at the end of the turn (the item itself, back in the pool, may
    // already stand in the next row).
    EXPECT_EQ(launcher->BallCount(), 2);
}
