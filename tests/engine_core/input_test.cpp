// Pointer, touch and key sampling, and input scripts, through real frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/log/log.h"

namespace {

using engine::Input;
using engine::Key;
using engine::PointerAction;
using engine::TouchPhase;

// Tests queue events on the runtime's input, call Step() and then read the static Input getters.
// What those getters show belongs to the frame last stepped, so a queued event has no effect until
// the next step.
class InputTest : public ::testing::Test {
 protected:
  engine::Input& in() { return rt.input(); }
  engine::Runtime rt;
};

// Follows one press through its phases, one step at a time, and checks the mouse button and touch
// 0 side by side, since both come from the same pointer.
TEST_F(InputTest, PointerActsAsTouchZeroWithPhases) {
  in().QueuePointer(PointerAction::Down, 10, 20);
  rt.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::mousePosition(), (engine::Vec2{10, 20}));

  in().QueuePointer(PointerAction::Move, 15, 20);
  // Two moves in one frame merge into one. The delta runs from the position of the previous frame
  // to the last move: (30, 25) minus (10, 20) gives (20, 5).
  in().QueuePointer(PointerAction::Move, 30, 25);
  rt.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vec2{20, 5}));

  // A step with nothing queued makes the held touch Stationary with a zero delta, so the movement
  // of the last frame is not reported twice.
  rt.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (engine::Vec2{0, 0}));

  in().QueuePointer(PointerAction::Up, 30, 25);
  rt.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The ended touch can still be read during the frame of its release. It leaves the list with the
  // next step, together with the button-up flag.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  rt.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), (engine::Vec2{30, 25}));  // last known position

  // Hovering moves the pointer without a touch; a cancel ends a press.
  in().QueuePointer(PointerAction::Move, 5, 5);
  rt.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  in().QueuePointer(PointerAction::Down, 5, 5);
  rt.Step();
  in().QueuePointer(PointerAction::Cancel, 5, 5);
  rt.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

