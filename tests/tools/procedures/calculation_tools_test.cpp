// The calculation tools as functions of the boxes' texts, with "." as the
// user's separator unless a case says otherwise.

#include "platform/text/errors.h"
#include "platform/text/numbers.h"
#include "tools/procedures/model/calculation_tools.h"

#include <gtest/gtest.h>

using namespace procedures;

namespace {

PointText P(const char* lat, const char* lon)
{
    // Leaves the box names at their defaults, so error messages speak of "Latitude" and
    // "Longitude".
    return {lat, lon};
}

void expectError(const std::function<void()>& tool, const std::string& message)
{
    // ADD_FAILURE is reached only if the tool returns normally. An exception of another type is
    // not caught here and fails the calling test.
    try {
        tool();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const text::ConversionError& e) {
        EXPECT_EQ(e.what(), message);
    }
}

} // namespace

TEST(CalculationTools, Results)
{
    struct Case
    {
        std::function<std::string(CalculationSlots&)> tool;
        std::string shown;
        // Whether the tool must leave a point in ResultSlot that can be copied.
        bool pointResult;
    };
    // Each case gives the exact text of the result box. One degree along the equator is 60 NM, and
    // numbers lose their trailing zeros, so it shows as "60Nm".
    const Case cases[] = {
        {[](auto& s) { return distanceTool(P("0", "0"), P("0", "1"), '.', s); }, "60Nm", false},
        {[](auto& s) { return distanceTool(P("50", "7"), P("51", "8"), '.', s); }, "71.11Nm",
         false},
        {[](auto& s) { return bearingTool(P("0", "0"), P("0", "1"), '.', s); }, "90\xB0", false},
        {[](auto& s) { return bearingTool(P("1", "0"), P("0", "0"), '.', s); }, "180\xB0", false},
        {[](auto& s) { return bearingTool(P("50", "7"), P("51", "8"), '.', s); }, "32.07\xB0",
         false},
        {[](auto& s) { return pointFromTool(P("0", "0"), "90", "60", '.', s); }, "0 / 0.99825",
         true},
        {[](auto& s) { return pointFromTool(P("50", "7"), "45", "10", '.', s); },
         "50.1175 / 7.18347", true},
        {[](auto& s) {
             return intersectionTool(P("0", "-1"), P("0", "1"), P("-1", "0"), P("1", "0"), '.', s);
         },
         "0 / -180", true},
        {[](auto& s) {
             // The same two great circles as above with the first pair swapped. They cross at two
             // opposite points, and the direction of the pair decides which is returned: 0 / 0
             // here, 0 / -180 before.
             return intersectionTool(P("0", "1"), P("0", "-1"), P("-1", "0"), P("1", "0"), '.', s);
         },
         "0 / 0", true},
        {[](auto& s) {
             // Here too the order of the points picks the crossing: this one lies opposite
             // 50.50636 / 7.5, with the latitude negated and 7.5 - 180 = -172.5.
             return intersectionTool(P("50", "7"), P("51", "8"), P("50", "8"), P("51", "7"), '.',
                                     s);
         },
         "-50.50636 / -172.5", true},
        {[](auto& s) {
             return intersectionTool(P("51", "8"), P("50", "7"), P("50", "8"), P("51", "7"), '.',
                                     s);
         },
         "50.50636 / 7.5", true},
        // Either separator is read; the user's is written.
        {[](auto& s) { return distanceTool(P("50,0", "7"), P("51.0", "8"), ',', s); }, "71,11Nm",
         false},
        // No number: the result box is emptied and there is no result.
        {[](auto& s) {
             // The first two points are the same and so fix no great circle. In the DME case
             // below, the track east along the equator does not come within 5 NM of a point at 50
             // degrees north.
             return intersectionTool(P("1", "1"), P("1", "1"), P("-1", "0"), P("1", "0"), '.', s);
         },
         "", false},
        {[](auto& s) { return dmeInterceptTool(P("0", "0"), P("50", "50"), "90", "5", '.', s); },
         "", false},
    };
    for (const Case& c : cases) {
        CalculationSlots slots;
        // Starts with a valid result, so a tool without a point result must clear the flag itself
        // to pass.
        slots.ResultSlotValid = true;
        slots.ResultSlot = {-1, -1};
        EXPECT_EQ(c.tool(slots), c.shown);
        EXPECT_EQ(slots.ResultSlotValid, c.pointResult) << c.shown;
        if (c.shown == "50.1175 / 7.18347") {
            // Compared exactly and not within a tolerance: the slot holds the value as shown, not
            // the longer one calculated.
            EXPECT_EQ(slots.ResultSlot.lat, 50.1175L); // the rounded point is kept
        }
    }
}

