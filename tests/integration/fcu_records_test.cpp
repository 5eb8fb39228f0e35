// The FCU record from the server's writer to the panel's reader: an FCU
// state changed in every field reads back field for field, and the panel
// shows it.

#include "clients/fcu/fcu_display.h"
#include "common/wire/split.h"
#include "server/cycle/broadcast_frame.h"
#include "server/model/fmgs.h"

#include <gtest/gtest.h>
#include <string>

// Fills a server model with FCU state, has appendFcuRecords write it as wire text, and feeds each
// part of that text to a panel reader bound to a display. The decoded record is then compared
// whole, and the display fields that the reader set are checked after it. No socket or window is
// involved, so a failure points at the writer, the splitter, the reader or the display mapping.
TEST(FcuRecords, ServerWriterToPanelReader)
{
    model::Fmgs fmgs;
    cycle::State& c = fmgs.cycle;
    c.FcuSpeedText = ".78";
    c.FcuHeadingText = "---";
    c.FcuAltitudeText = "05000";
    c.FcuVsText = "-1200";
    c.FcuBaroText = "29.92";
    c.MachMode = true;
    c.HdgVsMode = false;
    c.SpdSelected = true;
    c.HdgSelected = false;
    c.AltSelected = true;
    c.Ap1Engaged = true;
    // The armed autothrust and the baro unit live in the core state, not in the cycle state, so
    // the writer has to draw on both.
    fmgs.core.AthrArmed = true;
    c.ApprArmed = false;
    c.LocArmed = true;
    c.NdMode = 4;
    c.NdRange = 160;
    c.EfisFilter = 4;
    c.FdOn = true;
    c.LsOn = true;
    // The position of the one true entry is what travels: the third gives "2" here, the first
    // gives "0" below.
    c.NavSelector1 = {false, false, true};
    c.NavSelector2 = {true, false, false};
    fmgs.core.CaptBaroInHg = true;

    std::string frame;
    cycle::appendFcuRecords(fmgs, frame);
    fcu::FcuDisplay display;
    fcu::FcuReader reader(display);
    for (std::string_view part : wire::SplitMessageParts(frame, wire::Incomplete::Blank))
        if (!part.empty()) reader.readPart(part);

    wire::FcuRecord expected;
    expected.SpeedText = ".78";
    expected.HeadingText = "---";
    expected.AltitudeText = "05000";
    expected.VsText = "-1200";
    expected.MachMode = true;
    expected.HdgVsMode = false;
    expected.SpdSelected = true;
    expected.HdgSelected = false;
    expected.AltSelected = true;
    expected.Ap1Engaged = true;
    expected.AthrArmed = true;
    expected.ApprArmed = false;
    expected.LocArmed = true;
    expected.NdMode = "4";
    expected.NdRange = "160";
    expected.BaroText = "29.92";
    expected.EfisFilter = "4";
    expected.FdOn = true;
    expected.LsOn = true;
    expected.NavSelector1 = "2";
    expected.NavSelector2 = "0";
    expected.CaptBaroInHg = true;
    EXPECT_EQ(reader.lastRecord(), expected);

    EXPECT_EQ(display.IASlbl, ".78");
    // The shapes are the inverse of the selected flags: only heading is not selected, so only its
    // shape shows.
    EXPECT_TRUE(display.MACHmodelbl && display.TRKFPA && display.HDGshape);
    EXPECT_FALSE(display.SPDShape || display.ALTshape);
    // The Arpt lamp comes from EfisFilter 4; the others follow their own flags.
    for (auto lamp : {fcu::Lamp::Ap1, fcu::Lamp::Athr, fcu::Lamp::Loc, fcu::Lamp::Arpt,
                      fcu::Lamp::Fd, fcu::Lamp::Ls})
        EXPECT_EQ(display.lamp(lamp), fcu::BarColour::Green);
    EXPECT_EQ(display.modePicture, 4);
    // The range goes through a mapping, 160 to picture 5, while the mode number 4 is used as it
    // is.
    EXPECT_EQ(display.rangePicture, 5);
    EXPECT_EQ(display.NAV1left, 275);
    EXPECT_EQ(display.NAV2left, 419);
}
