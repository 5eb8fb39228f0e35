#pragma once
// Reassembly of records cut by a read boundary. The socket feeds each read in;
// out comes the text of the whole records received so far, ending on a record
// boundary, ready for the record splitting. What is held back from one read to
// the next is bounded, so a peer that never ends a record costs little.

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

namespace net {

// Towards the server. Client records begin with "#" and a keyword, end with
// "#", and hold no "#" inside. A tail that begins with "#" and does not end
// with "#" is held for the next read, and so is a last part that is exactly
// "#" (a read that ended on a record's opening "#"). A held tail is dropped
// when the next read begins with "#" and a known keyword, so a half record
// costs only itself; a read too short to tell keeps the question open.
class ServerBoundFraming
{
public:
    explicit ServerBoundFraming(std::vector<QByteArray> keywords, qsizetype maxTail = 4 * 1024);
    QByteArray feed(QByteArrayView bytes);
    void reset();
    qsizetype held() const { return tail_.size(); }

private:
    bool startsWithKeyword(QByteArrayView text) const;
    bool mayBeginKeyword(QByteArrayView text) const;

    std::vector<QByteArray> keywords_;
    qsizetype maxTail_;
    QByteArray tail_;
    // Where the read that could not yet be told from a new record began, in
    // tail_; -1 when the junction is the end of tail_.
    qsizetype undecided_ = -1;
};

// Towards a client. Frame records contain inner "#KEY@" items, so only the
// end tells a whole record: a tail is held until it ends with "fin#" (in any
// letter case).
class ClientBoundFraming
{
public:
    explicit ClientBoundFraming(qsizetype maxTail = 256 * 1024);
    QByteArray feed(QByteArrayView bytes);
    void reset();
    qsizetype held() const { return tail_.size(); }

private:
    qsizetype maxTail_;
    QByteArray tail_;
};

} // namespace net
