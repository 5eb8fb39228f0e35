// The FCU panel's reader of "#FCU@": records fed in-process, the display
// checked element by element.

#include "clients/fcu/fcu_display.h"
#include "platform/text/numbers.h"

#include <gtest/gtest.h>

using namespace fcu;

namespace {

// A record whose fields are `fields` (22 texts, "@"-ended), as a frame part.
std::string record(const std::array<std::string, 22>& fields)
{
    // Each field is closed by its own "@", the last one included, so "fin#" follows directly and
    // never becomes part of field 22.
    std::string r(wire::kFcu);
    for (const auto& f : fields)
        r += f + "@";
    return r + "fin#";
}

// A plain record: selected speed 250, heading 180, FL100, V/S "+1000", all
// lamps off, ND mode 3, range 40, QNH "1013", option 1, selectors OFF.
std::array<std::string, 22> plainFields()
{
    // Booleans travel as "-1" for true and "0" for false. The texts stand in wire order, so moving
    // one shifts the meaning of those after it.
    return {"250", "180", "10000", "+1000", "0",    "-1", "-1", "-1", "-1", "0", "0",
            "0",   "0",   "3",     "40",    "1013", "1",  "0",  "0",  "1",  "1", "0"};
}

// Field n (1-based) of the plain record replaced.
std::string with(std::initializer_list<std::pair<int, std::string>> changes)
{
    auto f = plainFields();
    for (const auto& [n, text] : changes)
        f[static_cast<std::size_t>(n - 1)] = text;
    return record(f);
}

// The display is declared before the reader because the reader is constructed on it. The tests
// then check the display directly after each part.
class Reader : public ::testing::Test
{
protected:
    FcuDisplay d;
    FcuReader reader{d};
};

} // namespace

// Pins what the panel shows before any data comes. These values differ from the plain record,
// which is why the first plain record counts as a change in the tests below.
TEST_F(Reader, DesignStateBeforeTheFirstRecord)
{
    EXPECT_EQ(d.IASlbl, "123");
    EXPECT_EQ(d.HDGlbl, "123");
    EXPECT_EQ(d.ALTlbl, "12000");
    EXPECT_EQ(d.VSlbl, "-----");
    EXPECT_EQ(d.QNHlbl, "1015");
    EXPECT_TRUE(d.SPDmodelbl && d.MACHmodelbl && d.HDGVS && d.TRKFPA && d.SPDShape);
    for (BarColour c : d.lamps)
        EXPECT_EQ(c, BarColour::Silver);
    EXPECT_EQ(d.modePicture, 0);
    EXPECT_EQ(d.NAV1left, 257);
    EXPECT_EQ(d.NAV2left, 428);
}

TEST_F(Reader, PlainRecordSetsEveryElement)
{
    // Changes enough fields from the plain record that values left over from the design state
    // would be noticed.
    ASSERT_TRUE(reader.readPart(
        with({{1, "---"}, {5, "-1"}, {7, "0"}, {10, "-1"}, {18, "-1"}, {20, "2"}, {21, "0"}})));
    EXPECT_EQ(d.IASlbl, "---") << "a dashed speed window is shown as it came";
    EXPECT_EQ(d.HDGlbl, "180");
    EXPECT_EQ(d.ALTlbl, "10000");
    EXPECT_EQ(d.VSlbl, "+1000");
    EXPECT_EQ(d.QNHlbl, "1013");
    EXPECT_TRUE(d.MACHmodelbl);
    EXPECT_FALSE(d.SPDmodelbl);
    EXPECT_TRUE(d.HDGmodelbl && d.HDGVS && d.VSmodelbl);
    EXPECT_FALSE(d.TRKmodelbl || d.TRKFPA || d.FPAmodelbl);
    // The managed marks work the other way round from the lamps: the "0" in field 7 switches the
    // speed mark on, while the "-1" left in fields 8 and 9 keeps the heading and altitude marks
    // off.
    EXPECT_TRUE(d.SPDShape) << "speed managed";
    EXPECT_FALSE(d.HDGshape || d.ALTshape);
    EXPECT_EQ(d.lamp(Lamp::Ap1), BarColour::Green);
    EXPECT_EQ(d.lamp(Lamp::Fd), BarColour::Green);
    EXPECT_EQ(d.lamp(Lamp::Wpt), BarColour::Green);
    EXPECT_EQ(d.lamp(Lamp::Athr), BarColour::Silver);
    EXPECT_EQ(d.modePicture, 3);
    // Pictures are numbered, not named by range: a range of 40 selects picture 3.
    EXPECT_EQ(d.rangePicture, 3);
    EXPECT_EQ(d.NAV1left, 275);
    EXPECT_EQ(d.NAV2left, 419);
}

