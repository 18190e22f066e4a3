// A scene with a camera, the state machine and the board as the game builds it, and helpers
// to lay bricks on cells, hit them and let time pass.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/log.h"
#include "engine/pool/pool.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/physics/collision_2d.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/store/prefs.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "game/board/block.h"
#include "game/board/block_spawner.h"
#include "game/board/item.h"
#include "game/board/saved_board_entry.h"
#include "game/core/game_core_manager.h"
#include "game/core/game_statistic.h"
#include "game/core/hash_const.h"
#include "game/scene/board_builder.h"
#include "game/scene/game_scene.h"

namespace game::testing {

// One step of a 60 Hz clock; the helpers below pass it to each scene frame they run, so waits in
// tests come out in whole frames.
constexpr float kFrame = 1.f / 60.f;

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::SetEcho(false);
        eng::Screen::Reset();
        scene = std::make_unique<eng::Scene>();
        scene->CreateObject("Main Camera")->AddComponent<eng::Camera>();
        GameSceneRoots roots;
        roots.managers = scene->CreateObject("GameManager");
        roots.managers->AddComponent<GameCoreManager>();
        roots.field = scene->CreateObject("Field");
        // Needs both roots filled in beforehand. The spawner is read from its static instance
        // right after, since the build hands nothing back here.
        BuildBoard(*scene, roots, {});
        board = BlockSpawner::instance;
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to
        // dereference a null board.
        ASSERT_NE(board, nullptr);
        floor = scene->CreateObject("Floor", roots.field);
        // The floor has to be wired before the first frame below, so that the hooks and field
        // set-up already find a bottom wall.
        board->bottomWall = floor->transform();
        scene->Frame(kFrame);  // first run: hooks, field set-up
        // The result is dropped on purpose: taking the log discards the set-up messages, so a
        // later Contains sees what the test itself caused.
        eng::Log::Take();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(kFrame);
    }
    // Runs frames until this much unscaled time has passed.
    void Advance(float seconds) {
        // The small slack absorbs rounding in the summed frame times, which could otherwise cost
        // one extra frame. Time passes in whole frames: at 1/60 s each, 0.43 s takes 26, because
        // 25 reach just 0.417 s.
        const double end = eng::Time::unscaledTime() + seconds - 1e-4;
        while (eng::Time::unscaledTime() < end) scene->Frame(kFrame);
    }

    float S() const { return board->BlockScale(); }
    float Pitch() const { return board->BlockScale() + board->Gap(); }
    // Rows count downwards from the height the board gives for the column, so row 2 lies two
    // pitches below row 0.
    eng::Vec3 Cell(int column, int row) const {
        eng::Vec3 p = board->GetPosition(column);
        p.y -= row * Pitch();
        return p;
    }

    // A classic brick on a cell, placed as the row step places one (entry, scale, shape).
    Block* PlaceBrick(int column, int row, int hits, int boom = 0) {
        return PlaceBrickAt(Cell(column, row), hits, boom);
    }
    Block* PlaceBrickAt(eng::Vec3 at, int hits, int boom = 0) {
        // The stored size doubles as the next free index: with three entries (0 to 2) the new
        // brick becomes number 3 and the size ends at 4.
        const int n = eng::Prefs::GetInt(HashConst::BlockSpawnedSize);
        SavedBoardEntry e(n);
        if (boom) e.SetInt(HashConst::BoomType, boom);
        eng::GameObject* go =
            eng::Pool::Spawn(board->blockTemplate, at, board->transform());
        go->transform()->SetLocalScale(S());
        auto* block = go->GetComponent<Block>();
        block->UpdateSprite(0);
        block->SetHits(hits);
        // The id ties the brick to its entry; tests look the entry up again through it.
        block->id = n;
        board->itemSpawned.emplace_back(block);
        // Position, row counter and shape are not written here, so a test that depends on one of
        // them stores it itself, as the continue test does with CurrentRow.
        e.SetInt(HashConst::BlockIDHit, hits);
        e.SetInt(HashConst::ItemType, 0);
        eng::Prefs::SetInt(HashConst::BlockSpawnedSize, n + 1);
        return block;
    }

    // Calls the collision handler directly with an empty collision, so a test needs neither a ball
    // nor a physics step to land a hit.
    static void Hit(Block* b) { b->OnCollisionEnter2D(eng::Collision2D{}); }
    static bool On(Item* it) { return it->gameObject()->activeInHierarchy(); }
    static int Score() { return GameStatistic::CurrentClassicScore(); }

    void Play() { GameCoreManager::SetGAMESTATE(GameState::PLAY); }

    // Owns the objects created in it. The raw pointers below are borrowed and must not be used
    // once the scene is destroyed.
    std::unique_ptr<eng::Scene> scene;
    BlockSpawner* board = nullptr;
    eng::GameObject* floor = nullptr;
};

}  // namespace game::testing
