// SoundBank: every sound of the game, synthesized once per run and shared by the scenes.
// Short, soft and distinct: frequent sounds (brick hits, clicks) are the shortest, the
// countdown clock and the reward sound are seamless loops, each praise has its own phrase.
#pragma once
#include <vector>

#include "engine/audio/audio_clip.h"

namespace game {

struct SoundBank {
    // The clips of the sound manager.
    eng::AudioClipPtr onhitBlockClip;     // brick hit: a short wooden tok
    eng::AudioClipPtr bombClip;           // brick explosion: a dull thump with grit
    eng::AudioClipPtr startClip;          // game start: a rising major arpeggio
    eng::AudioClipPtr touchSpikeClip;     // the bottom line touched: a falling buzz
    eng::AudioClipPtr onhitItemBallClip;  // extra ball taken: an upward bloop
    eng::AudioClipPtr showStarClip;       // result star: a high sparkle
    eng::AudioClipPtr onClickButton;      // button press: a tiny click
    eng::AudioClipPtr levelClear;         // level cleared: a short fanfare
    eng::AudioClipPtr laserSound;         // laser hitting: a quick zap
    eng::AudioClipPtr levelFaild;         // level failed: a falling minor phrase
    eng::AudioClipPtr thunderClip;        // thunder: a crack and a rumble
    eng::AudioClipPtr claimRewardSound;   // reward being claimed: a coin jingle (loop)
    eng::AudioClipPtr warningClip;        // danger warning: a two-tone alert
    eng::AudioClipPtr blockProcessClip;   // rows move down: a soft low slide
    eng::AudioClipPtr blockBoomClip;      // brick burst: a bright pop
    eng::AudioClipPtr clockClip;          // countdown: tick and tock, one second (loop)
    // Praise phrases indexed by UserState: none for NONE, then GOOD ... YOUWIN.
    std::vector<eng::AudioClipPtr> txtEffectClips;

    // Clips of the channels whose sound is chosen with the scene.
    eng::AudioClipPtr metalHitClip;  // metal piece hit: a bright ting
    eng::AudioClipPtr laserFireClip;  // laser item firing: a long pew
    // Board items that throw a ball on.
    eng::AudioClipPtr shooterClip;    // cannon or spread shooter: a short pneumatic thump
    eng::AudioClipPtr blackHoleClip;  // a ball through a black hole: a falling whoosh

    // Built at the first call, the same clips afterwards.
    static const SoundBank& Get();
};

}  // namespace game
