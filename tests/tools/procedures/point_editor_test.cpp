// The point dialogs' state: the OK check of their entries, the names a
// procedure file cannot carry, the name and reference searches with their
// picks, "Paste coords" and the type list.

#include "tools/procedures/model/naming_checks.h"
#include "tools/procedures/model/point_editor.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace procedures;

namespace {

// Every text filled so that each of the six types passes.
PointEntries complete(int type)
{
    // The hold flag keeps its default, which is unticked, so the hold texts below count only in
    // cases that set it. The "unticked hold" case depends on this.
    PointEntries e;
    e.name = "NEW POINT";
    e.type = type;
    // Both constraints are switched on, so a case only has to spoil the speed or altitude text to
    // get a refusal.
    e.speedKind = ConstraintMax;
    e.speed = "250";
    e.altitudeKind = ConstraintAt;
    e.altitude = "5000";
    e.position = {"43.5", "-7.25"};
    e.radialDistanceRadial = "120";
    e.radialDistanceDistance = "12";
    e.radialDistanceReference = {"43", "7"};
    e.radialInterceptHeading = "90";
    e.radialInterceptRadial = "45";
    e.radialInterceptReference = {"43", "7"};
    e.dmeInterceptCourse = "180";
    e.dmeInterceptDistance = "8";
    e.dmeInterceptReference = {"43", "7"};
    // The runway heading type has an altitude of its own, separate from the altitude constraint
    // above; cases spoil one while the other stays valid.
    e.runwayHeadingAltitude = "1500";
    // The inbound track has to be a whole number, while the leg may be fractional.
    e.holdInbound = "270";
    e.holdLeg = "1.5";
    return e;
}

} // namespace

