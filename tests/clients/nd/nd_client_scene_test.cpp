// The ND client's scene against the server's ND branch, and what it shows
// before anything has run.

#include "clients/nd/nd_client.h"
#include "clients/nd/nd_client_scene.h"
#include "common/nd/nd_scene.h"
#include "platform/scene/renderer.h"
#include "platform/simlink/memory_link.h"
#include "platform/timing/manual_clock.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>

using scene::Node;

namespace {

// Gives the tests a QApplication before they build scenes or render images. It holds nothing else:
// each test makes its own scene or client, so none depends on what another left behind.
class NdClientSceneTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The arguments are static because QApplication keeps referring to argc and argv for as
        // long as it lives. The application itself is made once, only if the process has none yet,
        // and is left standing after the suite.
        static int argc = 1;
        static char name[] = "ndclient_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
};

// The server's ND branch with its pools, as fmgs-server builds it.
struct ServerBranch
{
    ServerBranch()
    {
        nd::buildRoseObjects(rose, nd::serverSceneVariant());
        nd::buildArcObjects(arc, nd::serverSceneVariant());
        pools = nd::buildNdPools(rose, arc);
    }
    // The order of these members matters: rose and arc are references to nodes inside scene's
    // tree, so scene must be built first. The pools are assigned in the constructor's body, once
    // both branches hold their objects.
    scene::Scene scene;
    Node& rose = scene.root().addChild(nd::RoseRootName);
    Node& arc = scene.root().addChild(nd::ArcRootName);
    nd::NdPools pools;
};

// Walks both trees side by side (the client's cover skipped) and records
// every property that differs, by object name.
void compare(const Node& server, const Node& client, std::set<std::string>& differences)
{
    const auto differ = [&](const char* what) { differences.insert(server.name() + " " + what); };
    // Nodes of another name or kind end the walk of this subtree. The casts below rely on it: the
    // client's node is dereferenced as a Text or Lines without a check, because its kind is
    // already known to equal the server's.
    if (server.name() != client.name() || server.kind() != client.kind()) {
        differences.insert(server.name() + " vs " + client.name());
        return;
    }
    if (server.position != client.position) differ("position");
    if (server.visible != client.visible) differ("visible");
    if (server.scale != client.scale) differ("scale");
    if (server.direction() != client.direction()) differ("direction");
    if (server.material.emission != client.material.emission) differ("colour");
    if (const auto* t = server.as<scene::Text>(); t && t->text != client.as<scene::Text>()->text)
        differ("text");
    if (const auto* l = server.as<scene::Lines>()) {
        const auto* c = client.as<scene::Lines>();
        if (l->nodes != c->nodes || l->lineWidth != c->lineWidth) differ("lines");
    }
    // Two indices, because the cover exists on the client's side alone. With server children A, B
    // and client children A, cover, B, the second pass finds the cover at j = 1, steps to 2 and
    // still compares B with B.
    std::size_t j = 0;
    for (std::size_t i = 0; i < server.childCount(); ++i, ++j) {
        if (j < client.childCount() && client.child(j).name() == ndclient::CoverName) ++j;
        if (j >= client.childCount()) {
            differ("children");
            return;
        }
        compare(server.child(i), client.child(j), differences);
    }
}

