#pragma once
// The MCDU fixture over a scratch navigation folder that each test fills with
// the procedure files it needs; the folder is emptied before and after.

#include "mcdu_fixture.h"
#include "tests/support/scratch_path.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ProcedureFilesFixture : public McduFixture
{
protected:
    explicit ProcedureFilesFixture(const std::string& name)
        : McduFixture(testsupport::scratchPath(name)), folder(testsupport::scratchPath(name))
    {
    }

    void SetUp() override
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // A file of the folder, lines ended as the procedure editor ends them.
    void write(const std::string& name, const std::vector<std::string>& lines) const
    {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines)
            out << l << "\r\n";
    }

    // The names of a procedure list, in order.
    template <typename T> static std::vector<std::string> names(const std::vector<T>& list)
    {
        std::vector<std::string> r;
        for (const T& p : list)
            r.push_back(p.Name);
        return r;
    }

    const std::filesystem::path folder;
};
