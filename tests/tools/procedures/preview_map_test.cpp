// The preview's display list: projection and view state, what each kind of
// procedure draws and where its transitions join it, runways, the menu's
// switches and the points the reader could not place.

#include "common/geo/geodesy.h"
#include "common/geo/magnetic.h"
#include "platform/text/errors.h"
#include "tools/procedures/model/preview_map.h"
#include "tools/procedures/model/procedure_editing.h"
#include "tools/procedures/model/reader.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace procedures;

namespace {

// The tests fill the route lists in memory, so the procedures are given an empty path instead of a
// directory.
const std::filesystem::path NoFolder;

// On the equator one NM is one minute of longitude.
TSIDPoints at(const char* name, long double eastNm, long double northNm = 0)
{
    TSIDPoints p;
    p.Name = name;
    p.KindLatLon = true;
    p.Lat = northNm / 60;
    p.Lon = eastNm / 60;
    return p;
}

// Sets no position: the tests rely on Lat and Lon starting at 0, which makes the drawn coordinates
// equal to the NM passed to at().
Tapt equatorAirport()
{
    Tapt apt;
    apt.Icao = "TEST";
    return apt;
}

// Hands back a finished drawing only, so when buildPreview throws the partial result is lost; a
// test that looks at one has to call buildPreview itself. The default airport is a temporary that
// lives until the calling expression ends, which is long enough for the rebuild.
PreviewDrawing build(const AirportProcedures& p, const PreviewView& view = {},
                     const Tapt& apt = equatorAirport())
{
    PreviewDrawing out;
    buildPreview(p, &apt, view, out);
    return out;
}

// The pointers lead into d.lines, so d has to be a named drawing that outlives the result and is
// not rebuilt meanwhile. With build(p) passed in directly they would dangle.
std::vector<const PreviewLine*> linesOf(const PreviewDrawing& d, PreviewLayer layer)
{
    std::vector<const PreviewLine*> out;
    for (const PreviewLine& l : d.lines)
        if (l.layer == layer) out.push_back(&l);
    return out;
}

// Copies the texts, so unlike linesOf it can take a temporary drawing. It keeps the order of the
// labels, which the tests compare too.
std::vector<std::string> labelsOf(const PreviewDrawing& d)
{
    std::vector<std::string> out;
    for (const PreviewLabel& l : d.labels)
        out.push_back(l.text);
    return out;
}

// The projection ends in floats, hence the tolerance for x and y. Lines lie exactly in the plane z
// = 0, and only labels are raised above it.
void expectAt(const scene::Vec3f& node, float x, float y)
{
    EXPECT_NEAR(node.x, x, 1e-4);
    EXPECT_NEAR(node.y, y, 1e-4);
    EXPECT_EQ(node.z, 0);
}

} // namespace

TEST(PreviewView, ZoomAndPanMoveAPointAsTheButtonsSay)
{
    using Op = void (PreviewView::*)();
    // Each case applies its operations in order to a fresh view and then projects a point 10 NM
    // east of the reference. Panning moves the view, so the point goes the other way: panRight
    // takes it from 10 to 9.5. The pan is applied before the scale, so zoomIn with panRight gives
    // (10 - 0.5) * 1.5 = 14.25, not 15 - 0.5 = 14.5.
    const struct
    {
        std::vector<Op> ops;
        float x, y;
    } cases[] = {
        {{}, 10, 0},
        {{&PreviewView::zoomIn}, 15, 0},
        {{&PreviewView::panRight}, 9.5f, 0},
        {{&PreviewView::panLeft}, 10.5f, 0},
        {{&PreviewView::panUp}, 10, -0.5f},
        {{&PreviewView::panDown}, 10, 0.5f},
        {{&PreviewView::zoomIn, &PreviewView::panRight}, 14.25f, 0}, // pans are scaled
        {{&PreviewView::zoomOut}, 10 / 1.5f, 0},
    };
    for (const auto& c : cases) {
        PreviewView view;
        for (Op op : c.ops)
            (view.*op)();
        expectAt(projectPreview({0, 0}, {0, 10.0L / 60}, view), c.x, c.y);
    }
    // North is up.
    expectAt(projectPreview({0, 0}, {10.0L / 60, 0}, {}), 0, 10);

    // The scale goes 1, 1.5, 2.25, 1.5, 1. All of these are exact in binary, so the way back can
    // be compared without a tolerance.
    PreviewView view;
    view.zoomIn();
    view.zoomIn();
    view.zoomOut();
    view.zoomOut();
    EXPECT_EQ(view.PreviewScale, 1.0L);
    // Scale, both pans and a switch are moved off their defaults first; otherwise a reset that did
    // nothing would pass.
    view.zoomIn();
    view.panLeft();
    view.panUp();
    view.ShowStars = false;
    view.reset();
    EXPECT_EQ(view.PreviewScale, 1.0L);
    EXPECT_EQ(view.PreviewPanX, 0);
    EXPECT_EQ(view.PreviewPanY, 0);
    EXPECT_FALSE(view.ShowStars); // the check marks are not part of the reset
}

