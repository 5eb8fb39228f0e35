/*
 * Exercises two sample libraries: one built on Qt, loaded from the shipped wav files, and one that
 * records what was played against a clock moved by hand. Both number samples from 0 in the order
 * they were added, and that number is what play(), name() and lengthSeconds() take, so the tests
 * depend on the order of their add calls. Expected lengths come from a fixture text file. Tests
 * that build the Qt library call ensureApplication() first.
 */
#include "platform/audio/qt_sample_library.h"
#include "platform/audio/recording_sample_library.h"
#include "platform/timing/manual_clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The aural samples in the order the programs load them.
const char* const kSamples[] = {
    "sink rate.wav",
    "pull up.wav",
    "terrain.wav",
    "dont sink.wav",
    "too low gear.wav",
    "too low terrain.wav",
    "too low flaps.wav",
    "glideslope.wav",
    "2500.wav",
    "2000.wav",
    "1000.wav",
    "500.wav",
    "400.wav",
    "300.wav",
    "200.wav",
    "100.wav",
    "50.wav",
    "40.wav",
    "30.wav",
    "20.wav",
    "10.wav",
    "hundred above.wav",
    "minimum.wav",
    "retard.wav",
    "traffic traffic.wav",
    "climb climb.wav",
    "descend descend.wav",
    "clear of conflict.wav",
    "terrain ahead.wav",
};

const std::filesystem::path kSounds = A320_SOURCE_DIR "/assets/Sounds";

// Lengths measured by sox when the samples were made.
std::map<std::string, double> measuredLengths()
{
    // Stays empty when the fixture cannot be opened, since the read loop then never runs; the
    // caller's size check catches that.
    std::map<std::string, double> lengths;
    std::ifstream in(A320_FIXTURES "/audio/sample-lengths.txt");
    std::string line;
    while (std::getline(in, line)) {
        // The names hold spaces, so a tab parts name from seconds: "pull up.wav", a tab and "0.5"
        // would give an entry of 0.5 for "pull up.wav".
        const auto tab = line.find('\t');
        lengths[line.substr(0, tab)] = std::stod(line.substr(tab + 1));
    }
    return lengths;
}

// Sound effects load on a thread of their own that asks the application for
// its plugin paths, so the application must outlive every effect: one for the
// whole test program, never destroyed.
void ensureApplication()
{
    if (QCoreApplication::instance()) return;
    // Static because QCoreApplication keeps a reference to argc and the argv pointer for its whole
    // life, which outlasts this call.
    static int argc = 1;
    static char name[] = "sample_library_test";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
}

} // namespace

TEST(SampleLibrary, LoadsEveryShippedSampleWithItsLengthAndPlaysWithoutADevice)
{
    ensureApplication();

    const auto lengths = measuredLengths();
    // Must pass before the loop below, where at() would throw for a sample without a measured
    // length.
    ASSERT_EQ(lengths.size(), std::size(kSamples));
    audio::QtSampleLibrary library;
    for (const char* file : kSamples)
        library.add(kSounds / file);
    ASSERT_EQ(library.count(), 29);
    for (int i = 0; i < library.count(); ++i) {
        EXPECT_EQ(library.name(i), kSamples[i]);
        // The tolerance of 10 microseconds is less than one sample period, which is about 21
        // microseconds even at 48 kHz.
        EXPECT_NEAR(library.lengthSeconds(i), lengths.at(kSamples[i]), 1e-5) << kSamples[i];
    }
    // The valid indexes are 0 to 28, so 29 is the first one past the end: it gives a length of
    // zero, not an error.
    EXPECT_EQ(library.lengthSeconds(29), 0.0);

    // play() returns at once, overlapping samples included, with or without
    // an audio output.
    QElapsedTimer clock;
    clock.start();
    // 23 is "retard.wav" and 24 "traffic traffic.wav"; 23 is then asked for again without waiting.
    // The indexes -1 and 29 lie just outside the range on either side and must do no harm.
    library.play(23);
    library.play(24);
    library.play(23);
    library.play(-1);
    library.play(29);
    QCoreApplication::processEvents();
    EXPECT_LT(clock.elapsed(), 2000);
}

