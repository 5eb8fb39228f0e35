// The point dialogs' state: the OK check of their entries, the names a
// procedure file cannot carry, the name and reference searches with their
// picks, "Paste coords" and the type list.

#include "tools/procedures/model/naming_checks.h"
#include "tools/procedures/model/point_editor.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace procedures;

namespace {

// Every text filled so that each of the six types passes.
PointEntries complete(int type)
{
    PointEntries e;
    e.name = "NEW POINT";
    e.type = type;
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
    e.runwayHeadingAltitude = "1500";
    e.holdInbound = "270.5";
    e.holdLeg = "1.5";
    return e;
}

enum class Outcome { Accepted, Entries, Name };

Outcome outcome(const PointEntries& e)
{
    const auto why = pointEntriesRefusal(e);
    if (!why) return Outcome::Accepted;
    return *why == CheckEntriesMessage ? Outcome::Entries : Outcome::Name;
}

} // namespace

TEST(PointEntriesCheck, EachTypeNeedsItsOwnTexts)
{
    using Edit = std::function<void(PointEntries&)>;
    struct Case
    {
        const char* what;
        int type;
        Edit edit;
        Outcome expected;
    };
    const Edit none = [](PointEntries&) {};
    const std::vector<Case> cases = {
        {"complete lat/lon", PointTypeLatLon, none, Outcome::Accepted},
        {"complete radial/distance", PointTypeRadialDistance, none, Outcome::Accepted},
        {"complete radial intercept", PointTypeRadialIntercept, none, Outcome::Accepted},
        {"complete DME intercept", PointTypeDmeIntercept, none, Outcome::Accepted},
        {"complete runway heading", PointTypeRunwayHeading, none, Outcome::Accepted},
        {"no type", PointTypeNone, none, Outcome::Entries},
        {"a type past the list", 6, none, Outcome::Entries},
        {"no name", PointTypeLatLon, [](auto& e) { e.name.clear(); }, Outcome::Entries},
        {"comma in a latitude", PointTypeLatLon, [](auto& e) { e.position.lat = "43,5"; },
         Outcome::Entries},
        {"empty reference longitude", PointTypeDmeIntercept,
         [](auto& e) { e.dmeInterceptReference.lon.clear(); }, Outcome::Entries},
        {"other panels' texts are not looked at", PointTypeLatLon,
         [](auto& e) { e.radialDistanceRadial = e.dmeInterceptDistance = "x"; }, Outcome::Accepted},
        {"fractional speed", PointTypeLatLon, [](auto& e) { e.speed = "250.5"; }, Outcome::Entries},
        {"speed without constraint", PointTypeLatLon,
         [](auto& e) {
             e.speedKind = ConstraintNone;
             e.speed = "x";
         },
         Outcome::Accepted},
        {"empty altitude at MIN", PointTypeRadialIntercept,
         [](auto& e) {
             e.altitudeKind = ConstraintMin;
             e.altitude.clear();
         },
         Outcome::Entries},
        // "RWY HDG": the ALT group is not looked at, its own altitude is.
        {"runway heading ignores ALT", PointTypeRunwayHeading, [](auto& e) { e.altitude.clear(); },
         Outcome::Accepted},
        {"runway heading without altitude", PointTypeRunwayHeading,
         [](auto& e) { e.runwayHeadingAltitude.clear(); }, Outcome::Entries},
        {"runway heading checks SPD", PointTypeRunwayHeading, [](auto& e) { e.speed.clear(); },
         Outcome::Entries},
        // "RWY" needs only a name.
        {"runway with only a name", PointTypeRunway,
         [](auto& e) {
             e = PointEntries{};
             e.name = "RW04L";
             e.type = PointTypeRunway;
         },
         Outcome::Accepted},
        {"runway without a name", PointTypeRunway, [](auto& e) { e.name.clear(); },
         Outcome::Entries},
        // A ticked hold needs both its numbers whatever the type.
        {"hold without inbound", PointTypeLatLon,
         [](auto& e) {
             e.hold = true;
             e.holdInbound.clear();
         },
         Outcome::Entries},
        {"hold without leg on a runway", PointTypeRunway,
         [](auto& e) {
             e.hold = true;
             e.holdLeg.clear();
         },
         Outcome::Entries},
        {"complete hold", PointTypeRunwayHeading, [](auto& e) { e.hold = true; },
         Outcome::Accepted},
        {"unticked hold", PointTypeLatLon, [](auto& e) { e.holdInbound = "x"; }, Outcome::Accepted},
        // Distances may be fractional; radials, headings and courses not.
        {"5.5 NM radial distance", PointTypeRadialDistance,
         [](auto& e) { e.radialDistanceDistance = "5.5"; }, Outcome::Accepted},
        {"5.5 NM DME distance", PointTypeDmeIntercept,
         [](auto& e) { e.dmeInterceptDistance = "5.5"; }, Outcome::Accepted},
        {"5.5 radial", PointTypeRadialDistance, [](auto& e) { e.radialDistanceRadial = "5.5"; },
         Outcome::Entries},
        {"5.5 radial to intercept", PointTypeRadialIntercept,
         [](auto& e) { e.radialInterceptRadial = "5.5"; }, Outcome::Entries},
        {"5.5 heading", PointTypeRadialIntercept, [](auto& e) { e.radialInterceptHeading = "5.5"; },
         Outcome::Entries},
        {"5.5 course", PointTypeDmeIntercept, [](auto& e) { e.dmeInterceptCourse = "5.5"; },
         Outcome::Entries},
        // Names a procedure file would misread.
        {"comment name", PointTypeLatLon, [](auto& e) { e.name = ";ABC"; }, Outcome::Name},
        {"SID name", PointTypeRunway, [](auto& e) { e.name = "SID"; }, Outcome::Name},
        {"TRANS name", PointTypeRunwayHeading, [](auto& e) { e.name = "TRANS"; }, Outcome::Name},
        {"bar in name", PointTypeLatLon, [](auto& e) { e.name = "A|B"; }, Outcome::Name},
        {"SIDX", PointTypeLatLon, [](auto& e) { e.name = "SIDX"; }, Outcome::Accepted},
        {"sid", PointTypeLatLon, [](auto& e) { e.name = "sid"; }, Outcome::Accepted},
        {"bad name and bad entries", PointTypeNone, [](auto& e) { e.name = "STAR"; },
         Outcome::Entries},
    };
    for (const Case& c : cases) {
        PointEntries e = complete(c.type);
        c.edit(e);
        EXPECT_EQ(outcome(e), c.expected) << c.what;
    }
}

