// One display picture drawn into a 525 x 525 image, the ND's size,
// anti-aliased, as a viewer redraws it every 50 ms: 2,000 mixed objects, and a
// PFD-like picture of about 600 objects, most of them texts. Each is drawn
// still (nothing changed since the last picture) and moving.

#include "platform/scene/renderer.h"
#include "platform/scene/scene.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

using namespace scene;

namespace {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "scene_render_bench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// The ND's rig: the root 5 units in front of the origin, seen from +X at
// 90.7 pixels per unit.
void aimNdCamera(Node& root, Camera& camera)
{
    root.position = {-5, 0, 0};
    camera.position = {5, 0, 0};
    camera.target = &root;
    camera.focalLength = 80;
    camera.sceneScale = 1.5f;
}

struct Picture
{
    Scene scene;
    Node& root = scene.root().addChild<Node>("GLDummyCube2");
    Camera camera;
    std::vector<Node*> groups;
    std::vector<Text*> texts;
    int objects = 2000;

    // 2,000 objects: 600 lines, 400 texts, 400 disks, 300 polygons, 300 planes,
    // spread over the picture in 40 rotated groups.
    Picture()
    {
        aimNdCamera(root, camera);
        int made = 0;
        for (int g = 0; g < 40; ++g) {
            Node& group = root.addChild<Node>("group" + std::to_string(g));
            group.setDirection({1, 0, 0});
            group.setRollAngle(-9.0f * g);
            groups.push_back(&group);
            for (int i = 0; i < 50; ++i, ++made) {
                const float r = 0.3f + 2.4f * float(i) / 50;
                const float x = -0.001f * float(made % 7);
                const int k = made % 20;
                if (k < 6) {
                    Lines& l = group.addChild<Lines>();
                    l.nodes = {{0, r, 0}, {0.05f, r + 0.1f, 0}, {0.1f, r, 0}};
                    l.position.z = x;
                    l.lineWidth = 2;
                    l.lineColor = {0.2f, 0.8f, 0.2f, 1};
                } else if (k < 10) {
                    Text& t = group.addChild<Text>();
                    t.position = {0, r, x};
                    t.text = std::to_string(made);
                    t.fontName = "arial";
                    t.scale = {0.15f, 0.15f, 0.15f};
                    t.hAlign = HAlign::Center;
                    t.vAlign = VAlign::Center;
                    t.material.emission = {1, 1, 1, 1};
                    texts.push_back(&t);
                } else if (k < 14) {
                    Disk& d = group.addChild<Disk>();
                    d.position = {0, r, x};
                    d.innerRadius = 0.05f;
                    d.outerRadius = 0.08f;
                    d.startAngle = float(made % 90);
                    d.sweepAngle = 270;
                    d.material.emission = {0, 1, 1, 1};
                } else if (k < 17) {
                    Polygon& p = group.addChild<Polygon>();
                    p.position = {0, r, x};
                    p.nodes = {{0, 0.11f, 0}, {0.08f, 0, 0}, {0, -0.11f, 0}, {-0.08f, 0, 0}};
                    p.material.emission = {1, 0.5f, 0, 1};
                } else {
                    Plane& p = group.addChild<Plane>();
                    p.position = {0, r, x};
                    p.width = p.height = 0.2f;
                    p.material.emission = {1, 0, 1, 0.8f};
                }
            }
        }
    }
};

// A PFD-like picture: speed, altitude and heading tapes (ticks and labels), a
// rolling attitude group with its pitch ladder, the mode annunciations and the
// readouts: about 600 objects, three quarters of them texts, most on screen.
// Inside each group local X is screen right and Y up.
struct PfdPicture
{
    Scene scene;
    Node& root = scene.root().addChild<Node>("GLDummyCube1");
    Camera camera;
    Node* attitude = nullptr;
    Node* speedTape = nullptr;
    Node* altitudeTape = nullptr;
    Node* headingTape = nullptr;
    std::vector<Text*> readouts;
    int objects = 0;