TEST(PointEntriesCheck, EachRefusalNamesItsField)
{
    using Edit = std::function<void(PointEntries&)>;
    // Each case starts from complete(type), which passes for a real type, and applies one edit. A
    // refusal can therefore be traced to that edit or to the type itself.
    struct Case
    {
        const char* what;
        int type;
        Edit edit;
        std::optional<std::string> refusal; // nullopt: accepted
    };
    // For cases where the type alone decides the result.
    const Edit none = [](PointEntries&) {};
    // Left without a value, so comparing it with the result demands that there is no refusal at
    // all.
    const std::optional<std::string> ok;
    // Follows the field's label and the quoted text in refusals of decimal entries. Whole-number
    // fields have a shorter message without the hint about the separator.
    const std::string decimalHint = " is not a number. Use '.' as decimal separator.";
    const std::vector<Case> cases = {
        {"complete lat/lon", PointTypeLatLon, none, ok},
        {"complete radial/distance", PointTypeRadialDistance, none, ok},
        {"complete radial intercept", PointTypeRadialIntercept, none, ok},
        {"complete DME intercept", PointTypeDmeIntercept, none, ok},
        {"complete runway heading", PointTypeRunwayHeading, none, ok},
        {"no type", PointTypeNone, none, "Type: choose the point's type."},
        {"a type past the list", 6, none, "Type: choose the point's type."},
        {"no name", PointTypeLatLon, [](auto& e) { e.name.clear(); },
         "Point Name: enter the point's name."},
        {"no name and no type", PointTypeNone, [](auto& e) { e.name.clear(); },
         "Point Name: enter the point's name."},
        // Coordinates: numbers with ".", on the globe.
        {"letters in a latitude", PointTypeLatLon, [](auto& e) { e.position.lat = "4x"; },
         "Latitude: '4x'" + decimalHint},
        {"comma in a latitude", PointTypeLatLon, [](auto& e) { e.position.lat = "43,5"; },
         "Latitude: '43,5'" + decimalHint},
        {"latitude 200", PointTypeLatLon, [](auto& e) { e.position.lat = "200"; },
         "Latitude: '200' is not between -90 and 90 degrees."},
        {"latitude -90.5", PointTypeLatLon, [](auto& e) { e.position.lat = "-90.5"; },
         "Latitude: '-90.5' is not between -90 and 90 degrees."},
        {"latitude -90 and longitude 180", PointTypeLatLon,
         [](auto& e) {
             // Both limits belong to the allowed range: -90 and 180 pass, while -90.5 and 180.01
             // in the neighbouring cases do not.
             e.position = {"-90", "180"};
         },
         ok},
        {"longitude 180.01", PointTypeLatLon, [](auto& e) { e.position.lon = "180.01"; },
         "Longitude: '180.01' is not between -180 and 180 degrees."},
        {"reference latitude 90.5", PointTypeRadialIntercept,
         [](auto& e) { e.radialInterceptReference.lat = "90.5"; },
         "Reference point Latitude: '90.5' is not between -90 and 90 degrees."},
        // Plain decimals only: what the box shows is the value.
        {"latitude 1e1", PointTypeLatLon, [](auto& e) { e.position.lat = "1e1"; },
         "Latitude: '1e1'" + decimalHint},
        {"longitude -1e-400", PointTypeLatLon, [](auto& e) { e.position.lon = "-1e-400"; },
         "Longitude: '-1e-400'" + decimalHint},
        {"hexadecimal latitude", PointTypeLatLon, [](auto& e) { e.position.lat = "$2A"; },
         "Latitude: '$2A'" + decimalHint},
        {"latitude nan", PointTypeLatLon, [](auto& e) { e.position.lat = "nan"; },
         "Latitude: 'nan'" + decimalHint},
        {"lone point", PointTypeLatLon, [](auto& e) { e.position.lat = "."; },
         "Latitude: '.'" + decimalHint},
        {"blanks at both ends", PointTypeLatLon,
         [](auto& e) {
             // Blanks around an entry are ignored both in a decimal box and in a whole-number box;
             // a blank between the digits, as in the next case, is still refused.
             e.position = {" 43.5", "7.25 "};
             e.speed = " 250 ";
         },
         ok},
        {"blank inside", PointTypeLatLon, [](auto& e) { e.position.lat = "43 .5"; },
         "Latitude: '43 .5'" + decimalHint},
        {"character outside Latin-1", PointTypeLatLon, [](auto& e) { e.position.lat = "4\x1A"; },
         "Latitude: '4?'" + decimalHint},
        {"empty reference longitude", PointTypeDmeIntercept,
         [](auto& e) { e.dmeInterceptReference.lon.clear(); },
         "Reference point Longitude: enter a value."},
        {"other panels' texts are not looked at", PointTypeLatLon,
         [](auto& e) { e.radialDistanceRadial = e.dmeInterceptDistance = "x"; }, ok},
        // Constraints: whole numbers a plan point takes.
        {"fractional speed", PointTypeLatLon, [](auto& e) { e.speed = "250.5"; },
         "SPD CSTR: '250.5' is not a whole number."},
        {"speed 400", PointTypeDmeIntercept, [](auto& e) { e.speed = "400"; },
         "SPD CSTR: '400' is not between 141 and 339 kt."},
        {"speed 140", PointTypeLatLon, [](auto& e) { e.speed = "140"; },
         "SPD CSTR: '140' is not between 141 and 339 kt."},
        {"speed 339", PointTypeLatLon, [](auto& e) { e.speed = "339"; }, ok},
        {"hexadecimal speed", PointTypeLatLon, [](auto& e) { e.speed = "$DC"; },
         "SPD CSTR: '$DC' is not a whole number."},
        {"0x speed", PointTypeLatLon, [](auto& e) { e.speed = "0xDC"; },
         "SPD CSTR: '0xDC' is not a whole number."},
        {"speed without constraint", PointTypeLatLon,
         [](auto& e) {
             // With no constraint chosen the speed text is not read, so even a letter passes.
             e.speedKind = ConstraintNone;
             e.speed = "x";
         },
         ok},
        {"empty altitude at MIN", PointTypeRadialIntercept,
         [](auto& e) {
             // MIN needs a number just as AT does; only the kind without a constraint lets the
             // altitude text go unread.
             e.altitudeKind = ConstraintMin;
             e.altitude.clear();
         },
         "ALT CSTR: enter a value."},
        {"altitude 40000", PointTypeRadialDistance, [](auto& e) { e.altitude = "40000"; },
         "ALT CSTR: '40000' is not between 1 and 39999 ft."},
        {"altitude 0", PointTypeLatLon, [](auto& e) { e.altitude = "0"; },
         "ALT CSTR: '0' is not between 1 and 39999 ft."},
        // A whole number past 32 bits is out of its range all the same.
        {"altitude past 32 bits", PointTypeLatLon, [](auto& e) { e.altitude = "99999999999"; },
         "ALT CSTR: '99999999999' is not between 1 and 39999 ft."},
        {"radial past 64 bits", PointTypeRadialDistance,
         [](auto& e) { e.radialDistanceRadial = "99999999999999999999"; },
         "Radial: '99999999999999999999' is not between 0 and 360 degrees."},
        // "RWY HDG": the ALT group is not looked at, its own altitude is.
        {"runway heading ignores ALT", PointTypeRunwayHeading, [](auto& e) { e.altitude.clear(); },
         ok},
        {"runway heading without altitude", PointTypeRunwayHeading,
         [](auto& e) { e.runwayHeadingAltitude.clear(); }, "Altitude: enter a value."},
        {"runway heading to 45000 ft", PointTypeRunwayHeading,
         [](auto& e) { e.runwayHeadingAltitude = "45000"; },
         "Altitude: '45000' is not between 1 and 39999 ft."},
        {"runway heading checks SPD", PointTypeRunwayHeading, [](auto& e) { e.speed.clear(); },
         "SPD CSTR: enter a value."},
        // "RWY" needs only a name.
        {"runway with only a name", PointTypeRunway,
         [](auto& e) {
             // Starting again from a default PointEntries drops everything complete() filled in.
             // The speed constraint is switched on and no speed text is set here, yet a runway
             // still passes.
             e = PointEntries{};
             e.name = "RW04L";
             e.type = PointTypeRunway;
             e.speedKind = ConstraintMax;
         },
         ok},
        {"runway without a name", PointTypeRunway, [](auto& e) { e.name.clear(); },
         "Point Name: enter the point's name."},
        // A ticked hold needs both its numbers whatever the type.
        {"hold without inbound", PointTypeLatLon,
         [](auto& e) {
             // The hold is ticked first, because the inbound track is looked at only then; with
             // the box unticked the same edit would be accepted.
             e.hold = true;
             e.holdInbound.clear();
         },
         "Inbound track: enter a value."},
        {"hold without leg on a runway", PointTypeRunway,
         [](auto& e) {
             // A runway skips the position and constraint checks but not the hold, so the comma in
             // the leg is still found.
             e.hold = true;
             e.holdLeg = "1,5";
         },
         "Outbound track: '1,5'" + decimalHint},
        {"complete hold", PointTypeRunwayHeading, [](auto& e) { e.hold = true; }, ok},
        {"hold inbound 999", PointTypeLatLon,
         [](auto& e) {
             e.hold = true;
             e.holdInbound = "999";
         },
         "Inbound track: '999' is not between 0 and 360 degrees."},
        {"hold leg -1 NM", PointTypeLatLon,
         [](auto& e) {
             // The leg counts as a distance unless holdLegIsTime is set, so the message gives its
             // limit in NM. The next case sets the flag and gets the same limit in minutes.
             e.hold = true;
             e.holdLeg = "-1";
         },
         "Outbound track: '-1' is not above 0 and at most 999 NM."},
        {"hold leg of 0 minutes", PointTypeLatLon,
         [](auto& e) {
             // Zero is outside the range because the lower limit is exclusive, whereas the upper
             // limit of 999 is accepted.
             e.hold = true;
             e.holdLegIsTime = true;
             e.holdLeg = "0";
         },
         "Outbound track: '0' is not above 0 and at most 999 min."},
        // Every reader takes the inbound track whole: 90.5 would be written 90.
        {"hold inbound 90.5", PointTypeLatLon,
         [](auto& e) {
             e.hold = true;
             e.holdInbound = "90.5";
         },
         "Inbound track: '90.5' is not a whole number."},
        {"hold inbound 360, leg 999", PointTypeLatLon,
         [](auto& e) {
             // Both values sit on their upper limits, 360 degrees and 999 NM, and both are still
             // allowed.
             e.hold = true;
             e.holdInbound = "360";
             e.holdLeg = "999";
         },
         ok},
        {"unticked hold", PointTypeLatLon, [](auto& e) { e.holdInbound = "x"; }, ok},
        // Distances may be fractional; radials, headings and courses not.
        {"5.5 NM radial distance", PointTypeRadialDistance,
         [](auto& e) { e.radialDistanceDistance = "5.5"; }, ok},
        {"5.5 NM DME distance", PointTypeDmeIntercept,
         [](auto& e) { e.dmeInterceptDistance = "5.5"; }, ok},
        {"no DME distance", PointTypeDmeIntercept, [](auto& e) { e.dmeInterceptDistance.clear(); },
         "Distance: enter a value."},
        {"5.5 radial", PointTypeRadialDistance, [](auto& e) { e.radialDistanceRadial = "5.5"; },
         "Radial: '5.5' is not a whole number."},
        {"5.5 radial to intercept", PointTypeRadialIntercept,
         [](auto& e) { e.radialInterceptRadial = "5.5"; },
         "Radial to intercept: '5.5' is not a whole number."},
        {"5.5 heading", PointTypeRadialIntercept, [](auto& e) { e.radialInterceptHeading = "5.5"; },
         "Heading before interception: '5.5' is not a whole number."},
        {"5.5 course", PointTypeDmeIntercept, [](auto& e) { e.dmeInterceptCourse = "5.5"; },
         "Route before interception: '5.5' is not a whole number."},
        // Radials, headings and courses within 0..360; distances above 0, at most 999 NM.
        {"radial 720", PointTypeRadialDistance, [](auto& e) { e.radialDistanceRadial = "720"; },
         "Radial: '720' is not between 0 and 360 degrees."},
        {"radial -45", PointTypeRadialDistance, [](auto& e) { e.radialDistanceRadial = "-45"; },
         "Radial: '-45' is not between 0 and 360 degrees."},
        {"radials 0 and 360", PointTypeRadialIntercept,
         [](auto& e) {
             // North may be written as 0 or as 360; both ends of the range pass, and 361 in the
             // next case is the first whole number above it.
             e.radialInterceptRadial = "0";
             e.radialInterceptHeading = "360";
         },
         ok},
        {"heading 361", PointTypeRadialIntercept, [](auto& e) { e.radialInterceptHeading = "361"; },
         "Heading before interception: '361' is not between 0 and 360 degrees."},
        {"radial to intercept 400", PointTypeRadialIntercept,
         [](auto& e) { e.radialInterceptRadial = "400"; },
         "Radial to intercept: '400' is not between 0 and 360 degrees."},
        {"course 999", PointTypeDmeIntercept, [](auto& e) { e.dmeInterceptCourse = "999"; },
         "Route before interception: '999' is not between 0 and 360 degrees."},
        {"radial distance -5", PointTypeRadialDistance,
         [](auto& e) { e.radialDistanceDistance = "-5"; },
         "Distance: '-5' is not above 0 and at most 999 NM."},
        {"radial distance 0", PointTypeRadialDistance,
         [](auto& e) { e.radialDistanceDistance = "0"; },
         "Distance: '0' is not above 0 and at most 999 NM."},
        {"DME distance 1e300", PointTypeDmeIntercept,
         [](auto& e) { e.dmeInterceptDistance = "1e300"; },
         "Distance: '1e300' is not above 0 and at most 999 NM."},
        {"DME distance 999.5", PointTypeDmeIntercept,
         [](auto& e) { e.dmeInterceptDistance = "999.5"; },
         "Distance: '999.5' is not above 0 and at most 999 NM."},
        {"DME distance 999", PointTypeDmeIntercept, [](auto& e) { e.dmeInterceptDistance = "999"; },
         ok},
        // Names a procedure file would misread.
        {"comment name", PointTypeLatLon, [](auto& e) { e.name = ";ABC"; },
         pointNameRefusal(";ABC")},
        {"SID name", PointTypeRunway, [](auto& e) { e.name = "SID"; }, pointNameRefusal("SID")},
        {"bar in name", PointTypeLatLon, [](auto& e) { e.name = "A|B"; }, pointNameRefusal("A|B")},
        {"SIDX", PointTypeLatLon, [](auto& e) { e.name = "SIDX"; }, ok},
        {"name of 101 characters", PointTypeLatLon, [](auto& e) { e.name = std::string(101, 'N'); },
         "'NNNNNNNNNNNNNNNNNNNN...' (101 characters) cannot name a point: a procedure file line "
         "holds at most 100 characters before its first \"|\"."},
        {"name of 100 characters", PointTypeLatLon, [](auto& e) { e.name = std::string(100, 'N'); },
         ok},
        {"bad name and bad entries", PointTypeNone, [](auto& e) { e.name = "STAR"; },
         pointNameRefusal("STAR")},
    };
    // Entries are built anew for each case, so no edit carries over into the next one.
    for (const Case& c : cases) {
        PointEntries e = complete(c.type);
        c.edit(e);
        // The full text is compared, which also fixes the order of the checks. In the last case
        // the type is missing and the name is STAR, and the refusal expected is the one about the
        // name.
        EXPECT_EQ(pointEntriesRefusal(e), c.refusal) << c.what;
    }
}

