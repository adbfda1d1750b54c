/*
 * Runs a ticker of payout messages built from a comma-separated name list. StartShowTips shuffles
 * and stacks them and starts ShowRoutine, which shows the top message through ShowTop, waits,
 * hides the panel for a random gap and repeats until the stack is empty. Awake must come first: it
 * loads the names and records the resting position and colour that the animations return to.
 */
#include "reward/ui/pao_ma_deng_manager.h"

#include <algorithm>
#include <optional>

#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

void PaoMaDengManager::Awake() {
  if (Instance && Instance != this) engine::Destroy(Instance->gameObject());
  Instance = this;
  if (obj) obj->SetActive(false);
  if (tips) {
    tipsOldPos = tips->transform().localPosition;
    tipsOldColor = tips->color();
  }
  const std::optional<std::string> names = engine::Resources::LoadText(kNamesPath);
  // A missing resource leaves an empty list, whose single empty entry Push drops.
  nameAsset = names.value_or("");
}

void PaoMaDengManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PaoMaDengManager::RemapReferences(const engine::CloneMap& map) {
  tips = map.Map(tips);
  obj = map.Map(obj);
}

std::vector<std::string> PaoMaDengManager::Entries() const {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = nameAsset.find(',', start);
    std::string entry = nameAsset.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // A trailing line break of the file is no part of the last entry.
    while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\r')) entry.pop_back();
    entries.push_back(std::move(entry));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  // After a closing comma the last piece is empty and stays so: "A,B," gives two messages, and
  // Push discards the rest.
  for (std::size_t i = 0; i + 1 < entries.size(); ++i)
    entries[i] = "用户" + entries[i] + "提现" + std::to_string(cashLimit) + "元成功";
  return entries;
}

void PaoMaDengManager::StartShowTips() {
  std::vector<std::string> entries = Entries();
  const int count = static_cast<int>(entries.size());
  // Relies on Range leaving out its upper bound, since count would index past the end.
  for (int i = 0; i + 1 < count; ++i) std::swap(entries[static_cast<std::size_t>(i)],
                                                entries[static_cast<std::size_t>(engine::Random::Range(0, count))]);
  for (const std::string& entry : entries) Push(entry);
  isShowPaMaDeng = true;
  if (obj) obj->SetActive(true);
  // Stops an earlier run first, so that two routines do not pop the same stack.
  StopCoroutine("show");
  StartCoroutine("show", ShowRoutine());
}

void PaoMaDengManager::ShowTips(const std::string& str) {
  // Unlike Push, this accepts duplicates and empty texts. A message added while the last one is
  // still on display keeps ShowRoutine going.
  if (tipsStack.empty() && isShowPaMaDeng && obj) obj->SetActive(true);
  tipsStack.push_back(str);
}

void PaoMaDengManager::Push(const std::string& text) {
  if (text.empty() || std::find(tipsStack.begin(), tipsStack.end(), text) != tipsStack.end()) return;
  tipsStack.push_back(text);
}

void PaoMaDengManager::ShowTop() {
  // Taken from the back, so the newest message comes first; it is removed even without a text
  // widget, which lets the loop drain.
  const std::string text = tipsStack.back();
  tipsStack.pop_back();
  if (!tips) return;
  tips->SetText(text);
  // The move is bound to the object and the fade to the text, so both are killed before the start
  // values are set.
  engine::DOTween::Kill(tips->gameObject());
  engine::DOTween::Kill(tips);
  tips->transform().localPosition = tipsOldPos - engine::Vec3{0.0f, downDis, 0.0f};
  engine::DOLocalMove(tips->gameObject(), tipsOldPos, kEnterSeconds).SetUpdate(true);
  engine::Color start = tipsOldColor;
  start.a = alphaStart;
  tips->SetColor(start);
  engine::DOColor(tips, tipsOldColor, kEnterSeconds).SetUpdate(true);
}

engine::Routine PaoMaDengManager::ShowRoutine() {
  while (isShowPaMaDeng && !tipsStack.empty()) {
    ShowTop();
    co_await engine::SecondsRealtime(showInterval);
    if (obj) obj->SetActive(false);
    if (!tipsStack.empty()) {
      co_await engine::SecondsRealtime(engine::Random::Range(kMinGap, kMaxGap));
      // The flag is read again because it may have been cleared during the gap.
      if (isShowPaMaDeng && obj) obj->SetActive(true);
    }
  }
  isShowPaMaDeng = false;
}
