/*
 * Turns procedure records and the airport's runways into lines and labels in scene coordinates.
 * buildPreview empties the output, adds one line per runway, then hands the routes that pass both
 * their check mark and `drawn` to addProcedure, which adds a main line followed by one line per
 * transition that has points. Points get their place from drawnPosition, which may give none, and
 * then from a Projector tied to the airport's position and the current view. Colour and width are
 * plain lookups by layer, apart from the building.
 */
#include "tools/procedures/model/preview_map.h"

#include "common/geo/geodesy.h"
#include "common/geo/magnetic.h"
#include "platform/text/numbers.h"
#include "tools/procedures/model/procedure_file.h"

#include <cmath>

namespace procedures {

namespace {

using geo::TLatLon;

// Keeps a reference to the view, not a copy, so it must not outlive the buildPreview call that
// makes it.
struct Projector
{
    TLatLon reference;
    const PreviewView& view;

    scene::Vec3f operator()(TLatLon p) const { return projectPreview(reference, p, view); }
};

// One node per point that has a drawn position.
void addNodes(std::vector<scene::Vec3f>& nodes, const std::vector<TSIDPoints>& points,
              const Projector& project)
{
    // A point without a position is skipped, not ended at: with A, B, C and B not computed, the
    // line runs straight from A to C.
    for (const TSIDPoints& p : points)
        if (const auto at = drawnPosition(p)) nodes.push_back(project(*at));
}

void addLabels(PreviewDrawing& out, PreviewLayer layer, const std::vector<TSIDPoints>& points,
               const Projector& project)
{
    for (const TSIDPoints& p : points) {
        const auto at = drawnPosition(p);
        // The same test as in addNodes, so that no label stands where the line has no node.
        if (!at) continue;
        const scene::Vec3f node = project(*at);
        out.labels.push_back(
            {layer, shownName(p.Name), {node.x + PreviewLabelOffset, node.y, 0.01f}});
    }
}

std::optional<scene::Vec3f> nodeOf(const TSIDPoints& p, const Projector& project)
{
    if (const auto at = drawnPosition(p)) return project(*at);
    return std::nullopt;
}

// Which end of the main route a transition hangs on. A SID's transitions leave from its last main
// point; a STAR's transitions and an approach's VIAs run into the first one.
enum class Joint { AfterLastMainPoint, BeforeFirstMainPoint };

struct Layers
{
    PreviewLayer main;
    PreviewLayer transition;
    Joint joint;
};

// A procedure's main route, then its transitions or VIAs joined to it.
void addProcedure(PreviewDrawing& out, const std::vector<TSIDPoints>& points,
                  const std::vector<Ttrans>& transitions, const Layers& layers,
                  const Projector& project)
{
    // `drawn` counted the points before those without a position are dropped, so this line may end
    // up with fewer than two nodes.
    PreviewLine main{layers.main, {}};
    addNodes(main.nodes, points, project);
    out.lines.push_back(std::move(main));
    addLabels(out, layers.main, points, project);

    for (const Ttrans& t : transitions) {
        // Without this an empty transition would yield a line holding just the joint.
        if (t.Points.empty()) continue;
        PreviewLine line{layers.transition, {}};
        if (layers.joint == Joint::AfterLastMainPoint) {
            // back() and front() need a main route with points, which `drawn` has ensured. The
            // joint is added as a node only, so its label is not drawn a second time.
            if (const auto joint = nodeOf(points.back(), project)) line.nodes.push_back(*joint);
            addNodes(line.nodes, t.Points, project);
        } else {
            addNodes(line.nodes, t.Points, project);
            if (const auto joint = nodeOf(points.front(), project)) line.nodes.push_back(*joint);
        }
        out.lines.push_back(std::move(line));
        addLabels(out, layers.transition, t.Points, project);
    }
}

template <class Route> bool drawn(const Route& r)
{
    return r.Points.size() >= 2 && r.Preview;
}

} // namespace

scene::Rgba previewColour(PreviewLayer layer)
{
    switch (layer) {
    case PreviewLayer::Runway:
        return {0, 0, 0, 1};
    case PreviewLayer::SidMain:
        return {1, 0, 0, 1};
    case PreviewLayer::SidTrans:
        return {1, 0, 1, 1};
    case PreviewLayer::StarMain:
        return {0.137255f, 0.556863f, 0.137255f, 1};
    case PreviewLayer::StarTrans:
        return {0, 1, 0.498039f, 1};
    case PreviewLayer::ApprMain:
        return {0, 0, 1, 1};
    case PreviewLayer::ApprVia:
        return {0, 1, 1, 1};
    }
    // Reached only by a value outside the enum, as each layer returns above.
    return {0, 0, 0, 1};
}

float previewLineWidth(PreviewLayer layer)
{
    return layer == PreviewLayer::Runway ? 3.0f : 2.0f;
}

scene::Vec3f projectPreview(TLatLon reference, TLatLon position, const PreviewView& view)
{
    // A point at the reference may get no distance (rounding): it sits at the origin.
    const long double d =
        geo::GreatCircleDistance(reference.lat, reference.lon, position.lat, position.lon);
    // The bearing runs clockwise from north, so its sine gives the east part and its cosine the
    // north part. The pan is in NM and is added before scaling: a point 10 NM due east with scale
    // 1.5 and an east pan of 0.5 gets x = 1.5 * (10 + 0.5) = 15.75.
    const long double b = geo::degToRad(
        geo::InitialBearing(reference.lat, reference.lon, position.lat, position.lon));
    const long double x = view.PreviewScale * (d * std::sin(b) + view.PreviewPanX);
    const long double y = view.PreviewScale * (d * std::cos(b) + view.PreviewPanY);
    return {static_cast<float>(x), static_cast<float>(y), 0};
}

std::optional<TLatLon> drawnPosition(const TSIDPoints& p)
{
    // Must come first: a point marked so has no usable position in either pair of fields.
    if (p.NotComputed) return std::nullopt;
    // In these kinds Lat/Lon hold the reference the radial or distance is taken from, not the
    // point itself.
    if (p.KindRdlDme || p.KindIntcpt || p.KindDmeIntcpt) return TLatLon{p.CalcLat, p.CalcLon};
    return TLatLon{p.Lat, p.Lon};
}

void buildPreview(const AirportProcedures& procedures, const Tapt* airport, const PreviewView& view,
                  PreviewDrawing& out)
{
    // Emptied before the airport test, so that losing the airport also clears the old drawing.
    out.lines.clear();
    out.labels.clear();
    if (!airport) return;
    const Projector project{{airport->Lat, airport->Lon}, view};

    // Runways ignore the check marks. They come before the routes, so a heading that throws leaves
    // no procedure in the drawing.
    for (const Tpistes& r : airport->Runways) {
        const TLatLon threshold{r.Lat, r.Lon};
        // The heading is magnetic: the local variation makes it true.
        const TLatLon end =
            geo::DestinationPoint(r.Lat, r.Lon, text::parseInt(r.Heading), r.LengthM / 1856.0L,
                                  geo::MagneticVariation(r.Lat, r.Lon));
        out.lines.push_back({PreviewLayer::Runway, {project(threshold), project(end)}});
    }

    if (view.ShowSids)
        for (const TSIDroute& s : procedures.SidRoutes)
            if (drawn(s))
                addProcedure(
                    out, s.Points, s.Trans,
                    {PreviewLayer::SidMain, PreviewLayer::SidTrans, Joint::AfterLastMainPoint},
                    project);
    if (view.ShowStars)
        for (const TSTARroute& s : procedures.StarRoutes)
            if (drawn(s))
                addProcedure(
                    out, s.Points, s.Trans,
                    {PreviewLayer::StarMain, PreviewLayer::StarTrans, Joint::BeforeFirstMainPoint},
                    project);
    if (view.ShowAppr)
        for (const TAPPR& a : procedures.ApprRoutes)
            if (drawn(a))
                addProcedure(
                    out, a.Points, a.Vias,
                    {PreviewLayer::ApprMain, PreviewLayer::ApprVia, Joint::BeforeFirstMainPoint},
                    project);
}

} // namespace procedures