// If a press and its release were applied in one frame, the held state would never be seen. The
// release is therefore held back a frame and later events wait behind it, so four queued events
// fill four frames.
TEST_F(InputTest, AQuickClickIsSeenOverTwoFrames) {
  in().QueuePointer(PointerAction::Down, 1, 1);
  in().QueuePointer(PointerAction::Up, 2, 2);
  in().QueuePointer(PointerAction::Down, 3, 3);  // a second click behind it
  in().QueuePointer(PointerAction::Up, 3, 3);
  struct Frame {
    bool down, held, up;
    TouchPhase phase;
  };
  const Frame expected[] = {
      {true, true, false, TouchPhase::Began},
      {false, false, true, TouchPhase::Ended},
      {true, true, false, TouchPhase::Began},
      {false, false, true, TouchPhase::Ended},
  };
  for (const Frame& f : expected) {
    rt.Step();
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
    EXPECT_EQ(Input::GetMouseButton(0), f.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
    // Checked as a hard stop because GetTouch(0) is read next. The count stays at 1 through the
    // release frames too, as an ended touch is still listed.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, f.phase);
  }
  rt.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, KeysPressedAndReleasedInOneFrame) {
  in().QueueKey(Key::Left, true);
  in().QueueKey(Key::Left, false);
  in().QueueKey(Key::A, true);
  rt.Step();
  EXPECT_TRUE(Input::GetKeyDown(Key::Left));
  EXPECT_TRUE(Input::GetKey(Key::Left));
  EXPECT_FALSE(Input::GetKeyUp(Key::Left));
  EXPECT_FALSE(Input::GetKeyDown(Key::A));  // queued behind the held-back release
  rt.Step();
  EXPECT_FALSE(Input::GetKeyDown(Key::Left));
  // The release held back from the first frame and the press of another key share this frame. The
  // wait separates a press from its own release, not one key from another.
  EXPECT_TRUE(Input::GetKeyUp(Key::Left));
  EXPECT_TRUE(Input::GetKeyDown(Key::A));
  rt.Step();
  EXPECT_FALSE(Input::GetKeyUp(Key::Left));
  EXPECT_TRUE(Input::GetKey(Key::A));
  EXPECT_FALSE(Input::GetKeyDown(Key::A));
  Input::SetMultiTouchEnabled(false);
  EXPECT_FALSE(Input::multiTouchEnabled());
}

// Names match in either case, as "left", "Escape", "z" and "Q" show. An unknown or empty name
// gives Key::None and no error.
TEST(KeyNames, KnownNamesAndLetters) {
  EXPECT_EQ(engine::KeyFromName("left"), Key::Left);
  EXPECT_EQ(engine::KeyFromName("Escape"), Key::Escape);
  EXPECT_EQ(engine::KeyFromName("z"), Key::Z);
  EXPECT_EQ(engine::KeyFromName("Q"), Key::Q);
  EXPECT_EQ(engine::KeyFromName("f1"), Key::None);
  EXPECT_EQ(engine::KeyFromName(""), Key::None);
}

TEST(InputScriptParse, GoodLinesCommentsAndBadLines) {
  std::vector<std::string> errors;
  // The handler writes into a local vector by reference, so it has to be unsubscribed before that
  // vector goes away. Other log levels are passed over.
  int sub = engine::Log::Subscribe([&](engine::LogLevel level, const std::string& text) {
    if (level == engine::LogLevel::Error) errors.push_back(text);
  });
  const std::string text =
      "# a replay\n"
      "0.5 down 0.5 0.25   # press\n"
      "\n"
      "0.6 move 0.55 0.3\n"
      "0.7 up 0.55 0.3\n"
      "0.2 key left\n"
      "1 screenshot out/shot one.png\n"
      "2 quit\n"
      "abc down 0.1 0.1\n"      // 9: bad time
      "1 down 0.1\n"            // 10: missing Y
      "1 down 1.5 0.1\n"        // 11: outside the viewport
      "1 key f13\n"             // 12: unknown key
      "1 jump 0 0\n"            // 13: unknown command
      "1 screenshot\n"          // 14: no file
      "-1 quit\n"               // 15: negative time
      "1 quit now\n"            // 16: extra argument
      "0.7 key space\r\n";      // 17: CRLF line, same time as the up: stays after it
  // A bad line is logged and skipped while parsing goes on, so the good line after eight bad ones
  // still has to arrive.
  engine::InputScript script = engine::InputScript::Parse(text);
  engine::Log::Unsubscribe(sub);

  using K = engine::ScriptEvent::Kind;
  // A flat copy of the event fields under test. Fields a command does not use are expected to hold
  // zero, Key::None or an empty string.
  struct Want {
    double time;
    K kind;
    float x, y;
    Key key;
    std::string file;
  };
  // Events come out ordered by time, not by their place in the text: "0.2 key left" is the fifth
  // event line but comes first here. Equal times keep their text order, so the key at 0.7 follows
  // the up. The screenshot name runs to the end of its line, spaces included.
  const std::vector<Want> want = {
      {0.2, K::Key, 0, 0, Key::Left, ""},         {0.5, K::Down, 0.5f, 0.25f, Key::None, ""},
      {0.6, K::Move, 0.55f, 0.3f, Key::None, ""}, {0.7, K::Up, 0.55f, 0.3f, Key::None, ""},
      {0.7, K::Key, 0, 0, Key::Space, ""},        {1.0, K::Screenshot, 0, 0, Key::None, "out/shot one.png"},
      {2.0, K::Quit, 0, 0, Key::None, ""},
  };
  ASSERT_EQ(script.events.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const auto& e = script.events[i];
    EXPECT_DOUBLE_EQ(e.time, want[i].time) << i;
    EXPECT_EQ(e.kind, want[i].kind) << i;
    EXPECT_FLOAT_EQ(e.x, want[i].x) << i;
    EXPECT_FLOAT_EQ(e.y, want[i].y) << i;
    EXPECT_EQ(e.key, want[i].key) << i;
    EXPECT_EQ(e.file, want[i].file) << i;
  }
  ASSERT_EQ(errors.size(), 8u);
  for (int line = 9; line <= 16; ++line)
    EXPECT_NE(errors[static_cast<std::size_t>(line - 9)].find("line " + std::to_string(line) + ":"), std::string::npos)
        << errors[static_cast<std::size_t>(line - 9)];
  EXPECT_FALSE(engine::InputScript::Load("/nonexistent/script.txt").has_value());
}

TEST(InputScriptPlayer, FeedsEventsByTheTimeTheFrameReaches) {
  // Frames of 0.02 seconds make the arrival frames computable, and the 400 by 800 screen turns the
  // script's fractions into pixels: 0.5 of 400 and 0.25 of 800 both give 200.
  engine::RuntimeOptions o;
  o.fixedFrameTime = 0.02f;
  o.screenWidth = 400;
  o.screenHeight = 800;
  engine::Runtime rt(o);
  engine::InputScript script = engine::InputScript::Parse(
      "0.05 down 0.5 0.25\n"
      "0.05 up 0.5 0.25\n"
      "0.06 key escape\n"
      "0.1 screenshot a.png\n"
      "0.2 quit\n");
  std::vector<std::pair<int, std::string>> shots;
  // The player is tied to the runtime on construction and needs no further call from the test. At
  // a screenshot the frame counter has not yet moved on: it reads 4 for the shot at 0.1, so one is
  // added to name frame 5.
  engine::InputScriptPlayer player(rt, script, [&](const std::string& f) { shots.emplace_back(rt.frameCount + 1, f); });
  std::vector<int> downs;
  std::vector<int> ups;
  std::vector<int> escapes;
  // By this phase the counter and the sampled input both belong to the current frame, so the
  // recorded numbers need no correction.
  rt.AddHook(engine::Phase::PreUpdate, [&] {
    if (Input::GetMouseButtonDown(0)) {
      downs.push_back(rt.frameCount);
      EXPECT_EQ(Input::mousePosition(), (engine::Vec2{200, 200}));
    }
    if (Input::GetMouseButtonUp(0)) ups.push_back(rt.frameCount);
    if (Input::GetKeyDown(Key::Escape)) escapes.push_back(rt.frameCount);
  });
  // The 1000 is an upper bound. The quit at 0.2 seconds ends the run in frame 10, as 10 times 0.02
  // is 0.2.
  rt.RunFrames(1000);
  // Frame 3 reaches 0.06: the down and the key arrive then; the up and key release wait a frame.
  EXPECT_EQ(downs, std::vector<int>{3});
  EXPECT_EQ(ups, std::vector<int>{4});
  // Escape is queued behind the up that waits for frame 4, so it is seen in that frame as well.
  EXPECT_EQ(escapes, std::vector<int>{4});
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0], (std::pair<int, std::string>{5, "a.png"}));
  EXPECT_EQ(rt.frameCount, 10);
  EXPECT_TRUE(rt.quitting);
  EXPECT_TRUE(player.finished());
}

