// engine/input/input_script: replays a text input script through the frames.
//
//   TIME down X Y | TIME move X Y | TIME up X Y   primary pointer and touch 0
//   TIME key NAME                                 pressed and released
//   TIME screenshot FILE                          calls the screenshot handler
//   TIME quit                                     ends the run
//   TIME background | TIME foreground             the application loses focus and is paused /
//                                                 is resumed and regains focus, as a phone app
//                                                 sent to the background and brought back
//   TIME host OBJECT METHOD TEXT                  the host application's message to a scene
//                                                 object (TEXT: the rest of the line), handed to
//                                                 the player's host-message handler
// TIME is game time in seconds since start (unscaled, so a time scale of 0 does not stall a
// script); an event is fed in the frame that reaches its time. X, Y are viewport coordinates
// 0..1 from the bottom left, turned into screen pixels. '#' starts a comment. Bad lines are
// logged with their number and skipped.
//
//   auto script = engine::InputScript::Parse(text);  // or Load(path)
//   engine::InputScriptPlayer player(runtime, script, onScreenshot);  // hooks Phase::Input
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine {

class Runtime;

struct ScriptEvent {
  enum class Kind { Down, Move, Up, Key, Screenshot, Quit, Background, Foreground, HostMessage };
  double time = 0.0;
  Kind kind = Kind::Move;
  float x = 0.0f;
  float y = 0.0f;
  Key key = Key::None;
  std::string file;
  std::string target;  // host message: object name, method name and text
  std::string method;
  std::string text;
};

struct InputScript {
  std::vector<ScriptEvent> events;  // sorted by time, stable
  static InputScript Parse(const std::string& text);
  static std::optional<InputScript> Load(const std::string& path);  // nullopt: file unreadable
};

class InputScriptPlayer {
 public:
  using HostMessageHandler = std::function<void(const ScriptEvent&)>;
  // Without a host-message handler, host lines are logged as a warning and skipped.
  InputScriptPlayer(Runtime& runtime, InputScript script, std::function<void(const std::string&)> onScreenshot,
                    HostMessageHandler onHostMessage = {});
  ~InputScriptPlayer();
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;
  bool finished() const { return next_ >= script_.events.size(); }

 private:
  void Feed();
  Runtime& runtime_;
  InputScript script_;
  std::function<void(const std::string&)> onScreenshot_;
  HostMessageHandler onHostMessage_;
  std::size_t next_ = 0;
  int hook_ = 0;
};

}  // namespace engine
