#pragma once
// A private folder under the temp folder for one benchmark program's
// generated files, removed with them when the program ends, so two runs
// never share or leave world-size files behind.

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace benchsupport {

class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("a320-bench-" + name + "." + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace benchsupport
