/*
 * Publishes one finished map computation to the ND scene: write-backs into the live plans and
 * holds, then holds, navaids, traffic, the PLAN aircraft and both flight plans. publishMapScene
 * runs the steps in a fixed order. It resets the reuse counters first, lets the draw functions
 * take lines and texts from the growing pools in NdPublishObjects or fill fixed NdPools entries by
 * index, and at the end hides what was not taken and writes the staged line points.
 * bindPublishObjects must have filled the object table beforehand. TCAS advisories are rebuilt
 * from false on each publish.
 */
#include "common/nd/nd_publish.h"

#include "common/geo/geodesy.h"
#include "common/nd/log.h"
#include "common/nd/nd_colours.h"
#include "common/nd/nd_scene.h"
#include "common/nd/plan_write_back.h"
#include "common/nd/projection.h"
#include "common/nd/traffic_classes.h"
#include "common/plan/kinds.h"
#include "common/terrain/terrain_plane.h"
#include "common/wire/traffic_words.h"
#include "platform/scene/scene.h"
#include "platform/text/numbers.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace nd {

namespace {

using scene::Lines;
using scene::Rgba;
using scene::Text;
using scene::Vec3f;

// The x axis runs along the view, so this one depth puts map symbols, labels and lines in a common
// plane; y is up and z is left.
constexpr float MapDepth = -0.05f;
constexpr Vec3f TowardViewer{1, 0, 0};
constexpr Vec3f InFrame{0, 0, 1};
constexpr float LabelScale = 0.15f;
// A navaid farther than this from the centre (either axis) is not drawn.
constexpr float NavaidLimit = 3;
// The comparison is strict: a range of 40 still shows traffic without the flag, and anything wider
// raises REDUCE RANGE.
constexpr long double ReduceRangeAbove = 40; // NM

// Bits of overflowLogged, so each value must stay a distinct power of two.
enum Overflow : unsigned { PathOverflow = 1, ArcOverflow = 2, HoldOverflow = 4 };

// Narrows to float only here, after the long double offsets of the callers have been added.
Vec3f mapPlace(long double x, long double y)
{
    return {MapDepth, static_cast<float>(x), static_cast<float>(y)};
}

// A line node of a path or symbol, in the frame of a line at the map depth.
Vec3f mapNode(long double x, long double y)
{
    // The depth is 0 because the line object itself already sits at the map depth; using mapPlace
    // for a node would apply the depth twice.
    return {0, static_cast<float>(x), static_cast<float>(y)};
}

// Turns (up, left) pairs into nodes at depth 0, for symbol shapes centred on their own origin.
std::vector<Vec3f> nodes(std::initializer_list<std::pair<float, float>> points)
{
    std::vector<Vec3f> v;
    v.reserve(points.size());
    for (const auto& [up, left] : points)
        v.push_back({0, up, left});
    return v;
}

// One continuous stroke: down the vertical arm, back to the centre, then out left and across to
// the right. The repeated centre is what lets a single polyline draw a cross. The static is built
// on first use and shared by reference, so callers copy it and must not change it.
const std::vector<Vec3f>& vorCross()
{
    static const auto v = nodes({{0.1f, 0}, {-0.1f, 0}, {0, 0}, {0, 0.1f}, {0, -0.1f}});
    return v;
}
// A diamond with corners at 0.05 and a spur out to 0.12 at each corner. The stroke runs out along
// a spur and back to the same corner before it goes on, and the last node returns to the first
// corner to close the diamond.
const std::vector<Vec3f>& vorDme()
{
    static const auto v = nodes({{0.12f, 0},
                                 {0.05f, 0},
                                 {0, 0.05f},
                                 {0, 0.12f},
                                 {0, 0.05f},
                                 {-0.05f, 0},
                                 {-0.12f, 0},
                                 {-0.05f, 0},
                                 {0, -0.05f},
                                 {0, -0.12f},
                                 {0, -0.05f},
                                 {0.05f, 0}});
    return v;
}
// The fourth node repeats the first, which closes the outline.
const std::vector<Vec3f>& triangle()
{
    static const auto v = nodes({{-0.07f, 0.07f}, {0.07f, 0}, {-0.07f, -0.07f}, {-0.07f, 0.07f}});
    return v;
}
// Four strokes through the centre, each returning to (0, 0) before the next so that no stray edge
// joins their ends.
const std::vector<Vec3f>& star()
{
    static const auto v = nodes({{0.1f, 0},
                                 {-0.1f, 0},
                                 {0, 0},
                                 {0, -0.1f},
                                 {0, 0.1f},
                                 {0, 0},
                                 {0.07f, 0.07f},
                                 {-0.07f, -0.07f},
                                 {0, 0},
                                 {0.07f, -0.07f},
                                 {-0.07f, 0.07f}});
    return v;
}

// Looks an object up by type and name and fails loudly at binding, so that the publish can use the
// references without null checks.
template <class T> T& need(scene::Node& root, const char* name)
{
    T* node = root.find<T>(name);
    if (!node) throw std::logic_error(std::string("ND object missing: ") + name);
    return *node;
}

// Warns once per kind: the bit stays set in the object table between publishes, and nothing here
// clears it, so a plan that is too long does not flood the log on every publish.
void logOverflow(NdPublishObjects& o, Overflow which, const char* what)
{
    if (o.overflowLogged & which) return;
    o.overflowLogged |= which;
    qCWarning(ndLog, "ND %s beyond the pool are not drawn", what);
}

// A plain material of this colour.
scene::Material plain(Rgba emission)
{
    scene::Material m;
    m.emission = emission;
    return m;
}

// A pooled object gets each of its values once per publish, the final one:
// a publish that draws what the last one drew changes nothing in the scene,
// and the picture is not painted again.

// The next pooled line: a line 2 pixels wide in the root's frame.
Lines& nextLine(NdPublishObjects& o, Rgba emission, bool visible)
{
    // The pool grows only when a publish needs more lines than any before it. Lines are handed out
    // in call order, so an unchanged publish gives each object the same role and the same values;
    // reordering the draw calls would shuffle them.
    if (o.linesUsed == o.linePool.size()) o.linePool.push_back(&o.points->addChild<Lines>());
    Lines& l = *o.linePool[o.linesUsed++];
    l.setDirection(InFrame);
    l.scale = {1, 1, 1};
    l.material = plain(emission);
    l.nodeMarkers = scene::NodeMarkers::Invisible;
    l.lineWidth = 2;
    l.visible = visible;
    return l;
}

// The next pooled text: facing the viewer, sized by its scale.
Text& nextText(NdPublishObjects& o, const std::string& content, float scaleZ, scene::HAlign align,
               Rgba emission, bool visible = true)
{
    // Works as nextLine does, with its own counter. Each property is set again because the object
    // may have served as another kind of label in the last publish.
    if (o.textsUsed == o.textPool.size()) o.textPool.push_back(&o.points->addChild<Text>());
    Text& t = *o.textPool[o.textsUsed++];
    t.setDirection(TowardViewer);
    t.text = content;
    t.fontName = "Arial";
    t.bold = false;
    t.textHeight = 0;
    t.scale = {LabelScale, LabelScale, scaleZ};
    t.hAlign = align;
    t.vAlign = scene::VAlign::Center;
    t.material = plain(emission);
    t.visible = visible;
    return t;
}

// The points of a pool's lines, gathered over the publish and written once
// at its end (a line given none is emptied).
class StagedLines
{
public:
    // Keeps a reference to the pool's vector, not a copy, so that vector must outlive this object
    // and keep its size until write() has run.
    explicit StagedLines(const std::vector<Lines*>& lines) : lines_(lines), nodes_(lines.size()) {}
    std::size_t size() const { return nodes_.size(); }
    Lines& line(std::size_t i) const { return *lines_[i]; }
    std::vector<Vec3f>& operator[](std::size_t i) { return nodes_[i]; }
    // Moves the gathered points out, so it may be called only once per object. Pool lines that
    // received no points get an empty list, which is how last publish's paths, arcs and holds
    // disappear.
    void write()
    {
        for (std::size_t i = 0; i < lines_.size(); ++i)
            lines_[i]->nodes = std::move(nodes_[i]);
    }

private:
    const std::vector<Lines*>& lines_;
    std::vector<std::vector<Vec3f>> nodes_;
};

// Empties the lists of pointers and rewinds the counters, but leaves the pooled objects in the
// scene untouched; they are overwritten by nextLine and nextText or switched off by hideUnused. It
// must run before any draw step.
void clearScene(NdPublishObjects& o)
{
    o.fplnLine->nodes.clear();
    for (auto* list : {&o.VorSymbols, &o.NdbSymbols, &o.FixSymbols, &o.AirportSymbols,
                       &o.WaypointDiamonds, &o.SecWaypointDiamonds})
        list->clear();
    for (auto* list : {&o.NavaidLabels, &o.WaypointLabels, &o.ConstraintLabels,
                       &o.SecWaypointLabels, &o.SecConstraintLabels})
        list->clear();
    o.linesUsed = 0;
    o.textsUsed = 0;
}

// The pool objects this publish did not use draw nothing.
void hideUnused(NdPublishObjects& o)
{
    // Starts at the used count, so it is correct only after the last nextLine or nextText call of
    // the publish.
    for (std::size_t i = o.linesUsed; i < o.linePool.size(); ++i) {
        o.linePool[i]->visible = false;
        o.linePool[i]->nodes.clear();
    }
    for (std::size_t i = o.textsUsed; i < o.textPool.size(); ++i)
        o.textPool[i]->visible = false;
}

// Hold i of the copy goes to pool line i. Nothing is drawn when the copy and the live list differ
// in length, since the computed points would then not match the live holds. The loop also stops at
// the shorter coordinate array, and beyond the pool it logs once and stops.
void drawHolds(NdPublishObjects& o, StagedLines& lines, const std::vector<plan::THold>& copy,
               const std::vector<plan::THold>& live,
               const std::vector<std::array<long double, HoldPointCount>>& xs,
               const std::vector<std::array<long double, HoldPointCount>>& ys)
{
    if (copy.empty() || copy.size() != live.size()) return;
    for (std::size_t i = 0; i < copy.size() && i < xs.size() && i < ys.size(); ++i) {
        if (i >= lines.size()) {
            logOverflow(o, HoldOverflow, "holds");
            break;
        }
        std::vector<Vec3f>& points = lines[i];
        for (std::size_t k = 0; k < HoldPointCount; ++k)
            points.push_back(mapNode(xs[i][k], ys[i][k]));
        points.push_back(mapNode(xs[i][0], ys[i][0])); // closes the racetrack
        lines.line(i).visible = true;
    }
}

// Draws the nearby navaids in modes 3 to 5 only. The type of the first entry picks the list and
// shape for the whole set, so the entries are expected to share one kind; an unknown first type
// draws nothing.
void drawNavaids(NdPublishObjects& o, const MapWorkerFields& f, const MapWorkerState& s)
{
    if (f.NdMode < 3 || f.NdMode > 5 || s.NearbyNavaids.empty()) return;
    const std::string& first = s.NearbyNavaids.front().type;
    std::vector<Lines*>* list = nullptr;
    const std::vector<Vec3f>* shape = nullptr;
    bool vor = false;
    if (first == "VOR" || first == "VOR " || first == "VORD") {
        list = &o.VorSymbols;
        vor = true;
    } else if (first == "NDB" || first == "NDB ") {
        list = &o.NdbSymbols;
        shape = &triangle();
    } else if (first == "APT") {
        list = &o.AirportSymbols;
        shape = &star();
    } else if (first == "FIX" || first == "FIX  ") {
        list = &o.FixSymbols;
        shape = &triangle();
    } else {
        return;
    }
    // The entries and their two coordinate arrays are read in step, so the shortest bounds the
    // loop.
    const std::size_t n =
        std::min({s.NearbyNavaids.size(), s.MapNavaidX.size(), s.MapNavaidY.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const TlistNavaids& entry = s.NearbyNavaids[i];
        const Vec3f place = mapPlace(s.MapNavaidX[i], s.MapNavaidY[i]);
        // A navaid outside the limit still takes a line and a text, hidden, which keeps the symbol
        // and label lists the same length and in the same order as the entries. A NaN coordinate
        // fails both comparisons and is hidden too.
        const bool inside = std::fabs(place.y) <= NavaidLimit && std::fabs(place.z) <= NavaidLimit;
        Lines& symbol = nextLine(o, Black, inside);
        if (vor)
            symbol.nodes = entry.type == "VOR " || entry.type == "VOR" ? vorCross() : vorDme();
        else
            symbol.nodes = *shape;
        symbol.position = place;
        symbol.lineColor = Magenta;
        list->push_back(&symbol);

        Text& label = nextText(o, entry.ident, LabelScale, scene::HAlign::Center, Magenta, inside);
        // The label sits 0.2 below its symbol.
        label.position = mapPlace(s.MapNavaidX[i] - 0.2L, s.MapNavaidY[i]);
        o.NavaidLabels.push_back(&label);
    }
}

// The TCAS flag of PLAN ("CHANGE MODE") and of a too wide range ("REDUCE RANGE").
void showTcasFlag(NdPublishObjects& o, const MapWorkerState& s, TcasAdvisories& tcas,
                  const char* text)
{
    o.tcasFlag->text = text;
    o.tcasFlag->visible = true;
    // Set for an RA as well, so while the flag shows TaActive is true in both cases and RaActive
    // tells them apart. The flag's colour comes from the matching symbol template.
    tcas.TaActive = true;
    if (s.MapRaPresent) {
        o.tcasFlag->material = o.raSample->material;
        tcas.RaTarget = s.MapRaTargetVs;
        tcas.RaUp = s.MapRaIntruderAbove;
        tcas.RaActive = true;
    } else {
        o.tcasFlag->material = o.taSample->material;
    }
}

bool tcasFlagDue(const MapWorkerFields& f, const MapWorkerState& s, const PublishLive& live)
{
    // Needs an RA or TA, TCAS out of standby and traffic display selected; the caller then decides
    // by mode and range whether a flag is shown.
    return (s.MapRaPresent || s.MapTaPresent) && !live.TcasStandby && f.TrafficShown;
}

// Switches off all seven objects of a slot, arrows and altitude text included, so no part of a
// vanished aircraft stays behind.
void hideSlot(const NdPools& p, std::size_t i)
{
    p.TcasUpArrows[i]->visible = false;
    p.TcasDownArrows[i]->visible = false;
    p.TcasAltTexts[i]->visible = false;
    p.TcasTaSymbols[i]->visible = false;
    p.TcasRaSymbols[i]->visible = false;
    p.TcasOtherSymbols[i]->visible = false;
    p.TcasProxSymbols[i]->visible = false;
}

// Slot i of the computed traffic uses index i of each pool. It picks the class's symbol, places
// it, raises the advisory for a TA or RA, then adds the altitude text and the climb or descent
// arrow in the symbol's colour.
void drawTraffic(const NdPools& p, const MapWorkerState& s, const PublishLive& live,
                 TcasAdvisories& tcas)
{
    for (std::size_t i = 0; i < TrafficSlotCount; ++i) {
        const std::string& c = s.MapTrafficClass[i];
        scene::Node* symbol = nullptr;
        if (c == wire::kTrafficOther)
            symbol = p.TcasOtherSymbols[i];
        else if (c == wire::kTrafficProx)
            symbol = p.TcasProxSymbols[i];
        else if (c == wire::kTrafficTa)
            symbol = p.TcasTaSymbols[i];
        else if (c == wire::kTrafficRa)
            symbol = p.TcasRaSymbols[i];
        // An unused slot, or one whose class matches none of the four, is hidden whole; the code
        // below may then rely on a non-null symbol.
        if (!live.TrafficUsed[i] || !symbol) {
            hideSlot(p, i);
            continue;
        }
        // Only the class's symbol shows, each written once.
        for (scene::Node* other : {static_cast<scene::Node*>(p.TcasTaSymbols[i]),
                                   static_cast<scene::Node*>(p.TcasRaSymbols[i]),
                                   static_cast<scene::Node*>(p.TcasOtherSymbols[i]),
                                   static_cast<scene::Node*>(p.TcasProxSymbols[i])})
            if (other != symbol) other->visible = false;

        const long double x = s.MapTrafficX[i];
        const long double y = s.MapTrafficY[i];
        symbol->position = mapPlace(x, y);
        symbol->visible = true;
        if (c == wire::kTrafficTa) tcas.TaActive = true;
        if (c == wire::kTrafficRa) {
            tcas.RaTarget = s.MapRaTargetVs;
            tcas.RaUp = s.MapRaIntruderAbove;
            tcas.RaActive = true;
        }

        // The Other symbol is an open line, coloured by lineColor; the remaining classes carry
        // their colour in the material.
        const Rgba colour =
            c == wire::kTrafficOther ? p.TcasOtherSymbols[i]->lineColor : symbol->material.emission;
        Text& alt = *p.TcasAltTexts[i];
        if (c == wire::kTrafficOther)
            alt.material.emission = colour;
        else
            alt.material = symbol->material;
        const long double a = s.MapTrafficAlt[i];
        alt.text = trafficAltitudeText(live.AltitudeHundreds, a);
        // Own altitude is in hundreds of feet, the traffic's in feet. With 350 and 33000, 35000 -
        // 33000 is positive, so the text goes 0.2 under the symbol; at equal altitude it goes
        // above. trafficAltitudeText uses the same test for the sign.
        const bool below = static_cast<long double>(live.AltitudeHundreds) * 100 - a > 0;
        alt.position = {MapDepth, symbol->position.y + (below ? -0.2f : 0.2f), symbol->position.z};
        alt.visible = true;

        const long double v = s.MapTrafficVs[i];
        for (Lines* arrow : {p.TcasUpArrows[i], p.TcasDownArrows[i]}) {
            arrow->lineColor = colour;
            arrow->position = mapPlace(x, y - 0.15L);
        }
        // Both limits are strict, so at exactly 500 or -500 neither arrow shows, and the two can
        // never show together.
        p.TcasUpArrows[i]->visible = v > 500;
        p.TcasDownArrows[i]->visible = v < -500;
    }
}

// Places the aircraft relative to the plan centre by distance and bearing. With range 80, distance
// 20 and bearing 90 degrees, d is 20 * 8 / 80 = 2 and b is -pi/2, giving the position (1, 0). With
// no centre, or a NaN from the geodesy, d and b are 0 and the aircraft sits in the middle.
void placePlanAircraft(NdPublishObjects& o, const MapWorkerFields& f, const PublishLive& live)
{
    // Plan and centre index must be taken from the same side, active or secondary.
    const std::vector<plan::TFPLN>& plan = f.EditingSec ? live.SecondaryFpln : live.ActiveFpln;
    const std::optional<geo::TLatLon> c =
        planCentre(plan, f.EditingSec ? f.SecPlanCentre : f.PlanCentre);
    long double d = 0;
    long double b = 0;
    if (c) {
        // A range of 0 (a range byte outside the table) is taken as 1, as
        // the projector does.
        const long double range = f.Range == 0 ? 1 : f.Range;
        d = geo::GreatCircleDistance(c->lat, c->lon, live.AircraftLat, live.AircraftLon) * 8 /
            range;
        b = geo::InitialBearing(c->lat, c->lon, live.AircraftLat, live.AircraftLon) *
            (-geo::Pi / 180);
        if (std::isnan(d) || std::isnan(b)) d = b = 0;
    }
    o.planAircraft->position = {static_cast<float>(-std::sin(b) * d / 2),
                                static_cast<float>(std::cos(b) * d / 2), 0};
    o.planAircraft->setPitchAngle(static_cast<float>(-f.Hdg - f.Variation));
}

// One plan's path, labels and diamonds.
struct PlanDrawing
{
    // The members are references, so a PlanDrawing is valid only during the drawPlan call it is
    // built for.
    const std::vector<plan::TFPLN>& plan;
    const std::vector<long double>& xs;
    const std::vector<long double>& ys;
    std::int32_t activeLeg;
    StagedLines& pathLines;
    std::vector<Text*>& labels;
    std::vector<Text*>& constraints;
    std::vector<Lines*>& diamonds;
    Rgba constraintColour;
    bool turnArcs;
};

// Drops a node whose path line lies beyond the pool, so callers may keep counting lines without
// checking.
void addPathNode(NdPublishObjects& o, StagedLines& lines, std::size_t s, Vec3f node)
{
    if (s >= lines.size()) {
        logOverflow(o, PathOverflow, "path lines");
        return;
    }
    lines[s].push_back(node);
}

// Both intercept idents read INTCPT, and OUT-BND yields an empty text.
std::string identText(const std::string& ident)
{
    if (ident == "MANUAL" || ident == "IN-BND") return "INTCPT";
    if (ident == "OUT-BND") return "";
    return ident;
}

void drawPlan(NdPublishObjects& o, StagedLines& turnArcLines, const MapWorkerFields& f,
              const MapWorkerState& s, const PublishLive& live, const PlanDrawing& d)
{
    std::size_t line = 0;
    const std::size_t n = std::min({d.plan.size(), d.xs.size(), d.ys.size()});
    for (std::size_t m = 0; m < n; ++m) {
        const plan::TFPLN& e = d.plan[m];
        if (plan::isDiscontinuity(e)) {
            // Discontinuities get no label or diamond, so the lists built here can be shorter than
            // the plan and are not indexed by leg.
            ++line;
            // True only for the discontinuity right after the active leg, when that leg is MANUAL
            // and the radial can be intercepted.
            const bool intercept = m > 0 && d.plan[m - 1].Ident == "MANUAL" &&
                                   f.RadialInterceptable &&
                                   static_cast<std::int64_t>(m) == d.activeLeg + 1LL;
            if (intercept) {
                const NdXY p = ProjectToNd(
                    f.NdMode, text::roundHalfEven32(f.Range), {s.MapAircraftLat, s.MapAircraftLon},
                    f.Hdg, f.Variation, {e.Lat, e.Lon}, planCentre(live.ActiveFpln, f.PlanCentre),
                    planCentre(s.MapSecondaryPlan, f.SecPlanCentre), f.EditingSec);
                // The counter has already moved on, so line - 1 is the path being ended; it is
                // extended to the projected intercept point. The increment above also keeps this
                // index from going below 0.
                addPathNode(o, d.pathLines, line - 1, mapNode(p.x, p.y));
            }
            continue;
        }
        const bool arc = d.turnArcs && m < s.MapTurnArcShown.size() && s.MapTurnArcShown[m] &&
                         m < s.MapTurnArcX.size() && m < s.MapTurnArcY.size();
        if (arc) {
            const auto& ax = s.MapTurnArcX[m];
            const auto& ay = s.MapTurnArcY[m];
            addPathNode(o, d.pathLines, line, mapNode(ax[0], ay[0]));
            ++line;
            addPathNode(o, d.pathLines, line,
                        mapNode(ax[TurnArcPointCount - 1], ay[TurnArcPointCount - 1]));
            // Arcs are indexed by leg, not by path line, so the limit here is on the leg number
            // and is logged apart from the path overflow.
            if (m < turnArcLines.size()) {
                std::vector<Vec3f>& arcNodes = turnArcLines[m];
                for (std::size_t k = 0; k < TurnArcPointCount; ++k)
                    arcNodes.push_back(mapNode(ax[k], ay[k]));
            } else {
                logOverflow(o, ArcOverflow, "turn arcs");
            }
        } else {
            addPathNode(o, d.pathLines, line, mapNode(d.xs[m], d.ys[m]));
        }

        // A hold leg keeps its place in the three lists with empty texts and a hidden diamond,
        // because drawHolds draws its racetrack.
        const bool hold = plan::isHoldLeg(e);
        const Rgba colour = static_cast<std::int64_t>(m) == d.activeLeg ? White : Green;
        Text& label =
            nextText(o, hold ? std::string() : identText(e.Ident), 1, scene::HAlign::Left, colour);
        label.position = mapPlace(d.xs[m] + 0.05L, d.ys[m] - 0.05L);
        d.labels.push_back(&label);

        Text& constraint =
            nextText(o, hold ? std::string() : constraintLabel(e.SpeedCstr, e.AltCstr), 1,
                     scene::HAlign::Left, d.constraintColour);
        constraint.position = mapPlace(d.xs[m] - 0.1L, d.ys[m] - 0.05L);
        d.constraints.push_back(&constraint);

        // The template's look, which is nextLine's: copying it changes nothing.
        const Lines& look = *o.diamondTemplate;
        Lines& diamond = nextLine(o, colour, !hold);
        diamond.lineColor = colour;
        diamond.nodes = look.nodes;
        diamond.setDirection(look.direction());
        diamond.lineWidth = look.lineWidth;
        diamond.nodeMarkers = look.nodeMarkers;
        // The depth comes from the template, while the place on the map comes from the leg.
        diamond.position = {look.position.x, static_cast<float>(d.xs[m]),
                            static_cast<float>(d.ys[m])};
        d.diamonds.push_back(&diamond);
    }
}

} // namespace

// Looks up the declared objects once, so the scene must already hold them. The terrain plane alone
// may be absent: it is left null and tested before use, whereas any other missing object throws.
NdPublishObjects bindPublishObjects(scene::Node& root)
{
    NdPublishObjects o;
    o.points = &need<scene::Node>(root, "dummyNDpoints");
    o.fplnLine = &need<Lines>(root, "FPLNLine");
    o.diamondTemplate = &need<Lines>(root, "NDpointslosange");
    o.tocLine = &need<Lines>(root, "TOCline");
    o.todLine = &need<Lines>(root, "TODLine");
    o.decelPoint = &need<scene::Disk>(root, "DECELpt");
    o.circle = &need<scene::Disk>(root, "cercledisk");
    o.tcasFlag = &need<Text>(root, "TCASflagND");
    o.planAircraft = &need<Lines>(root, PlanAircraftName);
    o.terrainPlane = root.find<scene::Plane>(TerrainPlaneName);
    o.taSample = &need<scene::Plane>(root, TaTemplateName);
    o.raSample = &need<scene::Disk>(root, RaTemplateName);
    return o;
}

// Builds the constraint text, with 0 meaning no constraint. 250 and 12000 give "250KT/FL120", 0
// and 4000 give "4000FT", 250 and 0 give "250KT". Exactly 5000 is still in feet. A negative
// altitude gives an empty text even when a speed is set.
std::string constraintLabel(std::int32_t speedKt, std::int32_t altitudeFt)
{
    if (altitudeFt < 0 || (speedKt == 0 && altitudeFt == 0)) return {};
    const std::string speed = speedKt != 0 ? text::formatInt(speedKt) + "KT" : std::string();
    if (altitudeFt == 0) return speed;
    const std::string slash = speedKt != 0 ? "/" : "";
    if (altitudeFt > 5000)
        return speed + slash + "FL" + text::formatInt(text::roundHalfEven(altitudeFt / 100.0L));
    return speed + slash + text::formatInt(altitudeFt) + "FT";
}

// Gives the height difference in hundreds of feet with the sign seen from own aircraft: 350
// against 33000 gives "-20", and equal altitudes give "+0". The sign is taken from the unrounded
// difference and the number from its absolute value.
std::string trafficAltitudeText(std::int32_t altitudeHundreds, long double trafficAltFt)
{
    const long double difference = altitudeHundreds - trafficAltFt / 100;
    const bool below = static_cast<long double>(altitudeHundreds) * 100 - trafficAltFt > 0;
    return (below ? "-" : "+") + text::formatInt(text::roundHalfEven(std::fabs(difference)));
}

void publishMapScene(NdPublishObjects& o, const NdPools& pools, const MapWorkerFields& f,
                     const MapWorkerState& s, PublishLive& live, TcasAdvisories& tcas,
                     const PublishOptions& options)
{
    // Cleared before the flag and traffic steps, which only ever set them; otherwise an advisory
    // would outlast its intruder.
    tcas.TaActive = false;
    tcas.RaActive = false;
    clearScene(o);
    StagedLines activeHolds(pools.ActiveHoldLines), secondaryHolds(pools.SecondaryHoldLines),
        activePath(pools.ActivePathLines), secondaryPath(pools.SecondaryPathLines),
        turnArcs(pools.TurnArcLines);

    // The secondary write-back runs in every publish, even when the secondary plan is not being
    // edited or drawn.
    writeBackLegs(live.SecondaryFpln, s.MapSecondaryPlan, s.MapSecLegComputed, false);

    writeBackHolds(live.ActiveHolds, s.MapActiveHolds, s.MapActiveHoldsComputed);
    drawHolds(o, activeHolds, s.MapActiveHolds, live.ActiveHolds, s.MapHoldX, s.MapHoldY);
    if (f.EditingSec) {
        writeBackHolds(live.SecondaryHolds, s.MapSecondaryHolds, s.MapSecHoldsComputed);
        drawHolds(o, secondaryHolds, s.MapSecondaryHolds, live.SecondaryHolds, s.MapSecHoldX,
                  s.MapSecHoldY);
    }

    drawNavaids(o, f, s);

    if (options.writeBackActive) writeBackDecel(live.ActiveFpln, s.MapActivePlan, s);

    o.circle->visible = false;
    // With the traffic option off, the flag and the traffic slots are left as they stand, though
    // both advisories have been cleared.
    if (options.traffic) {
        const char* flag = nullptr;
        if (tcasFlagDue(f, s, live)) {
            // PLAN mode takes precedence over a wide range, so only one text can apply. In the
            // other modes the flag does not replace the traffic, which is still drawn below.
            if (f.NdMode == NdModePlan)
                flag = "TCAS:CHANGE MODE";
            else if (f.Range > ReduceRangeAbove)
                flag = "TCAS:REDUCE RANGE";
        }
        if (flag)
            showTcasFlag(o, s, tcas, flag);
        else
            o.tcasFlag->visible = false;
    }

    if (f.NdMode == NdModePlan) {
        placePlanAircraft(o, f, live);
        // The terrain picture lies under the aircraft symbol, wherever the
        // new centre puts it.
        if (o.terrainPlane) terrain::placeTerrainPlane(*o.terrainPlane, NdModePlan, o.planAircraft);
        // PLAN draws no traffic, so every slot is hidden and the advisories can come only from the
        // flag.
        if (options.traffic)
            for (std::size_t i = 0; i < TrafficSlotCount; ++i)
                hideSlot(pools, i);
    } else if (options.traffic) {
        drawTraffic(pools, s, live, tcas);
    }

    std::vector<plan::TFPLN>& active = live.ActiveFpln;
    // The computed coordinates are matched to the live legs by index, so the plan is drawn only
    // while both have the same length; this also makes reading element 0 of each valid.
    if (!active.empty() && active.size() == s.MapActivePlan.size()) {
        const plan::ComputedBlock& copied = s.MapActivePlan[0].computed;
        o.decelPoint->visible = copied.decel.found;
        o.decelPoint->position = mapPlace(s.MapDecelX, s.MapDecelY);
        if (options.writeBackActive) {
            writeBackLegs(active, s.MapActivePlan, s.MapActiveLegComputed, s.MapProfileComputed);
            writeBackPlanPoints(active, s.MapActivePlan, s);
        }
        // Read from the live plan, and so after the write-backs above, whereas the DECEL point
        // uses the copy. A distance of 0 means the point is not shown.
        const plan::ComputedBlock& first = active[0].computed;
        o.tocLine->visible = first.levelOff.distanceNm != 0;
        o.tocLine->position = mapPlace(s.MapLevelOffX, s.MapLevelOffY);
        o.todLine->visible = first.topOfDescent.distanceNm != 0;
        o.todLine->position = mapPlace(s.MapTodX, s.MapTodY);
        drawPlan(o, turnArcs, f, s, live,
                 {active, s.MapFplnX, s.MapFplnY, live.ActiveLegIndex, activePath, o.WaypointLabels,
                  o.ConstraintLabels, o.WaypointDiamonds, Magenta, true});
    }

    // Drawn after the active plan and without turn arcs, so the shared arc lines hold only the
    // active plan's arcs.
    const std::vector<plan::TFPLN>& secondary = live.SecondaryFpln;
    if (f.EditingSec && !secondary.empty() && secondary.size() == s.MapSecondaryPlan.size())
        drawPlan(o, turnArcs, f, s, live,
                 {secondary, s.MapSecFplnX, s.MapSecFplnY, live.SecActiveLegIndex, secondaryPath,
                  o.SecWaypointLabels, o.SecConstraintLabels, o.SecWaypointDiamonds, White, false});

    // Comes after both plans, the last users of the line and text pools.
    hideUnused(o);
    for (StagedLines* staged :
         {&activeHolds, &secondaryHolds, &activePath, &secondaryPath, &turnArcs})
        staged->write();
}

} // namespace nd