TEST(PointEntriesCheck, WhatTheDialogsWriteIntoABoxReadsBackUnchanged)
{
    // The values mix ordinary coordinates with tiny ones, which a general number format would tend
    // to write with an exponent.
    for (long double v :
         {43.5L, -7.25L, 0.0L, 1.5e-7L, -0.00000123L, 359.999999L, 999.0L, 1e-37L, 1e-7L}) {
        const std::string t = entryText(v);
        EXPECT_EQ(t.find('E'), std::string::npos) << t;
        // An assertion rather than an expectation, because the next line dereferences the result
        // and needs it to hold a value.
        ASSERT_TRUE(entryDecimal(t)) << t;
        // Near 360 neighbouring doubles are about 5.7e-14 apart, so this tolerance demands the
        // very same double there. For 1e-37 it proves little, as 0 would pass too; the exact text
        // compared below covers that value.
        EXPECT_NEAR(static_cast<double>(*entryDecimal(t)), static_cast<double>(v), 1e-15) << t;
    }
    // The first significant digit of 1.5e-7 falls in the seventh decimal place, so six zeros come
    // before it. In the same way 1e-37 needs 36 zeros before its 1.
    EXPECT_EQ(entryText(1.5e-7L), "0.00000015");
    // As the writer writes it, not cut to zero.
    EXPECT_EQ(entryText(1e-37L), "0." + std::string(36, '0') + "1");
    // No zeros are added at the end to reach a fixed number of decimals.
    EXPECT_EQ(entryText(43.5L), "43.5");
}

