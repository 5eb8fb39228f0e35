#pragma once
// A scratch navdata folder per test, and fixed-column lines for its files.

#include "tests/support/scratch_path.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class TempNavdata : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = testsupport::scratchPath(std::string("navdb-") + info->test_suite_name() + "-" +
                                          info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Writes the lines, each ended by CR LF as the data sets are.
    void write(const std::string& name, const std::vector<std::string>& lines)
    {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        for (const auto& l : lines)
            out << l << "\r\n";
    }

    std::filesystem::path folder;
};
