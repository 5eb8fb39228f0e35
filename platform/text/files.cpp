#include "platform/text/files.h"

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

std::string systemError(int code)
{
    return std::error_code(code, std::generic_category()).message();
}

namespace {

// A new file beside `target`, open for writing, created with `mode` (the
// umask applies); -1 with errno set when none can be made.
int createBeside(const fs::path& target, std::string& name, mode_t mode)
{
    static std::atomic<unsigned> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Hidden, and under no name a folder's reader takes for one of its
        // files, should a crash leave it behind.
        name =
            (target.parent_path() / ("." + target.filename().string() + ".save-" +
                                     std::to_string(::getpid()) + "-" + std::to_string(serial++)))
                .string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

bool saveFile(const fs::path& file, std::string_view bytes, std::string* error)
{
    const auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // A link stays a link: the file it leads to is the one replaced.
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(file, ec)) {
        target = fs::weakly_canonical(file, ec);
        if (ec) return fail(file.string() + ": " + ec.message());
    }
    struct stat old
    {
    };
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return fail(target.string() + ": " + systemError(errno));
    if (exists) {
        if (!S_ISREG(old.st_mode)) return fail(target.string() + " is not an ordinary file");
        // A file whose mode lets no one write it is kept as it is, whoever
        // runs the program: root's right to write anyway is no wish to.
        if ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
            ::access(target.c_str(), W_OK) != 0)
            return fail(target.string() + " is not writable");
    }

    std::string temp;
    // Private until it takes the old file's mode; a new file gets the umask's.
    const int fd = createBeside(target, temp, exists ? S_IRUSR | S_IWUSR : 0666);
    if (fd < 0) return fail("cannot write beside " + target.string() + ": " + systemError(errno));
    const auto abandon = [&](int code, bool open) {
        if (open) ::close(fd);
        ::unlink(temp.c_str());
        return fail(target.string() + ": " + systemError(code));
    };
    if (!writeAll(fd, bytes)) return abandon(errno, true);
    if (exists) {
        // The owner first: a change of owner may clear the set-id bits.
        // Only root may give a file away; anyone else keeps the group at least.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, -1, old.st_gid) != 0 &&
            errno != EPERM)
            return abandon(errno, true);
        if (::fchmod(fd, old.st_mode & 07777) != 0) return abandon(errno, true);
    }
    // A full disk may only show when the data reach it.
    if (::fsync(fd) != 0) return abandon(errno, true);
    if (::close(fd) != 0) return abandon(errno, false);
    if (::rename(temp.c_str(), target.c_str()) != 0) return abandon(errno, false);
    return true;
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
