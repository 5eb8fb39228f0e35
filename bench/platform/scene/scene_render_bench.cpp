// One display picture: 2,000 mixed objects drawn into a 525 x 525 image, the
// ND's size, anti-aliased, as a viewer redraws it every 50 ms.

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

struct Picture
{
    Scene scene;
    Node& root = scene.root().addChild<Node>("GLDummyCube2");
    Camera camera;
    std::vector<Node*> groups;
    std::vector<Text*> texts;

    // 2,000 objects: 600 lines, 400 texts, 400 disks, 300 polygons, 300 planes,
    // spread over the picture in 40 rotated groups.
    Picture()
    {
        root.position = {-5, 0, 0};
        camera.position = {5, 0, 0};
        camera.target = &root;
        camera.focalLength = 80;
        camera.sceneScale = 1.5f;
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

void renderStill(benchmark::State& state)
{
    ensureApp();
    Picture pic;
    Renderer renderer;
    QImage image(525, 525, QImage::Format_ARGB32_Premultiplied);
    const Node* roots[] = {&pic.root};
    for (auto _ : state) {
        QPainter painter(&image);
        renderer.render(painter, roots, pic.camera, image.size(), {});
    }
    state.counters["objects"] = 2000;
}
BENCHMARK(renderStill)->Unit(benchmark::kMillisecond);

// As the main cycle does: every pass turns the groups in the picture plane and
// relabels a tenth of the texts before drawing.
void renderMoving(benchmark::State& state)
{
    ensureApp();
    Picture pic;
    Renderer renderer;
    QImage image(525, 525, QImage::Format_ARGB32_Premultiplied);
    const Node* roots[] = {&pic.root};
    int pass = 0;
    for (auto _ : state) {
        ++pass;
        for (std::size_t g = 0; g < pic.groups.size(); ++g)
            pic.groups[g]->setRollAngle(-9.0f * float(g) + float(pass % 360));
        for (std::size_t i = pass % 10; i < pic.texts.size(); i += 10)
            pic.texts[i]->text = std::to_string(pass % 1000);
        QPainter painter(&image);
        renderer.render(painter, roots, pic.camera, image.size(), {});
    }
}
BENCHMARK(renderMoving)->Unit(benchmark::kMillisecond);

} // namespace
