// engine/host/rating_dialog: the store-rating prompt of the desktop host, an in-game dialog.
//
// A panel on its own canvas above everything else (sortOrder kSortOrder): a dimmed backdrop that
// blocks the game below, a title, a message and the buttons "Rate now" and "Not now". It works
// headless as in a window: the buttons are clicked through the EventSystem, or Answer() is
// called. Answering closes the dialog and calls the answer handler. While it is open, another
// Show() does nothing.
//
//   engine::RatingDialog dialog(handler);   handler(RatingAnswer::Rate | Later)
//   dialog.Show(); dialog.visible(); dialog.Answer(RatingAnswer::Later);
//   dialog.root(), rateButton(), laterButton(), messageText()   the open dialog's parts
//   dialog.timesShown(), lastAnswer()
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace engine {

enum class RatingAnswer { None, Rate, Later };

class RatingDialog {
 public:
  using AnswerHandler = std::function<void(RatingAnswer)>;
  static constexpr int kSortOrder = 30000;

  explicit RatingDialog(AnswerHandler onAnswer = {});
  ~RatingDialog();  // closes an open dialog
  RatingDialog(const RatingDialog&) = delete;
  RatingDialog& operator=(const RatingDialog&) = delete;

  void Show();
  void Answer(RatingAnswer answer);  // as the buttons do; nothing when the dialog is closed
  bool visible() const { return root_.get() != nullptr; }

  GameObject* root() const { return root_.get(); }
  Button* rateButton() const { return rate_.get(); }
  Button* laterButton() const { return later_.get(); }
  Text* messageText() const { return message_.get(); }
  int timesShown() const { return timesShown_; }
  RatingAnswer lastAnswer() const { return lastAnswer_; }

 private:
  void Build();

  AnswerHandler onAnswer_;
  std::shared_ptr<int> token_ = std::make_shared<int>(0);  // button listeners hold it weakly
  ObjectRef root_;
  Ref<Button> rate_;
  Ref<Button> later_;
  Ref<Text> message_;
  int timesShown_ = 0;
  RatingAnswer lastAnswer_ = RatingAnswer::None;
};

}  // namespace engine
