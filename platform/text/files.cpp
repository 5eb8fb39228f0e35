#include "platform/text/files.h"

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

bool writeTextLines(const fs::path& file, const std::vector<std::string>& lines, bool crlf)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const auto& l : lines) {
        out << l;
        out << (crlf ? "\r\n" : "\n");
    }
    return static_cast<bool>(out.flush());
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
