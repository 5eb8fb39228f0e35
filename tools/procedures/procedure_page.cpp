/*
 * Lays out one procedure tab and joins its widgets to a ProcedureTab, tab_, which holds the state.
 * Nearly every user action goes through act(), which runs it on tab_ and then has mirror() rebuild
 * the list, the tick and the point table from tab_, with the list and table signals blocked. The
 * same code serves SIDs, STARs and approaches; the kind picks the words and the dialogs. The
 * dialogs are shared between pages, so a page marks what it has opened (addingProcedure_,
 * addingTransition_ or editing_) and ignores a finished signal it has no mark for.
 */
#include "tools/procedures/procedure_page.h"

#include "platform/text/guard.h"
#include "platform/text/latin1.h"
#include "tools/procedures/naming_dialogs.h"
#include "tools/procedures/point_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

namespace procedures {

namespace {

QPushButton* button(QWidget& page, const QString& text, int left, int top, int width)
{
    auto* b = new QPushButton(text, &page);
    b->setGeometry(left, top, width, 25);
    return b;
}

// What the buttons call a procedure and a transition.
struct KindWords
{
    const char* procedure;
    const char* transition;
};

// An approach's transition is called a VIA, so its buttons read "Add APPR VIA" and "Delete APPR
// VIA".
KindWords wordsOf(ProcedureKind kind)
{
    switch (kind) {
    case ProcedureKind::Sid:
        return {"SID", "SID transition"};
    case ProcedureKind::Star:
        return {"STAR", "STAR transition"};
    case ProcedureKind::Appr:
        return {"APPR", "APPR VIA"};
    }
    return {"", ""};
}

// The row of the selected item, -1 when none is selected.
int selectedRowOf(const QAbstractItemView& view)
{
    // A selected table row yields an index for each of its columns, all with the same row, so the
    // first one is enough.
    const QModelIndexList rows = view.selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.front().row();
}

// The point table's columns as laid out; a longer text widens its column.
constexpr int ColumnWidths[] = {75, 75, 50, 100, 100, 70, 70};

QString words(const char* verb, const char* what)
{
    return QString::fromLatin1(verb) + QLatin1Char(' ') + QString::fromLatin1(what);
}

} // namespace

// A question's Yes comes after the act() that asked it has finished and redrawn. The answer's work
// is therefore wrapped in an act() of its own, or the tab would go on showing the old state. An
// empty `ask` is passed on as empty, not wrapped, so that tab_ can still tell there is none.
ProcedurePage::ProcedurePage(QWidget& page, ProcedureKind kind, ProcedureManager& manager,
                             const ProcedureDialogs& dialogs,
                             std::function<void(const std::string&)> showMessage, const Ask& ask)
    : QObject(&page), manager_(manager),
      tab_(manager, kind, std::move(showMessage),
           ask ? Ask([this, ask](const std::string& question, std::function<void()> onYes) {
               ask(question, [this, onYes = std::move(onYes)] { act("delete", onYes); });
           })
               : Ask{}),
      dialogs_(dialogs)
{
    build(page);
    connectControls();
}

// The SID and STAR pages share one point dialog; approaches have their own.
PointDialog& ProcedurePage::pointDialog() const
{
    return tab_.kind() == ProcedureKind::Appr ? dialogs_.approachPoint : dialogs_.point;
}

// This must name the same dialog that openAddProcedure opens for the kind, since the finished
// signal is connected to the one returned here.
QDialog& ProcedurePage::addProcedureDialog() const
{
    switch (tab_.kind()) {
    case ProcedureKind::Sid:
        return dialogs_.newSid;
    case ProcedureKind::Star:
        return dialogs_.addStar;
    case ProcedureKind::Appr:
        return dialogs_.newApproach;
    }
    return dialogs_.newSid;
}

// addStar serves three uses: naming a STAR, a STAR transition and an approach VIA. Its finished
// signal thus reaches two handlers on the STAR page and one on the approach page, and their flags
// tell which use has ended.
NameDialog& ProcedurePage::transitionDialog() const
{
    return tab_.kind() == ProcedureKind::Sid ? dialogs_.newSidTransition : dialogs_.addStar;
}

// Positions are fixed pixels on a page without a layout. No signal is connected yet, so nothing
// done here reaches tab_.
void ProcedurePage::build(QWidget& page)
{
    const KindWords w = wordsOf(tab_.kind());
    procedureList_ = new QListWidget(&page);
    procedureList_->setGeometry(8, 8, 185, 457);
    addProcedure_ = button(page, words("Add", w.procedure), 209, 8, 100);
    deleteProcedure_ = button(page, words("Delete", w.procedure), 317, 8, 100);
    preview_ = new QCheckBox(QStringLiteral("View in Preview tab"), &page);
    preview_->setGeometry(433, 8, 160, 25);
    previewAll_ = new QCheckBox(QStringLiteral("View/Hide all in preview"), &page);
    previewAll_->setGeometry(601, 8, 190, 25);

    pointTable_ = new QTreeWidget(&page);
    pointTable_->setGeometry(209, 88, 590, 337);
    // The rows are a flat list, so no room is kept for expand arrows.
    pointTable_->setRootIsDecorated(false);
    pointTable_->setAllColumnsShowFocus(true);
    pointTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pointTable_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type"),
                                  QStringLiteral("OVFY"), QStringLiteral("Lat"),
                                  QStringLiteral("Lon"), QStringLiteral("SPD CSTR"),
                                  QStringLiteral("ALT CSTR")});
    // Styling the items drops the style's selection colours: the selected
    // row takes the palette's highlight back, with or without focus.
    pointTable_->setStyleSheet(
        QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"
                       "QTreeView::item:selected { background-color: palette(highlight);"
                       " color: palette(highlighted-text); }"));
    // The count of 7 must match the header labels and ColumnWidths, here and in mirror().
    for (int c = 0; c < 7; ++c)
        pointTable_->setColumnWidth(c, ColumnWidths[c]);

    addPoint_ = button(page, QStringLiteral("Add Point"), 209, 433, 90);
    deletePoint_ = button(page, QStringLiteral("Delete Point"), 305, 433, 90);
    addTransition_ = button(page, words("Add", w.transition), 401, 433, 130);
    deleteTransition_ = button(page, words("Delete", w.transition), 537, 433, 140);
    // The arrow buttons have an icon and no text, so the accessible name is all a screen reader
    // can announce.
    up_ = button(page, {}, 691, 433, 50);
    up_->setIcon(page.style()->standardIcon(QStyle::SP_ArrowUp));
    up_->setAccessibleName(QStringLiteral("Move up"));
    down_ = button(page, {}, 747, 433, 50);
    down_->setIcon(page.style()->standardIcon(QStyle::SP_ArrowDown));
    down_->setAccessibleName(QStringLiteral("Move down"));
}

