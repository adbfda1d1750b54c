/*
 * Reads a script of timed input lines and plays it into a running game. Parse cuts the text into
 * lines, ParseLine turns each into a ScriptEvent or an error text, and the good events are sorted
 * by time. The player then hooks into the input phase, where Feed hands over the events that are
 * due: pointer and key events go to the Input queue, the others to the runtime or a handler. next_
 * only moves forward, so each event is fed once.
 */
#include "engine/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/runtime.h"
#include "engine/core/strings.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// The tokens are views into s, not copies. ParseLine depends on this when it works out where the
// rest of a line begins. Runs of blanks yield no empty tokens.
std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

bool ParseNumber(std::string_view text, double& out) {
  double v = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole token must be a number, so "1.5s" fails. The finite check is needed because
  // from_chars also accepts "inf" and "nan". out is left alone on failure.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Parses one non-empty line; returns an error text, or "" with ev filled.
std::string ParseLine(std::string_view line, ScriptEvent& ev) {
  std::vector<std::string_view> tok = Split(line);
  if (tok.size() < 2) return "expected TIME COMMAND";
  if (!ParseNumber(tok[0], ev.time) || ev.time < 0.0) return "bad time '" + LogExcerpt(tok[0]) + "'";
  std::string_view cmd = tok[1];
  if (cmd == "down" || cmd == "move" || cmd == "up") {
    if (tok.size() != 4) return "expected " + std::string(cmd) + " X Y";
    double x = 0.0;
    double y = 0.0;
    if (!ParseNumber(tok[2], x) || !ParseNumber(tok[3], y)) return "bad coordinates";
    if (x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0) return "coordinates outside 0..1";
    ev.kind = cmd == "down" ? ScriptEvent::Kind::Down : (cmd == "move" ? ScriptEvent::Kind::Move : ScriptEvent::Kind::Up);
    ev.x = static_cast<float>(x);
    ev.y = static_cast<float>(y);
    return {};
  }
  if (cmd == "key") {
    if (tok.size() != 3) return "expected key NAME";
    ev.kind = ScriptEvent::Kind::Key;
    ev.key = KeyFromName(tok[2]);
    if (ev.key == Key::None) return "unknown key '" + LogExcerpt(tok[2]) + "'";
    return {};
  }
  // The name starts where the command token ends inside the line, so it may contain blanks: in
  // "2.5 screenshot a b.png" the command starts at 4 and is 10 long, and the text from 14 on trims
  // to "a b.png".
  if (cmd == "screenshot") {
    // The file name is the rest of the line.
    std::string_view rest = Trim(line.substr(static_cast<std::size_t>(cmd.data() + cmd.size() - line.data())));
    if (rest.empty()) return "expected screenshot FILE";
    ev.kind = ScriptEvent::Kind::Screenshot;
    ev.file = std::string(rest);
    return {};
  }
  if (cmd == "quit" || cmd == "background" || cmd == "foreground") {
    if (tok.size() != 2) return std::string(cmd) + " takes no arguments";
    ev.kind = cmd == "quit" ? ScriptEvent::Kind::Quit
                            : (cmd == "background" ? ScriptEvent::Kind::Background : ScriptEvent::Kind::Foreground);
    return {};
  }
  if (cmd == "host") {
    if (tok.size() < 4) return "expected host OBJECT METHOD TEXT";
    // The text is the rest of the line after the method.
    const std::string_view method = tok[3];
    ev.kind = ScriptEvent::Kind::HostMessage;
    ev.target = std::string(tok[2]);
    ev.method = std::string(method);
    // Cut from the line rather than joined from tokens, so runs of blanks inside the text survive.
    ev.text = std::string(Trim(line.substr(static_cast<std::size_t>(method.data() + method.size() - line.data()))));
    return {};
  }
  return "unknown command '" + LogExcerpt(cmd) + "'";
}

}  // namespace

InputScript InputScript::Parse(const std::string& text) {
  InputScript script;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::string_view line(raw);
    // Cuts at the first '#' wherever it stands, so a file name or host text cannot contain one.
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    ScriptEvent ev;
    std::string error = ParseLine(line, ev);
    if (!error.empty()) {
      Log::Error("input script line " + std::to_string(number) + ": " + error + ": " + LogExcerpt(line));
      // ParseLine may have filled part of ev before it failed; the event is dropped as a whole.
      continue;
    }
    script.events.push_back(std::move(ev));
  }
  // Lines may be written out of order. Stability matters for equal times: a down and an up both at
  // 1.0 keep their written order.
  std::stable_sort(script.events.begin(), script.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Log::Error("input script: cannot read " + path);
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file inserts nothing here and ends as a script without events, not as nullopt.
  text << file.rdbuf();
  return Parse(text.str());
}

InputScriptPlayer::InputScriptPlayer(Runtime& runtime, InputScript script,
                                     std::function<void(const std::string&)> onScreenshot,
                                     HostMessageHandler onHostMessage)
    : runtime_(runtime),
      script_(std::move(script)),
      onScreenshot_(std::move(onScreenshot)),
      onHostMessage_(std::move(onHostMessage)) {
  // After the backend's own event pump, before sampling.
  hook_ = runtime_.AddHook(Phase::Input, [this] { Feed(); }, 100);
}

InputScriptPlayer::~InputScriptPlayer() {
  // Compares only the address, so a runtime that is no longer the current one is not called.
  if (Runtime::Current() == &runtime_) runtime_.RemoveHook(hook_);
}

void InputScriptPlayer::Feed() {
  // The margin absorbs rounding in the frame time: with 0.0999999 reached, an event at 0.1 is
  // still fed in this frame instead of one later.
  const double reach = runtime_.upcomingTime() + 1e-6;
  const float w = static_cast<float>(runtime_.screenWidth());
  const float h = static_cast<float>(runtime_.screenHeight());
  Input& input = runtime_.input();
  while (next_ < script_.events.size() && script_.events[next_].time <= reach) {
    // Advanced before the event is handled, so finished() is already true inside the handler of
    // the last event.
    const ScriptEvent& ev = script_.events[next_++];
    switch (ev.kind) {
      case ScriptEvent::Kind::Down:
        // Scaled by the screen size of this frame: x 0.5 on a width of 800 gives pixel 400.
        input.QueuePointer(PointerAction::Down, ev.x * w, ev.y * h);
        break;
      case ScriptEvent::Kind::Move:
        input.QueuePointer(PointerAction::Move, ev.x * w, ev.y * h);
        break;
      case ScriptEvent::Kind::Up:
        input.QueuePointer(PointerAction::Up, ev.x * w, ev.y * h);
        break;
      case ScriptEvent::Kind::Key:
        // Both are queued at once and Input spreads them over two frames. Pointer events queued
        // after them wait for the second frame too.
        input.QueueKey(ev.key, true);
        input.QueueKey(ev.key, false);
        break;
      case ScriptEvent::Kind::Screenshot:
        if (onScreenshot_) onScreenshot_(ev.file);
        break;
      case ScriptEvent::Kind::Quit:
        runtime_.RequestQuit();
        break;
      // The order a phone reports them in.
      case ScriptEvent::Kind::Background:
        runtime_.NotifyFocus(false);
        runtime_.NotifyPause(true);
        break;
      case ScriptEvent::Kind::Foreground:
        runtime_.NotifyPause(false);
        runtime_.NotifyFocus(true);
        break;
      case ScriptEvent::Kind::HostMessage:
        if (onHostMessage_) onHostMessage_(ev);
        else Log::Warning("input script: a host message at " + std::to_string(ev.time) + " s, but no host; skipped");
        break;
    }
  }
}

}  // namespace engine
