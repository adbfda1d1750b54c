/*
 * Keeps a byte vector and one position that reads and writes share. A put leaves the position
 * after the written bytes, so a caller rewinds with Flip or SetPosition before reading them back.
 * The position stays between 0 and the length, which the iterator arithmetic here relies on.
 */
#include "reward/net/byte_buffer.h"

#include <algorithm>
#include <stdexcept>

namespace TovarGames::Net {
namespace {

// A remainder this large cannot be copied out as one array.
constexpr std::int64_t kMaxCompactBytes = std::int64_t{1} << 31;

}  // namespace

ByteBuffer::ByteBuffer(std::int64_t maxSize) {
  if (maxSize > 0) leftRecvMsgBuf.reserve(static_cast<std::size_t>(maxSize));
}

void ByteBuffer::Put(std::span<const std::uint8_t> data) { Put(data, static_cast<std::int64_t>(data.size())); }

void ByteBuffer::Put(std::span<const std::uint8_t> data, std::int64_t length) {
  // A negative length writes nothing, and one beyond the span is cut to its size.
  const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(length, 0, static_cast<std::int64_t>(data.size())));
  const auto at = static_cast<std::size_t>(position_);
  // Grows only by what overhangs: with 5 bytes stored and position 2, putting 4 bytes overwrites 3
  // and makes the length 6.
  if (at + count > leftRecvMsgBuf.size()) leftRecvMsgBuf.resize(at + count);
  std::copy_n(data.begin(), count, leftRecvMsgBuf.begin() + static_cast<std::ptrdiff_t>(at));
  position_ += static_cast<std::int64_t>(count);
}

void ByteBuffer::PutShort(int value) {
  // 0x1234 is stored as 0x12, 0x34.
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>((value >> 8) & 0xff), static_cast<std::uint8_t>(value & 0xff)};
  Put(bytes);
}

void ByteBuffer::Get(std::span<std::uint8_t> data) {
  const std::int64_t count = std::clamp<std::int64_t>(Remaining(), 0, static_cast<std::int64_t>(data.size()));
  std::copy_n(leftRecvMsgBuf.begin() + static_cast<std::ptrdiff_t>(position_), count, data.begin());
  position_ += count;
}

void ByteBuffer::SetPosition(std::int64_t position) { position_ = std::clamp<std::int64_t>(position, 0, Length()); }

void ByteBuffer::Clear() {
  leftRecvMsgBuf.clear();
  position_ = 0;
}

void ByteBuffer::Compact() {
  if (position_ == 0) return;
  const std::int64_t remaining = Remaining();
  if (remaining <= 0) {
    Clear();
    return;
  }
  if (remaining >= kMaxCompactBytes) throw std::overflow_error("ByteBuffer.Compact: remainder too large");
  // The tail is copied out before Clear empties the vector. With 10 bytes and position 7, 3 bytes
  // remain and the position ends at 3, ready for appending.
  Bytes rest(leftRecvMsgBuf.begin() + static_cast<std::ptrdiff_t>(position_), leftRecvMsgBuf.end());
  Clear();
  Put(rest);
}

}  // namespace TovarGames::Net
