/*
 * Runs floating coin texts as tween chains: a text is placed, moved and faded in after a delay,
 * then faded out and deactivated. The add, double and get calls choose the text and its offsets
 * and all end in ShowMoney, which first stops what still runs on the same text, so the latest call
 * wins. Disabling the manager stops and hides m_Money and m_GetMoney; the home text is not part of
 * that.
 */
#include "feedback/money_anim_manager.h"

#include <string>

#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace {

void Hide(engine::Text* text) {
  if (text && text->gameObject()->activeSelf()) text->gameObject()->SetActive(false);
}

// Both targets must be killed: ShowMoney starts the move on the game object but the fade on the
// text component.
void Stop(engine::Text* text) {
  if (!text) return;
  engine::DOTween::Kill(text->gameObject());
  engine::DOTween::Kill(static_cast<const engine::Component*>(text));
}

}  // namespace

void MoneyAnimManager::OnAwake() {
  Hide(m_Money.get());
  Hide(m_GetMoney.get());
}

void MoneyAnimManager::OnDisable() {
  for (engine::Text* text : {m_Money.get(), m_GetMoney.get()}) {
    Stop(text);
    Hide(text);
  }
}

void MoneyAnimManager::ShowMoney(engine::Text* obj, engine::Vec3 startOffset, engine::Vec3 endOffset, float /*duration*/) {
  if (!obj) return;
  Stop(obj);
  engine::GameObject* go = obj->gameObject();
  go->SetActive(true);
  go->transform.localPosition = startOffset;
  engine::Color colour = obj->color();
  if (engine::GameObject* parent = go->parent())
    if (auto* parentText = parent->GetComponent<engine::Text>()) colour = parentText->color();
  // The object is already active during the delay, so zero alpha is what keeps the text unseen
  // until the fade begins.
  colour.a = 0.0f;
  obj->SetColor(colour);
  m_isTween = true;
  engine::DOLocalMove(go, endOffset, Duration).SetDelay(DelayShowTime);
  engine::Ref<MoneyAnimManager> self(this);
  const float duration = Duration;
  const engine::Ease out = outEase;
  // The fade-out starts when the fade-in completes: with a delay of 1 and a Duration of 1 the text
  // is fully visible at 2 s and hidden at 3 s.
  engine::DOFade(obj, 1.0f, Duration).SetEase(inEase).SetDelay(DelayShowTime).OnComplete([obj, self, duration, out] {
    engine::DOFade(obj, 0.0f, duration).SetEase(out).OnComplete([obj, self] {
      obj->gameObject()->SetActive(false);
      if (MoneyAnimManager* manager = self.get()) manager->m_isTween = false;
    });
  });
}

void MoneyAnimManager::ShowGetMoney(engine::Vec3 startOffset, engine::Vec3 endOffset, float duration) {
  ShowMoney(m_GetMoney.get(), startOffset, endOffset, duration);
}

void MoneyAnimManager::ShowAddMoney(int num) {
  const std::string text = "+" + std::to_string(num);
  // An unset m_HomeShown is tested first because calling an empty std::function throws.
  if (m_HomeShown && m_HomeShown()) {
    if (m_HomeMoney) m_HomeMoney->SetText(text);
    ShowMoney(m_HomeMoney.get(), homeStartPos, homeEndPos, Duration);
    return;
  }
  if (m_Money) m_Money->SetText(text);
  ShowMoney(m_Money.get(), allStartPos, allEndPos, Duration);
}

void MoneyAnimManager::ShowDoubleMoney(int num) {
  const std::string text = "+" + std::to_string(num);
  if (m_GetMoney) m_GetMoney->SetText(text);
  if (m_Money) m_Money->SetText(text);
  ShowMoney(m_GetMoney.get(), startPos, endPos, Duration);
  ShowMoney(m_Money.get(), allStartPos, allEndPos, Duration);
}