TEST(PointEntriesCheck, NamesAProcedureFileCannotCarry)
{
    // The four header words are refused as whole names, and a semicolon is refused in first place,
    // with or without text after it.
    for (const char* name : {"SID", "STAR", "APPR", "TRANS", ";", ";ABC"})
        EXPECT_EQ(pointNameRefusal(name),
                  "'" + std::string(name) +
                      "' cannot name a point: procedure files would read its line as a header or "
                      "a comment.");
    // Only a fragment of the message is looked for. If there were no refusal, value_or would
    // supply an empty string, the search would find nothing and the check would fail instead of
    // reading an empty optional.
    for (const char* name : {"A|B", "A\nB", "AB\r"})
        EXPECT_NE(pointNameRefusal(name).value_or("").find("\"|\" or a line break"),
                  std::string::npos)
            << name;
    // A character typed outside Latin-1 reaches the check as text::NotLatin1.
    for (const auto& [name, shown] : {std::pair{"\x1AMEGA", "?MEGA"}, std::pair{"A\tB", "A?B"},
                                      std::pair{"A\x7F", "A?"}, std::pair{"A\x85", "A?"}})
        EXPECT_EQ(pointNameRefusal(name),
                  "'" + std::string(shown) +
                      "' cannot name a point: procedure files cannot carry one of its "
                      "characters; use letters, digits and signs of Latin-1.")
            << shown;
    // The match on header words is exact: a longer word, another case or a leading blank makes the
    // name acceptable, and a semicolon matters only in first place. The empty name passes here
    // because pointEntriesRefusal reports it with a message of its own.
    for (const char* name :
         {"SIDX", "sid", "Star", " TRANS", "NEW POINT", "HOLD", "A;B", "", "\xC9TANG"})
        EXPECT_EQ(pointNameRefusal(name), std::nullopt) << name;
}

