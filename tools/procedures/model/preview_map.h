#pragma once
// The preview map without its scene: what a rebuild draws, as a display list
// made from the procedure records, the selected airport and the view state.
// North up: x grows to the east and y to the north, in scene units of
// `PreviewScale` per NM from the airport's reference position.

#include "common/geo/geodesy.h"
#include "platform/scene/geometry.h"
#include "tools/procedures/model/airport.h"
#include "tools/procedures/model/airport_procedures.h"
#include "tools/procedures/model/records.h"

#include <optional>
#include <string>
#include <vector>

namespace procedures {

// Zoom, pan and the popup menu's three check marks.
struct PreviewView
{
    long double PreviewScale = 1.0L; // scene units per NM
    long double PreviewPanX = 0;     // NM, east-west shift of the drawing
    long double PreviewPanY = 0;     // NM, north-south shift
    bool ShowSids = true;
    bool ShowStars = true;
    bool ShowAppr = true;

    // "+" and "-".
    void zoomIn() { PreviewScale *= 1.5L; }
    void zoomOut() { PreviewScale /= 1.5L; }
    // The arrows: up and right move the drawing up and left, as the
    // buttons always did (the pans shift the drawing, not the view).
    void panUp() { PreviewPanY -= 0.5L; }
    void panDown() { PreviewPanY += 0.5L; }
    void panLeft() { PreviewPanX += 0.5L; }
    void panRight() { PreviewPanX -= 0.5L; }
    // "Reset screen", and the reloads of the airport list: the check marks stay.
    void reset()
    {
        PreviewScale = 1.0L;
        PreviewPanX = 0;
        PreviewPanY = 0;
    }
};

// What a drawn line or label belongs to; each kind of line has its colour.
enum class PreviewLayer { Runway, SidMain, SidTrans, StarMain, StarTrans, ApprMain, ApprVia };

scene::Rgba previewColour(PreviewLayer layer);
// 3 pixels for runways, 2 for procedures.
float previewLineWidth(PreviewLayer layer);

struct PreviewLine
{
    PreviewLayer layer;
    std::vector<scene::Vec3f> nodes; // z = 0; the line object lifts them
};

struct PreviewLabel
{
    PreviewLayer layer;
    std::string text;      // the point's Name as shown (shownName), Latin-1
    scene::Vec3f position; // 0.2 east of the node it names, z 0.01
};

inline constexpr float PreviewLabelOffset = 0.2f;
inline constexpr float PreviewLabelScale = 0.6f;

struct PreviewDrawing
{
    std::vector<PreviewLine> lines;
    std::vector<PreviewLabel> labels;
};

// Where a position lies on the map seen from `reference`.
scene::Vec3f projectPreview(geo::TLatLon reference, geo::TLatLon position, const PreviewView& view);

// Where a point is drawn: the computed position of the radial/distance,
// radial-intercept and DME-intercept kinds, the point's own otherwise; none
// when the reader could not compute it.
std::optional<geo::TLatLon> drawnPosition(const TSIDPoints& point);

// Rebuilds `out` (emptied first): runways, then the shown SIDs, STARs and
// approaches with their transitions and VIAs. Nothing without an airport.
// Throws text::ConversionError at a runway whose heading is no whole number;
// what was made before it stays in `out`.
void buildPreview(const AirportProcedures& procedures, const Tapt* airport, const PreviewView& view,
                  PreviewDrawing& out);

} // namespace procedures