TEST_F(Reader, ApprTrueKeepsTheLocLampAndReadsTheFieldsAfterIt)
{
    ASSERT_TRUE(reader.readPart(with({{13, "-1"}})));
    ASSERT_EQ(d.lamp(Lamp::Loc), BarColour::Green);
    // APPR true, LOC false: the LOC lamp stays green; a bad LOC text is never read.
    ASSERT_TRUE(reader.readPart(with({{12, "-1"}, {13, "x"}, {14, "5"}, {16, "29.92"}})));
    EXPECT_EQ(d.lamp(Lamp::Appr), BarColour::Green);
    EXPECT_EQ(d.lamp(Lamp::Loc), BarColour::Green);
    EXPECT_EQ(d.modePicture, 5);
    EXPECT_EQ(d.QNHlbl, "29.92");
    // APPR false again: all APPR bars silver, LOC follows its field.
    ASSERT_TRUE(reader.readPart(with({{12, "0"}, {13, "0"}})));
    EXPECT_EQ(d.lamp(Lamp::Appr), BarColour::Silver);
    EXPECT_EQ(d.lamp(Lamp::Loc), BarColour::Silver);
}

TEST_F(Reader, IntegerFieldsOutsideTheirTextsLeaveWhatTheyShow)
{
    // Starts from values that differ from the plain record, so a reader that fell back to some
    // default on a bad text would be caught.
    ASSERT_TRUE(reader.readPart(with({{17, "2"}, {20, "0"}})));
    EXPECT_EQ(d.lamp(Lamp::Ndb), BarColour::Green);
    for (Lamp l : {Lamp::Cstr, Lamp::Wpt, Lamp::Vor, Lamp::Arpt})
        EXPECT_EQ(d.lamp(l), BarColour::Silver);
    const FcuDisplay before = d;

    struct Case
    {
        int field;
        std::string text;
    };
    // Texts are matched exactly and not as numbers: "03" and " 40" are refused although they would
    // convert to valid values. Such a field is skipped without an error, unlike a bad boolean.
    for (const Case& c : {Case{14, "0"}, Case{14, "03"}, Case{15, "30"}, Case{15, " 40"},
                          Case{17, "7"}, Case{17, "-1"}, Case{20, "3"}, Case{21, "x"}}) {
        SCOPED_TRACE(std::to_string(c.field) + " = '" + c.text + "'");
        auto f = plainFields();
        // Repeats the starting values so that the bad field is the only difference. It is written
        // last because it may be field 17 or 20 itself.
        f[16] = "2";
        f[19] = "0";
        f[static_cast<std::size_t>(c.field - 1)] = c.text;
        EXPECT_FALSE(reader.readPart(record(f)));
        EXPECT_EQ(d, before);
    }
}

TEST_F(Reader, AP2AndTheDummyButtonNeverLight)
{
    auto f = plainFields();
    // Indexes 4 to 12 are fields 5 to 13. Together with fields 18 and 19 this sets the record's
    // booleans to true.
    for (std::size_t k = 4; k < 13; ++k)
        f[k] = "-1";
    f[17] = f[18] = "-1";
    ASSERT_TRUE(reader.readPart(record(f)));
    EXPECT_EQ(d.lamp(Lamp::Ap2), BarColour::Silver);
    EXPECT_EQ(d.lamp(Lamp::Shape15), BarColour::Silver);
    EXPECT_EQ(d.lamp(Lamp::Ls), BarColour::Green);
}

TEST_F(Reader, BadBooleanChangesNothingAndTheNextRecordIsRead)
{
    const FcuDisplay before = d;
    // Field 1 is good and comes before the bad field 19. The display still shows the old speed
    // afterwards, so a record takes effect only once all of it has converted.
    EXPECT_THROW(reader.readPart(with({{1, "300"}, {19, "yes"}})), text::ConversionError);
    EXPECT_EQ(d, before);
    EXPECT_TRUE(reader.readPart(with({{1, "310"}})));
    EXPECT_EQ(d.IASlbl, "310");
}

TEST_F(Reader, OnlyAChangeAsksForARepaint)
{
    // The return value says whether the display changed. The same record a second time gives
    // false, and so do parts with another tag.
    const std::string part = with({});
    EXPECT_TRUE(reader.readPart(part));
    EXPECT_FALSE(reader.readPart(part));
    EXPECT_FALSE(reader.readPart("#FOEFIS@0@fin#"));
    EXPECT_FALSE(reader.readPart("#CONNECTED#fin#"));
    EXPECT_TRUE(reader.readPart(with({{2, "181"}})));
}

TEST_F(Reader, ShortRecordReadsMissingFieldsAsEmpty)
{
    // Booleans that are absent do not convert: the record is lost whole.
    EXPECT_THROW(reader.readPart("#FCU@250@180@fin#"), text::ConversionError);
    // The 250 at the start of the record was readable but must not reach the display.
    EXPECT_EQ(d.IASlbl, "123");
}