TEST(PointEditorSearch, ItemsGiveTheDistanceToATenth)
{
    TNAVAID hit;
    hit.Ident = "NIZ";
    // 7.02 rounds to 7.0 and loses its zero decimal. 0.25 lies exactly halfway between two tenths
    // and is expected to go to the even one, 0.2.
    for (const auto& [distance, item] :
         std::vector<std::pair<long double, const char*>>{{12.34L, "NIZ  12.3NM"},
                                                          {7.02L, "NIZ  7NM"},
                                                          {0.25L, "NIZ  0.2NM"},
                                                          {0, "NIZ  0NM"}}) {
        hit.Distance = distance;
        EXPECT_EQ(searchItem(hit, '.'), item);
    }
    hit.Distance = 12.34L;
    // The decimal separator comes from the caller, and changing it changes nothing else in the
    // item.
    EXPECT_EQ(searchItem(hit, ','), "NIZ  12,3NM");
}

namespace {

// The distance is handed in rather than worked out from the coordinates, so the tests can choose
// the text an item will show.
TNAVAID navaid(const char* ident, long double lat, long double lon, long double distance)
{
    TNAVAID n;
    n.Ident = ident;
    n.Lat = lat;
    n.Lon = lon;
    n.Distance = distance;
    return n;
}

// A navaid database of a few idents, found by prefix, that counts its
// searches.
class FakeSearch
{
public:
    // The returned function captures this, so the FakeSearch has to outlive the editor that holds
    // it. The tests ensure that by declaring it before the editor.
    NavaidSearch function()
    {
        return [this](std::string_view text, NavaidList& hits) {
            // The key is recorded before any matching, so a search without hits is counted as
            // well.
            keys.emplace_back(text);
            // The caller's list is replaced, not extended; without this, hits of an earlier search
            // could survive into the next one.
            hits.clear();
            for (const TNAVAID& n : all)
                if (std::string_view(n.Ident).starts_with(text)) hits.push_back(n);
        };
    }
    // NI and NIZ find both entries, while NIZAR finds only the second. Matching is case sensitive,
    // so a lower case key would find nothing unless the editor converted it first.
    std::vector<TNAVAID> all = {navaid("NIZ", 43.770639L, 7.254389L, 3.04L),
                                navaid("NIZAR", 43.5L, -1.25L, 12.34L)};
    std::vector<std::string> keys;
};

} // namespace

