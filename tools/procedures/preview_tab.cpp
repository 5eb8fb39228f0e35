/*
 * Draws the procedures of the selected airport in a small 3D scene and lets the user move the view
 * and choose what is shown. Buttons and menu entries go through change(), which edits the
 * manager's PreviewMap and then calls rebuild(). A rebuild deletes the nodes drawn before, has
 * buildPreview() fill drawing_, and turns its lines and labels into scene nodes. Hidden template
 * nodes supply the look of the new ones, so the scene must be built before the first rebuild.
 */
#include "tools/procedures/preview_tab.h"

#include "platform/scene/scene_viewer.h"
#include "platform/text/guard.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace procedures {

namespace {

// The line templates: invisible, lifted just above the plane; their colours
// are the ones the drawn lines copy.
constexpr struct
{
    const char* name;
    PreviewLayer layer;
} LineTemplates[] = {
    {"GLLines1", PreviewLayer::SidMain},         {"GLLines2", PreviewLayer::StarMain},
    {"GLLines3", PreviewLayer::ApprMain},        {"linesSIDTRANS", PreviewLayer::SidTrans},
    {"linesSTARtrans", PreviewLayer::StarTrans}, {"linesAPPRtrans", PreviewLayer::ApprVia},
};

} // namespace

// The page is the QObject parent and so owns the tab. The scene comes first because the camera and
// the viewer take handles to its nodes.
PreviewTab::PreviewTab(QWidget& page, ProcedureManager& manager) : QObject(&page), manager_(manager)
{
    buildScene();
    buildControls(page);
}

void PreviewTab::buildScene()
{
    root_ = &scene_.root().addChild<scene::Node>("GLDummyCube1");
    auto& plane = root_->addChild<scene::Plane>("GLPlane1");
    plane.width = 100;
    plane.height = 100;
    plane.material.emission = {1, 1, 1, 1};
    for (const auto& t : LineTemplates) {
        auto& lines = root_->addChild<scene::Lines>(t.name);
        lines.visible = false;
        lines.position = {0, 0, 0.01f};
        lines.lineColor = previewColour(t.layer);
        lines.nodeMarkers = scene::NodeMarkers::Invisible;
    }
    // Found by name in the nodes just added. applyDrawing() uses the pointer without a null test,
    // so "GLLines1" must stay in the table.
    lineTemplate_ = root_->find<scene::Lines>("GLLines1");
    textTemplate_ = &scene_.root().addChild<scene::Text>("GLSpaceText1");
    textTemplate_->visible = false;
    textTemplate_->fontName = "Arial";
    textTemplate_->vAlign = scene::VAlign::Center;
    // The text faces along +z, towards the camera that buildControls() puts at z = 10. Drawn
    // labels copy this direction.
    textTemplate_->setDirection({0, 0, 1});
}

void PreviewTab::buildControls(QWidget& page)
{
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    viewer_ = new scene::SceneViewer(&page);
    layout->addWidget(viewer_);
    scene::Camera camera;
    camera.position = {0, 0, 10};
    // The camera aims at the node that holds the plane and the drawn nodes. That node outlives
    // every rebuild, since clearDrawn() deletes only its drawn children.
    camera.target = scene::Handle<const scene::Node>(root_);
    camera.focalLength = 50;
    viewer_->setCamera(camera);
    viewer_->setAntiAliasing(4);
    viewer_->setSubtrees({scene::Handle<const scene::Node>(&scene_.root())});

    const auto button = [this](int left, int top, const QString& text) {
        // The viewer is the parent, so the buttons float over the picture instead of taking space
        // in the page layout.
        auto* b = new QPushButton(text, viewer_);
        b->setGeometry(left, top, 28, 28);
        return b;
    };
    zoomIn_ = button(8, 8, QStringLiteral("+"));
    zoomOut_ = button(8, 40, QStringLiteral("-"));
    const auto arrow = [&](int left, int top, QStyle::StandardPixmap icon, const char* name) {
        QPushButton* b = button(left, top, {});
        b->setIcon(viewer_->style()->standardIcon(icon));
        b->setAccessibleName(QString::fromLatin1(name));
        return b;
    };
    up_ = arrow(76, 8, QStyle::SP_ArrowUp, "Up");
    left_ = arrow(44, 40, QStyle::SP_ArrowLeft, "Left");
    right_ = arrow(108, 40, QStyle::SP_ArrowRight, "Right");
    down_ = arrow(76, 72, QStyle::SP_ArrowDown, "Down");

    // Pairs each button with a PreviewView method, so one connection body serves all six. The
    // lambda copies the method pointer, as this array is gone once the function returns.
    const std::pair<QPushButton*, void (PreviewView::*)()> moves[] = {
        {zoomIn_, &PreviewView::zoomIn}, {zoomOut_, &PreviewView::zoomOut},
        {up_, &PreviewView::panUp},      {down_, &PreviewView::panDown},
        {left_, &PreviewView::panLeft},  {right_, &PreviewView::panRight},
    };
    for (const auto& [b, move] : moves)
        connect(b, &QPushButton::clicked, this,
                [this, move] { change([move](PreviewView& v) { (v.*move)(); }); });

    menu_ = new QMenu(viewer_);
    const auto toggle = [this](const char* text, bool PreviewView::*shown) {
        QAction* a = menu_->addAction(QString::fromLatin1(text));
        a->setCheckable(true);
        // The tick is read from the manager once, while the menu is built. Later it follows the
        // user's clicks, so a flag changed elsewhere does not move it.
        a->setChecked(manager_.PreviewMap.*shown);
        // QAction::triggered is not sent by setChecked(), so setting the first tick starts no
        // rebuild.
        connect(a, &QAction::triggered, this,
                [this, shown](bool on) { change([&](PreviewView& v) { v.*shown = on; }); });
        return a;
    };
    showSids_ = toggle("Show SIDs", &PreviewView::ShowSids);
    showStars_ = toggle("Show STARs", &PreviewView::ShowStars);
    showAppr_ = toggle("Show APPR", &PreviewView::ShowAppr);
    resetScreen_ = menu_->addAction(QStringLiteral("Reset screen"));
    connect(resetScreen_, &QAction::triggered, this,
            [this] { change([](PreviewView& v) { v.reset(); }); });
    viewer_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewer coordinates while popup() expects screen coordinates. popup()
    // returns at once and does not hold up the event loop.
    connect(viewer_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(viewer_->mapToGlobal(at)); });
}

