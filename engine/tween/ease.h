// Easing curves: map a tween's linear progress (0 to 1) to the eased progress.
// Every curve gives exactly 0 at 0 and 1 at 1; back and elastic overshoot in between.
#pragma once

namespace eng {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};

// The eased progress for t in [0, 1]; t outside is clamped.
float EaseValue(Ease ease, float t);

}  // namespace eng
