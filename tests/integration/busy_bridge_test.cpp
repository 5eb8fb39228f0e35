// The real fmgs-server beside a bridge that holds the offset space's lock
// 45 ms of every 49 ms, as a busy one does: what the crew does on the FCU
// through it is kept, and shown as it is flown.

#include "common/wire/fcu_record.h"
#include "platform/simlink/values.h"
#include "server/model/autopilot_offsets.h"
#include "server/model/fcu_offsets.h"
#include "tests/support/crew_link.h"
#include "tests/support/lock_holder.h"
#include "tests/support/qt_wait.h"
#include "tests/support/server_process.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using testsupport::Crew;
using testsupport::LockHolder;
using testsupport::waitFor;

// A value of the space as the test sees it (no lock: a look, not an exchange).
template <simlink::SpaceValue T> T peek(const std::filesystem::path& space, std::uint32_t offset)
{
    std::uint8_t bytes[sizeof(T)]{};
    const int fd = ::open(space.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        if (::pread(fd, bytes, sizeof bytes, offset) != static_cast<ssize_t>(sizeof bytes))
            ADD_FAILURE() << "short read of the space";
        ::close(fd);
    }
    return simlink::decodeLE<T>(bytes);
}

int count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

int number(const std::string& text)
{
    try {
        return std::stoi(text);
    } catch (...) {
        return -1;
    }
}

// The server started airborne at 5,000 ft, 200 kt, heading 090 (toy mode,
// the windows the present values), AP1 off.
struct Airborne : ::testing::Test
{
    void SetUp() override
    {
        testsupport::ensureCoreApplication();
        ASSERT_TRUE(
            server.loadScenario(SIM_OFFSETS, A320_SOURCE_DIR "/data/sample/sim/cruise-fl350.txt"));
        const std::string fragment = server.home.filePath("at-5000.txt").toStdString();
        std::ofstream(fragment) << "0x3324 s32 5000\n"       // altitude, ft
                                << "0x31E4 s32 69913805\n"   // radio altitude: 3,500 ft
                                << "0x0580 u32 1073741824\n" // heading 090 true
                                << "0x02A0 s16 0\n"          // no variation
                                << "0x02BC s32 25600\n"      // 200 kt
                                << "0x07D4 u32 99876864\n"   // autopilot altitude 5,000 ft
                                << "0x07E2 u16 200\n"
                                << "0x11C6 u16 6554\n" // Mach 0.32
                                << "0x07E8 s32 20972\n";
        ASSERT_TRUE(server.runSimOffsets(SIM_OFFSETS, {"load", QString::fromStdString(fragment)}));
        server.logFile = server.home.filePath("server.log");
        ASSERT_TRUE(server.start(FMGS_SERVER));
        ASSERT_TRUE(crew.connect(server.port));
        ASSERT_TRUE(waitFor([&] {
            const auto& r = crew.shown();
            return r.HeadingText == "090" && r.SpeedText == "200" && r.AltitudeText == "05000";
        })) << crew.shown().HeadingText
            << " " << crew.shown().SpeedText << " " << crew.shown().AltitudeText;
    }

    std::string log() const
    {
        std::ifstream in(server.logFile.toStdString());
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testsupport::ServerProcess server;
    Crew crew;
};

// Each key pressed 33 times as a crew would (two bursts of ten, ten 300 ms
// apart, three alone) with the lock held most of the time: every press is
// kept, no window is shown and then taken back, and once the holder ends the
// window, its word and the target flown agree.
TEST_F(Airborne, FcuKeysUnderABusyBridgeAreKeptAndNeverTakenBack)
{
    crew.press("ALTcent");
    crew.wait(300ms);

    struct Key
    {
        const char* text;
        std::string wire::FcuRecord::*window;
        std::uint32_t word;
        int start, step;
    };
    const Key keys[] = {
        {"HDG+", &wire::FcuRecord::HeadingText, model::FcuHeadingWordOffset, 90, 1},
        {"IAS+", &wire::FcuRecord::SpeedText, model::FcuSpeedWordOffset, 200, 1},
        {"ALT+", &wire::FcuRecord::AltitudeText, model::FcuAltitudeWordOffset, 5000, 100},
    };
    LockHolder holder(server.space());
    ASSERT_TRUE(holder.opened());
    int takenBack[3] = {};
    int kept[3] = {};
    int last = 0;
    for (int k = 0; k < 3; ++k) {
        const Key& key = keys[k];
        last = key.start;
        crew.watch([&, k](const wire::FcuRecord& r) {
            const int shown = number(r.*keys[k].window);
            if (shown < last) {
                ++takenBack[k];
                std::printf("%s: %d -> %d\n", keys[k].text, last, shown);
            }
            last = shown;
        });
        for (int burst = 0; burst < 2; ++burst) {
            for (int i = 0; i < 10; ++i) {
                crew.press(key.text);
                crew.wait(10ms);
            }
            crew.wait(300ms);
        }
        for (int i = 0; i < 10; ++i) {
            crew.press(key.text);
            crew.wait(300ms);
        }
        for (int i = 0; i < 3; ++i) {
            crew.press(key.text);
            crew.wait(1500ms);
        }
        kept[k] = (number(crew.shown().*key.window) - key.start) / key.step;
    }
    holder.stop();
    crew.wait(2s);
    crew.watch({});

    const auto space = server.space();
    for (int k = 0; k < 3; ++k) {
        const Key& key = keys[k];
        std::printf("%s: %d of 33 presses kept, %d windows taken back; after the holder: window "
                    "%s, word %d\n",
                    key.text, kept[k], takenBack[k], (crew.shown().*key.window).c_str(),
                    peek<std::int16_t>(space, key.word));
        EXPECT_EQ(kept[k], 33) << key.text;
        EXPECT_EQ(takenBack[k], 0) << key.text;
        EXPECT_EQ(number(crew.shown().*key.window), key.start + 33 * key.step) << key.text;
        EXPECT_EQ(peek<std::int16_t>(space, key.word), key.start + 33 * key.step) << key.text;
    }
    // The altitude the simulator's autopilot is given is the one shown.
    const double autopilotFt =
        peek<std::uint32_t>(space, model::ApAltitudeOffset) / 65536.0 * 3.2808399;
    std::printf("after the holder: FCU altitude %s, autopilot altitude %.0f ft; the link said "
                "lost %d times\n",
                crew.shown().AltitudeText.c_str(), autopilotFt, count(log(), "lost: space locked"));
    EXPECT_NEAR(autopilotFt, number(crew.shown().AltitudeText), 1);
}

} // namespace
