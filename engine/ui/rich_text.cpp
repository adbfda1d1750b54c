/*
 * Turns tagged text into styled runs in three passes: Tokenize splits the source into plain text
 * and recognised tags, MatchTags marks the tags that have a partner, and Parse walks the tokens
 * with a stack of styles. Only matched tags disappear from the output; the rest is kept as
 * written. Tokens hold offsets into the source, so the source must stay alive until Parse returns.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/core/strings.h"

namespace engine {
namespace {

struct NamedColor {
  const char* name;
  Color color;
};

// Maps a byte to 0..1, so 0x80 gives 128 / 255, about 0.502.
constexpr float C(int v) { return static_cast<float>(v) / 255.0f; }

const NamedColor kNamedColors[] = {
    {"aqua", {0, 1, 1, 1}},          {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},          {"brown", {C(0xa5), C(0x2a), C(0x2a), 1}},
    {"clear", {0, 0, 0, 0}},         {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, C(0xa0), 1}}, {"fuchsia", {1, 0, 1, 1}},
    {"gray", {C(0x80), C(0x80), C(0x80), 1}}, {"green", {0, C(0x80), 0, 1}},
    {"grey", {C(0x80), C(0x80), C(0x80), 1}}, {"lightblue", {C(0xad), C(0xd8), C(0xe6), 1}},
    {"lime", {0, 1, 0, 1}},          {"magenta", {1, 0, 1, 1}},
    {"maroon", {C(0x80), 0, 0, 1}},  {"navy", {0, 0, C(0x80), 1}},
    {"olive", {C(0x80), C(0x80), 0, 1}}, {"orange", {1, C(0xa5), 0, 1}},
    {"purple", {C(0x80), 0, C(0x80), 1}}, {"red", {1, 0, 0, 1}},
    {"silver", {C(0xc0), C(0xc0), C(0xc0), 1}}, {"teal", {0, C(0x80), C(0x80), 1}},
    {"white", {1, 1, 1, 1}},         {"yellow", {1, 1, 0, 1}},
};

enum class TagName { Bold, Color, Size };

// A recognised tag: its name and, for opening tags, the style change it makes.
struct Tag {
  TagName name = TagName::Bold;
  bool closing = false;
  Color color;
  int size = 0;
  std::size_t length = 0;  // characters of the tag in the source
};

// Removes one pair of equal quotes. Mixed or single quotes stay in the value, which then fails as
// a colour or a number.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// Tag at text[pos] == '<', or nullopt when it is not one of ours.
std::optional<Tag> ReadTag(std::string_view text, std::size_t pos) {
  std::size_t end = text.find('>', pos);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(pos + 1, end - pos - 1);
  // Another '<' before the '>' means this one opens no tag: in "a < b <b>" the first stays text
  // and the scan goes on to the real tag.
  if (body.find('<') != std::string_view::npos) return std::nullopt;
  Tag tag;
  // Counts both brackets: for "<b>" end - pos is 2 and the length 3.
  tag.length = end - pos + 1;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
    if (EqualsIgnoreCase(body, "b")) tag.name = TagName::Bold;
    else if (EqualsIgnoreCase(body, "color")) tag.name = TagName::Color;
    else if (EqualsIgnoreCase(body, "size")) tag.name = TagName::Size;
    else return std::nullopt;
    return tag;
  }
  if (EqualsIgnoreCase(body, "b")) {
    tag.name = TagName::Bold;
    return tag;
  }
  std::size_t eq = body.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view key = body.substr(0, eq);
  std::string_view value = Unquote(body.substr(eq + 1));
  if (EqualsIgnoreCase(key, "color")) {
    tag.name = TagName::Color;
    if (!ParseHtmlColor(value, tag.color)) return std::nullopt;
    return tag;
  }
  if (EqualsIgnoreCase(key, "size")) {
    tag.name = TagName::Size;
    int n = 0;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole value must be a positive int. "12px" stops early, "0" is too small and a huge
    // number overflows; each leaves the tag as text.
    if (ec != std::errc() || p != value.data() + value.size() || n <= 0) return std::nullopt;
    tag.size = n;
    return tag;
  }
  return std::nullopt;
}

struct Token {
  std::size_t begin = 0;
  std::size_t length = 0;
  std::optional<Tag> tag;  // nullopt: plain text
  bool matched = false;
};

std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  std::size_t textStart = 0;
  std::size_t pos = 0;
  // Emits the plain text gathered since the last tag, and nothing when two tags touch.
  auto flushText = [&](std::size_t upTo) {
    if (upTo > textStart) tokens.push_back({textStart, upTo - textStart, std::nullopt, false});
  };
  while (pos < text.size()) {
    if (text[pos] == '<') {
      if (auto tag = ReadTag(text, pos)) {
        flushText(pos);
        tokens.push_back({pos, tag->length, tag, false});
        pos += tag->length;
        textStart = pos;
        continue;
      }
    }
    ++pos;
  }
  flushText(text.size());
  return tokens;
}

// Pairs each closing tag with the nearest open tag of its name.
void MatchTags(std::vector<Token>& tokens) {
  // Indices of opening tags still waiting for a partner, innermost last.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].tag) continue;
    const Tag& tag = *tokens[i].tag;
    if (!tag.closing) {
      open.push_back(i);
      continue;
    }
    for (std::size_t k = open.size(); k-- > 0;) {
      if (tokens[open[k]].tag->name == tag.name) {
        tokens[open[k]].matched = true;
        tokens[i].matched = true;
        // Also drops the openers inside the closed pair, which stay unmatched. In
        // "<b><size=20>x</b></size>" the bold pair matches and both size tags remain text. Parse
        // relies on this nesting.
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(k), open.end());
        break;
      }
    }
  }
}

}  // namespace

bool ParseHtmlColor(std::string_view text, Color& out) {
  // A leading '#' commits to hex; the names are not tried after a failure.
  if (!text.empty() && text.front() == '#') return Color::FromHex(text, out);
  for (const auto& named : kNamedColors) {
    if (EqualsIgnoreCase(text, named.name)) {
      out = named.color;
      return true;
    }
  }
  return false;
}

namespace RichText {

std::vector<TextRun> Parse(std::string_view text, const TextStyle& base) {
  std::vector<Token> tokens = Tokenize(text);
  MatchTags(tokens);
  std::vector<TextRun> runs;
  // Extends the last run when the style is equal, so a tag that changes nothing does not split the
  // text.
  auto append = [&](std::string_view piece, const TextStyle& style) {
    if (piece.empty()) return;
    if (!runs.empty() && runs.back().style == style) runs.back().text.append(piece);
    else runs.push_back({std::string(piece), style});
  };
  // Open tags of the current position with the style that was in force before each.
  struct Open {
    TagName name;
    TextStyle before;
  };
  std::vector<Open> stack;
  TextStyle style = base;
  for (const Token& t : tokens) {
    std::string_view piece = text.substr(t.begin, t.length);
    if (!t.tag || !t.matched) {
      append(piece, style);
      continue;
    }
    const Tag& tag = *t.tag;
    if (tag.closing) {
      // Matched tags nest properly once unmatched ones are text, so the top is ours.
      while (!stack.empty()) {
        Open top = stack.back();
        stack.pop_back();
        style = top.before;
        if (top.name == tag.name) break;
      }
      continue;
    }
    // Saves the whole style before the change, so closing restores it exactly:
    // "<size=20>a<size=30>b</size>c</size>" gives sizes 20, 30 and 20.
    stack.push_back({tag.name, style});
    switch (tag.name) {
      case TagName::Bold: style.bold = true; break;
      case TagName::Size: style.size = tag.size; break;
      case TagName::Color:
        style.color = tag.color;
        // Multiplies by the base alpha, not the enclosing tag's, so nested colours do not
        // compound: a tag alpha of 0.5 on a base of 0.5 gives 0.25 at any depth.
        style.color.a = tag.color.a * base.color.a;
        break;
    }
  }
  return runs;
}

// The default style is enough here, since only the text of the runs is kept.
std::string Strip(std::string_view text) {
  std::string out;
  for (const TextRun& run : Parse(text, TextStyle{})) out += run.text;
  return out;
}

}  // namespace RichText
}  // namespace engine
