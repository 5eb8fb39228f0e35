// The simulator stand-in host: makes, fills and shows the shared offset space
// that the programs read and write as their simulator.

#include "platform/simlink/shared_space.h"
#include "platform/text/files.h"
#include "tools/sim-offsets/offset_values.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace simoffsets;
using simlink::SharedSpace;

namespace {

const char* kUsage =
    "usage: sim-offsets COMMAND\n"
    "  create                  make an empty offset space (an existing one is kept)\n"
    "  remove                  delete the offset space\n"
    "  load SCENARIO           write every \"OFFSET TYPE VALUE\" line of a scenario file,\n"
    "                          then of the *.txt files of the folder beside it named\n"
    "                          like it with .d (x.txt: x.d/), in name order\n"
    "  set OFFSET TYPE VALUE   write one value\n"
    "  get OFFSET TYPE [SIZE]  print one value (SIZE bytes for the type bytes)\n"
    "  dump                    print every 16-byte row that is not all zero\n"
    "OFFSET: 0x66C0 or 26304. TYPE: u8 s8 u16 s16 u32 s32 s64 f32 f64 bytes.\n"
    "The space is the file named by A320_SIM_SPACE, else /dev/shm/a320-offsets.\n";

int fail(const std::string& message)
{
    std::fprintf(stderr, "sim-offsets: %s\n", message.c_str());
    return 1;
}

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

// Opens the space or says why not.
bool openSpace(SharedSpace& space, std::string& error)
{
    if (space.open()) return true;
    std::error_code ec;
    if (!fs::exists(space.file(), ec))
        error = "no offset space at " + space.file().string() + " (run 'sim-offsets create')";
    else
        error = "cannot open the offset space " + space.file().string();
    return false;
}

// Every write in one exchange, so no program sees half a scenario.
int applyWrites(SharedSpace& space, const std::vector<Write>& writes)
{
    std::string error;
    if (!openSpace(space, error)) return fail(error);
    bool ok = true;
    for (const auto& w : writes)
        ok =
            ok && space.write(w.offset, static_cast<std::uint32_t>(w.bytes.size()), w.bytes.data());
    if (!(ok && space.process()))
        return fail("the exchange with " + space.file().string() + " failed");
    return 0;
}

// Adds every write of one scenario file to `writes`; false (said) at the
// first bad line or when the file cannot be read.
bool readScenario(const fs::path& file, std::vector<Write>& writes)
{
    auto lines = text::readTextLines(file);
    if (!lines) {
        fail("cannot read scenario " + file.string());
        return false;
    }
    std::string error;
    for (std::size_t n = 0; n < lines->size(); ++n) {
        if (auto w = parseScenarioLine((*lines)[n], error))
            writes.push_back(std::move(*w));
        else if (!error.empty()) {
            fail(file.string() + ":" + std::to_string(n + 1) + ": " + error);
            return false;
        }
    }
    return true;
}

// The scenario, then the fragments of its folder "<scenario>.d" in name
// order, written in one exchange: a bad line anywhere writes nothing.
int load(SharedSpace& space, const std::string& scenario)
{
    const fs::path file = scenario;
    std::vector<Write> writes;
    if (!readScenario(file, writes)) return 1;
    const fs::path folder = fs::path(file).replace_extension(".d");
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        std::vector<fs::path> fragments;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".txt")
                fragments.push_back(entry.path());
        if (ec) return fail("cannot list " + folder.string());
        std::sort(fragments.begin(), fragments.end());
        for (const auto& fragment : fragments)
            if (!readScenario(fragment, writes)) return 1;
    }
    return applyWrites(space, writes);
}

int set(SharedSpace& space, const std::vector<std::string>& args)
{
    std::string error;
    auto w = parseWrite(args[0], args[1], args[2], error);
    if (!w) return fail(error);
    return applyWrites(space, {*w});
}

int get(SharedSpace& space, const std::vector<std::string>& args)
{
    std::string error;
    auto offset = parseOffset(args[0], error);
    if (!offset) return fail(error);
    auto type = parseType(args[1], error);
    if (!type) return fail(error);
    std::size_t size = typeSize(*type);
    if (*type == Type::Bytes) {
        if (args.size() != 3) return fail("bytes needs a SIZE: get OFFSET bytes SIZE");
        auto n = parseOffset(args[2], error);
        if (!n || *n == 0) return fail("bad size '" + args[2] + "' (1..65535)");
        size = *n;
    } else if (args.size() != 2) {
        return usage();
    }
    if (!fitsInSpace(*offset, size, error)) return fail(error);
    if (!openSpace(space, error)) return fail(error);
    std::vector<std::uint8_t> buf(size);
    if (!(space.read(*offset, static_cast<std::uint32_t>(size), buf.data()) && space.process()))
        return fail("the exchange with " + space.file().string() + " failed");
    std::printf("%s\n", formatValue(*type, buf.data(), size).c_str());
    return 0;
}

int dump(SharedSpace& space)
{
    std::string error;
    if (!openSpace(space, error)) return fail(error);
    std::vector<std::uint8_t> all(simlink::kSpaceSize);
    if (!(space.read(0, simlink::kSpaceSize, all.data()) && space.process()))
        return fail("the exchange with " + space.file().string() + " failed");
    for (std::uint32_t row = 0; row < simlink::kSpaceSize; row += 16) {
        const std::uint8_t* b = all.data() + row;
        bool blank = true;
        for (int i = 0; i < 16; ++i)
            blank = blank && b[i] == 0;
        if (blank) continue;
        std::string hex, chars;
        for (int i = 0; i < 16; ++i) {
            char cell[4];
            std::snprintf(cell, sizeof cell, " %02X", b[i]);
            hex += cell;
            chars += (b[i] >= 0x20 && b[i] < 0x7F) ? static_cast<char>(b[i]) : '.';
        }
        std::printf("%s %s  %s\n", hexOffset(row).c_str(), hex.c_str(), chars.c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    SharedSpace space(SharedSpace::defaultPath());
    std::string error;

    if (command == "create" && args.empty())
        return SharedSpace::create(space.file(), error) ? 0 : fail(error);
    if (command == "remove" && args.empty())
        return SharedSpace::remove(space.file(), error) ? 0 : fail(error);
    if (command == "load" && args.size() == 1) return load(space, args[0]);
    if (command == "set" && args.size() == 3) return set(space, args);
    if (command == "get" && (args.size() == 2 || args.size() == 3)) return get(space, args);
    if (command == "dump" && args.empty()) return dump(space);
    return usage();
}
