// The throttle axis setup window on a server started in a scratch home: the
// live axis captured for each limit, Ok saving throttle.cfg for the next start,
// Cancel keeping the captures staged.

#include "platform/audio/recording_sample_library.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"
#include "server/core/server_files.h"
#include "server/model/engine_offsets.h"
#include "server/shell/fmgs_server.h"
#include "tests/support/free_port.h"
#include "tests/support/qt_application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using core::ThrottleCalibration;
using core::ThrottleLimit;

namespace {

// Drives the setup window of a running server and follows a calibration through its three places:
// staged in the window's labels, live in the server's state, and saved in throttle.cfg.
// moveLever() puts an axis value into the memory link and runs a pass, after which a capture
// button can take it for one limit. The home folder lasts for the whole test, so a second start()
// reads what the first server saved. link_ does not own the link; it follows the latest server and
// is valid only while that server keeps it.
class ThrottleSetupWindowTest : public testsupport::QtApplicationTest<QApplication>
{
protected:
    ThrottleSetupWindowTest()
    {
        // a port of its own for each server
        std::ofstream(home / "network.cfg") << "Port=" << testsupport::freePort() << "\r\n";
    }

    std::unique_ptr<shell::FmgsServer> start()
    {
        auto clock = std::make_unique<timing::ManualClock>();
        auto samples = std::make_unique<audio::RecordingSampleLibrary>(*clock);
        auto link = std::make_unique<simlink::MemoryLink>();
        // Opened here because these tests never advance the clock; passes are run by hand.
        link->open();
        link_ = link.get();
        return std::make_unique<shell::FmgsServer>(home, std::move(clock), std::move(link),
                                                   std::move(samples));
    }
    // One input/output pass with the lever axis at x.
    void moveLever(shell::FmgsServer& server, std::int16_t x)
    {
        link_->set<std::int16_t>(model::ThrottleAxisOffset, x);
        server.core().ioCycle().pass();
    }
    std::vector<char> fileBytes() const
    {
        // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty
        // vector.
        std::ifstream in(home / "throttle.cfg", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static QString label(shell::ThrottleSetupWindow& w, ThrottleLimit l)
    {
        return w.valueLabel(l)->text();
    }

    QTemporaryDir dir;
    fs::path home = dir.path().toStdString();
    simlink::MemoryLink* link_ = nullptr;
};

TEST_F(ThrottleSetupWindowTest, CapturesSavedWithOkAreTheCalibrationOfTheNextStart)
{
    // In index order, so element i belongs to the ThrottleLimit of value i. All eight differ, so a
    // capture stored under the wrong limit would be noticed.
    const ThrottleCalibration wanted = {-16384, -9000, -8000, -5000, 3000, 8000, 13000, 16383};
    {
        auto server = start();
        ASSERT_TRUE(server->fmgs().core.ThrottleCfgMissing);
        shell::ThrottleSetupWindow& w = server->throttleSetupWindow();
        w.show();
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            moveLever(*server, static_cast<std::int16_t>(wanted[i]));
            EXPECT_EQ(w.axisLabel()->text(), QString::number(wanted[i]));
            w.captureButton(static_cast<ThrottleLimit>(i))->click();
            EXPECT_EQ(label(w, static_cast<ThrottleLimit>(i)), QString::number(wanted[i]));
        }
        // One click has to do four things: close the window, make the captures live, clear the
        // missing flag and write the file.
        w.okButton()->click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(server->fmgs().core.CurrentThrottleCalibration, wanted);
        EXPECT_FALSE(server->fmgs().core.ThrottleCfgMissing);
        // Eight limits of four bytes each.
        EXPECT_EQ(fileBytes().size(), 32u);
        // Little-endian, index order: TOGA Max last.
        EXPECT_EQ(fileBytes()[28], '\xFF');
        EXPECT_EQ(fileBytes()[29], '\x3F');
    }
    // The block above has destroyed the first server, so the two never run together on the one
    // port in network.cfg.
    auto next = start();
    EXPECT_FALSE(next->fmgs().core.ThrottleCfgMissing);
    EXPECT_EQ(next->fmgs().core.CurrentThrottleCalibration, wanted);
}

TEST_F(ThrottleSetupWindowTest, OpensWithTheKeyboardSoEscapeCancelsAtOnce)
{
    auto server = start();
    // Another window holds the activation first, so the setup window has to take it over when
    // shown.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    shell::ThrottleSetupWindow& w = server->throttleSetupWindow();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The key goes to the widget that has the focus, as a real key press would, and to the window
    // itself if none has.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ThrottleSetupWindowTest, OkSavesWhatTheLabelsShowAndCancelKeepsCapturesStaged)
{
    const ThrottleCalibration saved = {-16000, -8000, -7000, -4000, 4000, 9000, 14000, 16383};
    // Written before the start, so the server comes up with this calibration live.
    ASSERT_TRUE(core::writeThrottleCalibration(home, saved));
    auto server = start();
    shell::ThrottleSetupWindow& w = server->throttleSetupWindow();

    // Opened and confirmed at once: the labels show the live calibration,
    // and that is what is saved.
    w.show();
    EXPECT_EQ(label(w, ThrottleLimit::TogaLower), "14000");
    w.okButton()->click();
    EXPECT_EQ(core::readThrottleCalibration(home), saved);

    // One capture, then Cancel: nothing live or on disk changes.
    w.show();
    // 5000 is not among the saved values, so a label showing it can only come from the capture.
    moveLever(*server, 5000);
    w.captureButton(ThrottleLimit::ClLower)->click();
    w.cancelButton()->click();
    EXPECT_FALSE(w.isVisible());
    w.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Sent straight to the window, so this check does not depend on which window is active.
    QCoreApplication::sendEvent(&w, &escape);
    EXPECT_FALSE(w.isVisible()) << "Escape is Cancel";
    EXPECT_EQ(server->fmgs().core.CurrentThrottleCalibration, saved);
    EXPECT_EQ(core::readThrottleCalibration(home), saved);

    // Shown again, the capture is still there; Ok saves it with the rest.
    w.show();
    EXPECT_EQ(label(w, ThrottleLimit::ClLower), "5000");
    w.okButton()->click();
    ThrottleCalibration expected = saved;
    // Only the captured limit changes; the other seven must be saved as they were.
    core::valueAt(expected, ThrottleLimit::ClLower) = 5000;
    EXPECT_EQ(core::readThrottleCalibration(home), expected);
    EXPECT_EQ(server->fmgs().core.CurrentThrottleCalibration, expected);
}

TEST_F(ThrottleSetupWindowTest, AFailedSaveLeavesTheWindowOpenWithTheNewCalibrationLive)
{
    // The start finds no readable calibration here either, so the missing flag is set from the
    // beginning.
    fs::create_directory(home / "throttle.cfg"); // cannot be replaced by a file
    auto server = start();
    ASSERT_TRUE(server->fmgs().core.ThrottleCfgMissing);
    shell::ThrottleSetupWindow& w = server->throttleSetupWindow();
    w.show();
    moveLever(*server, 7000);
    w.captureButton(ThrottleLimit::TogaLower)->click();
    w.okButton()->click();
    EXPECT_TRUE(w.isVisible());
    // The capture goes live even though the save fails.
    EXPECT_EQ(
        core::valueAt(server->fmgs().core.CurrentThrottleCalibration, ThrottleLimit::TogaLower),
        7000);
    // The flag is cleared only by a save that succeeds.
    EXPECT_TRUE(server->fmgs().core.ThrottleCfgMissing);
    EXPECT_TRUE(fs::is_directory(home / "throttle.cfg"));
}

} // namespace
