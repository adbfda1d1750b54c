// tovar reply decoding: the record type behind each reply kind, and the bounded JSON read
// every reply goes through.
//
//   ParseReplyJson(text)          the JSON value of a reply text, read by engine::ParseBoundedJson;
//                                 throws std::runtime_error ("reply is " + the parser's reason:
//                                 empty, larger than kMaxResponseBytes (what the transport
//                                 accepts), nested deeper than kMaxReplyDepth, not JSON); the
//                                 reason never quotes the text
//   DecodeReply(kind, text)       a new record of the kind's type ("tovar.GCLogin", or by its
//                                 short name "GCLogin") filled from the text's JSON object;
//                                 throws std::runtime_error for an unknown kind, malformed JSON
//                                 or a value that is not an object
//   IsKnownReplyKind(kind)
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "reward/gc_base.h"
#include "reward/net/http_request.h"

namespace tovar {

// Replies are flat objects; anything nested deeper than this is refused.
inline constexpr int kMaxReplyDepth = 16;

nlohmann::json ParseReplyJson(std::string_view text);
std::unique_ptr<GCBase> DecodeReply(const std::string& kind, std::string_view text);
bool IsKnownReplyKind(const std::string& kind);

}  // namespace tovar
