/*
 * Turns socket reads into whole records. Each feed() joins the tail held from earlier reads with
 * the new bytes, finds where the last part starts, and keeps that part back if it is unfinished.
 * ServerBoundFraming also uses the known keywords to tell whether a read continues the tail or
 * starts a new record, while ClientBoundFraming goes by the closing "fin#" alone. Both drop a tail
 * that outgrows its limit.
 */
#include "platform/net/framing.h"

namespace net {

namespace {

// Start of the last part the record splitting would make: just after the first
// "#" of the last "##", or 0.
qsizetype lastPartStart(QByteArrayView text)
{
    // In "#A1##B" the pair is at 3, so the last part "#B" starts at 4.
    auto pair = text.lastIndexOf(QByteArrayView("##"));
    return pair < 0 ? 0 : pair + 1;
}

bool endsWithFin(QByteArrayView t)
{
    if (t.size() < 4) return false;
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    const char* e = t.data() + t.size() - 4;
    return up(e[0]) == 'F' && up(e[1]) == 'I' && up(e[2]) == 'N' && e[3] == '#';
}

} // namespace

ServerBoundFraming::ServerBoundFraming(std::vector<QByteArray> keywords, qsizetype maxTail)
    : keywords_(std::move(keywords)), maxTail_(maxTail)
{
}

void ServerBoundFraming::reset()
{
    tail_.clear();
    undecided_ = -1;
}

bool ServerBoundFraming::startsWithKeyword(QByteArrayView text) const
{
    for (const auto& k : keywords_)
        if (text.startsWith(k)) return true;
    return false;
}

bool ServerBoundFraming::mayBeginKeyword(QByteArrayView text) const
{
    // Only a text shorter than the keyword is in doubt; from the full length on,
    // startsWithKeyword() has the answer.
    for (const auto& k : keywords_)
        if (text.size() < k.size() && QByteArrayView(k).startsWith(text)) return true;
    return false;
}

QByteArray ServerBoundFraming::feed(QByteArrayView bytes)
{
    QByteArray text = tail_;
    text.append(bytes);
    if (!tail_.isEmpty()) {
        // Where a new record may begin: this read, or an earlier one too short to tell.
        const qsizetype start = undecided_ >= 0 ? undecided_ : tail_.size();
        // A lone "#" after a held "#AB" is not kept in doubt: it is joined on and completes
        // "#AB#".
        const QByteArrayView next = QByteArrayView(text).sliced(start);
        undecided_ = -1;
        // The new read is tested first, and a keyword at its start drops the whole tail, bytes
        // still in doubt included.
        if (startsWithKeyword(bytes)) {
            text.remove(0, tail_.size());
        } else if (startsWithKeyword(next)) {
            // With keyword "#KEY", the tail "#AB" and a read "#K" leave undecided_ at 3. A
            // following "EY1#" makes next "#KEY1#", so only "#AB" is removed. next views text and
            // must not be used after this.
            text.remove(0, start);
        } else if (next.size() >= 2 && next[1] != '#' && mayBeginKeyword(next)) {
            // "#MC" after a half record: a new record or not, as the next read tells.
            undecided_ = start;
            tail_ = text;
            if (tail_.size() > maxTail_) reset();
            return {};
        }
    }
    const qsizetype last = lastPartStart(text);
    const QByteArrayView lastPart = QByteArrayView(text).sliced(last);
    // "#" and "#AB" are held and "#AB#" is whole. A last part without a leading "#" is passed on
    // as it is.
    const bool hold = lastPart == "#" || (lastPart.startsWith('#') && !lastPart.endsWith('#'));
    if (hold) {
        tail_ = lastPart.toByteArray();
        text.truncate(last);
    } else {
        tail_.clear();
    }
    if (tail_.size() > maxTail_) reset();
    return text;
}

ClientBoundFraming::ClientBoundFraming(qsizetype maxTail) : maxTail_(maxTail) {}

void ClientBoundFraming::reset()
{
    tail_.clear();
}

QByteArray ClientBoundFraming::feed(QByteArrayView bytes)
{
    QByteArray text = tail_;
    text.append(bytes);
    const qsizetype last = lastPartStart(text);
    if (endsWithFin(QByteArrayView(text).sliced(last))) {
        tail_.clear();
        return text;
    }
    tail_ = text.sliced(last);
    text.truncate(last);
    // Only the overlong tail is lost; the parts before it are still returned.
    if (tail_.size() > maxTail_) tail_.clear();
    return text;
}

} // namespace net
