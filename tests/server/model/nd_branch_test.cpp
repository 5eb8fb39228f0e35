// The server's ND branch right after start: every object the ND code names
// is there once, under the ND roots, and nothing of the pools shows yet.

#include "common/nd/nd_scene.h"
#include "common/pfd/pfd_radio_objects.h"
#include "server/model/fmgs.h"
#include "server/model/pfd_scene_objects.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The climb starts at the parent, so a node does not count as being under itself. It ends with
// false at the top of the tree, where parent() is null.
bool under(const scene::Node& node, const scene::Node& root)
{
    for (const scene::Node* n = node.parent(); n; n = n->parent())
        if (n == &root) return true;
    return false;
}

TEST(NdBranch, EveryNamedObjectExistsOnceUnderTheNdRoots)
{
    model::Fmgs fmgs;
    const scene::Node& rose = model::sceneRoot(fmgs.scene, model::NdRootName);
    const scene::Node& arc = model::sceneRoot(fmgs.scene, model::NdArcRootName);
    // Both roots sit at the same place, so switching between rose and arc does not shift the
    // picture by itself.
    EXPECT_EQ(rose.position, (scene::Vec3f{-5, 0, -100}));
    EXPECT_EQ(arc.position, (scene::Vec3f{-5, 0, -100}));

    const char* names[] = {
        // rose, arc, IRS-fault picture
        "rose", "rose2", "ARCarc", "dummyarcc", "IRSNDrose", "IRSNDarc", "ADIRUfaultND",
        // range labels and their groups
        "rosescale1", "rosescale2", "ArcScale1", "ArcScale2", "ArcScale3", "ArcScale4",
        "IRSroseScaletext1", "IRSroseScaletext2", "IRSarcScaletext1", "IRSarcScaletext2",
        "IRSarcScaletext3", "IRSarcScaletext4", "NDroseScaleTexts", "NDArcScaleTexts",
        "IRSscaleRoseText", "IRSscaleArctext",
        // heading and track marks, masks
        "hdgselrose", "HDGselARC", "trackND", "TrackNDarc", "LineTK", "lineTKarc", "whitearrows",
        "GLDisk19", "GLDisk20", "GLPlane1", "GLPlane4", "avionRose",
        // bearing pointers, tails, labels
        "pointerNAV1", "PointerNAV2", "ARCpointerNAV1", "ARCpointerNAV2", "GLLines30", "GLLines33",
        "GLLines35", "GLLines50", "GLLines31", "GLLines32", "NAV1typetxt", "NAV2typetxt",
        "NAV1idTxt", "NAV1DMEtxt", "NAV2idtxt", "NAV2DMEtxt",
        // course line, glideslope
        "NAV1OBSline", "GLLines29", "VOR1devline", "TOfromline", "GlideRoseLine", "GPNDh", "GPNDb",
        // texts
        "NAVtypeTxt", "NAVNAVtext", "NAVidTxt", "CRStxt", "Navcoursetxt", "NAVfreqtxt", "TAStxt",
        "GStxt", "WindND", "windarrowND", "XTKtext", "XTKtxt2", "APPtext",
        // PLAN mode and map items
        "DummyPlanND", "AvionPlan", "dummyNDpoints", "FPLNLine", "TOCline", "TODLine", "DECELpt",
        "cercledisk", "TCASflagND",
        // terrain
        "DummyEGPWS", "GLPlane11",
        // templates
        "TCASvsUPsample", "TCASvsDWNsample", "TcasTxtsample", "TAsample", "RAsample",
        "intrudersample", "proximatesample", "NDpointslosange"};
    for (const char* name : names) {
        const auto& found = fmgs.scene.named(name);
        // named() gives all objects of that name. The count must be exactly one: zero would make
        // front() invalid, and two would leave a lookup by name ambiguous.
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_TRUE(under(*found.front(), rose) || under(*found.front(), arc)) << name;
    }
    // The IRS arc and the arc graduations sit with their own roots.
    EXPECT_TRUE(under(*fmgs.scene.find("IRSNDarc"), rose));
    // The loop above accepts either root, so these two checks pin down which one holds the object.
    EXPECT_TRUE(under(*fmgs.scene.find("dummyarcc"), arc));
    EXPECT_EQ(fmgs.scene.find<scene::Plane>("GLPlane11")->material.emission,
              (scene::Rgba{165 / 255.0f, 42 / 255.0f, 42 / 255.0f, 1}));
    // The terrain plane has its colour from the start but stays hidden. The colour is given as
    // bytes scaled to 0..1, so 165 / 255 is about 0.647.
    EXPECT_FALSE(fmgs.scene.find<scene::Plane>("GLPlane11")->visible);
}

TEST(NdBranch, DeviationBarBelongsToTheCourseLine)
{
    model::Fmgs fmgs;
    const auto& bars = fmgs.scene.named(model::LocDeviationBarName);
    ASSERT_EQ(bars.size(), 1u);
    // As a child of the course line the bar inherits that line's transform, so turning the line
    // carries the bar along. Moving it to another parent would break this link.
    EXPECT_EQ(bars.front()->parent()->name(), "NAV1OBSline");
    EXPECT_EQ(bars.front()->kind(), scene::Kind::Lines);
}

TEST(NdBranch, NoTrafficHoldOrPathShowsAtStart)
{
    model::Fmgs fmgs;
    const nd::NdPools& p = fmgs.ndmap.Pools;
    // The sizes are asserted first because the loops below index up to 10 and 255; a fatal failure
    // here stops the test before any access past the end.
    ASSERT_EQ(p.ActiveHoldLines.size(), 11u);
    ASSERT_EQ(p.ActivePathLines.size(), 256u);
    for (std::size_t i = 0; i < nd::TrafficSlotCount; ++i) {
        // One traffic slot is spread over seven parallel pools, all indexed by the same i.
        // Gathering the pointers as plain nodes lets one loop check arrows, text and symbols
        // alike.
        const scene::Node* slot[] = {
            p.TcasUpArrows[i],  p.TcasDownArrows[i],   p.TcasAltTexts[i],   p.TcasTaSymbols[i],
            p.TcasRaSymbols[i], p.TcasOtherSymbols[i], p.TcasProxSymbols[i]};
        for (const scene::Node* n : slot)
            EXPECT_FALSE(n->shown()) << "slot " << i;
    }
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_FALSE(p.ActiveHoldLines[i]->shown());
        EXPECT_FALSE(p.SecondaryHoldLines[i]->shown());
    }
    // Paths and turn arcs are checked by their points, not by shown(): a polyline without points
    // draws nothing, whatever its visibility says.
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_TRUE(p.ActivePathLines[i]->nodes.empty());
        EXPECT_TRUE(p.SecondaryPathLines[i]->nodes.empty());
        EXPECT_TRUE(p.TurnArcLines[i]->nodes.empty());
    }
    EXPECT_TRUE(fmgs.scene.find<scene::Lines>("FPLNLine")->nodes.empty());
}

} // namespace