TEST(PreviewMap, SidMainRouteAndTransitionsFromItsLastPoint)
{
    AirportProcedures p{NoFolder};
    // The transition has a point of its own, yet it goes undrawn with its main route: neither S1
    // nor S2 may turn up among the labels below.
    TSIDroute single{"ONE", "09", {at("S1", 1)}, {{"T", {at("S2", 2)}}}, true};
    TSIDroute sid{"DEP", "09", {at("A", 1), at("B", 2, 1)}, {}, true};
    sid.Trans = {{"EMPTY", {}}, {"T1", {at("C", 5, 3), at("D", 6, 3)}}};
    p.SidRoutes = {single, sid};

    const PreviewDrawing d = build(p);
    const auto main = linesOf(d, PreviewLayer::SidMain);
    const auto trans = linesOf(d, PreviewLayer::SidTrans);
    ASSERT_EQ(main.size(), 1u); // the single-point SID and its transition are not drawn
    ASSERT_EQ(main[0]->nodes.size(), 2u);
    expectAt(main[0]->nodes[1], 2, 1);
    ASSERT_EQ(trans.size(), 1u); // the empty transition draws no line
    // The joint is the last main point, repeated as the first node: B, C, D. It is compared
    // exactly because both lines must meet in the same spot, whatever the rounding.
    ASSERT_EQ(trans[0]->nodes.size(), 3u);
    EXPECT_EQ(trans[0]->nodes[0], main[0]->nodes[1]);
    expectAt(trans[0]->nodes[2], 6, 3);
    // B is a node of two lines but gets one label, from the main route.
    EXPECT_EQ(labelsOf(d), (std::vector<std::string>{"A", "B", "C", "D"}));

    // Colours and widths of the templates.
    EXPECT_EQ(previewColour(PreviewLayer::SidMain), (scene::Rgba{1, 0, 0, 1}));
    EXPECT_EQ(previewColour(PreviewLayer::SidTrans), (scene::Rgba{1, 0, 1, 1}));
    EXPECT_EQ(previewColour(PreviewLayer::StarMain),
              (scene::Rgba{0.137255f, 0.556863f, 0.137255f, 1}));
    EXPECT_EQ(previewColour(PreviewLayer::ApprVia), (scene::Rgba{0, 1, 1, 1}));
    EXPECT_EQ(previewLineWidth(PreviewLayer::Runway), 3);
    EXPECT_EQ(previewLineWidth(PreviewLayer::ApprMain), 2);
}

