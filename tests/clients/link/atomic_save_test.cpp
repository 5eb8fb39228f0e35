// Every file the programs save is replaced whole or not at all: a write that
// fails part way leaves the old file as it was.

#include "clients/link/network_config.h"
#include "platform/text/files.h"
#include "platform/ui/window_layout.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_text.h"

#include <QTemporaryDir>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace fs = std::filesystem;

TEST(AtomicSave, AFailedWriteLeavesTheOldFileIntact)
{
    const struct
    {
        const char* name;
        const char* file;
        std::string old; // a file the save replaces
        std::function<void(const fs::path& folder)> save;
    } cases[] = {
        {"text lines", "lines.txt", "old line one\r\nold line two\r\n",
         [](const fs::path& folder) {
             EXPECT_FALSE(text::writeTextLines(folder / "lines.txt",
                                               {std::string(64, 'x'), std::string(64, 'y')}));
         }},
        {"window layouts", "layout.cfg", std::string(48, '\x01'),
         [](const fs::path& folder) {
             const std::array<ui::WindowLayout, 3> table{};
             EXPECT_THROW(ui::writeLayoutFile(folder / "layout.cfg", table), ui::LayoutFileError);
         }},
        // A bad port is written back with the defaults.
        {"link settings", "network.cfg", "IP=192.168.100.100\r\nPort=abc\r\n",
         [](const fs::path& folder) { clientlink::readNetworkConfig(folder); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const fs::path folder(dir.path().toStdString());
        std::ofstream(folder / c.file, std::ios::binary) << c.old;
        {
            testsupport::FileSizeLimit limit(12);
            c.save(folder);
        }
        EXPECT_EQ(testsupport::fileText(folder / c.file), c.old);
        // Nothing is left beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    }
}