    Text& text(Node& parent, float x, float y, std::string s, float em, Rgba colour,
               HAlign h = HAlign::Center)
    {
        Text& t = parent.addChild<Text>();
        t.position = {x, y, 0.01f};
        t.text = std::move(s);
        t.fontName = "arial";
        t.textHeight = em;
        t.hAlign = h;
        t.vAlign = VAlign::Center;
        t.material.emission = colour;
        ++objects;
        return t;
    }
    void line(Node& parent, float x0, float y0, float x1, float y1, Rgba colour)
    {
        Lines& l = parent.addChild<Lines>();
        l.nodes = {{x0, y0, 0.01f}, {x1, y1, 0.01f}};
        l.lineColor = colour;
        l.lineWidth = 2;
        ++objects;
    }
    Node& group(const char* name, float x, float y)
    {
        Node& g = root.addChild<Node>(name);
        g.setDirection({1, 0, 0});
        g.position = {0, y, -x};
        return g;
    }

    PfdPicture()
    {
        aimNdCamera(root, camera);
        const Rgba white{1, 1, 1, 1}, green{0, 1, 0, 1}, cyan{0, 1, 1, 1}, magenta{1, 0, 1, 1},
            amber{1, 0.5f, 0, 1}, yellow{1, 1, 0, 1};

        // Attitude: sky and ground, horizon, 36 ladder bars, half of them labelled both ends.
        attitude = &group("attitude", 0, 0);
        for (float y : {1.5f, -1.5f}) {
            Plane& p = attitude->addChild<Plane>();
            p.position = {0, y, 0};
            p.width = 3.6f;
            p.height = 3;
            p.material.emission = y > 0 ? Rgba{0, 0.6f, 1, 1} : Rgba{0.55f, 0.3f, 0.1f, 1};
            ++objects;
        }
        line(*attitude, -1.8f, 0, 1.8f, 0, white);
        for (int i = -18; i <= 18; ++i) {
            if (i == 0) continue;
            const float y = 0.12f * float(i);
            const float half = i % 2 ? 0.12f : 0.3f;
            line(*attitude, -half, y, half, y, white);
            if (i % 2 == 0) {
                const std::string label = std::to_string(std::abs(i) * 5 / 2);
                text(*attitude, -half - 0.12f, y, label, 0.12f, white);
                text(*attitude, half + 0.12f, y, label, 0.12f, white);
            }
        }
        // Speed tape: a tick every 5 kt, a label every 10 kt.
        speedTape = &group("speedTape", -2.2f, 0);
        for (int kt = 0; kt <= 400; kt += 5) {
            const float y = 0.02f * float(kt);
            if (kt % 10 == 5 || kt < 200) line(*speedTape, 0.25f, y, 0.35f, y, white);
            if (kt % 10 == 0)
                text(*speedTape, 0.2f, y, std::to_string(kt), 0.14f, white, HAlign::Right);
        }
        // Altitude tape: a tick every 100 ft, a label every 100 ft up to 6,000 ft.
        altitudeTape = &group("altitudeTape", 2.2f, 0);
        for (int ft = 0; ft < 6000; ft += 100) {
            const float y = 0.002f * float(ft);
            if (ft % 200 == 0) line(*altitudeTape, -0.3f, y, -0.2f, y, white);
            text(*altitudeTape, -0.15f, y, std::to_string(ft / 100), 0.14f, white, HAlign::Left);
        }
        // Heading tape: a tick every 10 degrees and its label.
        headingTape = &group("headingTape", 0, -2.3f);
        for (int deg = 0; deg < 360; deg += 10) {
            const float x = -2.9f + 0.16f * float(deg / 10);
            line(*headingTape, x, 0.12f, x, 0.05f, white);
            text(*headingTape, x, 0, std::to_string(deg / 10), 0.12f, white);
        }
        // Mode annunciations: five columns of three rows and their separators.
        Node& fma = group("fma", 0, 2.5f);
        const char* modes[] = {"MAN TOGA", "SRS", "RWY", "CAT 3",  "AP1+2", "FLX 47",
                               "ALT*",     "NAV", "HDG", "DUAL",   "1FD2",  "A/THR",
                               "SPEED",    "G/S", "LOC", "DH 100", "MDA",   "LVR CLB"};
        for (int c = 0; c < 5; ++c) {
            line(fma, -2 + 0.8f * float(c), 0.25f, -2 + 0.8f * float(c), -0.25f, white);
            for (int r = 0; r < 3; ++r)
                text(fma, -1.6f + 0.8f * float(c), 0.15f - 0.15f * float(r),
                     modes[(c * 3 + r) % 18], 0.11f, r == 0 ? green : cyan);
        }
        // Readouts: the altitude drum, targets, flags and the rest of the small
        // print, in columns at both sides.
        Node& readout = group("readout", 0, 0);
        for (int i = 0; i < 160; ++i) {
            const int column = i / 40;
            const float x =
                column < 2 ? -2.75f + 0.25f * float(column) : 2.5f + 0.25f * float(column - 2);
            const float y = -2.0f + 0.105f * float(i % 40);
            const Rgba colour = i % 4 == 0   ? magenta
                                : i % 4 == 1 ? amber
                                : i % 4 == 2 ? cyan
                                             : green;
            readouts.push_back(&text(readout, x, y, std::to_string((i * 37) % 100), 0.11f, colour));
        }
        for (int i = 0; i < 40; ++i)
            text(readout, -1.2f + 0.25f * float(i % 10), -1.9f + 0.2f * float(i / 10), "FLAG",
                 0.09f, yellow);
        // Symbols: targets and bugs on the tapes, the aircraft symbol, dots.
        for (int i = 0; i < 20; ++i) {
            Polygon& p = readout.addChild<Polygon>();
            p.position = {i % 2 ? -1.9f : 1.9f, -1.5f + 0.15f * float(i), 0.02f};
            p.nodes = {{0, 0.06f, 0}, {0.08f, 0, 0}, {0, -0.06f, 0}};
            p.material.emission = i % 2 ? magenta : cyan;
            ++objects;
        }
        for (int i = 0; i < 10; ++i) {
            Disk& d = readout.addChild<Disk>();
            d.position = {-1 + 0.2f * float(i), -1.2f, 0.02f};
            d.innerRadius = 0.03f;
            d.outerRadius = 0.05f;
            d.material.emission = magenta;
            ++objects;
        }
    }
};

// Draws the picture once per iteration, as a viewer's paint does, after
// move(pass) has changed what the pass changes.
template <class Pic, class Move> void drawEach(benchmark::State& state, Pic& pic, Move move)
{
    ensureApp();
    Renderer renderer;
    QImage image(525, 525, QImage::Format_ARGB32_Premultiplied);
    const Node* roots[] = {&pic.root};
    int pass = 0;
    for (auto _ : state) {
        move(++pass);
        QPainter painter(&image);
        renderer.render(painter, roots, pic.camera, image.size(), {});
    }
    state.counters["objects"] = pic.objects;
}

void renderStill(benchmark::State& state)
{
    Picture pic;
    drawEach(state, pic, [](int) {});
}
BENCHMARK(renderStill)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// As the main cycle does: every pass turns the groups in the picture plane and
// relabels a tenth of the texts before drawing.
void renderMoving(benchmark::State& state)
{
    Picture pic;
    drawEach(state, pic, [&](int pass) {
        for (std::size_t g = 0; g < pic.groups.size(); ++g)
            pic.groups[g]->setRollAngle(-9.0f * float(g) + float(pass % 360));
        for (std::size_t i = pass % 10; i < pic.texts.size(); i += 10)
            pic.texts[i]->text = std::to_string(pass % 1000);
    });
}
BENCHMARK(renderMoving)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void pfdStill(benchmark::State& state)
{
    PfdPicture pic;
    drawEach(state, pic, [](int) {});
}
BENCHMARK(pfdStill)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// In flight: the tapes scroll, the attitude rolls and climbs, and a tenth of
// the readouts change their text every picture.
void pfdMoving(benchmark::State& state)
{
    PfdPicture pic;
    drawEach(state, pic, [&](int pass) {
        const float t = float(pass % 200) / 200;
        pic.speedTape->position.y = -2.5f - 2 * t;
        pic.altitudeTape->position.y = -20 - 10 * t;
        pic.headingTape->position.z = -4 * t;
        pic.attitude->position.y = 0.3f * t;
        pic.attitude->setRollAngle(20 * t - 10);
        for (std::size_t i = pass % 10; i < pic.readouts.size(); i += 10)
            pic.readouts[i]->text = std::to_string(pass % 100);
    });
}
BENCHMARK(pfdMoving)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

namespace {

// What a display tick pays to learn that its 2,000-object picture is unchanged.
void changedStill(benchmark::State& state)
{
    Picture pic;
    pic.scene.takeChanged();
    for (auto _ : state)
        benchmark::DoNotOptimize(pic.scene.takeChanged());
    state.counters["objects"] = pic.objects;
}
BENCHMARK(changedStill)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