TEST(PointEntriesCheck, NamesAProcedureFileCannotCarry)
{
    for (const char* name : {"SID", "STAR", "APPR", "TRANS", ";", ";ABC"})
        EXPECT_EQ(pointNameRefusal(name),
                  "'" + std::string(name) +
                      "' cannot name a point: procedure files would read its line as a header or "
                      "a comment.");
    for (const char* name : {"A|B", "A\nB", "AB\r"})
        EXPECT_NE(pointNameRefusal(name).value_or("").find("\"|\" or a line break"),
                  std::string::npos)
            << name;
    for (const char* name : {"SIDX", "sid", "Star", " TRANS", "NEW POINT", "HOLD", "A;B", ""})
        EXPECT_EQ(pointNameRefusal(name), std::nullopt) << name;
}

TEST(PointEditorSearch, ItemsGiveTheDistanceToATenth)
{
    TNAVAID hit;
    hit.Ident = "NIZ";
    for (const auto& [distance, item] :
         std::vector<std::pair<long double, const char*>>{{12.34L, "NIZ  12.3NM"},
                                                          {7.02L, "NIZ  7NM"},
                                                          {0.25L, "NIZ  0.2NM"},
                                                          {0, "NIZ  0NM"}}) {
        hit.Distance = distance;
        EXPECT_EQ(searchItem(hit, '.'), item);
    }
    hit.Distance = 12.34L;
    EXPECT_EQ(searchItem(hit, ','), "NIZ  12,3NM");
}

namespace {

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
    NavaidSearch function()
    {
        return [this](std::string_view text, NavaidList& hits) {
            keys.emplace_back(text);
            hits.clear();
            for (const TNAVAID& n : all)
                if (std::string_view(n.Ident).starts_with(text)) hits.push_back(n);
        };
    }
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
    ed.setType(PointTypeDmeIntercept);

