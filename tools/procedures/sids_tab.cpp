/*
 * Builds the SID page's widgets in code and wires them to a ProcedureTab, which holds the
 * procedures, rows and selection; the widgets are refilled from it and are not a second source of
 * truth. A click runs a model action through act(), and mirror() then redraws the list and the
 * table. Adding a SID, adding a transition and editing a point take two steps: one handler opens a
 * dialog and records that this tab did so, and the dialog's finished signal later applies the
 * result. Nothing is displayed until show() is called.
 */
#include "tools/procedures/sids_tab.h"

#include "platform/text/guard.h"
#include "platform/text/latin1.h"
#include "tools/procedures/naming_dialogs.h"
#include "tools/procedures/point_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>

namespace procedures {

namespace {

// The button becomes a child of the page, which deletes it. Positions are absolute, so a new width
// means moving the neighbours: 401 + 130 ends at 531, and the next button starts at 537.
QPushButton* button(QWidget& page, const QString& text, int left, int top, int width)
{
    auto* b = new QPushButton(text, &page);
    b->setGeometry(left, top, width, 25);
    return b;
}

} // namespace

SidsTab::SidsTab(QWidget& page, ProcedureManager& manager, PointDialog& pointDialog,
                 NewSidDialog& newSidDialog, NameDialog& newTransitionDialog,
                 std::function<void(const std::string&)> showMessage)
    : QObject(&page), manager_(manager), tab_(manager, ProcedureKind::Sid, std::move(showMessage)),
      pointDialog_(pointDialog), newSidDialog_(newSidDialog),
      newTransitionDialog_(newTransitionDialog)
{
    // Must come before connectControls(), which connects the widgets created here.
    build(page);
    connectControls();
}

void SidsTab::build(QWidget& page)
{
    procedureList_ = new QListWidget(&page);
    procedureList_->setGeometry(8, 8, 185, 457);
    addSid_ = button(page, QStringLiteral("Add SID"), 209, 8, 100);
    deleteSid_ = button(page, QStringLiteral("Delete SID"), 317, 8, 100);
    preview_ = new QCheckBox(QStringLiteral("View in Preview tab"), &page);
    preview_->setGeometry(433, 8, 160, 25);
    previewAll_ = new QCheckBox(QStringLiteral("View/Hide all in preview"), &page);
    previewAll_->setGeometry(601, 8, 190, 25);

    pointTable_ = new QTreeWidget(&page);
    pointTable_->setGeometry(209, 88, 590, 337);
    pointTable_->setRootIsDecorated(false);
    pointTable_->setAllColumnsShowFocus(true);
    // Keeps a double-click from opening an in-place editor, since it opens the point dialog
    // instead.
    pointTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pointTable_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"),
                                  QStringLiteral("OVFY"), QStringLiteral("Lat"),
                                  QStringLiteral("Lon"), QStringLiteral("SPD CSTR"),
                                  QStringLiteral("ALT CSTR")});
    pointTable_->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    // One width per header label, in the same order. They add up to 540 of the table's 590 pixels,
    // which leaves room for the frame and a scroll bar.
    const int widths[] = {75, 75, 50, 100, 100, 70, 70};
    for (int c = 0; c < 7; ++c)
        pointTable_->setColumnWidth(c, widths[c]);

    addPoint_ = button(page, QStringLiteral("Add Point"), 209, 433, 90);
    deletePoint_ = button(page, QStringLiteral("Delete Point"), 305, 433, 90);
    addTransition_ = button(page, QStringLiteral("Add SID transition"), 401, 433, 130);
    deleteTransition_ = button(page, QStringLiteral("Delete SID transition"), 537, 433, 140);
    up_ = button(page, {}, 691, 433, 50);
    up_->setIcon(page.style()->standardIcon(QStyle::SP_ArrowUp));
    // The button has no text, so this name is what a screen reader can announce.
    up_->setAccessibleName(QStringLiteral("Move up"));
    down_ = button(page, {}, 747, 433, 50);
    down_->setIcon(page.style()->standardIcon(QStyle::SP_ArrowDown));
    down_->setAccessibleName(QStringLiteral("Move down"));
}

