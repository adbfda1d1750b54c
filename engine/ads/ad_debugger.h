// engine/ads/ad_debugger: the desktop ad network's mediation debugger, a panel above every ad
// that lists the network's settings and the state of each ad unit, refreshed while it is open.
// Closed by its button, or by Escape.
//
//   AdDebugger* panel = AdDebugger::Open(report, closed)   report() -> the text shown (lines);
//                                                          closed() once it closes
//   panel->Close(); panel->text()
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace engine {

class AdDebugger : public Behaviour<AdDebugger> {
 public:
  static constexpr int kSortOrder = 31500;
  static constexpr float kRefreshSeconds = 0.25f;  // unscaled

  static AdDebugger* Open(std::function<std::string()> report, std::function<void()> closed);
  void Close();
  Text* text() const { return text_.get(); }

  void Update() override;

 private:
  std::function<std::string()> report_;
  std::function<void()> closed_;
  bool done_ = false;
  Ref<Text> text_;
  float sinceRefresh_ = 0.0f;
};

}  // namespace engine