TEST_F(NdClientSceneTest, BranchIsTheServersWithTheClientsDifferences)
{
    const ServerBranch server;
    const ndclient::NdClientScene client;

    std::set<std::string> differences;
    compare(server.rose, client.GLDummyCube2, differences);
    compare(server.arc, client.NDmodeARC, differences);
    // The sets must be equal, so a difference that disappears fails the test just as a new one
    // does. Only the two branch roots may differ in position; the nodes compared below them must
    // hold the server's values.
    const std::set<std::string> expected = {"GLDummyCube2 position", "NDmodeARC position",
                                            "NAVfreqtxt text", "NAVNAVtext text",
                                            "GLPlane11 colour"};
    EXPECT_EQ(differences, expected);
    EXPECT_EQ(client.GLDummyCube2.position, (scene::Vec3f{-5, 0, 0}));
    EXPECT_EQ(client.NDmodeARC.position, (scene::Vec3f{-5, 0, 0}));
    EXPECT_EQ(client.scene.find<scene::Text>("NAVfreqtxt")->text, "");
    EXPECT_EQ(client.scene.find<scene::Text>("NAVNAVtext")->text, "123");

    // The pools are the client's own objects, in the same numbers.
    EXPECT_EQ(client.pools.ActivePathLines.size(), server.pools.ActivePathLines.size());
    EXPECT_EQ(client.pools.ActivePathLines.front()->parent(), &client.GLDummyCube2);
    EXPECT_EQ(client.pools.ArcHeadingLabels.size(), server.pools.ArcHeadingLabels.size());

    const auto& cover = client.NOELEC;
    EXPECT_EQ(cover.parent(), &client.GLDummyCube2);
    // Added to the parent's x of -5, this offset puts the cover at x 0, in front of the rose as
    // seen from the camera at x 5.
    EXPECT_EQ(cover.position, (scene::Vec3f{5, 0, 0}));
    EXPECT_EQ(cover.width, 20);
    EXPECT_EQ(cover.height, 20);
    EXPECT_TRUE(cover.visible);
    EXPECT_EQ(cover.material.emission, (scene::Rgba{0, 0, 0, 1}));

    EXPECT_EQ(client.GLCamera1.position, (scene::Vec3f{5, 0, 0}));
    EXPECT_EQ(client.GLCamera1.focalLength, 80);
    EXPECT_EQ(client.GLCamera1.sceneScale, 1.5f);
    // The camera has to aim at the rose's root. Moving GLDummyCube2 without moving the target
    // would fail here.
    EXPECT_EQ(client.GLCamera1.targetPoint().toFloat(), client.GLDummyCube2.position);
}

TEST_F(NdClientSceneTest, AtStartOnlyTheCoverShows)
{
    timing::ManualClock clock;
    simlink::MemoryLink link;
    // The clock is never advanced in this test, so what is rendered is the client as constructed.
    // MapThreadDone starts true because no run is under way.
    ndclient::NdClient nd(clock, link, false);
    EXPECT_TRUE(nd.state.MapThreadDone);

    scene::Renderer renderer;
    const Node* roots[] = {&nd.scene.GLDummyCube2, &nd.scene.NDmodeARC};
    // A background no object has, so that a pixel the cover misses shows.
    scene::RenderOptions options;
    options.background = {0, 0, 1, 1};
    // Renders both branches through the client's camera and counts the pixels that are not exactly
    // black. The picture is saved only while the cover is visible, so the second call does not
    // overwrite the first one's file.
    const auto countNonBlack = [&] {
        const QImage image = renderer.renderImage(roots, nd.scene.GLCamera1, {525, 525}, options);
        if (const char* path = std::getenv("ND_CLIENT_PICTURE"); path && nd.scene.NOELEC.visible)
            image.save(path);
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::black)) ++count;
        return count;
    };
    // Zero means that the cover fills the whole image: all 525 x 525 = 275625 pixels are black, to
    // the edges.
    EXPECT_EQ(countNonBlack(), 0);

    nd.scene.NOELEC.visible = false;
    EXPECT_GT(countNonBlack(), 5000) << "the rose and its texts under the cover";
}

TEST_F(NdClientSceneTest, TrafficPoolsExistWithoutAServer)
{
    const ndclient::NdClientScene client;
    const auto& p = client.pools;
    for (std::size_t slot = 0; slot < nd::TrafficSlotCount; ++slot) {
        // Adds the slot number to a failure's message, as the checks below read the same for each
        // slot.
        SCOPED_TRACE(slot);
        EXPECT_NE(p.TcasUpArrows[slot], nullptr);
        EXPECT_NE(p.TcasDownArrows[slot], nullptr);
        EXPECT_NE(p.TcasAltTexts[slot], nullptr);
        EXPECT_NE(p.TcasTaSymbols[slot], nullptr);
        EXPECT_NE(p.TcasRaSymbols[slot], nullptr);
        EXPECT_NE(p.TcasOtherSymbols[slot], nullptr);
        EXPECT_NE(p.TcasProxSymbols[slot], nullptr);
        EXPECT_EQ(p.TcasRaSymbols[slot]->parent(), &client.GLDummyCube2);
    }
}

} // namespace
