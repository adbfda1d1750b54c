/*
 * Turns styled runs into lines of positioned spans. LayoutText has MakeAtoms cut the runs into
 * measured atoms that know whether a line may break before them, then feeds unbreakable groups of
 * them to a LineBuilder, which merges neighbours into spans and closes lines. FitLayout repeats a
 * whole layout at different sizes, with LayoutFits as its test. All metrics come from the
 * TextMeasurer passed in, so no font is touched here.
 */
#include "engine/render/text_layout.h"

#include <algorithm>

namespace engine::render_detail {
namespace {

// A piece of text in one run and one font. The style is looked up through the run index, so atoms
// only make sense with the runs vector they were made from.
struct Atom {
  std::size_t run = 0;
  int font = 0;
  std::string text;
  bool breakBefore = true;  // a line may break before this atom
  bool space = false;
  bool newline = false;
  float width = 0.0f;
};

bool IsSpace(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

// Closing punctuation that must not start a line.
bool IsClosingPunct(char32_t cp) {
  static const char32_t kClosing[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0xFF09,
                                      0x300D, 0x300F, 0x3011, 0x201D, 0x2019, 0x2026, U',', U'.', U'!', U'?',
                                      U';', U':', U')'};
  return std::find(std::begin(kClosing), std::end(kClosing), cp) != std::end(kClosing);
}

std::vector<Atom> MakeAtoms(const std::vector<TextRun>& runs, const LayoutParams& params, TextMeasurer& m) {
  std::vector<Atom> atoms;
  // Both flags outlive the run loop, so a word whose style changes midway stays whole: "ab" then a
  // bold "cd" gives two atoms, the second with breakBefore false.
  bool breakNext = true;  // a break is allowed before the next atom
  bool inWord = false;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string& s = runs[r].text;
    const TextStyle& style = runs[r].style;
    std::size_t pos = 0;
    while (pos < s.size()) {
      std::size_t start = pos;
      char32_t cp = NextCodepoint(s, pos);
      std::string_view piece(s.data() + start, pos - start);
      // Skipped without touching the flags, so "\r\n" acts as a single newline.
      if (cp == U'\r') continue;
      if (cp == U'\n') {
        atoms.push_back({r, 0, "", true, false, true, 0.0f});
        breakNext = true;
        inWord = false;
        continue;
      }
      int font = m.FontFor(cp, style);
      if (IsSpace(cp)) {
        atoms.push_back({r, font, std::string(piece), true, true, false, 0.0f});
        breakNext = true;
        inWord = false;
        continue;
      }
      bool cjk = IsCjk(cp);
      bool closing = IsClosingPunct(cp);
      bool glue = closing || (!cjk && inWord && !breakNext);
      // With letter spacing each character stays an atom, and later a span, of its own, so that
      // its x can include the spacing. A change of run or font also starts a new atom, glued to
      // the previous one.
      bool extend = !cjk && inWord && !breakNext && params.letterSpacing == 0.0f && !atoms.empty() &&
                    atoms.back().run == r && atoms.back().font == font && !atoms.back().space;
      if (extend) {
        atoms.back().text.append(piece);
      } else {
        atoms.push_back({r, font, std::string(piece), !glue && (breakNext || cjk || !inWord), false, false, 0.0f});
      }
      inWord = !cjk;
      breakNext = cjk;
    }
  }
  // Measured once the atoms are complete, as the advance of a whole word can differ from the sum
  // of its characters (kerning).
  for (Atom& a : atoms) {
    if (a.newline) continue;
    int count = 0;
    for (std::size_t p = 0; p < a.text.size(); ++count) NextCodepoint(a.text, p);
    a.width = m.Advance(a.text, runs[a.run].style, a.font) + params.letterSpacing * static_cast<float>(count);
  }
  return atoms;
}

// Splits an atom into single-character atoms (for words wider than a line).
std::vector<Atom> SplitChars(const Atom& a, const std::vector<TextRun>& runs, const LayoutParams& params, TextMeasurer& m) {
  std::vector<Atom> out;
  std::size_t pos = 0;
  bool first = true;
  while (pos < a.text.size()) {
    std::size_t start = pos;
    NextCodepoint(a.text, pos);
    // The copy carries over run, font and the space flag; text and width are then replaced per
    // character.
    Atom c = a;
    c.text = a.text.substr(start, pos - start);
    c.breakBefore = first ? a.breakBefore : true;
    c.width = m.Advance(c.text, runs[a.run].style, a.font) + params.letterSpacing;
    out.push_back(std::move(c));
    first = false;
  }
  return out;
}

class LineBuilder {
 public:
  LineBuilder(const std::vector<TextRun>& runs, const LayoutParams& params, TextMeasurer& m)
      : runs_(runs), params_(params), m_(m) {}

