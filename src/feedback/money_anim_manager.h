// MoneyAnimManager: floating "+N" coin texts.
//
//   ShowMoney(obj, startOffset, endOffset, duration)   obj shows at startOffset with its parent
//                        text's colour at alpha 0; after DelayShowTime it moves to endOffset and
//                        fades in over Duration (inEase), then fades out over Duration (outEase)
//                        and hides; duration is not used
//   ShowGetMoney(start, end, duration)   the same for m_GetMoney
//   ShowAddMoney(num)    "+num" on m_HomeMoney (home -> homeStartPos to homeEndPos) while the home
//                        screen shows, else on m_Money (allStartPos to allEndPos)
//   ShowDoubleMoney(num) "+num" on m_GetMoney (startPos -> endPos) and m_Money (all...)
//   m_HomeShown          tells whether the home screen shows (scene; false when unset)
// At creation m_Money and m_GetMoney are hidden; disabling the manager stops and hides them.
// The texts are weak: one destroyed before the manager (scene teardown) is skipped.
#pragma once

#include <functional>

#include "core/mono_singleton.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {
class Text;
}

class MoneyAnimManager : public Toolkit::MonoSingleton<MoneyAnimManager> {
 public:
  static inline float DelayShowTime = 1.0f;

  float Duration = 1.0f;
  engine::Vec3 startPos, endPos, allStartPos, allEndPos;
  engine::Vec3 homeStartPos{-220.0f, 0.0f, 0.0f};
  engine::Vec3 homeEndPos{-180.0f, 0.0f, 0.0f};
  engine::Ease inEase = engine::Ease::OutQuart;
  engine::Ease outEase = engine::Ease::InQuart;
  engine::Ref<engine::Text> m_GetMoney;
  engine::Ref<engine::Text> m_Money;
  engine::Ref<engine::Text> m_HomeMoney;
  bool m_isTween = false;
  std::function<bool()> m_HomeShown;

  void ShowAddMoney(int num);
  void ShowDoubleMoney(int num);
  void ShowGetMoney(engine::Vec3 startOffset, engine::Vec3 endOffset, float duration);
  void ShowMoney(engine::Text* obj, engine::Vec3 startOffset, engine::Vec3 endOffset, float duration);

  void OnDisable() override;

 protected:
  void OnAwake() override;
};
