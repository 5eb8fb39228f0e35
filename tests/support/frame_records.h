#pragma once
// Records read back from the frames a raw client received from the server.

#include <QByteArray>
#include <string>
#include <vector>

namespace testsupport {

// The fields of the last whole `keyword` record ("#TITLE@") of the last whole
// frame in `received`; empty when none has come yet.
inline std::vector<std::string> lastRecord(const QByteArray& received, const std::string& keyword)
{
    const std::string all = received.toStdString();
    const std::size_t frameEnd = all.rfind("#CONNECTED#fin#");
    if (frameEnd == std::string::npos) return {};
    const std::size_t at = all.rfind(keyword, frameEnd);
    if (at == std::string::npos) return {};
    const std::size_t end = all.find("@fin#", at);
    std::vector<std::string> fields;
    std::size_t from = at + keyword.size();
    while (from <= end) {
        const std::size_t next = all.find('@', from);
        fields.push_back(all.substr(from, next - from));
        from = next + 1;
    }
    return fields;
}

} // namespace testsupport