// The single path for view edits: a change made directly on PreviewMap would not appear until
// something else calls rebuild().
void PreviewTab::change(const std::function<void(PreviewView&)>& edit)
{
    edit(manager_.PreviewMap);
    rebuild();
}

void PreviewTab::clearDrawn()
{
    // Each handle is tested before use, so a node that no longer exists is skipped. The list is
    // emptied afterwards so that no handle is visited twice.
    for (const auto& h : drawn_)
        if (scene::Node* n = h.get()) root_->deleteChild(*n);
    drawn_.clear();
}

void PreviewTab::rebuild()
{
    // Old nodes go first and outside the guard, so a failed build cannot leave the previous
    // airport's lines mixed with the new ones.
    clearDrawn();
    text::guarded("Preview", [this] {
        try {
            buildPreview(manager_.Procedures, manager_.selectedAirport(), manager_.PreviewMap,
                         drawing_);
        } catch (...) {
            // What was made before a bad runway stays until the next rebuild.
            applyDrawing();
            // Rethrown so that text::guarded still receives the failure after the partial drawing
            // has been put in the scene.
            throw;
        }
        applyDrawing();
    });
    viewer_->update();
}

void PreviewTab::applyDrawing()
{
    // Adds nodes without removing any, so clearDrawn() must have run first or everything would be
    // drawn twice.
    for (const PreviewLine& l : drawing_.lines) {
        auto& lines = root_->addChild<scene::Lines>();
        lines.visible = true;
        // The lines sit at a tenth of the templates' height, 0.001 against 0.01, which still lifts
        // them off the plane.
        lines.position = {0, 0, 0.001f};
        lines.lineColor = previewColour(l.layer);
        lines.lineWidth = previewLineWidth(l.layer);
        lines.nodeMarkers = lineTemplate_->nodeMarkers;
        lines.setDirection(lineTemplate_->direction());
        lines.nodes = l.nodes;
        // Every node added here must be recorded, because clearDrawn() finds the nodes to delete
        // only through this list.
        drawn_.emplace_back(&lines);
    }
    for (const PreviewLabel& l : drawing_.labels) {
        auto& t = root_->addChild<scene::Text>();
        t.visible = true;
        t.position = l.position;
        // Look and alignment come from the hidden template, so a change there reaches all labels
        // at the next rebuild. Position, scale and text are set per label.
        t.material = textTemplate_->material;
        t.setDirection(textTemplate_->direction());
        t.setUp(textTemplate_->up());
        t.hAlign = textTemplate_->hAlign;
        t.vAlign = textTemplate_->vAlign;
        t.scale = {PreviewLabelScale, PreviewLabelScale, PreviewLabelScale};
        t.textHeight = 0;
        t.fontName = "arial";
        t.text = l.text;
        drawn_.emplace_back(&t);
    }
}

} // namespace procedures
