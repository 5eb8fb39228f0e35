/*
 * Gives each test its own empty directory, named after its suite and test, and deletes it
 * afterwards. Files go in and come out as raw bytes, so a test can compare exact line ends.
 */
#pragma once
// A scratch folder per test, and files written into it as CR LF text.

#include "tests/support/scratch_path.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

class ScratchFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = testsupport::scratchPath(std::string("procedures-") + info->test_suite_name() +
                                          "-" + info->name());
        // A run that stopped before TearDown may have left files here; they must not leak into
        // this one.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void write(const std::string& name, const std::vector<std::string>& lines)
    {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        for (const auto& l : lines)
            out << l << "\r\n";
    }

    std::string bytes(const std::string& name) const { return fileBytes(folder / name); }

    // A file that cannot be opened gives an empty string, the same as an empty file.
    static std::string fileBytes(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
};

inline const std::filesystem::path& sampleNavdata()
{
    static const std::filesystem::path p =
        std::filesystem::path(A320_SOURCE_DIR) / "data" / "sample" / "navdata";
    return p;
}