// Counts the messages that speak of the audio device while it lives.
class DeviceMessages
{
public:
    // Takes over Qt's global message handler until the destructor puts the old one back. Messages
    // are counted or discarded meanwhile, not passed on to the old handler.
    DeviceMessages() { previous_ = qInstallMessageHandler(&DeviceMessages::handle); }
    ~DeviceMessages() { qInstallMessageHandler(previous_); }
    static int count() { return count_; }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (message.contains(QLatin1String("audio"), Qt::CaseInsensitive) &&
            message.contains(QLatin1String("device"), Qt::CaseInsensitive))
            ++count_;
    }
    // Static because Qt takes a plain function as handler, with no object to reach. It is not
    // reset by a new instance, so a second use in this program would go on from the old count.
    static inline int count_ = 0;
    QtMessageHandler previous_;
};

TEST(SampleLibrary, AMissingAudioDeviceIsSaidOnceNotOncePerSample)
{
    ensureApplication();
    // Installed before the library exists, and the library dies in the inner block, so messages
    // from its making and its destruction are counted too.
    DeviceMessages messages;
    {
        audio::QtSampleLibrary library;
        for (const char* file : {"sink rate.wav", "terrain.wav", "retard.wav"})
            library.add(kSounds / file);
        library.play(1);
        QCoreApplication::processEvents();
    }
    // At most one, not exactly one: a machine with an audio device may have nothing to say.
    EXPECT_LE(DeviceMessages::count(), 1);
}

TEST(SampleLibrary, AMissingOrBadFileAddsNothing)
{
    timing::ManualClock clock;
    audio::RecordingSampleLibrary library(clock);
    EXPECT_THROW(library.add(kSounds / "no such.wav"), audio::SampleError);
    // This file exists but is a font, so it is refused for its content, where the one before is
    // refused for being absent.
    EXPECT_THROW(library.add(A320_SOURCE_DIR "/assets/fonts/Quartz.ttf"), audio::SampleError);
    EXPECT_EQ(library.count(), 0);
}

TEST(SampleLibrary, RecordingLibraryRecordsWhenEachSampleWasPlayed)
{
    timing::ManualClock clock;
    audio::RecordingSampleLibrary library(clock);
    library.add(kSounds / "retard.wav");
    // Adds an entry from a name and a length alone, with no file behind it.
    library.addSample("tone", 0.25);
    EXPECT_EQ(library.count(), 2);
    EXPECT_EQ(library.name(1), "tone");
    EXPECT_EQ(library.lengthSeconds(1), 0.25);

    library.play(0);
    clock.advance(250ms);
    library.play(1);
    library.play(0);
    using P = audio::RecordingSampleLibrary::Played;
    // Each entry is the clock's milliseconds, then the sample index. The clock moves once, by 250,
    // so the last two plays share a time and must keep their order of calling.
    EXPECT_EQ(library.played(), (std::vector<P>{{0, 0}, {250, 1}, {250, 0}}));
}

TEST(SampleLibrary, ASilentSampleKeepsTheIndexesAfterItAndPlaysNothing)
{
    ensureApplication();

    audio::QtSampleLibrary library;
    library.add(kSounds / "sink rate.wav");
    // Takes index 1 without loading a sound, so "terrain.wav" still gets index 2.
    library.addSilent("pull up.wav");
    library.add(kSounds / "terrain.wav");
    library.addSilent("dont sink.wav");
    ASSERT_EQ(library.count(), 4);
    EXPECT_EQ(library.name(2), "terrain.wav");
    EXPECT_EQ(library.lengthSeconds(1), 0.0);
    EXPECT_EQ(library.name(3), "dont sink.wav");
    // The last one, silent, lies past every loaded sound.
    library.play(1);
    library.play(3);
    library.play(2);
}
