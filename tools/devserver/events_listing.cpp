/*
 * Turns stored reports into an aligned text table and reads the time argument that selects them.
 * PrintEvents first builds all cells as strings, parsing each report body as JSON, then measures
 * the columns and only then prints, because a column's width depends on every row. A body that is
 * not a JSON object still gets a row, with its raw text in the last column.
 */
#include "events_listing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <iomanip>

#include <nlohmann/json.hpp>

#include "engine/json/bounded_json.h"
#include "report_protocol.h"

namespace devserver {
namespace {

// Columns wider than this are cut with "...".
constexpr std::size_t kMaxColumn = 60;

// "2024-12-25 10:00:00.123": events a few milliseconds apart stay apart.
std::string LocalTime(std::int64_t ms) {
  // Division truncates toward zero, so times before 1970 need a borrow: -1 ms gives second 0 and
  // rest -1, corrected to second -1 and 999 ms.
  std::int64_t wholeSeconds = ms / 1000;
  std::int64_t rest = ms % 1000;
  if (rest < 0) {
    rest += 1000;
    --wholeSeconds;
  }
  const auto seconds = static_cast<std::time_t>(wholeSeconds);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[40] = {};
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(rest));
  return text;
}

// A cell must stay on one line, so line breaks and tabs become spaces. The limit counts bytes, not
// display columns.
std::string Cut(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
  if (text.size() <= kMaxColumn) return text;
  // Leave room for the dots, then step back over UTF-8 continuation bytes so no character is
  // split. With one ASCII letter before three-byte characters, byte 57 lies inside the one
  // starting at 55, so 55 bytes are kept.
  std::size_t end = kMaxColumn - 3;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + "...";
}

std::string Field(const nlohmann::json& obj, const char* key) {
  const auto it = obj.find(key);
  if (it == obj.end()) return "-";
  if (it->is_string()) return it->get<std::string>().empty() ? "-" : it->get<std::string>();
  return it->dump();
}

// Display width of UTF-8 text: wide (CJK) characters count twice.
std::size_t Width(const std::string& text) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Width follows the sequence length: continuation bytes add nothing, and a lead byte from 0xE0
    // up (three or four bytes) counts two.
    if ((c & 0xC0) == 0x80) continue;
    width += c >= 0xE0 ? 2 : 1;
  }
  return width;
}

}  // namespace

std::optional<std::int64_t> ParseSince(const std::string& text, std::int64_t nowMs) {
  if (text.empty()) return std::nullopt;
  // Eight digits or fewer fall through: their last digit is no unit and no date format fits, so
  // "20241225" ends as nullopt.
  if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }) && text.size() > 8)
    return std::stoll(text);
  const char unit = text.back();
  const std::string number = text.substr(0, text.size() - 1);
  // At most eight digits keep the products within 64 bits: 99999999 days is about 8.6e15 ms. "15m"
  // gives nowMs - 900000.
  if (!number.empty() && number.size() < 9 &&
      std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); })) {
    const std::int64_t amount = std::stoll(number);
    switch (unit) {
      case 's': return nowMs - amount * 1000;
      case 'm': return nowMs - amount * 60 * 1000;
      case 'h': return nowMs - amount * 3600 * 1000;
      case 'd': return nowMs - amount * 24 * 3600 * 1000;
      default: break;
    }
  }
  std::tm tm{};
  std::string rest = text;
  const bool utc = !rest.empty() && (rest.back() == 'Z' || rest.back() == 'z');
  if (utc) rest.pop_back();
  std::replace(rest.begin(), rest.end(), 'T', ' ');
  const char* end = nullptr;
  // A format counts only when it consumes the whole text: "2024-12-25 10:00" fails the first for
  // want of seconds and fits the second. tm is cleared each time because a failed try can leave
  // fields set; fields a format lacks stay zero, so a bare date means midnight.
  for (const char* format : {"%Y-%m-%d %H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d"}) {
    tm = {};
    end = strptime(rest.c_str(), format, &tm);
    if (end && *end == '\0') break;
    end = nullptr;
  }
  if (!end) return std::nullopt;
  // -1 lets mktime work out whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  const std::time_t seconds = utc ? timegm(&tm) : std::mktime(&tm);
  return static_cast<std::int64_t>(seconds) * 1000;
}

void PrintEvents(const std::vector<Report>& reports, std::ostream& out) {
  if (reports.empty()) {
    out << "no records\n";
    return;
  }
  std::vector<std::vector<std::string>> rows = {{"ID", "RECEIVED", "KIND", "EVENT", "PLAYER", "CLIENT TIME", "PARAMETERS"}};
  for (const Report& report : reports) {
    const nlohmann::json obj = engine::ParseBoundedJson(report.body, kMaxReportBytes).value;
    std::vector<std::string> row = {std::to_string(report.id), LocalTime(report.receivedMs), report.kind};
    // Each branch adds four cells to the three above. Rows must match the seven headings, because
    // widths is sized from the heading row and indexed by cell.
    if (!obj.is_object()) {
      row.insert(row.end(), {"-", "-", "-", Cut(report.body)});
    } else if (report.kind == "login") {
      row.insert(row.end(), {"(login)", Field(obj, "playerId"), "-", Cut(Field(obj, "deviceModel") + ", " + Field(obj, "version"))});
    } else {
      const auto time = obj.find("clientTime");
      row.insert(row.end(), {Cut(Field(obj, "eventName")), Field(obj, "playerId"),
                             time != obj.end() && time->is_number_integer() ? LocalTime(time->get<std::int64_t>()) : "-",
                             Cut(obj.contains("extendParams") ? obj["extendParams"].dump() : "{}")});
    }
    rows.push_back(std::move(row));
  }
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const auto& row : rows)
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], Width(row[i]));
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      // Padding uses Width, since byte counts would misalign non-ASCII cells. widths[i] is the
      // maximum over all rows, so the subtraction cannot go below zero; the last column is left
      // unpadded.
      if (i + 1 < row.size()) line += std::string(widths[i] - Width(row[i]) + 2, ' ');
    }
    out << line << '\n';
  }
}

}  // namespace devserver
