// AutoPlayer: the --autoplay bot. While a game is in PLAY and the launcher may fire, it traces
// candidate shots through the field, picks the best and plays it through the launcher's own
// drag path (StartDrag, OnDrag, EndDrag), so every turn exercises the real code. It counts the
// turns it has played and can stop after a number of them.
//
// A shot is traced as the path of one ball: aim-layer ray casts (walls and bricks) widened by
// the ball's radius, reflected at each contact, for a bounded number of bounces. The path is
// scored by the bricks it meets (more for low bricks, which threaten the game-over line, and
// for bricks hit from above, where a ball that got behind the wall bounces many times) and by
// the extra-ball items it passes through (worth most while the bot has few balls). The trace
// only reads the board; it never moves or changes a piece.
#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"

namespace game {

class BallLauncher;
class Block;

class AutoPlayer : public eng::Component {
public:
    static inline AutoPlayer* instance = nullptr;

    BallLauncher* launcher = nullptr;  // the launcher on the same object when not set
    int turnLimit = 0;                 // stop after this many turns (0: no end)
    float thinkTime = 0.35f;           // seconds of game time before each shot
    float skipAfter = 40.f;            // a turn running longer than this is skipped
    int candidates = 61;               // evenly spread aim directions tried per shot
    int maxBounces = 24;               // contacts followed along a traced path

    // A lost game is restarted a second later, so a long run goes on across games.
    bool restartOnGameOver = false;

    int turnsPlayed = 0;
    int shotsFired = 0;
    int gamesLost = 0;
    bool gameEnded = false;  // the game reached GAMEOVER while the bot played (and stays over)
    // What a long run watches for: turns that ran past skipAfter and were skipped, the longest
    // turn (game seconds from the shot until every ball is back), and balls seen outside the
    // camera's view of the field (each ball counted once per turn).
    int turnsSkipped = 0;
    // Of those, the turns in which a ball still in flight was flying level (within 3 degrees of
    // the horizon): the flat flight that never comes down, as opposed to a ball left working on
    // the bricks from above.
    int flatTurnsSkipped = 0;
    float longestTurn = 0;
    int ballsOutsideField = 0;

    // What tracing one shot found.
    struct ShotTrace {
        float score = 0;
        int brickHits = 0;      // contacts with bricks along the path
        int itemsCollected = 0;  // extra-ball items the path passes through
        bool reachedTop = false;  // the path gets through to the space above the newest row
    };

    // True once the turn limit is reached or the game has ended for good.
    bool finished() const { return gameEnded || (turnLimit > 0 && turnsPlayed >= turnLimit); }
    // The direction (unit vector) the bot would fire now.
    eng::Vec2 ChooseDirection() const;
    // Traces one ball fired from origin along dir (a unit vector) and scores its path.
    ShotTrace Trace(eng::Vec2 origin, eng::Vec2 dir) const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: leave no static pointer or hook behind.
    ~AutoPlayer() override { AutoPlayer::OnDestroy(); }

private:
    // Field figures read once per decision.
    struct Target {
        eng::Vec2 centre;
        float reach = 0;  // a ball centre this close collects it
        bool extraBall = true;  // else a board item that strikes bricks (laser, thunder...)
    };
    struct Field {
        std::vector<Target> items;  // the extra-ball and striking items on the board
        std::vector<eng::Vec2> bricks;  // level mode: the bricks left, when few remain
        float ballRadius = 0;
        float floorY = 0;              // a path ends when it comes back down to here
        float topRowY = 0;             // centre height of the newest row
        float cell = 0.6f;             // distance between neighbouring rows
        float dangerY = 0;             // centre height of the game-over line
        int balls = 1;
        // What the traces have met so far: a wall, a brick or the boss (the board holds
        // still while they run).
        struct Met {
            const eng::GameObject* object;
            bool wall;
            Block* brick;
            bool boss;
        };
        mutable std::vector<Met> met;
        const Met& Classify(eng::GameObject* object) const;
    };
    Field ReadField() const;
    void WatchBalls();
    bool AnyBallFlyingLevel() const;
    ShotTrace Trace(eng::Vec2 origin, eng::Vec2 dir, const Field& field) const;

    enum class Phase { Waiting, Pressed, Dragged };
    Phase phase_ = Phase::Waiting;
    float wait_ = 0;
    float turnTime_ = 0;
    std::vector<bool> seenOutside_;  // by ball index, this turn
    eng::Vec3 aim_{};
    eng::HookId returnSub_ = 0, skipSub_ = 0, overSub_ = 0;
};

}  // namespace game
