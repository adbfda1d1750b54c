/*
 * Shows one short message at a time on a single persistent object. The static ShowTips passes the
 * text to the instance; ShowTip sizes the background and runs a tween sequence whose last callback
 * hides it again. That callback also clears _tipIsPlaying, which lets the next tip in.
 */
#include "reward/ui/tips_manager.h"

#include "engine/log/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" takes two bytes and
// counts as one.
int CharacterCount(const std::string& text) {
  int count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
  if (!graphic) return;
  engine::Color colour = graphic->color();
  colour.a = alpha;
  graphic->SetColor(colour);
}

}  // namespace

void TipsManager::Awake() {
  if (instance && instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  if (_tipsFather) _tipsFather->gameObject()->SetActive(false);
}

void TipsManager::OnDestroy() {
  // A duplicate destroyed by Awake must not clear the pointer to the surviving instance.
  if (instance == this) instance = nullptr;
}

void TipsManager::RemapReferences(const engine::CloneMap& map) {
  _tips = map.Map(_tips);
  _tipsFather = map.Map(_tipsFather);
}

void TipsManager::ShowTips(const std::string& s) {
  if (!instance) {
    engine::Log::Warning("TipsManager: no instance; tip not shown");
    return;
  }
  instance->ShowTip(s);
}

void TipsManager::ShowTip(const std::string& s) {
  if (_tipIsPlaying || !_tips || !_tipsFather) return;
  _tipIsPlaying = true;
  SetAlpha(_tipsFather, 0.0f);
  SetAlpha(_tips, 0.0f);
  _tips->SetText(s);

  float height = kBaseHeight;
  float workingFontSize = static_cast<float>(_tips->fontSize);
  const float characters = static_cast<float>(CharacterCount(s));
  engine::Transform& background = _tipsFather->transform();
  // Taking 900 off an ordinary font size turns the product negative, so the height doubles once at
  // most: size 40 with 30 characters needs 1200, more than 900, and gives 200.
  while (background.sizeDelta.x < workingFontSize * characters) {
    workingFontSize -= kWidth;
    height *= 2.0f;
  }
  background.sizeDelta = {kWidth, height};
  _tips->transform().sizeDelta = {kWidth - 40.0f, height - 16.0f};

  _tipsFather->gameObject()->SetActive(true);
  // The sequence may outlast the object, so the callback asks this Ref first and leaves when the
  // object is gone.
  engine::Ref<TipsManager> self(this);
  engine::DOTween::Kill(_tipsFather);
  engine::DOTween::Kill(_tips);
  engine::DOTween::Sequence()
      .Append(engine::DOFade(_tipsFather, kBackgroundAlpha, kFadeIn))
      .Join(engine::DOFade(_tips, 1.0f, kFadeIn))
      .Insert(kFadeOutAt, engine::DOFade(_tipsFather, 0.0f, kFadeOut))
      .AppendCallback([self] {
        TipsManager* tips = self.get();
        if (!tips) return;
        SetAlpha(tips->_tips, 0.0f);
        tips->_tipsFather->gameObject()->SetActive(false);
        tips->_tipIsPlaying = false;
      })
      .SetTarget(gameObject())
      .SetUpdate(true);
}