TEST(CalculationTools, BothSeparatorsReadTheSameValue)
{
    CalculationSlots slots;
    copyCoords(P("51,5", "-0,25"), slots);
    // Taken as a copy, because the next copyCoords overwrites the slot.
    const geo::TLatLon comma = slots.CopySlot;
    copyCoords(P("51.5", "-0.25"), slots);
    EXPECT_EQ(comma.lat, slots.CopySlot.lat);
    EXPECT_EQ(comma.lon, slots.CopySlot.lon);
    // The separator passed to the paste decides the output, whichever one the copied text used.
    EXPECT_EQ(pasteCoords(slots, ','), (std::pair<std::string, std::string>{"51,5", "-0,25"}));
}

TEST(CalculationTools, TheDmeToolReadsAWholeBearingAndKeepsTheRoundedPoint)
{
    CalculationSlots slots;
    // From A on the bearing, 10 NM from B: the result is a point 10 NM from B.
    const std::string shown =
        dmeInterceptTool(P("43", "7"), P("43.5", "7.2"), "0", "10", '.', slots);
    ASSERT_TRUE(slots.ResultSlotValid);
    // Formatting the slot again must give the shown text, so display and stored point cannot drift
    // apart.
    EXPECT_EQ(shown, text::formatFloat(slots.ResultSlot.lat, '.') + " / " +
                         text::formatFloat(slots.ResultSlot.lon, '.'));
    // The tolerance of 0.1 NM leaves room for the rounding of the stored point.
    EXPECT_NEAR(static_cast<double>(geo::GreatCircleDistance(43.5L, 7.2L, slots.ResultSlot.lat,
                                                             slots.ResultSlot.lon)),
                10.0, 0.1);

    // Cleared first, so the check at the end shows that a refused input does not mark a result as
    // valid.
    slots.ResultSlotValid = false;
    // Only the DME tool wants a whole bearing; pointFromTool takes "90,5" further down.
    expectError([&] { dmeInterceptTool(P("43", "7"), P("43.5", "7.2"), "10.5", "10", '.', slots); },
                "Bearing: '10.5' is not a whole number.");
    // The word before the colon names the box and the quoted one is its content. Both boxes are
    // bad, and the latitude is the one reported.
    expectError([&] { pointFromTool(P("Latitude", "Longitude"), "0", "0", '.', slots); },
                "Latitude: 'Latitude' is not a number. Use '.' as decimal separator.");
    EXPECT_FALSE(slots.ResultSlotValid);
}