TEST(PreviewMap, StarTransitionsAndViasEndAtTheFirstMainPoint)
{
    // The STAR starts at a computed radial/distance point: its CalcLat/CalcLon
    // are drawn, not its reference.
    TSIDPoints rdl = at("R", 0);
    rdl.KindLatLon = false;
    rdl.KindRdlDme = true;
    rdl.CalcLat = 2.0L / 60;
    rdl.CalcLon = 4.0L / 60;
    AirportProcedures p{NoFolder};
    // In a STAR the preview flag stands before the transitions, whereas in a TSIDroute it comes
    // after them, so the initialisers cannot be copied from one to the other.
    p.StarRoutes = {{"ARR", {rdl, at("F", 1)}, true, {{"T", {at("X", 8, 8)}}}}};
    p.ApprRoutes = {{"ILS",
                     "09",
                     "ILS",
                     "",
                     "",
                     {at("I", 3), at("RW", 0)},
                     true,
                     {{"V", {at("V1", 7), at("V2", 5)}}}}};

    const PreviewDrawing d = build(p);
    const auto starMain = linesOf(d, PreviewLayer::StarMain);
    const auto starTrans = linesOf(d, PreviewLayer::StarTrans);
    ASSERT_EQ(starMain.size(), 1u);
    expectAt(starMain[0]->nodes[0], 4, 2);
    ASSERT_EQ(starTrans.size(), 1u);
    ASSERT_EQ(starTrans[0]->nodes.size(), 2u);
    // Transitions of arrivals run towards the main route, so the joint is appended as the last
    // node, where a SID transition has it first.
    EXPECT_EQ(starTrans[0]->nodes.back(), starMain[0]->nodes.front());

    const auto apprMain = linesOf(d, PreviewLayer::ApprMain);
    const auto vias = linesOf(d, PreviewLayer::ApprVia);
    ASSERT_EQ(apprMain.size(), 1u);
    ASSERT_EQ(vias.size(), 1u);
    ASSERT_EQ(vias[0]->nodes.size(), 3u);
    EXPECT_EQ(vias[0]->nodes.back(), apprMain[0]->nodes.front());
    // A point at the reference sits at the origin.
    expectAt(apprMain[0]->nodes[1], 0, 0);
    // No label for the joint.
    EXPECT_EQ(labelsOf(d), (std::vector<std::string>{"R", "F", "X", "I", "RW", "V1", "V2"}));
}

TEST(PreviewMap, ALabelShowsItsNameAsThePointTableDoes)
{
    // A name of a megabyte from a hostile file: cut with its length, as in
    // the point table, not carried whole into the scene at every showing.
    TSIDroute sid{"DEP", "09", {at("A", 1), at("B", 2)}, {}, true};
    // 1 << 20 is 1048576, the count that the cut text has to spell out after its first 100
    // characters.
    sid.Points[1].Name = std::string(1 << 20, 'B');
    AirportProcedures p{NoFolder};
    p.SidRoutes = {sid};
    const std::string cut = std::string(100, 'B') + "... (1048576 characters)";
    EXPECT_EQ(labelsOf(build(p)), (std::vector<std::string>{"A", cut}));
    EXPECT_EQ(pointRows(routeOf(p.SidRoutes[0]))[1].caption, cut);
}

TEST(PreviewMap, LabelsKeepTheirOffsetWhenZoomed)
{
    AirportProcedures p{NoFolder};
    p.SidRoutes = {{"DEP", "09", {at("A", 1), at("B", 2)}, {}, true}};
    PreviewView view;
    view.zoomIn();
    const PreviewDrawing d = build(p, view);
    ASSERT_EQ(d.labels.size(), 2u);
    // Zoomed by 1.5, B moves from 2 to 3. The label's offset is added after the scaling and stays
    // 0.2 instead of growing to 0.3, and z = 0.01 lifts the text over the lines.
    const scene::Vec3f node = d.lines[0].nodes[1];
    EXPECT_NEAR(node.x, 3, 1e-4);
    EXPECT_FLOAT_EQ(d.labels[1].position.x, node.x + 0.2f);
    EXPECT_EQ(d.labels[1].position.y, node.y);
    EXPECT_FLOAT_EQ(d.labels[1].position.z, 0.01f);
}

