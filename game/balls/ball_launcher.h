// BallLauncher: the player's hand. Owns the balls of the running game, reads the pointer while
// a game is in PLAY, draws the aiming line (a dotted line to the first thing the aim ray hits,
// a short reflected line and a ghost ball there), fires every ball one after another on
// release, shows the ball count, gives the speed-up signal, adds bonus balls, spawns the
// falling extra-ball tokens and performs the skip that calls all flying balls back.
// A component on the launcher object at the bottom of the field; its position is the launch
// point.
#pragma once
#include <vector>

#include "engine/physics/raycast_hit_2d.h"
#include "engine/pool/template.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/scene/math.h"
#include "engine/scene/scene.h"

namespace eng {
class SpriteRenderer;
class TextRenderer;
class ParticleSystem;
}  // namespace eng

namespace game {

class Ball;
class FakeBall;
class Item;
class BlockSpawner;

class BallLauncher : public eng::Component {
public:
    static inline BallLauncher* instance = nullptr;

    // Set in the scene. Each renderer sits on an object of its own (a child of the launcher):
    // hiding one switches that object off.
    eng::SpriteRenderer* ballLauncherSpr = nullptr;  // the ball resting on the launcher
    eng::SpriteRenderer* dottedLine = nullptr;       // main aiming line, pivot at the launcher
    eng::SpriteRenderer* subDottedLine = nullptr;    // reflected line from the hit point
    eng::SpriteRenderer* subLauncher = nullptr;      // ghost ball at the hit point
    eng::SpriteRenderer* arrowLauncher = nullptr;    // arrow along the aim
    eng::TextRenderer* ballCountTxt = nullptr;       // "x" + count
    BlockSpawner* blockSpawner = nullptr;
    eng::Template ballTemplate;      // builds a Ball
    eng::Template fakeBallTemplate;  // builds a FakeBall
    std::vector<eng::Sprite> sprites;  // one per ball skin
    eng::ParticleSystem* ballLaucherParitcle = nullptr;  // played when a game is set up
    float dotSize = 0.5f;
    float delayLauchBalls = 0.15f;

    // State.
    std::vector<eng::Ref<Ball>> balls;  // all balls of the game, in launch order
    std::vector<eng::Ref<FakeBall>> fakeBalls;
    std::vector<eng::Ref<Ball>> AddedBall;  // bonus balls of this turn (also in balls)
    bool ableToLaunch = false;
    bool breakBall = false;
    bool dragStarted = false;
    bool launchAllBall = false;
    bool addball = false;
    int ballName = 1;
    int ballTextValue = 0;
    eng::Vec3 endDragPosition{};
    eng::Vec3 worldPosition{};
    eng::RaycastHit2D hit{};
    float speedUpTimer = 0;

    static inline bool speedUp = true;
    static inline int collectedBallCount = 0;
    static inline int ballLevelMode = 0;

    static inline eng::Hook<> OnPreLaunch;
    static inline eng::Hook<> OnLaunchBall;
    static inline eng::Hook<> OnSkipTurn;
    static inline eng::Hook<> OnSpeedUp;
    static inline eng::Hook<> OnAdd100Ball;
    static inline eng::Hook<eng::Vec3> OnAdd10Ball;

    // Sets up the balls for a new game of this play mode.
    void Init(int modePlay);
    // Adds one (inactive) ball to the game.
    void SpawnBall(bool bonusBall);
    // Recalls every flying ball and ends the turn.
    void Skip();
    // True from a skip until its recall has ended the turn: no new shot may start meanwhile
    // (the recall would switch off the balls of that shot as they fly).
    bool Recalling() const { return IsInvoking("SkipTurn"); }
    // Drops an extra-ball token for a collected ball item.
    void SpawnFakeBall(Item* itBall, eng::Vec3 point);
    // The three pointer phases; the frame tick calls them with worldPosition set.
    void StartDrag();
    void OnDrag();
    void EndDrag();
    // A brick has reached the game-over line and the game is about to end.
    bool GameOverPending() const;
    // Hides the arrow, both aiming lines and the ghost ball at the hit point.
    void HideAim();
    // The launch sequence.
    eng::Routine LaunchBalls();
    // Gives every ball back to the pool and empties the ball set; a launch sequence or a
    // skip of the game being left ends with it.
    void RecycleBall();
    // Ball count from the store.
    void SetBallCountTxt();
    // End of a turn (all balls back, or the skip finished).
    void OnAllBallReturn();
    void Creat100Ball();
    void Creat10Ball(eng::Vec3 posAdd);
    void OnSelectBall();
    // Number of entries in the ball set.
    int BallCount() const { return static_cast<int>(balls.size()); }
    // The sprite of the selected skin (a plain circle when the set is empty).
    eng::Sprite SkinSprite() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: leave no static pointer or hook behind.
    ~BallLauncher() override { BallLauncher::OnDestroy(); }

    // Shows or hides a renderer by switching its object on or off.
    static void ShowRenderer(eng::SpriteRenderer* r, bool show);

private:
    void Release(eng::Vec3 worldPos);
    void Aim(eng::Vec3 aim);
    std::vector<std::pair<eng::Hook<>*, eng::HookId>> subscriptions_;
    eng::HookId add10Sub_ = 0;
    eng::RoutineId launchRoutine_ = 0;
};

// The sprite of skin index among sprites, clamped into range.
eng::Sprite SkinOf(const std::vector<eng::Sprite>& sprites, int index);

}  // namespace game
