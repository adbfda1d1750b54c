// TipsManager: the short tip toast for network errors and server tips. One instance for the
// run (a second one destroys itself at creation); TipsManager::instance reaches it.
//
//   TipsManager::ShowTips(s)      static: shows s on the instance (logged when there is none)
//   instance->ShowTip(s)          dropped while a tip is showing (not queued); otherwise: the
//                                 background becomes 900 wide and 100 high, or 200 when the
//                                 text's font size times its character count exceeds the
//                                 background's width; it fades in (0.3 s, background to 0.8,
//                                 text to 1), starts fading out at 1 s (0.3 s) and is then hidden
//   _tips, _tipsFather            the text and its background (the text is drawn inside it,
//                                 shrunk to fit); _tipIsPlaying
// Runs on unscaled time.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class TipsManager : public engine::Behaviour<TipsManager> {
 public:
  static constexpr float kWidth = 900.0f;
  static constexpr float kBaseHeight = 100.0f;
  static constexpr float kFadeIn = 0.3f;
  static constexpr float kFadeOutAt = 1.0f;
  static constexpr float kFadeOut = 0.3f;
  static constexpr float kBackgroundAlpha = 0.8f;

  static inline TipsManager* instance = nullptr;

  engine::Text* _tips = nullptr;
  engine::Image* _tipsFather = nullptr;
  bool _tipIsPlaying = false;

  static void ShowTips(const std::string& s);
  void ShowTip(const std::string& s);

  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
