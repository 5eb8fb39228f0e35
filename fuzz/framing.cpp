// Both framings. Any bytes, cut into reads anywhere: what comes out never
// exceeds what went in. A clean stream of whole records made from the input,
// cut into reads anywhere: it comes out byte for byte.

#include "platform/net/framing.h"

#include "common/wire/keywords.h"
#include "fuzz/check.h"
#include "fuzz/input.h"

#include <QByteArray>
#include <string>
#include <vector>

namespace {

std::vector<QByteArray> keywords()
{
    std::vector<QByteArray> k;
    for (auto w : wire::kClientRecordKeywords)
        k.emplace_back(w.data(), qsizetype(w.size()));
    return k;
}

// Feeds `stream` in reads whose sizes come from `cuts` (a zero byte is a read
// of nothing, then one of a byte); returns everything that came out.
template <typename Framing>
QByteArray feedInReads(Framing& framing, const std::string& stream, std::string_view cuts)
{
    QByteArray out;
    std::size_t at = 0;
    std::size_t i = 0;
    while (at < stream.size()) {
        std::size_t n = cuts.empty() ? stream.size() : std::uint8_t(cuts[i++ % cuts.size()]);
        if (n == 0) {
            out += framing.feed(QByteArrayView());
            n = 1;
        }
        const std::size_t len = std::min(n, stream.size() - at);
        const QByteArray got = framing.feed(QByteArrayView(stream.data() + at, qsizetype(len)));
        at += len;
        out += got;
        FUZZ_CHECK(std::size_t(out.size()) <= at);
    }
    return out;
}

// Record text with no "#", not ending "fin" (so no "fin#" where a "#"
// follows it), short enough for any held tail.
std::string body(std::string_view piece)
{
    std::string b;
    for (char c : piece.substr(0, 1000))
        if (c != '#') b += c;
    b += '_';
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::string_view cuts = in.take(in.byte() % 16);
    const std::string raw(in.rest());

    net::ServerBoundFraming toServer(keywords());
    feedInReads(toServer, raw, cuts);
    net::ClientBoundFraming toClient;
    feedInReads(toClient, raw, cuts);

    // Clean streams: one record for each piece of the text between "\n".
    std::string serverStream, clientStream;
    for (std::string_view piece : fuzz::pieces(in.rest(), '\n')) {
        const auto& k =
            wire::kClientRecordKeywords[piece.empty() ? 0
                                                      : std::uint8_t(piece[0]) %
                                                            wire::kClientRecordKeywords.size()];
        const std::string b = body(piece);
        serverStream += std::string(k) + b + "@fin#";
        clientStream += "#FRAME@" + b + "#ITEM@" + b + "#fin#";
    }
    net::ServerBoundFraming cleanToServer(keywords());
    FUZZ_CHECK(feedInReads(cleanToServer, serverStream, cuts) ==
               QByteArray::fromStdString(serverStream));
    net::ClientBoundFraming cleanToClient;
    FUZZ_CHECK(feedInReads(cleanToClient, clientStream, cuts) ==
               QByteArray::fromStdString(clientStream));
    return 0;
}
