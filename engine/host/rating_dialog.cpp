/*
 * Builds a two-button question on its own canvas and reports the player's choice. Show builds the
 * objects, a button press or a direct call ends in Answer, and Answer tears them down before it
 * calls the handler. root_ is the one open-or-closed state: Show acts only without it, Answer only
 * with it.
 */
#include "engine/host/rating_dialog.h"

#include "engine/app/app_info.h"
#include "engine/core/guarded_call.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_objects.h"

namespace engine {
namespace {

constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kPanel{0.99f, 0.97f, 0.93f, 1.0f};
constexpr Color kInk{0.22f, 0.2f, 0.25f, 1.0f};
constexpr Color kRate{0.2f, 0.68f, 0.38f, 1.0f};
constexpr Color kLater{0.62f, 0.62f, 0.66f, 1.0f};

}  // namespace

RatingDialog::RatingDialog(AnswerHandler onAnswer) : onAnswer_(std::move(onAnswer)) {}

RatingDialog::~RatingDialog() {
  // Expires the token before the objects go, so a button listener that still runs afterwards finds
  // it gone and does not touch the destroyed dialog.
  token_.reset();
  if (GameObject* root = root_.get()) Destroy(root);
}

void RatingDialog::Show() {
  if (visible()) return;
  Build();
  ++timesShown_;
  Log::Info("Host: rating prompt shown");
}

void RatingDialog::Build() {
  GameObject* root = UI::MakeOverlayCanvas("[RatingDialog]", kSortOrder);

  // Covers any screen and takes every press that misses the panel's buttons.
  UI::MakeBox("Backdrop", root, {8000.0f, 8000.0f}, {}, kBackdrop);
  GameObject* panel = UI::MakeBox("Panel", root, {540.0f, 430.0f}, {}, kPanel);

  Text* title = UI::MakeLabel("Title", panel, {480.0f, 70.0f}, {0.0f, 140.0f}, 38,
                      "Enjoying " + AppInfo::productName() + "?");
  title->fontStyle = FontStyle::Bold;
  title->SetColor(kInk);
  Text* message = UI::MakeLabel("Message", panel, {470.0f, 140.0f}, {0.0f, 35.0f}, 27,
                        "If you have fun playing, please take a moment to rate the game. "
                        "It really helps us make it better!");
  message->SetColor(kInk);
  message_ = message;

  std::weak_ptr<int> alive = token_;
  auto button = [&](const char* name, float x, Color color, const char* caption, RatingAnswer answer) {
    GameObject* obj = UI::MakeBox(name, panel, {220.0f, 84.0f}, {x, -135.0f, 0.0f}, color);
    Button* b = obj->AddComponent<Button>();
    b->onClick.AddListener([this, alive, answer] {
      // The listener holds a plain this, so it may call Answer only while the dialog's token
      // lives.
      if (!alive.expired()) Answer(answer);
    });
    Text* text = UI::MakeLabel("Text", obj, {220.0f, 84.0f}, {}, 30, caption);
    text->fontStyle = FontStyle::Bold;
    return b;
  };
  // The x values lie 250 apart and each button is 220 wide, which leaves a gap of 30.
  later_ = button("LaterButton", -125.0f, kLater, "Not now", RatingAnswer::Later);
  rate_ = button("RateButton", 125.0f, kRate, "Rate now", RatingAnswer::Rate);
  root_ = root;
}

void RatingDialog::Answer(RatingAnswer answer) {
  GameObject* root = root_.get();
  if (!root || answer == RatingAnswer::None) return;
  Destroy(root);
  // Cleared before the handler runs: visible() is then already false, so the handler can call
  // Show() again, and a second press stops at the check above.
  root_ = ObjectRef();
  lastAnswer_ = answer;
  Log::Info(answer == RatingAnswer::Rate ? "Host: rating prompt answered: rate now"
                                         : "Host: rating prompt answered: not now");
  if (onAnswer_) GuardedCall([&] { onAnswer_(answer); });
}

}  // namespace engine
