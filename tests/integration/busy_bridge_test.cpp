// The real fmgs-server beside a bridge that holds the offset space's lock
// 45 ms of every 49 ms, as a busy one does: what the crew does on the FCU
// through it is kept, and shown as it is flown; what outside FCU hardware
// puts in the FCU words is taken, never written over.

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
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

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
        // Counted once the last press shows, however long a loaded machine
        // takes; a press lost leaves the count short after the bound.
        waitFor([&] { return number(crew.shown().*key.window) == key.start + 33 * key.step; });
        kept[k] = (number(crew.shown().*key.window) - key.start) / key.step;
    }
    holder.stop();
    // Once the holder ends the windows, their words and the target flown
    // agree; a while after, nothing has taken them back.
    const auto space = server.space();
    const auto agree = [&] {
        const double autopilotFt =
            peek<std::uint32_t>(space, model::ApAltitudeOffset) / 65536.0 * 3.2808399;
        if (std::fabs(autopilotFt - number(crew.shown().AltitudeText)) > 1) return false;
        return std::all_of(std::begin(keys), std::end(keys), [&](const Key& key) {
            const int end = key.start + 33 * key.step;
            return number(crew.shown().*key.window) == end &&
                   peek<std::int16_t>(space, key.word) == end;
        });
    };
    EXPECT_TRUE(waitFor(agree));
    crew.wait(2s);
    crew.watch({});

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

// Outside FCU hardware beside the busy bridge: an altitude put in the FCU
// altitude word is shown as soon as it is free to be, and stays in the word,
// and a heading step code steps the window once, as without the bridge.
TEST_F(Airborne, FcuWordsSetFromOutsideBesideABusyBridgeAreTakenNotWrittenOver)
{
    LockHolder holder(server.space());
    ASSERT_TRUE(holder.opened());
    crew.wait(2s);
    const auto space = server.space();
    const auto set = [&](std::uint32_t offset, const char* type, int value) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X", offset);
        return server.runSimOffsets(SIM_OFFSETS, {"set", hex, type, QString::number(value)});
    };

    int shown = 0, stayed = 0;
    const int altitudes[] = {6000, 12000, 7300, 9900};
    for (int altitude : altitudes) {
        ASSERT_TRUE(set(model::FcuAltitudeWordOffset, "u16", altitude));
        const std::string text = (altitude < 10000 ? "0" : "") + std::to_string(altitude);
        const bool inTime = waitFor([&] { return crew.shown().AltitudeText == text; }, 1500);
        crew.wait(500ms);
        const int word = peek<std::uint16_t>(space, model::FcuAltitudeWordOffset);
        std::printf("altitude %d set: %s within 1.5 s; the word then %d, the window %s\n", altitude,
                    inTime ? "shown" : "not shown", word, crew.shown().AltitudeText.c_str());
        shown += inTime;
        stayed += word == altitude;
    }
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(stayed, 4);

    int taken = 0;
    for (int step = 1; step <= 4; ++step) {
        ASSERT_TRUE(set(model::FcuHeadingWordOffset, "s16", 1000)); // HDG+
        const std::string text = "0" + std::to_string(90 + step);
        const bool inTime = waitFor([&] { return crew.shown().HeadingText == text; }, 1500);
        crew.wait(500ms);
        const int word = peek<std::int16_t>(space, model::FcuHeadingWordOffset);
        std::printf("heading step %d: %s within 1.5 s; the window then %s, the word %d\n", step,
                    inTime ? "taken" : "not taken", crew.shown().HeadingText.c_str(), word);
        taken += inTime && crew.shown().HeadingText == text && word == 90 + step;
    }
    EXPECT_EQ(taken, 4);
}

// An FCU key pressed 30 ms into a hold of 10 s that follows 3 s of the busy
// bridge (the bridge stuck): the window keeps what the key made of it
// through the hold and after it, and the word holds it once the lock is free.
TEST_F(Airborne, AnFcuKeyPressedAsTheBridgeSticksIsKeptThroughTheHold)
{
    crew.press("ALTcent");
    crew.wait(300ms);
    LockHolder holder(server.space());
    ASSERT_TRUE(holder.opened());
    crew.wait(3s);
    std::vector<std::string> windows;
    crew.watch([&](const wire::FcuRecord& r) { windows.push_back(r.AltitudeText); });
    const auto stuck = holder.holdNext(10s);
    const auto since = [&] { return std::chrono::steady_clock::now() - stuck; };
    if (since() < 30ms)
        crew.wait(std::chrono::duration_cast<std::chrono::milliseconds>(30ms - since()));
    crew.press("ALT+");
    // The windows of the hold, its last moment left out: the next come after it.
    crew.wait(std::chrono::duration_cast<std::chrono::milliseconds>(9900ms - since()));
    const std::size_t heldWindows = windows.size();
    const auto space = server.space();
    const bool landed = waitFor(
        [&] { return peek<std::uint16_t>(space, model::FcuAltitudeWordOffset) == 5100; }, 5000);
    crew.wait(1s);
    crew.watch({});

    const auto first = std::find(windows.begin(), windows.end(), "05100");
    ASSERT_NE(first, windows.end()) << "the press was not taken";
    // Windows other than the press's, from it on: in the hold, and after it.
    int other[2] = {};
    std::string shown = "05100";
    for (auto w = first; w != windows.end(); ++w)
        if (*w != "05100") {
            ++other[w - windows.begin() >= std::ptrdiff_t(heldWindows)];
            shown = *w;
        }
    std::printf("after the press: %d other windows in the hold, %d after it (%s); the word %d\n",
                other[0], other[1], shown.c_str(),
                peek<std::uint16_t>(space, model::FcuAltitudeWordOffset));
    EXPECT_EQ(other[0], 0) << shown;
    EXPECT_EQ(other[1], 0) << shown;
    EXPECT_TRUE(landed) << "the word never held 5100";
}

} // namespace