TEST(PointEditorSearch, NamePickMakesALatLonPointAndSearchesAgain)
{
    FakeSearch db;
    PointEditor ed(true, 5, db.function());
    EXPECT_FALSE(ed.search(PointSearch::Name).visible);
    // Set to something other than lat/lon, so that the change made by the pick below can be seen.
    ed.setType(PointTypeDmeIntercept);

    ed.setName("ni");
    // Bound by reference, so the later expectations on s follow the editor's results as they
    // change; a copy would go on showing this first search.
    const SearchResults& s = ed.search(PointSearch::Name);
    EXPECT_EQ(db.keys.back(), "NI"); // searched in upper case
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.comboText, "Navaid Database.");
    EXPECT_EQ(s.items, (std::vector<std::string>{"NIZ  3NM", "NIZAR  12.3NM"}));

    // Index 1 is NIZAR. The pick does more than fill in the position: it also takes over the ident
    // as the name and the type as lat/lon.
    ed.pick(PointSearch::Name, 1);
    EXPECT_EQ(ed.entries().type, PointTypeLatLon);
    EXPECT_EQ(ed.panel(), PointTypeLatLon);
    EXPECT_EQ(ed.entries().position, (CoordinateText{"43.5", "-1.25"}));
    EXPECT_EQ(ed.entries().name, "NIZAR");
    // Replacing the name starts a search for the full ident, which narrows the list from two items
    // to one.
    EXPECT_EQ(db.keys.back(), "NIZAR");
    EXPECT_EQ(s.items, std::vector<std::string>{"NIZAR  12.3NM"});
    // After that new search nothing is selected, unlike a reference pick, which leaves its list
    // and selection in place.
    EXPECT_EQ(s.chosen, -1);

    // Index 1 was valid before the pick, but the list now holds only index 0, so the call is
    // ignored.
    ed.pick(PointSearch::Name, 1); // past this search's items: nothing
    EXPECT_EQ(ed.entries().name, "NIZAR");

    // Without hits the name's combo disappears; a reference search without hits keeps its combo
    // visible.
    ed.setName("QQ");
    EXPECT_FALSE(s.visible);
    EXPECT_TRUE(s.items.empty());
    // Taken after the search for QQ, so the comparison below sees only what clearing the name
    // does.
    const std::size_t searches = db.keys.size();
    ed.setName("");
    EXPECT_EQ(db.keys.size(), searches); // an empty name searches nothing
    EXPECT_FALSE(s.visible);
}