void ProcedurePage::connectControls()
{
    // The selections follow what the user selects, never the current item
    // alone: a view that gains focus from the keyboard or a tab switch makes
    // its first row current without selecting it.
    connect(procedureList_, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = selectedRowOf(*procedureList_);
        act("procedure list", [&] { tab_.selectProcedure(row); });
    });
    // This goes to tab_ without act(), so the table is not rebuilt: its items outlive the click,
    // and the second click of a double-click still finds the same item.
    connect(pointTable_, &QTreeWidget::itemSelectionChanged, this,
            [this] { tab_.selectRow(selectedRowOf(*pointTable_)); });
    connect(pointTable_, &QTreeWidget::itemDoubleClicked, this,
            [this] { text::guarded("point edit", [this] { editSelectedPoint(); }); });

    // The preview is hidden while these are used: it draws them when shown next.
    connect(preview_, &QCheckBox::clicked, this,
            [this](bool on) { act("View in Preview tab", [&] { tab_.setPreview(on); }); });
    connect(previewAll_, &QCheckBox::clicked, this,
            [this](bool on) { act("View/Hide all in preview", [&] { tab_.setPreviewAll(on); }); });

    connect(addProcedure_, &QPushButton::clicked, this,
            [this] { text::guarded("add procedure", [this] { openAddProcedure(); }); });
    // A cancel is passed on too, as false, so that tab_ hears the end of every add it started. The
    // flag is cleared first, so the next use of a shared dialog is not taken for this one.
    connect(&addProcedureDialog(), &QDialog::finished, this, [this](int result) {
        if (!addingProcedure_) return;
        addingProcedure_ = false;
        act("add procedure", [&] { addProcedureClosed(result == QDialog::Accepted); });
    });
    connect(deleteProcedure_, &QPushButton::clicked, this,
            [this] { act("delete procedure", [this] { tab_.deleteProcedure(); }); });

    connect(addPoint_, &QPushButton::clicked, this,
            [this] { act("Add Point", [this] { tab_.addPoint(); }); });
    connect(deletePoint_, &QPushButton::clicked, this,
            [this] { act("Delete Point", [this] { tab_.deletePoint(); }); });
    // The flag is set only once tab_ agrees to start, and before the dialog opens, so the finished
    // handler below knows the result belongs to this page.
    connect(addTransition_, &QPushButton::clicked, this, [this] {
        if (!tab_.startAddTransition()) return;
        addingTransition_ = true;
        switch (tab_.kind()) {
        case ProcedureKind::Sid:
            return transitionDialog().openWith("New SID Transition");
        case ProcedureKind::Star:
            return transitionDialog().openWith("Add STAR Transition");
        case ProcedureKind::Appr:
            // The dialog is the STAR one: a VIA is named in its own words.
            return transitionDialog().openWith("Add APPR VIA", "VIA name");
        }
    });
    // On a cancel the first argument is false, and the name is whatever the box still holds.
    connect(&transitionDialog(), &QDialog::finished, this, [this](int result) {
        if (!addingTransition_) return;
        addingTransition_ = false;
        act("add transition", [&] {
            tab_.addTransition(result == QDialog::Accepted,
                               text::toLatin1(transitionDialog().nameEdit().text()));
        });
    });
    connect(deleteTransition_, &QPushButton::clicked, this,
            [this] { act("delete transition", [this] { tab_.deleteTransition(); }); });
    connect(up_, &QPushButton::clicked, this,
            [this] { act("Move up", [this] { tab_.moveUp(); }); });
    connect(down_, &QPushButton::clicked, this,
            [this] { act("Move down", [this] { tab_.moveDown(); }); });

    // The target is copied out because reset() destroys it, and the reset comes before the result
    // is checked so that a cancel ends the edit as well. Unlike the add handlers, a cancel here
    // tells tab_ nothing and redraws nothing.
    connect(&pointDialog(), &QDialog::finished, this, [this](int result) {
        if (!editing_) return;
        const ProcedureTab::EditTarget target = *editing_;
        editing_.reset();
        if (result != QDialog::Accepted) return;
        act("point edit", [&] { tab_.storeEdit(target, pointDialog().entries()); });
    });
}

