// The simulator stand-in host: makes, fills, shows and serves the shared
// offset space that the programs read and write as their simulator.

#include "platform/simlink/choose_link.h"
#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"
#include "platform/simlink/space_host.h"
#include "platform/text/files.h"
#include "tools/sim-offsets/offset_values.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace simoffsets;
using simlink::Link;
using simlink::SharedSpace;

namespace {

const char* kUsage =
    "usage: sim-offsets COMMAND\n"
    "  -h, --help              print this text and exit (after a command too)\n"
    "  create                  make an empty offset space (an existing one is kept)\n"
    "  remove                  delete the offset space\n"
    "  load SCENARIO           write every \"OFFSET TYPE VALUE\" line of a scenario file,\n"
    "                          then of the *.txt files of the folder beside it named\n"
    "                          like it with .d (x.txt: x.d/), in name order\n"
    "  set OFFSET TYPE VALUE   write one value\n"
    "  get OFFSET TYPE [SIZE]  print one value (SIZE bytes for the type bytes)\n"
    "  dump                    print every 16-byte row that is not all zero\n"
    "  serve [ADDRESS:]PORT    serve the space to other computers (ADDRESS: 127.0.0.1\n"
    "                          unless given; 0.0.0.0 for every network)\n"
    "OFFSET: 0x66C0 or 26304. TYPE: u8 s8 u16 s16 u32 s32 s64 f32 f64 bytes.\n"
    "The space is the file named by A320_SIM_SPACE, else /dev/shm/a320-offsets;\n"
    "A320_SIM_SPACE=tcp:HOST:PORT reaches a served one (load, set, get, dump).\n";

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

// Names what is wrong with the command line first, as the other programs name
// an unknown option.
int badCommandLine(const std::string& what)
{
    std::fprintf(stderr, "sim-offsets: %s\n\n", what.c_str());
    return usage();
}

// A word of the command line that cannot be read: its message says what would
// do, so no usage follows; the status is that of any command-line mistake.
int badArgument(const std::string& message)
{
    fail(message);
    return 2;
}

// A command and the arguments its usage gives it: `needed`, named for a
// message, then at most `optional` more.
struct Command
{
    const char* name;
    std::vector<const char*> needed;
    std::size_t optional = 0;
};

const Command kCommands[] = {
    {"create", {}},
    {"remove", {}},
    {"load", {"a scenario"}},
    {"set", {"an offset", "a type", "a value"}},
    {"get", {"an offset", "a type"}, 1},
    {"dump", {}},
    {"serve", {"a port"}},
};

// What is wrong with `args` for `command`, empty when they fit its usage.
std::string argumentError(const Command& command, const std::vector<std::string>& args)
{
    const std::string name = command.name;
    const std::size_t most = command.needed.size() + command.optional;
    if (args.size() < command.needed.size())
        return name + ": " + command.needed[args.size()] + " is missing";
    if (args.size() > most) return name + ": unexpected argument '" + args[most] + "'";
    return {};
}

int help()
{
    std::fputs(kUsage, stdout);
    return 0;
}

// The space as the programs see it, named for messages.
struct Space
{
    Link& link;
    std::string name;
};

// Opens the space or says why not.
bool openSpace(Space& space, std::string& error)
{
    if (space.link.open()) return true;
    error = space.link.openError();
    return false;
}

// Why an exchange with the space's file failed, when it can be told: its
// lock held past the wait by another process (a bridge stuck, or a command
// left stopped while it held it). Empty when that cannot be told.
std::string fileCause(SharedSpace& file)
{
    // Closed first: the link's own thread may be taking the lock meanwhile.
    file.close();
    const int fd = ::open(file.file().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held ? "the space's lock is held by another process" : "";
}

// Why an exchange over the network failed: a host that answered every
// request sent refused them (its space gone or locked), else the link's word
// (no reply, the connection lost).
std::string networkCause(simlink::NetworkLink& link)
{
    std::string why;
    return link.drain(std::chrono::milliseconds(0), &why) ? "the host's space is gone or locked"
                                                          : why;
}

// Runs the requests that `queue` makes in one exchange: 0 once it went
// through, else the failure said with its cause. A host refuses at once what
// its space's lock keeps out: asked again, it is given the same 2 s the
// file's own lock is waited for.
int exchange(Space& space, const std::function<bool()>& queue)
{
    std::string error;
    if (!openSpace(space, error)) return fail(error);
    auto* served = dynamic_cast<simlink::NetworkLink*>(&space.link);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    const std::string failed = "the exchange with " + space.name + " failed";
    for (;;) {
        std::string why;
        if (queue() && space.link.process()) {
            // Over the network the writes went out: whether the host applied
            // them is in its replies.
            if (!served || served->drain(simlink::NetworkLink::kNoReplyIsLost, &why)) return 0;
        } else if (served) {
            why = networkCause(*served);
        } else {
            // The file's lock was waited for already.
            auto* file = dynamic_cast<SharedSpace*>(&space.link);
            why = file ? fileCause(*file) : "";
            return fail(why.empty() ? failed : failed + ": " + why);
        }
        if (std::chrono::steady_clock::now() >= until) return fail(failed + ": " + why);
        // Often: a busy bridge frees the lock for a few milliseconds a cycle.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Every write in one exchange, so no program sees half a scenario. Done is
// said once they are in the space: a link that misses the lock neither
// takes them on its copy nor owes them, nor does a host for this command.
int applyWrites(Space& space, const std::vector<Write>& writes)
{
    space.link.setInSpaceOnly(true);
    return exchange(space, [&] {
        bool ok = true;
        for (const auto& w : writes)
            ok = ok && space.link.write(w.offset, static_cast<std::uint32_t>(w.bytes.size()),
                                        w.bytes.data());
        return ok;
    });
}

// Adds every write of one scenario file to `writes`; false (said) at the
// first bad line or when the file cannot be read.
bool readScenario(const fs::path& file, std::vector<Write>& writes)
{
    // A folder opens as a file of no lines.
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        fail("cannot read scenario " + file.string() + ": it is a folder");
        return false;
    }
    errno = 0;
    auto lines = text::readTextLines(file);
    if (!lines) {
        const int code = errno;
        fail("cannot read scenario " + file.string() +
             (code ? ": " + text::systemError(code) : std::string()));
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
int load(Space& space, const std::string& scenario)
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
        if (ec) return fail("cannot list " + folder.string() + ": " + ec.message());
        std::sort(fragments.begin(), fragments.end());
        for (const auto& fragment : fragments)
            if (!readScenario(fragment, writes)) return 1;
    }
    return applyWrites(space, writes);
}

int set(Space& space, const std::vector<std::string>& args)
{
    std::string error;
    auto w = parseWrite(args[0], args[1], args[2], error);
    if (!w) return badArgument(error);
    return applyWrites(space, {*w});
}

int get(Space& space, const std::vector<std::string>& args)
{
    std::string error;
    auto offset = parseOffset(args[0], error);
    if (!offset) return badArgument(error);
    auto type = parseType(args[1], error);
    if (!type) return badArgument(error);
    std::size_t size = typeSize(*type);
    if (*type == Type::Bytes) {
        if (args.size() != 3) return badArgument("bytes needs a SIZE: get OFFSET bytes SIZE");
        auto n = parseOffset(args[2], error);
        if (!n || *n == 0) return badArgument("bad size '" + args[2] + "' (1..65535)");
        size = *n;
    } else if (args.size() != 2) {
        return badCommandLine("get: unexpected argument '" + args[2] +
                              "' (only bytes takes a SIZE)");
    }
    if (!fitsInSpace(*offset, size, error)) return badArgument(error);
    std::vector<std::uint8_t> buf(size);
    if (const int status = exchange(space, [&] {
            return space.link.read(*offset, static_cast<std::uint32_t>(size), buf.data());
        }))
        return status;
    std::printf("%s\n", formatValue(*type, buf.data(), size).c_str());
    return 0;
}

int dump(Space& space)
{
    std::vector<std::uint8_t> all(simlink::kSpaceSize);
    if (const int status =
            exchange(space, [&] { return space.link.read(0, simlink::kSpaceSize, all.data()); }))
        return status;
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

simlink::SpaceHost* gHost = nullptr;

void stopServing(int)
{
    if (gHost) gHost->stop();
}

// Serves the file until SIGTERM, SIGINT or SIGHUP (its terminal closed; not
// when ignored from the start, as under `nohup`); a
// line on stdout says where once it listens, and the log goes to stderr.
int serve(const fs::path& file, const std::string& where)
{
    auto address = simlink::parseHostPort(where, "127.0.0.1");
    if (!address) return badArgument("bad address '" + where + "' ([ADDRESS:]PORT)");
    simlink::SpaceHost host(file, [](const std::string& line) {
        std::fprintf(stderr, "sim-offsets: %s\n", line.c_str());
    });
    std::string error;
    if (!host.listen(address->host, address->port, error)) return fail(error);
    gHost = &host;
    struct sigaction action
    {
    };
    action.sa_handler = stopServing;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A hang-up ignored from the start (`nohup`) stays ignored.
    struct sigaction hangUp
    {
    };
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &action, nullptr);
    std::printf("serving %s on %s:%u\n", file.c_str(), address->host.c_str(), host.port());
    std::fflush(stdout);
    host.run();
    gHost = nullptr;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usage();
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "-h" || std::string(argv[i]) == "--help") return help();
    const std::string command = argv[1];
    const auto known = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [&](const Command& c) { return command == c.name; });
    if (known == std::end(kCommands)) return badCommandLine("unknown command '" + command + "'");
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (const std::string error = argumentError(*known, args); !error.empty())
        return badCommandLine(error);
    const char* env = std::getenv("A320_SIM_SPACE");
    std::string error;
    const auto link = simlink::makeLink(env ? env : "", error);
    if (!error.empty()) return fail(error);
    auto* file = dynamic_cast<SharedSpace*>(link.get());
    // One command is no pass: it may wait out a bridge's lock, or a reply.
    if (file) file->setLockWait(std::chrono::seconds(2));
    if (auto* served = dynamic_cast<simlink::NetworkLink*>(link.get())) {
        served->setReplyWait(simlink::NetworkLink::kNoReplyIsLost);
        // A command says its own failure and cause; the link's lost and
        // back lines, meant for programs that run on, would only muddle it.
        served->setLog([](const std::string&) {});
    }
    Space space{*link, file ? file->file().string() : std::string(env)};
    // The argument counts were checked above, against the command table.

    if (command == "load") return load(space, args[0]);
    if (command == "set") return set(space, args);
    if (command == "get") return get(space, args);
    if (command == "dump") return dump(space);
    const bool onFile = command == "create" || command == "remove" || command == "serve";
    if (onFile && !file)
        return fail(command + " works on this computer's space file, not " + space.name);
    if (command == "create") return SharedSpace::create(file->file(), error) ? 0 : fail(error);
    if (command == "remove") return SharedSpace::remove(file->file(), error) ? 0 : fail(error);
    if (command == "serve") return serve(file->file(), args[0]);
    return usage();
}