TEST(PreviewMap, MenuSwitchesHideAKindWhateverItsFlags)
{
    AirportProcedures p{NoFolder};
    // A1 carries the preview flag and A2 does not. A procedure needs both its own flag and the
    // menu's switch to be drawn.
    p.StarRoutes = {{"A1", {at("A", 1), at("B", 2)}, true, {{"T", {at("C", 3)}}}},
                    {"A2", {at("D", 1), at("E", 2)}, false, {}}};
    p.SidRoutes = {{"DEP", "09", {at("S", 1), at("S2", 2)}, {}, true}};
    PreviewView view;
    view.ShowStars = false;
    PreviewDrawing d = build(p, view);
    EXPECT_TRUE(linesOf(d, PreviewLayer::StarMain).empty());
    EXPECT_TRUE(linesOf(d, PreviewLayer::StarTrans).empty());
    EXPECT_EQ(linesOf(d, PreviewLayer::SidMain).size(), 1u);

    view.ShowStars = true; // back: the flagged one only
    d = build(p, view);
    EXPECT_EQ(linesOf(d, PreviewLayer::StarMain).size(), 1u);
    EXPECT_EQ(linesOf(d, PreviewLayer::StarTrans).size(), 1u);
    // SIDs are drawn before STARs although the STARs were filled in first here. D and E are
    // missing because A2 has no flag.
    EXPECT_EQ(labelsOf(d), (std::vector<std::string>{"S", "S2", "A", "B", "C"}));
}

TEST(PreviewMap, RunwaysFromTheirThresholdAlongTheTrueHeading)
{
    Tapt apt;
    apt.Lat = 45;
    apt.Lon = 5;
    Tpistes r;
    r.Ident = "09";
    r.Heading = "087";
    r.Lat = 45;
    r.Lon = 5.01L;
    r.LengthM = 1856;
    apt.Runways = {r};
    PreviewDrawing d = build(AirportProcedures{NoFolder}, {}, apt);
    ASSERT_EQ(d.lines.size(), 1u);
    const PreviewLine& l = d.lines[0];
    EXPECT_EQ(l.layer, PreviewLayer::Runway);
    ASSERT_EQ(l.nodes.size(), 2u);
    // The expected end is worked out from the threshold, not from the airport: 1856 m count as a
    // distance of 1, and the variation is taken at the threshold's position.
    const geo::TLatLon end =
        geo::DestinationPoint(45, 5.01L, 87, 1, geo::MagneticVariation(45, 5.01L));
    EXPECT_EQ(l.nodes[0], projectPreview({45, 5}, {45, 5.01L}, {}));
    EXPECT_EQ(l.nodes[1], projectPreview({45, 5}, end, {}));
    const float dx = l.nodes[1].x - l.nodes[0].x;
    const float dy = l.nodes[1].y - l.nodes[0].y;
    // At latitude 45 a degree of longitude is about 0.71 as long as on the equator, so this length
    // only comes out right if the projection allows for it; unscaled, an eastbound runway would
    // measure about 1.41.
    EXPECT_NEAR(std::hypot(dx, dy), 1.85 / 1.852, 2e-3); // DestinationPoint's NM
    EXPECT_GT(dx, 0.9);

    // A heading that is no whole number stops the rebuild there.
    Tpistes bad = r;
    bad.Heading = "8.5";
    apt.Runways = {r, bad, r};
    apt.Runways[0].Ident = "27";
    AirportProcedures p{NoFolder};
    p.SidRoutes = {{"DEP", "09", {at("S", 1), at("S2", 2)}, {}, true}};
    d = {};
    // Called directly because build() would lose the partial drawing. The bad heading is the
    // second of three runways: the third and the SID are not reached, which shows that runways are
    // drawn before procedures.
    EXPECT_THROW(buildPreview(p, &apt, {}, d), text::ConversionError);
    EXPECT_EQ(d.lines.size(), 1u); // the first runway stays
}

