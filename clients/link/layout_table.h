#pragma once
// The window layouts a client program keeps for its run: read from its layout
// file at start, written back at close. Record 0 is always the link window;
// the others are the program's own. A file with more records than the table
// has leaves the rest unread; a short or damaged file leaves the records it
// did not fill at zero, and one that cannot be read at all is ignored whole.

#include "platform/ui/window_layout.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace clientlink {

// The display programs that run one copy for each seat (the ND and the PFD)
// keep the captain's window in record 1 and the first officer's in record 2.
int ownDisplayRecord(bool firstOfficerMode);

class LayoutTable
{
public:
    LayoutTable(std::filesystem::path folder, std::string_view fileName, int records);

    // Reads the file when it exists; true when it was read (the restore then
    // runs). A file that cannot be read is logged and read as missing.
    bool read();
    // Creates or overwrites the file with every record; a failure is logged.
    bool write() const;

    const std::filesystem::path& file() const { return file_; }
    std::vector<ui::WindowLayout>& records() { return records_; }
    const std::vector<ui::WindowLayout>& records() const { return records_; }
    ui::WindowLayout& operator[](int i) { return records_.at(static_cast<std::size_t>(i)); }
    const ui::WindowLayout& operator[](int i) const
    {
        return records_.at(static_cast<std::size_t>(i));
    }

private:
    std::filesystem::path file_;
    std::vector<ui::WindowLayout> records_;
};

} // namespace clientlink
