#pragma once
// The bytes of the offset space served over the network (docs/simlink-protocol.md):
// a request carries one exchange's reads and writes, its reply the bytes read.
// Every number is little-endian. Both sides check everything they receive.

#include "platform/simlink/batch.h"
#include "platform/simlink/link.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace simlink::wire {

inline constexpr std::uint8_t kVersion = 5;
// "SL", version, type, then the length of the body as a u32.
inline constexpr std::size_t kHeaderSize = 8;
// Bounds on one exchange: room for a write of bits of the whole space (its
// data and its mask), or a write of it with what the program read of it,
// with their operation headers, and a reply of twice the space.
inline constexpr std::uint32_t kMaxRequestBody = 3 * kSpaceSize;
inline constexpr std::uint32_t kMaxReplyBody = 2 * kSpaceSize;

enum Type : std::uint8_t {
    kExchange = 0x01,
    kReplyDone = 0x80,    // body: the bytes of every read, then a byte a write, in request order
    kReplyNoSpace = 0x81, // the host's space is gone or locked: nothing was applied
};
// A write is judged over what the peer's program read of its bytes, as the
// peer's seen operations said them on this connection (space_view.h); a
// write of bits changes the bits of the mask that follows its data. "In
// space" (offset and size 0) asks that the request go through in the space
// itself, under its lock, or be refused: never on the host's copy. A request
// with writes is never applied on the copy, nor owed. "Answered" (offset and
// size 0) says that every earlier request of the connection with writes had
// its reply when this one was sent: after a refusal of writes the host
// refuses the next requests with writes that do not carry it, so none lands
// ahead of the writes its client keeps to send again. A done reply to a
// request with writes ends with one byte a write: 1 where it went over the
// space, 0 where it was left out.
enum Operation : std::uint8_t {
    kRead = 1,
    kWrite = 2,
    kSeen = 3,
    kWriteBits = 4,
    kInSpace = 5,
    kAnswered = 6
};
// Code, offset and size.
inline constexpr std::size_t kOperationHeaderSize = 9;

// Appends a header of `type` announcing `length` body bytes.
void putHeader(std::vector<std::uint8_t>& out, Type type, std::uint32_t length);

// A received header, checked for the magic and the version.
struct Header
{
    Type type;
    std::uint32_t length;
};
bool parseHeader(const std::uint8_t* bytes, Header& header, std::string& error);

// Appends one operation: code, offset, size, a write's or a seen's `size`
// bytes, and a write of bits' `size` bytes of mask.
void putOperation(std::vector<std::uint8_t>& out, Operation code, std::uint32_t offset,
                  std::uint32_t size, const std::uint8_t* data = nullptr,
                  const std::uint8_t* extra = nullptr);

// Host: one operation of a request, `data` pointing into the request body.
struct Op
{
    Operation code;
    std::uint32_t offset;
    std::uint32_t size;
    const std::uint8_t* data; // a write's or seen's bytes, a mask after them; else nullptr
};
// Checks a whole request body and lists its operations; on failure `error`
// says why. `replyBytes` is the length of the reply it asks for: its reads'
// bytes and a byte a write.
bool parseRequest(std::span<const std::uint8_t> body, std::vector<Op>& ops,
                  std::uint32_t& replyBytes, std::string& error);

} // namespace simlink::wire