TEST(CalculationTools, BoxesTakeThePointDialogsRangesAndNameTheBoxRefused)
{
    // The third and fourth fields name the boxes, and an error message begins with the name of the
    // box refused.
    const PointText a{"43", "7", "A point Latitude", "A point Longitude"};
    const PointText b{"43.5", "7.2", "B point Latitude", "B point Longitude"};
    const PointText lat91{"91", "7", "B point Latitude", "B point Longitude"};
    const PointText lon181{"43", "181", "A point Latitude", "A point Longitude"};
    const std::string nan = "'NaN' is not a number. Use '.' as decimal separator.";
    // Exponent notation is refused either way, but the message depends on the value: 1e2 would be
    // 100, within range, and is called no number, while 1e300 and -1,5e3 get the range message.
    // Values too large for their type, such as 1e99999 or the twenty nines, also get the range
    // message.
    const struct
    {
        std::function<void(CalculationSlots&)> tool;
        std::string message;
    } cases[] = {
        {[&](auto& s) { distanceTool(a, lat91, '.', s); },
         "B point Latitude: '91' is not between -90 and 90 degrees."},
        {[&](auto& s) { bearingTool(lon181, b, '.', s); },
         "A point Longitude: '181' is not between -180 and 180 degrees."},
        {[&](auto& s) { pointFromTool(a, "1e300", "10", '.', s); },
         "Bearing: '1e300' is not between 0 and 360 degrees."},
        {[&](auto& s) { pointFromTool(a, "1e2", "10", '.', s); },
         "Bearing: '1e2' is not a number. Use '.' as decimal separator."},
        {[&](auto& s) { pointFromTool(a, "361", "10", '.', s); },
         "Bearing: '361' is not between 0 and 360 degrees."},
        {[&](auto& s) { pointFromTool(a, "90", "-1e400", '.', s); },
         "Distance: '-1e400' is not above 0 and at most 999 NM."},
        {[&](auto& s) { pointFromTool(a, "90", "1e99999", '.', s); },
         "Distance: '1e99999' is not above 0 and at most 999 NM."},
        {[&](auto& s) { dmeInterceptTool(a, b, "-1,5e3", "10", ',', s); },
         "Bearing: '-1,5e3' is not between 0 and 360 degrees."},
        {[&](auto& s) { pointFromTool(a, "90", "1000", '.', s); },
         "Distance: '1000' is not above 0 and at most 999 NM."},
        {[&](auto& s) { dmeInterceptTool(a, b, "99999999999999999999", "10", '.', s); },
         "Bearing: '99999999999999999999' is not between 0 and 360 degrees."},
        {[&](auto& s) { dmeInterceptTool(a, b, "90", "NaN", '.', s); }, "Distance: " + nan},
        {[&](auto& s) {
             // The first three points are good, so the refusal comes from the fourth, whose
             // latitude is NaN.
             intersectionTool(a, b, a, {"NaN", "0", "D point Latitude", "D"}, '.', s);
         },
         "D point Latitude: " + nan},
        {[&](auto&) {
             variationTool({"-90.5", "0"}, '.');
         },
         "Latitude: '-90.5' is not between -90 and 90 degrees."},
    };
    for (const auto& c : cases) {
        // New slots for each case, so that no result carries over from the one before.
        CalculationSlots slots;
        expectError([&] { c.tool(slots); }, c.message);
    }
    // The edges and "," still serve.
    CalculationSlots slots;
    // The limits themselves are accepted: latitude -90, longitude 180, bearing 360 and distance
    // 999.
    EXPECT_EQ(pointFromTool({"-90", "180"}, "360", "999", '.', slots).empty(), false);
    EXPECT_EQ(pointFromTool({"43,5", "7,25"}, "90,5", "0,5", ',', slots).empty(), false);
}

TEST(CalculationTools, CopyAndPaste)
{
    CalculationSlots slots;
    // Before any copy a paste writes 0 and 0.
    EXPECT_EQ(pasteCoords(slots, '.'), (std::pair<std::string, std::string>{"0", "0"}));

    pointFromTool(P("0", "0"), "90", "60", '.', slots);
    // Moves the point result into the copy slot, from which pasteCoords reads.
    copyResult(slots);
    EXPECT_EQ(pasteCoords(slots, '.'), (std::pair<std::string, std::string>{"0", "0.99825"}));

    // Distance and bearing leave no result to copy.
    copyCoords(P("12.5", "3"), slots);
    distanceTool(P("0", "0"), P("0", "1"), '.', slots);
    // The distance tool has cleared the earlier point result, so this copies nothing and the 12.5
    // / 3 from copyCoords stays.
    copyResult(slots);
    EXPECT_EQ(pasteCoords(slots, '.'), (std::pair<std::string, std::string>{"12.5", "3"}));

    // A bad longitude leaves the slot whole.
    expectError([&] { copyCoords(P("40", "x"), slots); },
                "Longitude: 'x' is not a number. Use '.' as decimal separator.");
    // The latitude 40 was readable, yet it must not be stored: both texts have to be read before
    // the slot changes.
    EXPECT_EQ(pasteCoords(slots, '.'), (std::pair<std::string, std::string>{"12.5", "3"}));
}

TEST(CalculationTools, LookupRowsAndPicks)
{
    // The last value is the distance in NM, shown to one decimal: 12.34 gives 12.3.
    TNAVAID hit{"ABC", "VOR ", 43.5L, -7.25L, "ABC", 112.3L, 12.34L};
    EXPECT_EQ(lookupRow(hit, '.'), "ABC 12.3NM");
    hit.Distance = 12.04L;
    // 12.04 rounds to 12.0 and loses its zero and its separator, so no comma appears.
    EXPECT_EQ(lookupRow(hit, ','), "ABC 12NM");
    EXPECT_EQ(pickedCoords(hit, ','), (std::pair<std::string, std::string>{"43,5", "-7,25"}));
}