    ed.setName("ni");
    const SearchResults& s = ed.search(PointSearch::Name);
    EXPECT_EQ(db.keys.back(), "NI"); // searched in upper case
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.comboText, "Navaid Database.");
    EXPECT_EQ(s.items, (std::vector<std::string>{"NIZ  3NM", "NIZAR  12.3NM"}));

    ed.pick(PointSearch::Name, 1);
    EXPECT_EQ(ed.entries().type, PointTypeLatLon);
    EXPECT_EQ(ed.panel(), PointTypeLatLon);
    EXPECT_EQ(ed.entries().position, (CoordinateText{"43.5", "-1.25"}));
    EXPECT_EQ(ed.entries().name, "NIZAR");
    EXPECT_EQ(db.keys.back(), "NIZAR");
    EXPECT_EQ(s.items, std::vector<std::string>{"NIZAR  12.3NM"});
    EXPECT_EQ(s.chosen, -1);

    ed.pick(PointSearch::Name, 1); // past this search's items: nothing
    EXPECT_EQ(ed.entries().name, "NIZAR");

    ed.setName("QQ");
    EXPECT_FALSE(s.visible);
    EXPECT_TRUE(s.items.empty());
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
    const PointEntries before = ed.entries();

    ed.setSearchKey(PointSearch::DmeIntercept, "niz");
    const SearchResults& dme = ed.search(PointSearch::DmeIntercept);
    EXPECT_EQ(dme.items.size(), 2u);
    EXPECT_TRUE(ed.search(PointSearch::RadialDistance).items.empty()); // each box its own list
    ed.pick(PointSearch::DmeIntercept, 0);
    EXPECT_EQ(dme.chosen, 0);
    EXPECT_EQ(ed.entries().dmeInterceptReference, (CoordinateText{"43.770639", "7.254389"}));

    // No hit: the combo keeps its text and lists nothing.
    ed.setSearchKey(PointSearch::DmeIntercept, "xx");
    EXPECT_EQ(dme.comboText, "Navaid Database.");
    EXPECT_TRUE(dme.items.empty());
    EXPECT_TRUE(dme.visible);
    ed.pick(PointSearch::DmeIntercept, 0); // its hits are gone: nothing
    EXPECT_EQ(ed.entries().dmeInterceptReference.lat, "43.770639");

    ed.paste(PointTypeRadialDistance, {-12.5L, 0.000001L});
    EXPECT_EQ(ed.entries().radialDistanceReference, (CoordinateText{"-12.5", "1E-6"}));
    ed.paste(PointTypeRunwayHeading, {1, 1}); // no coordinates there
    PointEntries expected = before;
    expected.dmeInterceptReference = {"43.770639", "7.254389"};
    expected.radialDistanceReference = {"-12.5", "1E-6"};
    EXPECT_EQ(ed.entries(), expected); // type and name untouched
}

TEST(PointEditorSearch, ApproachDialogsReferenceToolsDoNothing)
{
    FakeSearch db;
    PointEditor ed(false, 6, db.function());
    ed.setSearchKey(PointSearch::RadialDistance, "NIZ");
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
    PointEditor sidStar(true, 5, db.function());
    EXPECT_EQ(sidStar.typeCount(), 5);
    sidStar.setType(PointTypeRunwayHeading);
    EXPECT_FALSE(sidStar.altitudeEnabled());
    EXPECT_EQ(sidStar.panel(), PointTypeRunwayHeading);
    sidStar.setTypeCount(4); // a STAR's list: "RWY HDG" removed while chosen
    EXPECT_EQ(sidStar.entries().type, PointTypeNone);
    EXPECT_EQ(sidStar.panel(), PointTypeNone);
    EXPECT_TRUE(sidStar.altitudeEnabled());
    sidStar.setTypeCount(6); // never more than the dialog offers
    EXPECT_EQ(sidStar.typeCount(), 5);
    sidStar.setType(PointTypeRunway);
    EXPECT_EQ(sidStar.entries().type, PointTypeNone);

    PointEditor approach(false, 6, db.function());
    EXPECT_EQ(approach.typeCount(), 5);
    approach.setTypeCount(6);
    approach.setType(PointTypeRunway);
    EXPECT_EQ(approach.entries().type, PointTypeRunway);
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
    EXPECT_EQ(db.keys, std::vector<std::string>{"NIZ"});
    e.radialDistanceDistance = "12.5";
    ed.setEntries(e);
    EXPECT_EQ(db.keys.size(), 1u);
    EXPECT_EQ(ed.entries().radialDistanceDistance, "12.5");
    e.type = PointTypeRunway; // not in this dialog's list
    ed.setEntries(e);
    EXPECT_EQ(ed.entries().type, PointTypeNone);
}
