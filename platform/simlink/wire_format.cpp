/*
 * Turns link messages into bytes and back. A sender appends a header and then operations to one
 * growing buffer; a receiver checks the header first, then splits the body into operations. Both
 * directions must agree on one layout, so a field added to a put function needs its match in the
 * parse function. Parsing stops at the first fault and returns false with the reason in `error`.
 */
#include "platform/simlink/wire_format.h"

#include "platform/simlink/batch.h"
#include "platform/simlink/values.h"

#include <cstdio>

namespace simlink::wire {

namespace {

constexpr std::uint8_t kMagic0 = 'S';
constexpr std::uint8_t kMagic1 = 'L';

// Little-endian whatever the host: 0x66C4 goes out as C4 66 00 00.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::uint8_t bytes[4];
    encodeLE(value, bytes);
    out.insert(out.end(), bytes, bytes + 4);
}

std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

} // namespace

void putHeader(std::vector<std::uint8_t>& out, Type type, std::uint32_t length)
{
    std::uint8_t bytes[kHeaderSize] = {kMagic0, kMagic1, kVersion, type};
    encodeLE(length, bytes + 4);
    out.insert(out.end(), bytes, bytes + kHeaderSize);
}

// `data` is not touched for a read or the two markers, and `extra` only for a write of bits, so a
// write of 2 bytes takes 11 bytes and one of bits 13.
void putOperation(std::vector<std::uint8_t>& out, Operation code, std::uint32_t offset,
                  std::uint32_t size, const std::uint8_t* data, const std::uint8_t* extra)
{
    out.push_back(code);
    putU32(out, offset);
    putU32(out, size);
    if (code != kRead && code != kInSpace && code != kAnswered)
        out.insert(out.end(), data, data + size);
    if (code == kWriteBits) out.insert(out.end(), extra, extra + size);
}

// Reads the whole header unconditionally, so the caller must hold kHeaderSize bytes; `header` is
// filled only on success.
bool parseHeader(const std::uint8_t* bytes, Header& header, std::string& error)
{
    if (bytes[0] != kMagic0 || bytes[1] != kMagic1) {
        error = "not a simulator link message";
        return false;
    }
    if (bytes[2] != kVersion) {
        error = "protocol version " + std::to_string(bytes[2]) + " (this host speaks " +
                std::to_string(kVersion) + ")";
        return false;
    }
    header.type = static_cast<Type>(bytes[3]);
    header.length = decodeLE<std::uint32_t>(bytes + 4);
    return true;
}

// The ops' `data` points into `body`, which must outlive them. After a failure `ops` and
// `replyBytes` hold only what was parsed before it.
bool parseRequest(std::span<const std::uint8_t> body, std::vector<Op>& ops,
                  std::uint32_t& replyBytes, std::string& error)
{
    ops.clear();
    replyBytes = 0;
    std::size_t at = 0;
    while (at < body.size()) {
        // `at` never passes the end, so the subtraction cannot wrap.
        if (body.size() - at < kOperationHeaderSize) {
            error = "operation cut short at byte " + std::to_string(at);
            return false;
        }
        Op op{static_cast<Operation>(body[at]), decodeLE<std::uint32_t>(&body[at + 1]),
              decodeLE<std::uint32_t>(&body[at + 5]), nullptr};
        at += kOperationHeaderSize;
        if (op.code != kRead && op.code != kWrite && op.code != kSeen && op.code != kWriteBits &&
            op.code != kInSpace && op.code != kAnswered) {
            // `at` is already past the operation's header, hence the step back to its code byte.
            error = "unknown operation " + std::to_string(body[at - kOperationHeaderSize]);
            return false;
        }
        // Markers carry no bytes and add nothing to the reply.
        if (op.code == kInSpace || op.code == kAnswered) {
            if (op.offset != 0 || op.size != 0) {
                error = std::string(op.code == kInSpace ? "in space" : "answered") +
                        " with offset " + hex(op.offset) + " size " + std::to_string(op.size);
                return false;
            }
            ops.push_back(op);
            continue;
        }
        if (!Batch::inSpace(op.offset, op.size)) {
            error = "offset " + hex(op.offset) + " size " + std::to_string(op.size) +
                    " outside the space";
            return false;
        }
        // Widened before doubling, so a large size does not wrap in 32 bits.
        if (op.code != kRead) {
            // A write of bits' mask follows its data.
            const std::size_t bytes = op.code == kWriteBits ? 2 * std::size_t(op.size) : op.size;
            if (body.size() - at < bytes) {
                error =
                    (op.code == kSeen ? "seen at " : "write at ") + hex(op.offset) + " cut short";
                return false;
            }
            op.data = &body[at];
            at += bytes;
            // A read of 4 bytes and a write of 2 make `replyBytes` 5.
            if (op.code != kSeen) ++replyBytes; // whether it landed
        } else if (replyBytes + op.size > kMaxReplyBody) {
            error = "reads of more than " + std::to_string(kMaxReplyBody) + " bytes";
            return false;
        } else {
            replyBytes += op.size;
        }
        ops.push_back(op);
    }
    return true;
}

} // namespace simlink::wire
