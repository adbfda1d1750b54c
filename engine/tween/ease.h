// engine/tween/ease: the standard (Penner) easing set.
//
//   engine::Ease                          Linear, In/Out/InOut x Sine Quad Cubic Quart Quint Expo Circ
//                                         Elastic Back Bounce
//   engine::EvaluateEase(ease, t)         eased value for t in 0..1 (0 at 0, 1 at 1)
//   engine::EvaluateEase(ease, t, overshootOrAmplitude, period)
//                                         Back: overshoot (default 1.70158);
//                                         Elastic: amplitude (default 1) and period (default 0.3,
//                                         0.45 for InOut); a value <= 0 picks the default
//   engine::EaseName(ease)                "OutQuad"
//   engine::ParseEase("OutQuad", out)     false (out unchanged) for an unknown name
#pragma once

#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = 0.0f, float period = 0.0f);
const char* EaseName(Ease ease);                    // the enumerator's name
bool ParseEase(std::string_view name, Ease& out);   // by enumerator name

}  // namespace engine
