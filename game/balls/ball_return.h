// BallReturn: the floor. Catches every ball that touches it, fixes the next launch point from
// the first ball to land, shows the return markers, counts the balls back and ends the turn
// when the last one is back; also counts the falling extra-ball tokens.
#pragma once
#include <vector>

#include "engine/pool/template.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/scene.h"

namespace game {

class BallLauncher;
class ReturnBall;
class Ball;
class FakeBall;

class BallReturn : public eng::Component {
public:
    static inline BallReturn* instance = nullptr;

    BallLauncher* ballLauncher = nullptr;  // set in the scene
    eng::Template ballAddObj;              // "+n" label shown where a token lands
    eng::Template fakeBall;                // return marker (ReturnBall)
    std::vector<eng::Ref<ReturnBall>> allReturnsBall;
    eng::Ref<ReturnBall> fistBall;

    static inline int totalBallReturn = 0;
    static inline eng::Hook<> OnAllBallReturn;

    // Gives every marker of this turn back to the pool.
    void ClearReturnBall();
    // What the floor does when a ball or a token arrives (the contact callbacks call these).
    void OnBallReturn(Ball* ball);
    void OnTokenReturn(FakeBall* token);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: leave no static pointer or hook behind.
    ~BallReturn() override { BallReturn::OnDestroy(); }
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnTriggerEnter2D(eng::Collider2D* other) override;

private:
    void EndOfTurn();
    std::vector<std::pair<eng::Hook<>*, eng::HookId>> subscriptions_;
};

}  // namespace game
