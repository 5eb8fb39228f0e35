// Any sequence of MCDU keys and keyboard keys on a fresh MCDU over the sample
// navigation files, the screen drawn after every key and sent at the end.

#include "server/fpln/mcdu_keys.h"

#include "fuzz/input.h"
#include "fuzz/quiet_log.h"
#include "platform/simlink/memory_link.h"
#include "server/cycle/broadcast_frame.h"
#include "server/cycle/mcdu_screen.h"
#include "server/model/fmgs.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Keyboard keys that type (letters, digits, blank, CLR, / . - +) and a few that
// do not; the rest of the byte range goes to the keypad.
constexpr std::uint16_t kTyped[] = {8, 32, 107, 109, 110, 111, 96, 13, 200};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qInstallMessageHandler(fuzz::quietLog);
    static navdb::Database database{A320_SOURCE_DIR "/data/sample/navdata"};
    model::Fmgs fmgs;
    simlink::MemoryLink link;
    simlink::KeptWrites kept;
    fpln::McduContext ctx{fmgs, database, link, kept};
    fpln::startMcdu(fmgs);
    cycle::McduScreen screen = cycle::bindMcduScreen(fmgs);

    fuzz::Input in(data, std::min<std::size_t>(size, 200));
    while (!in.empty()) {
        const std::uint8_t b = in.byte();
        if (b < wire::McduKeyCount) {
            fpln::pressMcduKey(ctx, fpln::McduKey(b));
        } else if (b >= 'A' && b <= 'Z') {
            fpln::mcduKeyDown(fmgs, b);
        } else if (b >= '0' && b <= '9') {
            fpln::mcduKeyDown(fmgs, b);
        } else {
            fpln::mcduKeyDown(fmgs, kTyped[b % std::size(kTyped)]);
        }
        cycle::renderMcduScreen(screen, fmgs);
    }
    std::string frame;
    cycle::appendMcduRecords(screen, frame);
    return 0;
}
