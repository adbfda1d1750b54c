// `kestrel-devserver events [--since T]`: the event and login records the report protocol
// stored, newest last, as a table (id, received, kind, event, player, client time, parameters;
// times local, with milliseconds).
//
//   ParseSince(text, nowMs) -> milliseconds since 1970, or nullopt when it is none of:
//     "1734000000123" (milliseconds), "2024-12-25", "2024-12-25T10:00[:00]" or with a space
//     (local time; "Z" at the end: UTC), "90s", "15m", "2h", "1d" (that long ago)
//   PrintEvents(reports, out)         the table; "no records" when empty
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ledger.h"

namespace devserver {

std::optional<std::int64_t> ParseSince(const std::string& text, std::int64_t nowMs);
void PrintEvents(const std::vector<Report>& reports, std::ostream& out);

}  // namespace devserver
