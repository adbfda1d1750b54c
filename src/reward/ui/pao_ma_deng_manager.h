// PaoMaDengManager: the marquee of recent cash-outs. The newest instance replaces an older one
// (whose object is destroyed); PaoMaDengManager::Instance.
//
//   StartShowTips()    the packaged "name" text split at commas; each entry but the last becomes
//                      "用户" + entry + "提现" + cashLimit + "元成功"; shuffled; pushed onto the
//                      stack (a text already on it is skipped); the routine shows them one by one:
//                      the text rises downDis units into place and fades in (0.2 s), stays
//                      showInterval seconds, the container hides, and after a random 0.5 to 2.2 s
//                      the next one shows. Ends when the stack is empty or showing is switched off.
//   ShowTips(str)      pushes str (and shows the container when the stack was empty and showing)
//   StopShowTips()     showing off; the routine ends at its next step
//   tips, obj          the text and the container; isShowPaMaDeng, cashLimit, tipsStack, ...
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}

class PaoMaDengManager : public engine::Behaviour<PaoMaDengManager> {
 public:
  static constexpr const char* kNamesPath = "name";
  static constexpr float kEnterSeconds = 0.2f;
  static constexpr float kMinGap = 0.5f;
  static constexpr float kMaxGap = 2.2f;

  static inline PaoMaDengManager* Instance = nullptr;

  engine::Text* tips = nullptr;
  engine::GameObject* obj = nullptr;
  bool isShowPaMaDeng = false;
  int cashLimit = 100;
  std::vector<std::string> tipsStack;  // the top is the back
  float showInterval = 4.0f;
  float showTimer = 0.0f;
  engine::Vec3 tipsOldPos;
  float downDis = 50.0f;
  float alphaStart = 0.2f;
  engine::Color tipsOldColor;
  std::string nameAsset;

  void Awake() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void StartShowTips();
  void ShowTips(const std::string& str);
  void StopShowTips() { isShowPaMaDeng = false; }
  // The marquee entries made from the name list (before shuffling).
  std::vector<std::string> Entries() const;

 private:
  void Push(const std::string& text);
  void ShowTop();
  engine::Routine ShowRoutine();
};
