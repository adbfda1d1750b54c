// GameShow: base of the shooter's panels. Opening and closing tween each item between its
// shown ("start") and hidden ("end") value; the callback runs when the last item is done.
//
//   Init()                  Out(), then Hide(): inactive, every item hidden
//   In(), Out()             every item jumps to its shown / hidden value
//   Show(), Hide()          activate / deactivate the panel's object
//   Open(callBack, dealy)   Refresh(); m_Dealy = dealy; FadeIn(callBack)
//   Close(callBack, dealy)  m_Dealy = dealy; FadeOut(callBack)
//   FadeIn, FadeOut         the opening and the closing (an opening while opening, or a closing
//                           while closing, is dropped with its callback)
//   Refresh()               nothing here; panels update their contents
//   UnlockSkin(type)        Refresh() when shown
//   Tweener(), UIState()    an animation runs; the panel counts as shown
// Items: ShowMoveObject (local position), ShowAphlaObject (image colour / text alpha; closing
// starts 0.2 s late), ShowScaleObject (local scale, in-out-back / in-back). Items without an
// object are skipped.
#pragma once

#include <functional>
#include <vector>

#include "core/skin_type.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

// Shows or hides obj when it is there and not so already (panels' optional parts).
inline void SetActive(engine::GameObject* obj, bool active) {
  if (obj && obj->activeSelf() != active) obj->SetActive(active);
}

struct ShowMoveObject {
  engine::GameObject* m_Object = nullptr;
  engine::Vec3 m_StartValue;   // local position when shown
  engine::Vec3 m_EndValue;     // local position when hidden
  float m_Time = 0.0f;
  float m_Delay = 0.0f;
};

struct ShowAphlaObject {
  engine::GameObject* m_Object = nullptr;
  engine::Color m_StartColor;  // colour when shown
  engine::Color m_EndColor;    // colour when hidden
  float m_Time = 0.0f;
  float m_Delay = 0.0f;
};

struct ShowScaleObject {
  engine::GameObject* m_Object = nullptr;
  engine::Vec3 m_StartScale;   // scale when shown
  engine::Vec3 m_EndScale;     // scale when hidden
  float m_Time = 0.0f;
  float m_Delay = 0.0f;
};

class GameShow : public engine::Component {
 public:
  using CallBack = std::function<void()>;

  float m_Dealy = 0.0f;                         // extra delay of the current animation
  engine::Vec3 m_Position;                      // resting position, taken at creation
  std::vector<ShowMoveObject> m_ShowList;
  std::vector<ShowAphlaObject> m_ShowAphlaList;
  std::vector<ShowScaleObject> m_ShowScaleList;
  CallBack m_FadeInCallBack;
  CallBack m_FadeOutCallBack;
  engine::Ease m_inEase = engine::Ease::OutQuad;
  engine::Ease m_outEase = engine::Ease::InQuad;

  bool Tweener() const { return tweener_; }
  bool UIState() const { return uiState_; }

  void Awake() override;

  virtual void Init();
  virtual void In();
  virtual void Out();
  virtual void FadeIn(CallBack callBack);
  virtual void FadeOut(CallBack callBack);
  virtual void Show();
  virtual void Hide();
  virtual void Open(CallBack callBack, float dealy);
  virtual void Close(CallBack callBack, float dealy);
  virtual void Refresh() {}
  virtual void UnlockSkin(SkinType type);

 protected:
  bool tweener_ = false;
  bool uiState_ = false;

 private:
  void StartTimer(float seconds, std::function<void()> done);
  void SetItems(bool shown);     // every item jumps to its shown / hidden value
  float TweenItems(bool shown);  // tweens every item; answers when the last one is done
};