// The SID and approach dialogs are opened for the selected airport, so without one nothing opens,
// even if tab_ agreed to start.
void ProcedurePage::openAddProcedure()
{
    const Tapt* apt = manager_.selectedAirport();
    if (!tab_.startAddProcedure() || !apt) return;
    addingProcedure_ = true;
    switch (tab_.kind()) {
    case ProcedureKind::Sid:
        return dialogs_.newSid.openFor(*apt);
    case ProcedureKind::Star:
        return dialogs_.addStar.openWith("Add STAR", "STAR name");
    case ProcedureKind::Appr:
        return dialogs_.newApproach.openFor(*apt);
    }
}

// The airport is looked up again, as the pointer from opening time is not kept. A missing airport
// or runway ends the add just as a cancel does.
void ProcedurePage::addProcedureClosed(bool accepted)
{
    const Tapt* apt = manager_.selectedAirport();
    if (!accepted || !apt) return tab_.addProcedure(false);
    // The runway chosen, for a SID or an approach.
    const auto runway = [apt](const QComboBox& combo) -> std::optional<std::string> {
        // The combo's index is used directly as an index into the airport's runways, so the
        // dialogs must list them in the same order. Index 1 gives the second runway's Ident; -1,
        // nothing chosen, gives no value.
        const int k = combo.currentIndex();
        if (k < 0 || k >= static_cast<int>(apt->Runways.size())) return std::nullopt;
        return apt->Runways[static_cast<std::size_t>(k)].Ident;
    };
    std::optional<std::string> chosen;
    std::string name;
    switch (tab_.kind()) {
    case ProcedureKind::Sid:
        chosen = runway(dialogs_.newSid.runwayCombo());
        name = text::toLatin1(dialogs_.newSid.nameEdit().text());
        break;
    case ProcedureKind::Star:
        // A STAR has no runway to choose. The empty string still counts as a value, so the add
        // goes ahead, where std::nullopt would drop it.
        chosen = std::string();
        name = text::toLatin1(dialogs_.addStar.nameEdit().text());
        break;
    case ProcedureKind::Appr:
        chosen = runway(dialogs_.newApproach.runwayCombo());
        name = text::toLatin1(dialogs_.newApproach.nameEdit().text());
        break;
    }
    if (chosen)
        tab_.addProcedure(true, name, *chosen);
    else
        tab_.addProcedure(false);
}