// Notes the application notices in the order they arrive.
class NoticeLog : public engine::Behaviour<NoticeLog> {
 public:
  // Borrowed from the test, which sets it right after adding the component. The notice methods use
  // it unchecked, so it has to be set before the first notice and outlive the component.
  std::vector<std::string>* notices = nullptr;
  void OnApplicationFocus(bool focused) override { notices->push_back(focused ? "focus" : "unfocus"); }
  void OnApplicationPause(bool paused) override { notices->push_back(paused ? "pause" : "resume"); }
};

TEST(InputScriptPlayer, BackgroundForegroundAndHostMessagesAsAPhoneSendsThem) {
  std::vector<std::string> errors;
  const int sub = engine::Log::Subscribe([&](engine::LogLevel level, const std::string& text) {
    if (level == engine::LogLevel::Error) errors.push_back(text);
  });
  engine::InputScript script = engine::InputScript::Parse(
      "0.05 background\n"
      "0.1 foreground\n"
      "0.1 host DataTrackingManager NativeTrackEvent {\"eventName\": \"a b\"}\n"
      "0.2 host Hub Ping\n"
      "1 background now\n"  // 5: extra argument
      "1 host Hub\n");      // 6: no method
  // The errors are collected from parsing alone; what the runtime logs later is not counted.
  engine::Log::Unsubscribe(sub);
  ASSERT_EQ(script.events.size(), 4u);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("line 5:"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("line 6:"), std::string::npos) << errors[1];

  engine::RuntimeOptions o;
  o.fixedFrameTime = 0.02f;
  engine::Runtime rt(o);
  std::vector<std::string> notices;
  engine::CreateObject("Watcher")->AddComponent<NoticeLog>()->notices = &notices;
  std::vector<engine::ScriptEvent> messages;
  // The screenshot callback is left empty, as this script takes none. The message handler also
  // writes to notices, so one list shows how messages and application notices interleave.
  engine::InputScriptPlayer player(rt, script, {}, [&](const engine::ScriptEvent& e) {
    messages.push_back(e);
    notices.push_back("message");
  });
  // Twenty frames of 0.02 seconds reach 0.4, well past the last event at 0.2, so no quit command
  // is needed.
  rt.RunFrames(20);
  // Going to the background takes focus away before pausing, and coming back resumes before focus
  // returns. The first message shares the time 0.1 with the foreground command and stands after it
  // in the script, so it arrives after both of its notices.
  EXPECT_EQ(notices, (std::vector<std::string>{"unfocus", "pause", "resume", "focus", "message", "message"}));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].target, "DataTrackingManager");
  EXPECT_EQ(messages[0].method, "NativeTrackEvent");
  // The text is the rest of the line after the method, taken as it stands with its spaces and
  // quotes. Without any, as for Ping, it is empty and the command is still valid.
  EXPECT_EQ(messages[0].text, "{\"eventName\": \"a b\"}");
  EXPECT_EQ(messages[1].text, "");
}

}  // namespace
