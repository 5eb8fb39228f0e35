#pragma once
// The server's MCDU screen rendered offscreen as the MCDU window's viewer
// draws it. With A320_MCDU_PICTURES set to a folder, each picture is also
// written there under its file name.

#include "mcdu_cycle_fixture.h"
#include "platform/scene/renderer.h"
#include "server/model/scene_roots.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <cstdlib>
#include <vector>

class McduPicturesFixture : public McduCycleFixture
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "mcdu_pictures_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }

    QImage picture(const char* file) const
    {
        const scene::Node& root = model::sceneRoot(fmgs.scene, model::McduRootName);
        scene::Camera camera;
        camera.position = {10, 0, 0};
        camera.target = scene::Handle<const scene::Node>(&root);
        const std::vector<const scene::Node*> roots{&root};
        scene::Renderer renderer;
        const QImage img = renderer.renderImage(roots, camera, QSize(483, 362), {});
        if (const char* dir = std::getenv("A320_MCDU_PICTURES")) {
            EXPECT_TRUE(img.save(QDir(QString::fromLocal8Bit(dir)).filePath(file)));
        }
        return img;
    }

    struct Counts
    {
        int turq = 0;
        int green = 0;
        int amber = 0;
    };
    // Pixels near the screen's turquoise, green and box amber.
    static Counts colours(const QImage& img)
    {
        Counts n;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                n.turq += c.red() < 140 && c.green() > 180 && c.blue() > 180;
                n.green += c.red() < 80 && c.green() > 170 && c.blue() < 80;
                n.amber += c.red() > 200 && c.green() > 80 && c.green() < 190 && c.blue() < 80;
            }
        return n;
    }
};
