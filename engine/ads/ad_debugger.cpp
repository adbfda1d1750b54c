/*
 * Shows a text report in a panel and keeps it current by calling the report function again at
 * intervals. Open builds the panel and fills it once; Update then counts unscaled time towards the
 * next refresh and watches for Escape. The button and the key both end in Close, which reports
 * back to the opener at most once.
 */
#include "engine/ads/ad_debugger.h"

#include "engine/core/guarded_call.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_objects.h"

namespace engine {
namespace {

constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.7f};
constexpr Color kPanel{0.97f, 0.97f, 0.99f, 1.0f};
constexpr Color kInk{0.15f, 0.15f, 0.2f, 1.0f};
constexpr Color kButton{0.3f, 0.45f, 0.85f, 1.0f};

}  // namespace

AdDebugger* AdDebugger::Open(std::function<std::string()> report, std::function<void()> closed) {
  GameObject* root = UI::MakeOverlayCanvas("[AdDebugger]", kSortOrder);
  AdDebugger* panel = root->AddComponent<AdDebugger>();
  panel->report_ = std::move(report);
  panel->closed_ = std::move(closed);

  UI::MakeBox("Backdrop", root, {8000.0f, 8000.0f}, {}, kBackdrop);
  GameObject* box = UI::MakeBox("Panel", root, {600.0f, 900.0f}, {}, kPanel);
  Text* title = UI::MakeLabel("Title", box, {560.0f, 60.0f}, {0.0f, 400.0f, 0.0f}, 34, "Mediation debugger");
  title->fontStyle = FontStyle::Bold;
  title->SetColor(kInk);
  Text* text = UI::MakeLabel("Report", box, {560.0f, 680.0f}, {0.0f, 20.0f, 0.0f}, 20, "");
  text->alignment = TextAnchor::UpperLeft;
  text->SetColor(kInk);
  panel->text_ = text;

  Ref<AdDebugger> self(panel);
  GameObject* close = UI::MakeBox("Close", box, {220.0f, 72.0f}, {0.0f, -390.0f, 0.0f}, kButton);
  close->AddComponent<Button>()->onClick.AddListener([self] {
    if (AdDebugger* p = self.get()) p->Close();
  });
  UI::MakeLabel("Text", close, {220.0f, 72.0f}, {}, 28, "Close");
  // Filled here so the panel does not stay blank for the first refresh interval.
  if (panel->report_) GuardedCall([&] { text->SetText(panel->report_()); });
  return panel;
}

// done_ makes a second call do nothing. The panel is hidden before closed_ runs, so the callback
// finds it already inactive.
void AdDebugger::Close() {
  if (done_) return;
  done_ = true;
  gameObject()->SetActive(false);
  Destroy(gameObject());
  if (closed_) GuardedCall(closed_);
}

void AdDebugger::Update() {
  Runtime* runtime = Runtime::Current();
  if (runtime && runtime->input().keyDown(Key::Escape)) {
    Close();
    return;
  }
  sinceRefresh_ += Time::unscaledDeltaTime();
  if (sinceRefresh_ < kRefreshSeconds) return;
  // The excess is dropped, not carried over: with frames of 0.1 s the report refreshes every third
  // frame, at 0.3 s.
  sinceRefresh_ = 0.0f;
  if (Text* text = text_.get(); text && report_) GuardedCall([&] { text->SetText(report_()); });
}

}  // namespace engine
