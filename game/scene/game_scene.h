// Assembles the one game scene: managers, field, launcher, board, templates and look.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Scene;
class GameObject;
}  // namespace eng

namespace game {

struct GameSceneOptions {
    std::string start;      // "", "classic", "level:N", "100balls": start at once
    bool autoplay = false;  // a bot plays every turn
    int turns = 0;          // with autoplay: how many turns to play (0: no end)
    bool checkConnection = false;  // run the internet check of the start screens
};

// The scene objects other builders hang their parts under.
struct GameSceneRoots {
    eng::GameObject* managers = nullptr;  // "GameManager": state machine, statistics, sound...
    eng::GameObject* field = nullptr;     // "Field": walls, floor, board, launcher
    eng::GameObject* canvas = nullptr;    // "Canvas": interface controls
};

// Builds everything into a fresh scene. Each subsystem has its own builder below, called in
// this order: core, field and board, balls, interface.
GameSceneRoots BuildGameScene(eng::Scene& scene, const GameSceneOptions& options);

// The game's part of the driver's state answer.
void DescribeGameState(nlohmann::ordered_json& out);
// Its interface part: "screens" (shown, in registration order), "screen" and "panel" (the front
// ones), "buttons" (every shown button and toggle: path, text, kind, interactable, covered).
void DescribeScreens(nlohmann::ordered_json& out);
// Its online part, "online": the log-in, the gifts, the requests in flight, the notice shown,
// the leaderboard rows shown and the calendar's month. Never a password or a token.
void DescribeOnline(nlohmann::ordered_json& out);

// The level being played: catalogue index, kind, bricks left, the star bar, stars.
nlohmann::ordered_json DescribeLevel();

// With autoplay and a number of turns: true once they are played (or the bot cannot go on).
bool AutoplayFinished();
// Rows the board has spawned in the current game (0 before the board exists).
int RowsSpawned();
// Turns the bot has played so far (0 without a bot).
int AutoplayTurns();
// Figures of the autoplay run so far (turns, simulated seconds, score...).
nlohmann::ordered_json AutoplaySummary();

}  // namespace game
