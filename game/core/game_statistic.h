// GameStatistic: the statistics facade. Reads and writes the stored progress (coins, classic
// score and best, reward counters, today's score, the selected ball skin), keeps the counters
// that live only while the app runs (level and 100-balls scores, the level being played, the
// praise counter), raises one hook per kind of change and carries the tuning values.
// A component on the GameManager object; every operation is static.
#pragma once
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/hook.h"

namespace game {

class ServerProgress;

class GameStatistic : public eng::Component {
public:
    // Instance fields (scene settings carry the defaults below).
    int _100ballScore = 0;
    int currentLevel = 0;
    float dotballSpeed = 5.0f;
    float timeUIAnimation = 1.0f;
    float startVelocity = 10.0f;
    int stateScore = 0;

    // Static fields.
    static inline int scoreLevel = 0;
    static inline int timeContinuePlayClassicMode = 0;
    static inline int timeContinuePlayLevelMode = 0;
    static inline int tntPrice = 200;
    static inline int lazePrice = 100;
    static inline int _100Price = 100;
    static inline int thunderPrice = 100;
    static inline int barPrice = 100;

    // Where logged-in values live; null keeps everything in the store.
    static inline ServerProgress* serverProgress = nullptr;

    // Hooks.
    static inline eng::Hook<> OnCoinChange;
    static inline eng::Hook<> OnClassicScoreChange;
    static inline eng::Hook<> OnNewBestClassic;
    static inline eng::Hook<> On100BallScoreChange;
    static inline eng::Hook<> OnUseThunder;
    static inline eng::Hook<> OnBallChange;
    static inline eng::Hook<> OnLevelScoreChange;
    static inline eng::Hook<> OnSelectBall;
    static inline eng::Hook<> OnLevelChange;
    static inline eng::Hook<> actionScoreToday;

    void Awake() override;
    void OnDestroy() override;
    // A scene torn down as a whole skips OnDestroy: leave no static pointer or hook behind.
    ~GameStatistic() override { GameStatistic::OnDestroy(); }

    // Coins (absolute values: callers add and subtract themselves).
    static int CurrentCoin();
    static void SetCoin(int value);

    // Classic score: SetClassicScore adds value to the stored score.
    static int CurrentClassicScore();
    static void SetClassicScore(int value);
    static int CurrentBestClassicScore();
    static void SetNewBest();

    // 100-balls score (not stored).
    static int Mode100Score();
    static void Set100BallScore(int value);

    // Level being played; writing raises OnLevelChange.
    static int CurrentLevel();
    static void SetCurrentLevel(int level);
    static void SetLevelScore(bool reset);
    // The stored ball count of a level plus valueAdd; writes nothing, raises OnBallChange.
    static int SetCurrentBallLevel(int level, int valueAdd);

    // Reward counters (no hook).
    static int CurrentReward();
    static void SetReward(bool reset);
    static int Current100Reward();
    static void SetReward100(bool reset);

    // Today's score; writing raises actionScoreToday.
    static int todaySavedScore();
    static void SetTodaySavedScore(int value);

    // Selected ball skin.
    static int CurrentBall();
    static void SetCurrentBall(int value);

    // Thunder counter: adds count to the stored counter.
    static int CurrentThunder();
    static void ThunderCountChange(int count);

    // Praise counter of the turn.
    static void PlayState(bool reset);

    // Tuning reads.
    static float StartVelocity();
    static float DotballSpeed();
    static float TimeUIAnimation();

    // The component that holds the instance fields (a detached default one when the scene has
    // none, so the static operations always work).
    static GameStatistic& Self();

private:
    static inline GameStatistic* instance = nullptr;
    static bool UsesServer();
    friend struct GameStatisticReset;
};

}  // namespace game