TEST(PreviewMap, NoAirportDrawsNothing)
{
    AirportProcedures p{NoFolder};
    p.SidRoutes = {{"DEP", "09", {at("S", 1), at("S2", 2)}, {}, true}};
    PreviewDrawing d;
    // A leftover line from an earlier showing: without an airport there is no reference to project
    // around, and the old drawing must still be cleared.
    d.lines.push_back({PreviewLayer::Runway, {}});
    buildPreview(p, nullptr, {}, d);
    EXPECT_TRUE(d.lines.empty());
    EXPECT_TRUE(d.labels.empty());
}

TEST(PreviewMap, PointsTheReaderCouldNotPlaceAreLeftOut)
{
    Tapt apt = equatorAirport();
    Tpistes r;
    r.Ident = "09";
    r.Heading = "090";
    r.LengthM = 1856;
    apt.Runways = {r};
    AirportProcedures p{NoFolder};
    // A DME intercept in an approach is never placed; a STAR starting with an
    // intercept has no start; a runway-heading leg in a SID transition has no runway.
    ASSERT_FALSE(parseApprLines({"APPR|A|09|ILS|||", "P|OVFY|0|0|0.1|", "D1|DMEINTCPT|4|090|0|0.2|",
                                 "RW09|RWY|OVFY|0|0|0|"},
                                apt, p.ApprRoutes));
    // An unplaced point is no parse failure: the result is false and the point is kept in the
    // route with NotComputed set.
    ASSERT_FALSE(parseStarLines({"STAR|ARR|", "I1|INTCPT|180|090|0.1|0.1|", "F|OVFY|0|0|0.05|",
                                 "TRANS|T|", "X|OVFY|0|0.1|0.1|"},
                                apt, p.StarRoutes));
    ASSERT_FALSE(parseSidLines({"SID|09|DEP|", "A|OVFY|0|0|0.1|", "B|OVFY|0|0|0.2|", "TRANS|T|",
                                "09|RWYHDG|2000|", "C|OVFY|0|0.1|0.3|"},
                               apt, p.SidRoutes));
    for (auto& s : p.StarRoutes)
        s.Preview = true;
    p.ApprRoutes[0].Preview = p.SidRoutes[0].Preview = true;
    // Checked first, since the expectations below would prove nothing if the reader had placed
    // these points after all.
    ASSERT_TRUE(p.ApprRoutes[0].Points[1].NotComputed);
    ASSERT_TRUE(p.StarRoutes[0].Points[0].NotComputed);
    ASSERT_TRUE(p.SidRoutes[0].Trans[0].Points[0].NotComputed);

    const PreviewDrawing d = build(p, {}, apt);
    const auto appr = linesOf(d, PreviewLayer::ApprMain);
    ASSERT_EQ(appr.size(), 1u);
    ASSERT_EQ(appr[0]->nodes.size(), 2u); // P and the runway point
    expectAt(appr[0]->nodes[0], 6, 0);
    expectAt(appr[0]->nodes[1], 0, 0);
    // The STAR's transition has no joint to end at.
    const auto star = linesOf(d, PreviewLayer::StarMain);
    const auto starTrans = linesOf(d, PreviewLayer::StarTrans);
    ASSERT_EQ(star.size(), 1u);
    // Only F is left. It does not stand in for the unplaced first point, so the transition keeps X
    // as its single node.
    EXPECT_EQ(star[0]->nodes.size(), 1u);
    ASSERT_EQ(starTrans.size(), 1u);
    EXPECT_EQ(starTrans[0]->nodes.size(), 1u);
    const auto sidTrans = linesOf(d, PreviewLayer::SidTrans);
    ASSERT_EQ(sidTrans.size(), 1u);
    ASSERT_EQ(sidTrans[0]->nodes.size(), 2u); // the joint, then C
    // The joint is B, at 0.2 degrees of longitude, or 12 NM; the runway-heading leg between it and
    // C is skipped without breaking the line.
    expectAt(sidTrans[0]->nodes[0], 12, 0);
    for (const PreviewLabel& l : d.labels)
        EXPECT_TRUE(l.text != "D1" && l.text != "I1" && l.text != "09") << l.text;
}