// The redraw stands outside the action, so an action that returns early still leaves the widgets
// showing what tab_ holds. As mirror() deletes every list and table item, no item pointer may be
// kept across a call.
void ProcedurePage::act(const char* where, const std::function<void()>& action)
{
    text::guarded(where, action);
    mirror();
}

// Called on a switch to this tab and when an airport is selected, so it must work while the page
// is hidden.
void ProcedurePage::show()
{
    act("procedure tab", [this] { tab_.show(); });
}

void ProcedurePage::editSelectedPoint()
{
    PointDialog& dialog = pointDialog();
    const ProcedureKind kind = tab_.kind();
    // Every double-click puts the kind's list back, also where it opens nothing.
    dialog.setTypeCount(pointTypeCount(kind, false));
    // No target, for instance where the double-clicked row is no point that can be edited, leaves
    // the dialog closed.
    const auto target = tab_.editTarget();
    if (!target) return;
    // A negative transition number stands for the main route, which can have a different number of
    // point types from a transition.
    const bool mainRoute = target->transition < 0;
    dialog.setTypeCount(pointTypeCount(kind, mainRoute));
    // Nothing of the point edited before shows: a point of no kind opens
    // with no type and empty boxes, and its OK is no change.
    PointEntries entries;
    if (!tab_.loadEdit(*target, entries)) return;
    // Set only after loadEdit has succeeded and just before opening, so a failed load leaves no
    // edit pending for the finished handler.
    editing_ = target;
    // Both callbacks keep their own copy of the target: the local one ends with this function, and
    // editing_ is reset when the dialog closes.
    dialog.openWith(
        editPointCaption(kind, mainRoute), entries,
        [this, at = *target](const PointEntries& e) { return tab_.editRefusal(at, e); },
        [this, at = *target](const PointEntries& e) { return tab_.editUnchanged(at, e); });
}

// Everything is rebuilt from tab_ rather than patched. With signals on, clearing and reselecting
// would raise itemSelectionChanged, whose handler for the procedure list calls act() and so
// mirror() again.
void ProcedurePage::mirror()
{
    {
        const QSignalBlocker block(procedureList_);
        procedureList_->clear();
        for (const std::string& item : tab_.procedureItems())
            procedureList_->addItem(text::fromLatin1(item));
        procedureList_->setCurrentRow(tab_.selectedProcedure());
    }
    // This needs no blocker: the box is connected through clicked, which setChecked() does not
    // emit.
    preview_->setChecked(tab_.previewTicked());
    const QSignalBlocker block(pointTable_);
    pointTable_->clear();
    for (const PointRow& row : tab_.rows()) {
        // The caption fills the Name column and row.columns the ones after it, so a full point row
        // has one caption and six columns.
        QStringList texts{text::fromLatin1(row.caption)};
        for (const std::string& c : row.columns)
            texts << text::fromLatin1(c);
        auto* item = new QTreeWidgetItem(texts);
        // The item must be in the table before setFirstColumnSpanned, which has no effect on an
        // item outside a tree.
        pointTable_->addTopLevelItem(item);
        // Header and "NO TRANS" / "NO VIA" rows have no columns: their caption may use the row.
        item->setFirstColumnSpanned(row.columns.empty());
    }
    // Every text shows whole: no column cuts its longest one.
    for (int c = 0; c < 7; ++c) {
        pointTable_->resizeColumnToContents(c);
        // ColumnWidths acts as a minimum: a Name column whose contents need 60 stays at 75, one
        // that needs 130 becomes 130.
        pointTable_->setColumnWidth(c, std::max(pointTable_->columnWidth(c), ColumnWidths[c]));
    }
    // Each entry of rows() became one top-level item, so the row number fits both. A negative row
    // clears the current item.
    const int r = tab_.selectedRow();
    pointTable_->setCurrentItem(r >= 0 ? pointTable_->topLevelItem(r) : nullptr);
}

} // namespace procedures
