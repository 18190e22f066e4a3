// AdsManager: the game's side of the ad networks. The screens ask here whether a rewarded video
// is loaded, ask for one to be shown (after setting `reward`, the purpose of the video) and ask
// for interstitials. The ad subsystem installs the back end that does the real work
// (AdsManager::backend); until one is installed no video is ever loaded, so the screens show
// their own "no ad available" notice, and interstitials are only logged.
#pragma once
#include <cstdint>

namespace game {

// The pending purpose of the next rewarded video.
enum class RewardType : std::int32_t {
    ContinuePlayClassic = 0,
    ContinuePlayLevel = 1,
    Bonus10Star = 2,
    Bonus25Star = 3,
    Bonus30Star = 4,
    AdsToUnlockBall = 5,
    None = 6,
};

class AdsManager {
public:
    // What the ad subsystem provides.
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual bool IsRewardAdsLoaded() = 0;
        // Shows the loaded rewarded video; the reward for `reward` is granted when it is watched.
        virtual void ShowRewardedVideo() = 0;
        virtual void ShowInterstitialAd() = 0;
    };
    static inline Backend* backend = nullptr;  // not owned

    // The purpose of the next rewarded video (set just before asking for it).
    static inline RewardType reward = RewardType::None;

    // A rewarded video is loaded and can be shown now.
    static bool IsRewardAdsLoaded();
    // Shows the rewarded video for `reward`; false (and nothing shown) when none is loaded.
    static bool ShowRewardedVideo();
    // Asks for an interstitial; without a back end a log line says it was skipped.
    static void ShowInterstitialAd();

    // The text the screens show when no video is loaded.
    static constexpr const char* kNoAds = "Unfortunately, there are no ads available!!!";
};

}  // namespace game
