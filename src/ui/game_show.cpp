/*
 * Runs every panel through the same open and close cycle, driven by two flags and three item
 * lists. Open refreshes the contents, jumps the items to their hidden values and tweens them to
 * the shown ones; Close tweens them back and then deactivates the object. TweenItems reports when
 * the slowest item ends, and StartTimer waits that long before the stored callback runs. uiState_
 * flips as an animation starts and tweener_ drops as it ends, so together they tell opening, open,
 * closing and closed apart.
 */
#include "ui/game_show.h"

#include <algorithm>
#include <utility>

#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// Applies a fade item's colour: an image takes the whole colour, a text only the alpha.
void ApplyColour(engine::GameObject* obj, const engine::Color& colour) {
  if (auto* image = obj->GetComponent<engine::Image>()) image->SetColor(colour);
  if (auto* text = obj->GetComponent<engine::Text>()) {
    engine::Color c = text->color();
    c.a = colour.a;
    text->SetColor(c);
  }
}

void TweenColour(engine::GameObject* obj, const engine::Color& colour, float time, float delay, engine::Ease ease) {
  if (auto* image = obj->GetComponent<engine::Image>())
    engine::DOColor(image, colour, time).SetEase(ease).SetDelay(delay);
  if (auto* text = obj->GetComponent<engine::Text>())
    engine::DOFade(text, colour.a, time).SetEase(ease).SetDelay(delay);
}

}  // namespace

void GameShow::Awake() { m_Position = transform().localPosition; }

void GameShow::Init() {
  Out();
  Hide();
}

void GameShow::In() { SetItems(true); }

void GameShow::Out() { SetItems(false); }

void GameShow::SetItems(bool shown) {
  for (const auto& item : m_ShowList)
    if (item.m_Object) item.m_Object->transform.localPosition = shown ? item.m_StartValue : item.m_EndValue;
  for (const auto& item : m_ShowAphlaList)
    if (item.m_Object) ApplyColour(item.m_Object, shown ? item.m_StartColor : item.m_EndColor);
  for (const auto& item : m_ShowScaleList)
    if (item.m_Object) item.m_Object->transform.localScale = shown ? item.m_StartScale : item.m_EndScale;
}

void GameShow::Show() { gameObject()->SetActive(true); }

void GameShow::Hide() { gameObject()->SetActive(false); }

void GameShow::Open(CallBack callBack, float dealy) {
  // Refresh and the new m_Dealy take effect even when FadeIn then drops the call because an
  // opening is already running.
  Refresh();
  m_Dealy = dealy;
  FadeIn(std::move(callBack));
}

void GameShow::Close(CallBack callBack, float dealy) {
  m_Dealy = dealy;
  FadeOut(std::move(callBack));
}

void GameShow::UnlockSkin(SkinType /*type*/) {
  if (uiState_) Refresh();
}

// The timer is a tween of the panel to m_Position, where it already rests, so nothing visibly
// moves. A panel placed elsewhere after Awake would be pulled back here.
void GameShow::StartTimer(float seconds, std::function<void()> done) {
  engine::DOLocalMove(gameObject(), m_Position, seconds).OnComplete(std::move(done));
}

// Returns the end time of the slowest item, or 0 without items. A fade item with m_Time 0.3 and
// m_Delay 0.1, closed with m_Dealy 0.5, starts at 0.1 + 0.2 + 0.5 = 0.8 s and ends at 1.1 s.
float GameShow::TweenItems(bool shown) {
  const float d = m_Dealy;
  const engine::Ease ease = shown ? m_inEase : m_outEase;
  // The fade of a closing starts 0.2 s late.
  const float fadeDelay = shown ? 0.0f : 0.2f;
  float t = 0.0f;
  for (const auto& item : m_ShowList) {
    if (!item.m_Object) continue;
    engine::DOLocalMove(item.m_Object, shown ? item.m_StartValue : item.m_EndValue, item.m_Time)
        .SetEase(ease)
        .SetDelay(item.m_Delay + d);
    t = std::max(t, item.m_Time + item.m_Delay + d);
  }
  for (const auto& item : m_ShowAphlaList) {
    if (!item.m_Object) continue;
    TweenColour(item.m_Object, shown ? item.m_StartColor : item.m_EndColor, item.m_Time, item.m_Delay + fadeDelay + d,
                ease);
    t = std::max(t, item.m_Time + item.m_Delay + fadeDelay + d);
  }
  for (const auto& item : m_ShowScaleList) {
    if (!item.m_Object) continue;
    engine::DOScale(item.m_Object, shown ? item.m_StartScale : item.m_EndScale, item.m_Time)
        .SetEase(shown ? engine::Ease::InOutBack : engine::Ease::InBack)
        .SetDelay(item.m_Delay + d);
    t = std::max(t, item.m_Time + item.m_Delay + d);
  }
  return t;
}

void GameShow::FadeIn(CallBack callBack) {
  if (tweener_ && uiState_) return;
  tweener_ = true;
  uiState_ = true;
  // Items take their hidden values before the object is activated, so the panel cannot appear
  // fully shown first.
  Out();
  Show();
  m_FadeInCallBack = std::move(callBack);
  const float t = TweenItems(true);
  StartTimer(t, [this] {
    // The member and tweener_ are cleared before the call, because done may open or close this
    // panel again and set both anew; clearing them afterwards would wipe that new state.
    CallBack done = std::move(m_FadeInCallBack);
    m_FadeInCallBack = nullptr;
    tweener_ = false;
    if (done) done();
  });
}

void GameShow::FadeOut(CallBack callBack) {
  if (tweener_ && !uiState_) return;
  m_FadeOutCallBack = std::move(callBack);
  tweener_ = true;
  const float t = TweenItems(false);
  // From here the panel counts as not shown although it is still visible, so UnlockSkin no longer
  // refreshes it.
  uiState_ = false;
  StartTimer(t, [this] {
    CallBack done = std::move(m_FadeOutCallBack);
    m_FadeOutCallBack = nullptr;
    tweener_ = false;
    // Hidden before the callback, so a callback that opens this panel again keeps it shown.
    Hide();
    if (done) done();
  });
}
