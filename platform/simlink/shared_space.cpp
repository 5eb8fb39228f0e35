#include "platform/simlink/shared_space.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace simlink {

namespace fs = std::filesystem;

namespace {

bool lockFile(int fd, int how)
{
    while (::flock(fd, how) != 0)
        if (errno != EINTR) return false;
    return true;
}

std::string describe(const fs::path& file, const char* what)
{
    return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

} // namespace

SharedSpace::SharedSpace(fs::path file) : file_(std::move(file)) {}

SharedSpace::~SharedSpace()
{
    close();
}

fs::path SharedSpace::defaultPath()
{
    const char* env = std::getenv("A320_SIM_SPACE");
    if (env && *env) return fs::path(env);
    return fs::path("/dev/shm/a320-offsets");
}

bool SharedSpace::open()
{
    batch_.reset();
    if (isOpen()) return true;
    int fd = ::open(file_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || st.st_size != static_cast<off_t>(kSpaceSize)) {
        ::close(fd);
        return false;
    }
    void* map = ::mmap(nullptr, kSpaceSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    space_ = static_cast<std::uint8_t*>(map);
    return true;
}

void SharedSpace::close()
{
    batch_.reset();
    if (space_) ::munmap(space_, kSpaceSize);
    if (fd_ >= 0) ::close(fd_);
    space_ = nullptr;
    fd_ = -1;
}

bool SharedSpace::read(std::uint32_t offset, std::uint32_t size, void* dest)
{
    return batch_.addRead(isOpen(), offset, size, dest);
}

bool SharedSpace::write(std::uint32_t offset, std::uint32_t size, const void* src)
{
    return batch_.addWrite(isOpen(), offset, size, src);
}

bool SharedSpace::process()
{
    bool ok = isOpen() && !batch_.chainFailed();
    if (ok) {
        // A space removed by its host is a simulator gone for good.
        struct stat st
        {
        };
        ok = ::fstat(fd_, &st) == 0 && st.st_nlink > 0;
    }
    if (ok && !batch_.empty()) {
        ok = lockFile(fd_, batch_.hasWrites() ? LOCK_EX : LOCK_SH);
        if (ok) {
            batch_.applyTo(space_);
            lockFile(fd_, LOCK_UN);
        }
    }
    batch_.reset();
    return ok;
}

bool SharedSpace::create(const fs::path& file, std::string& error)
{
    struct stat st
    {
    };
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(kSpaceSize)) return true;
        error = file.string() + " exists but is not an offset space";
        return false;
    }
    // Built under a temporary name and linked into place, so that no program
    // ever opens a space of the wrong size, and an existing one is never replaced.
    fs::path temp = file;
    temp += ".new." + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = describe(temp, "cannot create");
        return false;
    }
    bool sized = ::ftruncate(fd, kSpaceSize) == 0;
    if (!sized) error = describe(temp, "cannot size");
    ::close(fd);
    int linkError = 0;
    bool linked = false;
    if (sized) {
        linked = ::link(temp.c_str(), file.c_str()) == 0;
        linkError = linked ? 0 : errno;
    }
    ::unlink(temp.c_str());
    // Another host that made it first made the same empty space.
    if (linked || linkError == EEXIST) return true;
    if (sized) {
        errno = linkError;
        error = describe(file, "cannot create");
    }
    return false;
}

bool SharedSpace::remove(const fs::path& file, std::string& error)
{
    if (::unlink(file.c_str()) == 0) return true;
    error =
        errno == ENOENT ? "no offset space at " + file.string() : describe(file, "cannot remove");
    return false;
}

} // namespace simlink
