// TovarGames::Net::ByteBuffer (also tovar::ByteBuffer): a growable byte stream with one
// read/write position, used to assemble request and report bodies.
//
//   ByteBuffer buffer(maxSize)     empty, capacity maxSize (it grows past that when written)
//   Put(data), Put(data, length)   write all / the first length bytes at the position
//   PutShort(value)                the low 16 bits, high byte first (big-endian)
//   Get(data)                      read up to data.size() bytes from the position into data;
//                                  where fewer remain, the rest of data is left as it was
//   Flip()                         position 0;  SetPosition(p) from the start (clamped to 0..Length())
//   Clear()                        position 0 and length 0
//   Compact()                      unread bytes moved to the start, position after them (a
//                                  remainder of 2^31 bytes or more throws std::overflow_error);
//                                  nothing happens at position 0; Clear() when nothing remains
//   Remaining(), HasRemaining(), Position(), Length()
// Writing past the end extends the stream; writing inside it overwrites.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace TovarGames::Net {

using Bytes = std::vector<std::uint8_t>;

class ByteBuffer {
 public:
  explicit ByteBuffer(std::int64_t maxSize);

  void Put(std::span<const std::uint8_t> data);
  void Put(std::span<const std::uint8_t> data, std::int64_t length);
  void PutShort(int value);
  void Get(std::span<std::uint8_t> data);
  void Flip() { position_ = 0; }
  void SetPosition(std::int64_t position);
  void Clear();
  void Compact();

  std::int64_t Remaining() const { return Length() - position_; }
  bool HasRemaining() const { return position_ < Length(); }
  std::int64_t Position() const { return position_; }
  std::int64_t Length() const { return static_cast<std::int64_t>(leftRecvMsgBuf.size()); }

 private:
  Bytes leftRecvMsgBuf;  // the stream's bytes, Length() of them
  std::int64_t position_ = 0;
};

}  // namespace TovarGames::Net

namespace tovar {
using TovarGames::Net::ByteBuffer;
using TovarGames::Net::Bytes;
}  // namespace tovar
