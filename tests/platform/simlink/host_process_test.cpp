// The simulator stand-in host run as its own process against a scratch space.

#include "platform/simlink/shared_space.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using simlink::SharedSpace;

namespace {

// What one run left behind. `exitCode` is -1 when the process did not exit normally, so a crash
// matches no expected status. `out` is trimmed but `err` is kept raw, so an exact comparison with
// `err` must include the final newline.
struct Outcome
{
    int exitCode;
    std::string out, err;
};

// Each test gets its own folder and starts with no space in it, since `file` is only a path: a
// test that needs a space runs "create" first.
class HostProcess : public ::testing::Test
{
protected:
    // `args` run on the space named `space`, the scratch space unless given.
    Outcome run(const QStringList& args, const std::string& space = {})
    {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        // The child finds its space through this variable alone; the rest of its environment is
        // the test's own.
        env.insert("A320_SIM_SPACE", QString::fromStdString(space.empty() ? file.string() : space));
        p.setProcessEnvironment(env);
        p.start(SIM_OFFSETS, args);
        // EXPECT, because ASSERT returns without a value and so cannot stand in a function that
        // returns an Outcome. The wait is in milliseconds, 20 s.
        EXPECT_TRUE(p.waitForFinished(20000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().trimmed().toStdString(),
                p.readAllStandardError().toStdString()};
    }
    QString scenario(const char* name)
    {
        return QString(A320_SOURCE_DIR "/data/sample/sim/") + name;
    }

    // Declared before `file`, whose initializer asks it for the path: members are initialized in
    // the order of their declaration. Its destructor removes the folder with whatever a test left
    // there.
    QTemporaryDir dir;
    std::filesystem::path file = dir.path().toStdString() + "/space";
};

// Values cross in both directions between child processes and a link held open in this process.
// Every run() has ended before the next step, so each check sees the finished work of the other
// side.
TEST_F(HostProcess, BothSidesSeeEachOthersBytes)
{
    ASSERT_EQ(run({"create"}).exitCode, 0);
    ASSERT_EQ(run({"set", "0x66C4", "u16", "35000"}).exitCode, 0);
    ASSERT_EQ(run({"set", "0x2F70", "f64", "-2.5"}).exitCode, 0);

    SharedSpace link(file);
    ASSERT_TRUE(link.open());
    std::uint16_t alt = 0;
    double pitch = 0;
    // read() only queues; process() fills `alt` and `pitch`, so both must still exist by then.
    ASSERT_TRUE(link.read(0x66C4, 2, &alt) && link.read(0x2F70, 8, &pitch) && link.process());
    EXPECT_EQ(alt, 35000);
    EXPECT_EQ(pitch, -2.5);

    std::int16_t vs = -1200;
    // Too large for 32 bits, so it comes back right only if all eight bytes cross. It is read back
    // at 1376, which is 0x0560 in decimal.
    std::int64_t lat = 23392432813560156;
    ASSERT_TRUE(link.write(0x66C6, 2, &vs) && link.write(0x0560, 8, &lat) && link.process());
    EXPECT_EQ(run({"get", "0x66C6", "s16"}).out, "-1200");
    EXPECT_EQ(run({"get", "1376", "s64"}).out, "23392432813560156");
    // -1200 is 0xFB50 as 16 bits, and the low byte comes first in the space: 50 FB.
    EXPECT_EQ(run({"get", "0x66C6", "bytes", "2"}).out, "50FB");

    ASSERT_EQ(run({"remove"}).exitCode, 0);
    // The link was open before the removal and must notice it; either the queueing or the exchange
    // may be the call that fails.
    EXPECT_FALSE(link.read(0x66C6, 2, &vs) && link.process()) << "the simulator is gone";
}

TEST_F(HostProcess, ScenariosLoadWhole)
{
    ASSERT_EQ(run({"create"}).exitCode, 0);
    // The order matters: both files load into the same space, and the checks below expect what the
    // second one left.
    for (const char* name : {"cruise-fl350.txt", "parked-at-gate.txt"}) {
        auto r = run({"load", scenario(name)});
        ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err;
    }
    EXPECT_EQ(run({"get", "0x66C0", "u16"}).out, "999");
    EXPECT_EQ(run({"get", "0x66C6", "s16"}).out, "9999");
    EXPECT_EQ(run({"get", "0x66CA", "u8"}).out, "2") << "WPT, from the scenario's fragment";
    EXPECT_EQ(run({"get", "0x0366", "s16"}).out, "1") << "the gate, loaded last";
    EXPECT_EQ(run({"get", "0x2010", "f64"}).out, "0");
    auto dump = run({"dump"}).out;
    // The same bytes as the typed reads above: 999 is 0x03E7, shown as E7 03; 9999 is 0x270F,
    // shown as 0F 27 at 0x66C6; the 02 at the end is 0x66CA.
    EXPECT_NE(dump.find("0x66C0  E7 03 00 00 88 13 0F 27 00 00 02"), std::string::npos) << dump;

    // A bad line anywhere leaves the space as it was.
    QFile bad(dir.path() + "/bad.txt");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The first line is valid and the second is not, as an s16 ends at 32767. If lines were
    // applied while being read, 0x66C0 would hold 250 and not 999 afterwards.
    bad.write("0x66C0 u16 250  # speed\n0x66C2 s16 40000\n");
    // Closing flushes the buffered text, which the child could otherwise miss.
    bad.close();
    auto r = run({"load", bad.fileName()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("bad.txt:2: bad s16 value '40000'"), std::string::npos) << r.err;
    EXPECT_EQ(run({"get", "0x66C0", "u16"}).out, "999");
}

// A command line that cannot be read exits 2, as one that does not fit its
// command's usage; 1 is for a space (or a scenario file) that fails.
TEST_F(HostProcess, BadInputGetsAMessageAndItsExitStatus)
{
    struct Case
    {
        QStringList args;
        std::string message;
        int status;
    };
    // A space that cannot be opened is said with its cause, in the words a
    // lost space's line gives, by every command that opens it.
    const std::string missing =
        "no offset space at " + file.string() + " (run 'sim-offsets create')";
    const std::string opened = "cannot open the offset space " + file.string() + ": ";
    const std::string notASpace = file.string() + " exists but is not an offset space: ";
    const struct
    {
        const char* what;
        // A std::function, since the lambdas below have different types and must share one array.
        std::function<void()> make; // what stands at the space's place
        std::vector<Case> cases;
    } places[] = {
        {"nothing",
         [] {},
         {{{"get", "0x66C0", "u16"}, missing, 1},
          {{"dump"}, missing, 1},
          {{"serve", "0"}, missing, 1},
          {{"remove"}, "no offset space at " + file.string(), 1}}},
        {"a folder",
         [&] { std::filesystem::create_directory(file); },
         {{{"get", "0x66C0", "u16"}, opened + "space is a folder", 1},
          {{"serve", "0"}, opened + "space is a folder", 1},
          {{"create"}, notASpace + "space is a folder", 1}}},
        {"3 bytes",
         [&] { std::ofstream(file) << "abc"; },
         {{{"set", "0x66C0", "u16", "1"}, opened + "space too short", 1},
          {{"serve", "0"}, opened + "space too short", 1},
          {{"create"}, notASpace + "space too short", 1}}},
    };
    for (const auto& place : places) {
        place.make();
        for (const auto& c : place.cases) {
            const auto r = run(c.args);
            EXPECT_EQ(r.exitCode, c.status) << place.what << ": " << c.args.join(' ').toStdString();
            // The whole of stderr is compared, so an extra line fails as well; the table further
            // down only looks for a fragment.
            EXPECT_EQ(r.err, "sim-offsets: " + c.message + "\n") << place.what;
        }
        // Takes away a folder or a file and accepts that nothing is there. The next make() needs
        // the place empty, and so does the "create" after the loop.
        std::filesystem::remove_all(file);
    }
    // A served space nobody serves: the system's words. A socket bound and not
    // listening refuses connections, and keeps the port from anyone else.
    const int bound = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in `address` is still zero, so bind() lets the system pick a free one and
    // getsockname() reads back which. It is in network byte order, hence the ntohs() below.
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(bound, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string nobody = "tcp:127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    // Must run before the close: the bound socket is what keeps the port from being taken by a
    // listener.
    const auto refused = run({"get", "0x66C0", "u16"}, nobody);
    ::close(bound);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "sim-offsets: cannot reach the offset space at " + nobody + ": Connection refused\n");

    // With a space in place, a missing one cannot be the cause of the failures below.
    ASSERT_EQ(run({"create"}).exitCode, 0);
    // Ranges are judged by their last byte: a u16 at 0xFFFF would need 0x10000, and three bytes at
    // 0xFFFE run one past the end. An offset without 0x is decimal, so "66C0" is bad. Values must
    // fit their type: 256 is one over a u8, 0x123 needs more than 8 bits, and 1e400 is beyond a
    // double.
    const Case cases[] = {
        {{"set", "0x10000", "u8", "1"}, "bad offset '0x10000'", 2},
        {{"set", "-1", "u8", "1"}, "bad offset '-1'", 2},
        {{"set", "66C0", "u8", "1"}, "bad offset '66C0'", 2},
        {{"get", "0xZZ", "u8"}, "bad offset '0xZZ'", 2},
        {{"set", "0xFFFF", "u16", "1"}, "run past the end", 2},
        {{"get", "0xFFFE", "u32"}, "run past the end", 2},
        {{"set", "0xFFFE", "bytes", "010203"}, "run past the end", 2},
        {{"set", "0x66C0", "u24", "1"}, "unknown type 'u24'", 2},
        {{"get", "0x10", "u99"}, "unknown type 'u99'", 2},
        {{"set", "0x66C0", "u8", "256"}, "bad u8 value '256'", 2},
        {{"set", "0x66C0", "u16", "-1"}, "bad u16 value '-1'", 2},
        {{"set", "0x66C0", "s8", "0x123"}, "bad s8 value '0x123'", 2},
        {{"set", "0x66C0", "f32", "1e39"},
         "bad f32 value '1e39' (out of range: -3.4028235e+38..3.4028235e+38)",
         2},
        {{"set", "0x66C0", "f64", "1e400"}, "bad f64 value '1e400' (out of range", 2},
        {{"set", "0x66C0", "f64", "12,5"}, "bad f64 value '12,5' (a decimal number, e.g. 5,", 2},
        {{"set", "0x66C0", "bytes", "ABC"}, "bad bytes value 'ABC'", 2},
        {{"get", "0x66C0", "bytes"}, "bytes needs a SIZE", 2},
        {{"get", "0x66C0", "bytes", "0"}, "bad size '0'", 2},
        {{"serve", "localhost:port"}, "bad address 'localhost:port'", 2},
        {{"frobnicate"}, "usage:", 2},
        {{"load", dir.path() + "/missing.txt"}, "cannot read scenario", 1},
        {{"load", dir.path()}, ": it is a folder", 1},
    };
    for (const auto& c : cases) {
        auto r = run(c.args);
        EXPECT_EQ(r.exitCode, c.status) << c.args.join(' ').toStdString();
        EXPECT_NE(r.err.find(c.message), std::string::npos)
            << c.args.join(' ').toStdString() << ": " << r.err;
    }
    // Hex gives the raw bits of a signed type; a real needs no '.'.
    ASSERT_EQ(run({"set", "0x66C2", "s16", "0xFFFF"}).exitCode, 0);
    EXPECT_EQ(run({"get", "0x66C2", "s16"}).out, "-1");
    ASSERT_EQ(run({"set", "0x66C4", "f32", "5"}).exitCode, 0);
    EXPECT_EQ(run({"get", "0x66C4", "f32"}).out, "5");
}

// Here the first line of stderr must match exactly, and the usage must be somewhere in the text.
// Extra arguments depend on the type: "bytes" takes a SIZE, so its first surplus is '3', while for
// u8 the '4' is already too much.
TEST_F(HostProcess, ACommandLineThatDoesNotFitIsNamedBeforeTheUsage)
{
    const struct
    {
        QStringList args;
        const char* named;
    } cases[] = {
        {{"get"}, "get: an offset is missing"},
        {{"get", "0x10"}, "get: a type is missing"},
        {{"set", "0x10", "u8"}, "set: a value is missing"},
        {{"load"}, "load: a scenario is missing"},
        {{"serve"}, "serve: a port is missing"},
        {{"set", "0x10", "u8", "1", "2"}, "set: unexpected argument '2'"},
        {{"get", "0x10", "bytes", "2", "3"}, "get: unexpected argument '3'"},
        {{"get", "0x10", "u8", "4"}, "get: unexpected argument '4' (only bytes takes a SIZE)"},
        {{"dump", "all"}, "dump: unexpected argument 'all'"},
        {{"create", "now"}, "create: unexpected argument 'now'"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
    };
    ASSERT_EQ(run({"create"}).exitCode, 0);
    for (const auto& c : cases) {
        const std::string line = c.args.join(' ').toStdString();
        const auto r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << line;
        // Cuts at the first newline; with none, find() gives npos and substr() keeps the whole
        // text.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("sim-offsets: ") + c.named)
            << line << ": " << r.err;
        EXPECT_NE(r.err.find("usage: sim-offsets"), std::string::npos) << line << ": " << r.err;
    }
}

} // namespace