TEST(PointEditorSearch, ReferencePicksAndPastesFillOnlyTheirPanel)
{
    FakeSearch db;
    PointEditor ed(true, 5, db.function());
    ed.setType(PointTypeRadialIntercept);
    ed.setName("KEEP");
    // Taken once type and name are set and before any reference tool is used; the expected state
    // at the end is built from it.
    const PointEntries before = ed.entries();

    ed.setSearchKey(PointSearch::DmeIntercept, "niz");
    const SearchResults& dme = ed.search(PointSearch::DmeIntercept);
    EXPECT_EQ(dme.items.size(), 2u);
    EXPECT_TRUE(ed.search(PointSearch::RadialDistance).items.empty()); // each box its own list
    // The pick fills the panel of the search it belongs to, although the type chosen in the editor
    // is radial intercept.
    ed.pick(PointSearch::DmeIntercept, 0);
    // The selection stays, because a reference pick does not change the search key and so starts
    // no new search.
    EXPECT_EQ(dme.chosen, 0);
    EXPECT_EQ(ed.entries().dmeInterceptReference, (CoordinateText{"43.770639", "7.254389"}));

    // No hit: the combo keeps its text and lists nothing.
    ed.setSearchKey(PointSearch::DmeIntercept, "xx");
    EXPECT_EQ(dme.comboText, "Navaid Database.");
    EXPECT_TRUE(dme.items.empty());
    EXPECT_TRUE(dme.visible);
    // Index 0 was a valid pick a moment ago. The stored reference must survive both the search
    // without hits and this pick.
    ed.pick(PointSearch::DmeIntercept, 0); // its hits are gone: nothing
    EXPECT_EQ(ed.entries().dmeInterceptReference.lat, "43.770639");

    // The target panel follows from the type passed in, not from the type chosen in the editor.
    ed.paste(PointTypeRadialDistance, {-12.5L, 0.000001L});
    // Spelt out, not "1E-6": OK takes plain decimals only.
    EXPECT_EQ(ed.entries().radialDistanceReference, (CoordinateText{"-12.5", "0.000001"}));
    ed.paste(PointTypeRunwayHeading, {1, 1}); // no coordinates there
    // The snapshot plus the two references that were filled in. Comparing whole entries also
    // catches a change to a field the test does not mention, such as the lat/lon position.
    PointEntries expected = before;
    expected.dmeInterceptReference = {"43.770639", "7.254389"};
    expected.radialDistanceReference = {"-12.5", "0.000001"};
    EXPECT_EQ(ed.entries(), expected); // type and name untouched
}

