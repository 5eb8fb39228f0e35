#include "platform/text/files.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace text {

std::optional<std::vector<std::string>> readTextLines(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

bool saveFile(const fs::path& file, std::string_view bytes, std::string* error)
{
    QSaveFile out(QFile::decodeName(QByteArray::fromStdString(file.string())));
    const auto size = static_cast<qint64>(bytes.size());
    // Unbuffered, so a short write shows in write()'s count: a buffered one is
    // cut at flush without an error, and the cut file would be committed.
    if (out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
        out.write(bytes.data(), size) == size && out.commit())
        return true;
    if (error) *error = out.errorString().toStdString();
    return false;
}

bool writeTextLines(const fs::path& file, const std::vector<std::string>& lines, bool crlf)
{
    std::string all;
    for (const auto& l : lines) {
        all += l;
        all += crlf ? "\r\n" : "\n";
    }
    return saveFile(file, all);
}

namespace {
bool sameNoCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
        return up(x) == up(y);
    });
}
} // namespace

std::optional<fs::path> findFileNoCase(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    if (fs::exists(folder / name, ec)) return folder / name;
    std::vector<std::string> hits;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        auto entry = it->path().filename().string();
        if (sameNoCase(entry, name)) hits.push_back(entry);
    }
    if (hits.empty()) return std::nullopt;
    std::sort(hits.begin(), hits.end());
    if (hits.size() > 1)
        qWarning("several spellings of %s in %s; using %s", name.c_str(), folder.string().c_str(),
                 hits.front().c_str());
    return folder / hits.front();
}

fs::path resolveFileNoCase(const fs::path& folder, const std::string& name)
{
    if (auto found = findFileNoCase(folder, name)) return *found;
    return folder / name;
}

fs::path homeFolder(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--home" && i + 1 < argc) return fs::path(argv[i + 1]);
        if (a.rfind("--home=", 0) == 0) return fs::path(a.substr(7));
    }
    if (argc > 0 && argv[0]) {
        fs::path self(argv[0]);
        if (self.has_parent_path()) return self.parent_path();
    }
    return fs::current_path();
}

std::string programName(int argc, char** argv)
{
    if (argc > 0 && argv[0]) return fs::path(argv[0]).filename().string();
    return {};
}

} // namespace text
