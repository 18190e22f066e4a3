// AutoPlayer: the --autoplay bot. While a game is in PLAY and the launcher may fire, it looks
// at the field through the aim ray, picks a shot and plays it through the launcher's own drag
// path (StartDrag, OnDrag, EndDrag), so every turn exercises the real code. It counts the
// turns it has played and can stop after a number of them.
#pragma once
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"

namespace game {

class BallLauncher;

class AutoPlayer : public eng::Component {
public:
    static inline AutoPlayer* instance = nullptr;

    BallLauncher* launcher = nullptr;  // the launcher on the same object when not set
    int turnLimit = 0;                 // stop after this many turns (0: no end)
    float thinkTime = 0.35f;           // seconds of game time before each shot
    float skipAfter = 40.f;            // a turn running longer than this is skipped
    int candidates = 29;               // aim directions tried per shot

    // A lost game is restarted a second later, so a long run goes on across games.
    bool restartOnGameOver = false;

    int turnsPlayed = 0;
    int shotsFired = 0;
    int gamesLost = 0;
    bool gameEnded = false;  // the game reached GAMEOVER while the bot played (and stays over)

    // True once the turn limit is reached or the game has ended for good.
    bool finished() const { return gameEnded || (turnLimit > 0 && turnsPlayed >= turnLimit); }
    // The direction (unit vector) the bot would fire now.
    eng::Vec2 ChooseDirection() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: leave no static pointer or hook behind.
    ~AutoPlayer() override { AutoPlayer::OnDestroy(); }

private:
    float Score(eng::Vec2 origin, eng::Vec2 dir) const;
    enum class Phase { Waiting, Pressed, Dragged };
    Phase phase_ = Phase::Waiting;
    float wait_ = 0;
    float turnTime_ = 0;
    eng::Vec3 aim_{};
    eng::HookId returnSub_ = 0, skipSub_ = 0, overSub_ = 0;
};

}  // namespace game