void SidsTab::connectControls()
{
    connect(procedureList_, &QListWidget::currentRowChanged, this,
            [this](int row) { act("SID list", [&] { tab_.selectProcedure(row); }); });
    // Goes straight to the model without act(): a mirror here would clear the table, and delete
    // the item, while its own signal is still being handled.
    connect(pointTable_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        tab_.selectRow(item ? pointTable_->indexOfTopLevelItem(item) : -1);
    });
    connect(pointTable_, &QTreeWidget::itemDoubleClicked, this,
            [this] { text::guarded("SID point", [this] { editSelectedPoint(); }); });

    connect(addSid_, &QPushButton::clicked, this, [this] {
        const Tapt* apt = manager_.selectedAirport();
        if (!apt) return;
        addingSid_ = true;
        newSidDialog_.openFor(*apt);
    });
    // A cancelled dialog is passed on too, as addSid(false). The combo index is used directly as
    // an index into Runways, so both must have the same order; the range check also covers -1 (no
    // runway chosen) and an airport with fewer runways by now.
    connect(&newSidDialog_, &QDialog::finished, this, [this](int result) {
        if (!addingSid_) return;
        addingSid_ = false;
        act("Add SID", [&] {
            const Tapt* apt = manager_.selectedAirport();
            const int k = newSidDialog_.runwayCombo().currentIndex();
            if (result == QDialog::Accepted && apt && k >= 0 &&
                k < static_cast<int>(apt->Runways.size()))
                tab_.addSid(true, text::toLatin1(newSidDialog_.nameEdit().text()),
                            apt->Runways[static_cast<std::size_t>(k)].Ident);
            else
                tab_.addSid(false);
        });
    });
    connect(deleteSid_, &QPushButton::clicked, this,
            [this] { act("Delete SID", [this] { tab_.deleteProcedure(); }); });

    connect(addPoint_, &QPushButton::clicked, this,
            [this] { act("Add Point", [this] { tab_.addPoint(); }); });
    connect(deletePoint_, &QPushButton::clicked, this,
            [this] { act("Delete Point", [this] { tab_.deletePoint(); }); });
    connect(addTransition_, &QPushButton::clicked, this, [this] {
        if (!tab_.canAddTransition()) return;
        addingTransition_ = true;
        newTransitionDialog_.openWith("New SID Transition");
    });
    connect(&newTransitionDialog_, &QDialog::finished, this, [this](int result) {
        if (!addingTransition_) return;
        addingTransition_ = false;
        act("Add SID transition", [&] {
            tab_.addTransition(result == QDialog::Accepted,
                               text::toLatin1(newTransitionDialog_.nameEdit().text()));
        });
    });
    connect(deleteTransition_, &QPushButton::clicked, this,
            [this] { act("Delete SID transition", [this] { tab_.deleteTransition(); }); });
    connect(up_, &QPushButton::clicked, this,
            [this] { act("Move up", [this] { tab_.moveUp(); }); });
    connect(down_, &QPushButton::clicked, this,
            [this] { act("Move down", [this] { tab_.moveDown(); }); });

    connect(&pointDialog_, &QDialog::finished, this, [this](int result) {
        if (!editing_) return;
        // Copied and cleared before the result is looked at, so a cancel also ends the edit and a
        // later finish of the dialog stores nothing here.
        const ProcedureTab::EditTarget target = *editing_;
        editing_.reset();
        if (result != QDialog::Accepted) return;
        act("Edit SID Point", [&] { tab_.storeEdit(target, pointDialog_.entries()); });
    });
}

void SidsTab::act(const char* where, const std::function<void()>& action)
{
    text::guarded(where, action);
    mirror();
}

void SidsTab::show()
{
    act("SIDs tab", [this] { tab_.show(); });
}

void SidsTab::editSelectedPoint()
{
    if (pointDialog_.typeCount() == 4) pointDialog_.setTypeCount(5);
    // Without a target or a point the method returns before editing_ is set, so no dialog opens
    // and no edit is pending.
    const auto target = tab_.editTarget();
    if (!target) return;
    const TSIDPoints* point = tab_.pointAt(*target);
    if (!point) return;
    PointEntries entries = pointDialog_.entries();
    loadSidPoint(*point, entries);
    // Set before the dialog opens, because the finished handler ignores a result when no target is
    // recorded.
    editing_ = target;
    pointDialog_.openWith("Edit SID Point", entries);
}

void SidsTab::mirror()
{
    {
        // Without the blocker, clearing the list or setting its row would emit currentRowChanged,
        // whose handler calls act() and so mirror() again.
        const QSignalBlocker block(procedureList_);
        procedureList_->clear();
        for (const std::string& item : tab_.procedureItems())
            procedureList_->addItem(text::fromLatin1(item));
        procedureList_->setCurrentRow(tab_.selectedProcedure());
    }
    preview_->setChecked(tab_.previewTicked());
    // Holds to the end of the method. Otherwise clearing the table could report "no item", and
    // selectRow(-1) would overwrite the selection that is read further down.
    const QSignalBlocker block(pointTable_);
    pointTable_->clear();
    for (const PointRow& row : tab_.rows()) {
        QStringList texts{text::fromLatin1(row.caption)};
        for (const std::string& c : row.columns)
            texts << text::fromLatin1(c);
        auto* item = new QTreeWidgetItem(texts);
        // The item has to be in the tree first: setFirstColumnSpanned() does nothing on an item
        // that belongs to no tree.
        pointTable_->addTopLevelItem(item);
        // Header and "NO TRANS" rows have no columns: their caption may use the row.
        item->setFirstColumnSpanned(row.columns.empty());
    }
    // Each model row became one top-level item in the same order, so the model's row number finds
    // its item; a negative row leaves nothing current.
    const int r = tab_.selectedRow();
    pointTable_->setCurrentItem(r >= 0 ? pointTable_->topLevelItem(r) : nullptr);
}

} // namespace procedures
