// Files the procedure editor writes, from any SID, STAR and approach file it
// reads, are read by the server without a number that does not convert (the
// server would leave its procedure out, and log why).

#include "fuzz/check.h"
#include "fuzz/procedure_texts.h"
#include "fuzz/scratch.h"
#include "server/navdb/procedure_files.h"

#include <QString>
#include <cstdio>

namespace {

bool unconverted = false;

// Every other message is dropped, as in the other targets.
void watchLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (!message.contains(QStringLiteral(" is not a valid "))) return;
    unconverted = true;
    std::fprintf(stderr, "the server cannot read the file: %s\n", qPrintable(message));
}

template <typename F> bool readsAtServer(F&& f)
{
    unconverted = false;
    f();
    return !unconverted;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(watchLog);
    const auto lines = fuzz::linesOf(fuzz::Input(data, size).rest());
    const auto folder = fuzz::scratchFolder() / "navdata";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    using namespace procedures;

    std::vector<TSIDroute> sids;
    if (const auto written = fuzz::readAndWrite(lines, parseSidLines, sidFileText, sids)) {
        fuzz::writeFile(folder / "LFPG.SID.txt", *written);
        for (const auto& sid : sids) {
            std::vector<model::TSIDroute> atServer;
            FUZZ_CHECK(
                readsAtServer([&] { navdb::LoadSidFile(folder, "LFPG", sid.Runway, atServer); }));
        }
    }
    std::vector<TSTARroute> stars;
    if (const auto written = fuzz::readAndWrite(lines, parseStarLines, starFileText, stars)) {
        fuzz::writeFile(folder / "LFPG.STAR.txt", *written);
        std::vector<model::TSTARroute> atServer;
        FUZZ_CHECK(readsAtServer([&] { navdb::LoadStarFile(folder, "LFPG", atServer); }));
    }
    std::vector<TAPPR> approaches;
    if (const auto written = fuzz::readAndWrite(lines, parseApprLines, apprFileText, approaches)) {
        fuzz::writeFile(folder / "LFPG.APPR.txt", *written);
        std::vector<model::TAPPR> atServer;
        FUZZ_CHECK(readsAtServer([&] { navdb::LoadApprFile(folder, "LFPG", atServer); }));
    }
    return 0;
}