  void Add(const Atom& a) {
    // Spaces after '\n' or at the start of the text are kept as indentation.
    if (line_.empty() && a.space && wrapped_) return;  // no leading spaces on a wrapped line
    line_.push_back(a);
    x_ += a.width;
    lastRun_ = a.run;
  }
  float x() const { return x_; }
  // A line of spaces alone counts as empty, so a wide word after an indentation does not leave a
  // blank line behind.
  bool empty() const {
    return std::none_of(line_.begin(), line_.end(), [](const Atom& a) { return !a.space; });
  }
  void Break(bool wrapped, std::size_t styleRun) {
    Finish(styleRun);
    wrapped_ = wrapped;
  }
  // Closes the current line. styleRun matters only when the line has no atoms: it then supplies
  // the height of the blank line.
  void Finish(std::size_t styleRun) {
    LaidLine line;
    float x = 0.0f;
    float end = 0.0f;
    for (const Atom& a : line_) {
      const TextStyle& style = runs_[a.run].style;
      if (!line.spans.empty() && line.spans.back().style == style && line.spans.back().font == a.font &&
          params_.letterSpacing == 0.0f) {
        line.spans.back().text += a.text;
        line.spans.back().width += a.width;
      } else {
        line.spans.push_back({a.text, style, a.font, x, a.width});
      }
      x += a.width;
      // The end only moves on visible atoms: "ab" of 20 and a space of 5 give width 20, but a
      // following "cd" of 20 gives 45.
      if (!a.space) end = x;
      line.ascent = std::max(line.ascent, m_.Ascent(style, a.font));
      line.height = std::max(line.height, m_.LineHeight(style) * params_.lineSpacing);
    }
    if (line_.empty() && styleRun < runs_.size()) {
      const TextStyle& style = runs_[styleRun].style;
      line.ascent = m_.Ascent(style, 0);
      line.height = m_.LineHeight(style) * params_.lineSpacing;
    }
    line.width = end;
    lines_.push_back(std::move(line));
    line_.clear();
    x_ = 0.0f;
  }
  std::vector<LaidLine> Take() { return std::move(lines_); }
  std::size_t lastRun() const { return lastRun_; }

 private:
  const std::vector<TextRun>& runs_;
  const LayoutParams& params_;
  TextMeasurer& m_;
  std::vector<Atom> line_;
  std::vector<LaidLine> lines_;
  float x_ = 0.0f;
  bool wrapped_ = false;
  std::size_t lastRun_ = 0;
};

}  // namespace

// Needs pos < s.size(). Each call advances by at least one byte, which ends the callers' loops; a
// malformed sequence costs one byte, and decoding resumes at the next.
char32_t NextCodepoint(std::string_view s, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char c = byte(pos);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || pos + static_cast<std::size_t>(extra) >= s.size()) {
    ++pos;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. E3 80 81
  // gives 0x3, then 0xC0, then 0x3001.
  char32_t cp = c & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char cc = byte(pos + static_cast<std::size_t>(i));
    if ((cc & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

bool IsCjk(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

std::vector<LaidLine> LayoutText(const std::vector<TextRun>& runs, const LayoutParams& params, TextMeasurer& m) {
  std::vector<Atom> atoms = MakeAtoms(runs, params, m);
  LineBuilder lines(runs, params, m);
  bool wrap = params.maxWidth > 0.0f;
  std::size_t i = 0;
  while (i < atoms.size()) {
    if (atoms[i].newline) {
      // Passing false keeps leading spaces on the next line.
      lines.Break(false, atoms[i].run);
      ++i;
      continue;
    }
    // A group: this atom and the following ones glued to it.
    std::size_t j = i + 1;
    while (j < atoms.size() && !atoms[j].newline && !atoms[j].breakBefore) ++j;
    float width = 0.0f;
    for (std::size_t k = i; k < j; ++k) width += atoms[k].width;
    // A lone space never wraps; it hangs past the edge, where Finish leaves it out of the width.
    bool isSpace = atoms[i].space && j == i + 1;
    // With maxWidth 100 and x at 80, a group of 30 would reach 110 and so starts a new line.
    if (wrap && !isSpace && lines.x() + width > params.maxWidth && !lines.empty()) lines.Break(true, atoms[i].run);
    if (wrap && !isSpace && width > params.maxWidth) {
      // Too wide for any line: place it character by character.
      for (std::size_t k = i; k < j; ++k) {
        for (const Atom& c : SplitChars(atoms[k], runs, params, m)) {
          // The empty() test lets a character wider than the line be placed anyway, instead of
          // breaking forever.
          if (lines.x() + c.width > params.maxWidth && !lines.empty()) lines.Break(true, c.run);
          lines.Add(c);
        }
      }
    } else {
      for (std::size_t k = i; k < j; ++k) lines.Add(atoms[k]);
    }
    i = j;
  }
  // Runs unconditionally, so empty text yields one line and a final '\n' yields a blank last line.
  lines.Finish(lines.lastRun());
  return lines.Take();
}

bool LayoutFits(const std::vector<LaidLine>& lines, float width, float height) {
  float total = 0.0f;
  for (const LaidLine& line : lines) {
    if (line.width > width + 0.5f) return false;
    total += line.height;
  }
  return total <= height + 0.5f;
}

FittedLayout FitLayout(int minSize, int maxSize, float width, float height,
                       const std::function<std::vector<LaidLine>(int size)>& layoutAt) {
  const int lo = std::max(1, minSize);
  const int hi = std::max(lo, maxSize);
  // Text that fits at the top size costs a single layout.
  FittedLayout best{hi, layoutAt(hi)};
  if (LayoutFits(best.lines, width, height)) return best;
  // hi does not fit; look for the largest fitting size below it.
  bool found = false;
  int a = lo;
  int b = hi - 1;
  // Relies on every size below a fitting one fitting too. For 10 to 20, once 20 fails, 14 is
  // tried, then 17 if 14 fits or 11 if not.
  while (a <= b) {
    int mid = a + (b - a) / 2;
    std::vector<LaidLine> lines = layoutAt(mid);
    if (LayoutFits(lines, width, height)) {
      best = {mid, std::move(lines)};
      found = true;
      a = mid + 1;
    } else {
      // Reaching lo means nothing has fitted yet, so its layout is kept as the fallback in case it
      // fails as well.
      if (mid == lo) best = {lo, std::move(lines)};
      b = mid - 1;
    }
  }
  if (!found && best.size != lo) best = {lo, layoutAt(lo)};
  return best;
}

}  // namespace engine::render_detail