TEST(PointEditorSearch, ApproachDialogsReferenceToolsDoNothing)
{
    FakeSearch db;
    // With false as the first argument, reference searches and pasting are switched off while the
    // search by name stays active.
    PointEditor ed(false, 6, db.function());
    ed.setSearchKey(PointSearch::RadialDistance, "NIZ");
    // The typed key is still kept, so the box shows what was entered even though no search runs.
    EXPECT_EQ(ed.search(PointSearch::RadialDistance).key, "NIZ");
    EXPECT_TRUE(db.keys.empty());
    ed.paste(PointTypeLatLon, {1, 2});
    EXPECT_EQ(ed.entries().position, CoordinateText{});
    ed.setName("NIZ"); // the name search works
    EXPECT_EQ(ed.search(PointSearch::Name).items.size(), 2u);
}

TEST(PointEditorTypes, TheListDecidesWhichTypesExist)
{
    FakeSearch db;
    // The second argument is the most types this dialog can offer; setTypeCount may lower the
    // number but not raise it above that.
    PointEditor sidStar(true, 5, db.function());
    EXPECT_EQ(sidStar.typeCount(), 5);
    sidStar.setType(PointTypeRunwayHeading);
    // A runway heading point brings its own altitude, so the altitude constraint is disabled, in
    // line with the entry check that ignores it for this type.
    EXPECT_FALSE(sidStar.altitudeEnabled());
    EXPECT_EQ(sidStar.panel(), PointTypeRunwayHeading);
    // Shortening the list takes away the type that is currently chosen. The choice falls back to
    // none rather than to a neighbour, and the altitude constraint becomes available again.
    sidStar.setTypeCount(4); // a STAR's list: "RWY HDG" removed while chosen
    EXPECT_EQ(sidStar.entries().type, PointTypeNone);
    EXPECT_EQ(sidStar.panel(), PointTypeNone);
    EXPECT_TRUE(sidStar.altitudeEnabled());
    sidStar.setTypeCount(6); // never more than the dialog offers
    EXPECT_EQ(sidStar.typeCount(), 5);
    // The runway type exists only in a list of six, so choosing it here leaves the editor without
    // a type.
    sidStar.setType(PointTypeRunway);
    EXPECT_EQ(sidStar.entries().type, PointTypeNone);

    PointEditor approach(false, 6, db.function());
    // Even a dialog that can offer six types starts with five; the runway type can be chosen only
    // after the count is raised.
    EXPECT_EQ(approach.typeCount(), 5);
    approach.setTypeCount(6);
    approach.setType(PointTypeRunway);
    EXPECT_EQ(approach.entries().type, PointTypeRunway);
    // The type is accepted, yet panel() reports none, so the entry type and the visible panel have
    // to be treated as two separate things.
    EXPECT_EQ(approach.panel(), PointTypeNone); // no panel for a runway
    EXPECT_TRUE(approach.altitudeEnabled());
}

TEST(PointEditorTypes, PuttingEntriesSearchesOnlyForANewName)
{
    FakeSearch db;
    PointEditor ed(true, 5, db.function());
    PointEntries e = complete(PointTypeRadialDistance);
    e.name = "NIZ";
    ed.setEntries(e);
    EXPECT_EQ(ed.entries(), e);
    // Putting in a whole set of entries runs the name search once, just as typing the name would.
    EXPECT_EQ(db.keys, std::vector<std::string>{"NIZ"});
    // Only the distance differs from what the editor already holds, so the second call has to
    // store it without searching again for the same name.
    e.radialDistanceDistance = "12.5";
    ed.setEntries(e);
    EXPECT_EQ(db.keys.size(), 1u);
    EXPECT_EQ(ed.entries().radialDistanceDistance, "12.5");
    e.type = PointTypeRunway; // not in this dialog's list
    // Entries put in as a whole are held to the type list just as setType is: the local copy still
    // says runway, but the editor ends up with no type.
    ed.setEntries(e);
    EXPECT_EQ(ed.entries().type, PointTypeNone);
}
