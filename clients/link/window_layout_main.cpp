// window-layout: writes a program's first layout file in its home, with the
// program's main window shown at a given place, so a new home opens its
// windows side by side instead of stacked in a corner. A layout file that
// exists is never touched: it holds the user's own places.

#include "clients/link/layout_table.h"
#include "clients/link/link_params.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: window-layout PROGRAM HOME LEFT TOP [WIDTH HEIGHT [LEFT TOP WIDTH HEIGHT]...]\n"
    "  Writes PROGRAM's layout file in HOME with its main window shown at\n"
    "  LEFT,TOP (screen pixels), and sized WIDTH x HEIGHT when given, when\n"
    "  HOME has none yet. Each further group places the program's next window\n"
    "  (the upper overhead panel), hidden until the user shows it.\n"
    "PROGRAM: fmgs-server or a client program with a layout file.\n";

// The server's layout: six records, the first its own window.
constexpr std::string_view kServerLayoutFile = "configA320.cfg";
constexpr int kServerLayoutRecords = 6;

// The whole text must be one number: "12px", "+5", an empty text and a value too large for int
// give nullopt. "-20" is accepted, so a place may be left of or above the screen's origin.
std::optional<int> parseInt(std::string_view s)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<clientlink::ClientProgram> clientProgram(std::string_view name)
{
    using clientlink::ClientProgram;
    for (ClientProgram p : {ClientProgram::Nd, ClientProgram::Pfd, ClientProgram::Mcdu,
                            ClientProgram::Ewd, ClientProgram::Overhead, ClientProgram::Fcu})
        if (clientlink::clientLinkParams(p).executable == name) return p;
    return std::nullopt;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "window-layout: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // argc is 5 for a place alone, 7 with a size, then 11, 15 and so on with further groups of
    // four. An incomplete group, such as argc 9, gets the usage text and exit code 2, while a bad
    // value gets 1 from fail().
    if (argc != 5 && (argc < 7 || (argc - 7) % 4 != 0)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string_view program = argv[1];
    const fs::path home = argv[2];
    const auto left = parseInt(argv[3]), top = parseInt(argv[4]);
    if (!left || !top) return fail("bad place '" + std::string(argv[3]) + "," + argv[4] + "'");
    // Zero stands for "no size given": a size from the command line must be above zero, so the two
    // cannot be confused.
    std::optional<int> width = 0, height = 0;
    if (argc >= 7) {
        width = parseInt(argv[5]);
        height = parseInt(argv[6]);
        if (!width || !height || *width <= 0 || *height <= 0)
            return fail("bad size '" + std::string(argv[5]) + "x" + argv[6] + "'");
    }
    // The further windows' places, checked before anything is written.
    std::vector<ui::WindowLayout> further;
    // With argc 11 the loop runs once, for arguments 7 to 10; with argc 5 or 7 it does not run.
    for (int a = 7; a + 3 < argc; a += 4) {
        const auto l = parseInt(argv[a]), t = parseInt(argv[a + 1]);
        const auto w = parseInt(argv[a + 2]), h = parseInt(argv[a + 3]);
        if (!l || !t || !w || !h || *w <= 0 || *h <= 0)
            return fail("bad window '" + std::string(argv[a]) + "," + argv[a + 1] + " " +
                        argv[a + 2] + "x" + argv[a + 3] + "'");
        ui::WindowLayout r;
        r.Left = *l;
        r.Top = *t;
        r.Width = *w;
        r.Height = *h;
        further.push_back(r);
    }
    std::error_code ec;
    // With the error code argument a failed check does not throw; it counts as no folder.
    if (!fs::is_directory(home, ec)) return fail("no home folder " + home.string());

    std::string_view file = kServerLayoutFile;
    int records = kServerLayoutRecords;
    std::size_t mainRecord = 0; // the main window's record
    if (program != "fmgs-server") {
        const auto client = clientProgram(program);
        if (!client) return fail("unknown program '" + std::string(program) + "'");
        const auto& params = clientlink::clientLinkParams(*client);
        // A client's main window is record 1, after its link window, so fewer than two records
        // leave no place for it.
        if (params.layoutRecords < 2) return fail(std::string(program) + " keeps no window layout");
        file = params.layoutFile;
        records = params.layoutRecords;
        mainRecord = 1;
    }
    // The last record written must exist. The server, whose main window is record 0, takes up to
    // five further places (0 + 1 + 5 = 6); a client with two records takes none.
    if (mainRecord + 1 + further.size() > static_cast<std::size_t>(records))
        return fail(std::string(program) + " has no window for every place given");
    clientlink::LayoutTable table(home, file, records);
    // An existing file counts as success, so the program can be run before each start. The
    // arguments were checked by then, so bad ones fail even when the file is there.
    if (fs::exists(table.file(), ec)) return 0;
    // A client's record 0, its link window, stays hidden, as a close leaves it.
    if (mainRecord == 1) table[0].flag34 = 1;
    auto& r = table.records()[mainRecord];
    r.Left = *left;
    r.Top = *top;
    r.Width = *width;
    r.Height = *height;
    r.Shown = 1;
    // Further window i goes to the record right after the main one, in command line order: for a
    // client, i = 0 is record 2. Its place is stored although it stays hidden, ready for when the
    // user shows it.
    for (std::size_t i = 0; i < further.size(); ++i) {
        auto& next = table.records()[mainRecord + 1 + i];
        next.Left = further[i].Left;
        next.Top = further[i].Top;
        next.Width = further[i].Width;
        next.Height = further[i].Height;
        next.Shown = 0;
    }
    return table.write() ? 0 : fail("cannot write " + table.file().string());
}
