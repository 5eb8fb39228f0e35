#pragma once
// A scratch path under the test temp folder that no other test process uses,
// even when several checkouts run the same test at once.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace testsupport {

inline std::filesystem::path scratchPath(const std::string& name)
{
    return std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()));
}

} // namespace testsupport
