/*
 * Builds the tabbed main window around one shared ProcedureManager and keeps the airport list and
 * the selected airport's details in step with it. A newly chosen list row goes through showAirport
 * to the manager, which is handed a callback that reloads the procedure tabs; the detail labels
 * are then filled from the manager's selection. In the other direction the manager's airports are
 * copied into the list with signals blocked, so a refill never counts as a choice. Messages and
 * questions do not block, so work that hangs on an answer runs in a callback. The dialogs must
 * exist before the procedure pages, and the pages before the tab-change signal is connected.
 */
#include "tools/procedures/procedure_manager_window.h"

#include "platform/text/guard.h"
#include "platform/text/latin1.h"
#include "tools/procedures/model/airport_text.h"
#include "tools/procedures/model/log.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>

namespace procedures {

namespace {

constexpr const char* Caption = "SID/STAR Manager";
constexpr const char* SavedNote = "Please note that every change is automatically saved!!";

// The page has no layout, so the label is placed by hand and must be sized to its text.
QLabel* label(QWidget& parent, const char* text, int left, int top)
{
    auto* l = new QLabel(QString::fromLatin1(text), &parent);
    l->move(left, top);
    l->adjustSize();
    return l;
}

// The font is changed after label() has sized the note, hence the second adjustSize().
void addSavedNote(QWidget& page, int left, int top)
{
    QLabel* note = label(page, SavedNote, left, top);
    QFont f = note->font();
    f.setUnderline(true);
    note->setFont(f);
    QPalette p = note->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    note->setPalette(p);
    note->adjustSize();
}

// `text` holds Latin-1 bytes. Without a layout nothing else resizes the label, so a text longer
// than the last one would be cut off.
void setLabelText(QLabel& l, const std::string& text)
{
    l.setText(text::fromLatin1(text));
    l.adjustSize();
}

// A message or question box above `parent`, deleted once closed. Its text,
// whole, lies in a scroll area no larger than the screen leaves room for: a
// refused save's change alone can be forty lines of two hundred characters.
QMessageBox* messageBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text,
                        QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(icon, QString::fromLatin1(Caption), text::fromLatin1(text), buttons,
                                parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // This is the object name Qt itself gives the text label. Where the label or the grid is not
    // found, the box is returned as Qt lays it out, without the scroll area.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!label || !grid) return box;
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() : QSize(800, 600);
    // Room is left for the title, the buttons and the margins.
    const int maxWidth = std::min(room.width() / 2, 900);
    // With 1920 x 1080 available the text gets at most min(960, 900) = 900 by 648 pixels; the 800
    // x 600 fallback gives 400 by 360.
    const int maxHeight = room.height() * 3 / 5;
    // Wrapping is off first so that the size hint gives the width of the longest line. Only a text
    // wider than maxWidth is wrapped, and its height is then worked out for that width.
    label->setWordWrap(false);
    QSize size = label->sizeHint();
    if (size.width() > maxWidth) {
        label->setWordWrap(true);
        size = QSize(maxWidth, label->heightForWidth(maxWidth));
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The grid must still hold the label here, so the swap comes before setWidget() moves the
    // label into the scroll area. replaceWidget() hands back the old layout item, which the caller
    // must delete; the label itself lives on.
    delete grid->replaceWidget(label, scroll);
    scroll->setWidget(label);
    // A text cut in height gets a vertical scroll bar; its width is added so that it takes no room
    // from the lines.
    if (size.height() > maxHeight)
        size = QSize(size.width() + scroll->verticalScrollBar()->sizeHint().width(), maxHeight);
    scroll->setMinimumSize(size);
    return box;
}

} // namespace

// The manager's callbacks capture `this`, which holds because the manager is a member and goes
// with the window. The order of the steps below matters: pages, then the Airports tab's widgets
// and the list, then the dialogs, then the procedure pages that use them.
ProcedureManagerWindow::ProcedureManagerWindow(std::filesystem::path folder)
    : manager_(
          std::move(folder), [this](const std::string& message) { showMessage(this, message); },
          askHere())
{
    setWindowTitle(QString::fromLatin1(Caption));
    setMinimumSize(817, 554);

    tabs_ = new QTabWidget(this);
    // The titles must stay in the order of the Tab enum: tab() uses the enum value as an index
    // into pages_, and the currentChanged handler compares the tab index with it.
    for (const char* title :
         {"Airports", "SIDs", "STARs", "APPR", "Calculation Tools", "Preview"}) {
        auto* page = new QWidget;
        tabs_->addTab(page, QString::fromLatin1(title));
        pages_.push_back(page);
    }
    buildAirportsTab(tab(Tab::Airports));
    calculationTools_ = new CalculationToolsTab(tab(Tab::CalculationTools), manager_,
                                                &ProcedureManagerWindow::showMessage);
    for (Tab t : {Tab::Sids, Tab::Stars, Tab::Appr})
        addSavedNote(tab(t), 209, 60);
    previewTab_ = new PreviewTab(tab(Tab::Preview), manager_);
    // This comes before currentChanged is connected, so the switch refreshes nothing; the
    // constructor's last step rebuilds the preview itself.
    tabs_->setCurrentWidget(&tab(Tab::Preview));
    resize(818, 554);

    clearAirportDetails();
    text::guarded("window setup", [this] { reloadAirportList(); });

    addAirportDialog_ = new AddAirportDialog(this, &ProcedureManagerWindow::showMessage);
    // Cancel and Escape leave everything as it was, as in the other Add dialogs.
    connect(addAirportDialog_, &QDialog::accepted, this,
            [this] { text::guarded("Add Airport", [this] { addAirportAccepted(); }); });
    newSidDialog_ = new NewSidDialog(this, &ProcedureManagerWindow::showMessage);
    newSidTransitionDialog_ = new NameDialog(this, "New SID Transition", "SID Transition name",
                                             &ProcedureManagerWindow::showMessage);
    newStarDialog_ =
        new NameDialog(this, "Add Star", "STAR name", &ProcedureManagerWindow::showMessage);
    newApproachDialog_ = new NewApproachDialog(this, &ProcedureManagerWindow::showMessage);
    pointDialog_ = new PointDialog(this, PointDialog::Kind::SidStar, manager_,
                                   &ProcedureManagerWindow::showMessage);
    approachPointDialog_ = new PointDialog(this, PointDialog::Kind::Approach, manager_,
                                           &ProcedureManagerWindow::showMessage);
    // The set is made by dereferencing, so all six dialogs must exist by now. All three pages get
    // the same set and pick from it by their kind.
    const ProcedureDialogs dialogs{*pointDialog_,   *approachPointDialog_,
                                   *newSidDialog_,  *newSidTransitionDialog_,
                                   *newStarDialog_, *newApproachDialog_};
    const auto page = [&](Tab t, ProcedureKind kind) {
        return new ProcedurePage(
            tab(t), kind, manager_, dialogs,
            [this](const std::string& message) { showMessage(this, message); }, askHere());
    };
    sidsTab_ = page(Tab::Sids, ProcedureKind::Sid);
    starsTab_ = page(Tab::Stars, ProcedureKind::Star);
    apprTab_ = page(Tab::Appr, ProcedureKind::Appr);
    // Switching to a procedure tab or the preview brings it up to date with changes made
    // elsewhere. The handler uses the page pointers unchecked, so it is connected only after they
    // are set.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == static_cast<int>(Tab::Sids)) sidsTab_->show();
        if (index == static_cast<int>(Tab::Stars)) starsTab_->show();
        if (index == static_cast<int>(Tab::Appr)) apprTab_->show();
        if (index == static_cast<int>(Tab::Preview)) previewTab_->rebuild();
    });
    // The window opens on the Preview tab: its first showing, with no airport.
    previewTab_->rebuild();
}

// Child widgets are freed by the QWidget destructor, which runs after manager_ is already
// destroyed, so no child may use the manager while it is being destroyed.
ProcedureManagerWindow::~ProcedureManagerWindow() = default;

QWidget& ProcedureManagerWindow::tab(Tab which) const
{
    return *pages_[static_cast<std::size_t>(which)];
}

void ProcedureManagerWindow::buildAirportsTab(QWidget& page)
{
    airportList_ = new QListWidget(&page);
    airportList_->setGeometry(8, 4, 233, 400);
    // Mouse presses on an item view arrive at its viewport, not at the list widget, so the filter
    // has to sit there.
    airportList_->viewport()->installEventFilter(this);
    connect(airportList_, &QListWidget::currentRowChanged, this, [this](int row) {
        rowChangedSincePress_ = true;
        text::guarded("airport list", [&] { showAirport(row); });
    });
    // A click on the row that is already current changes no row, so only this signal can show that
    // airport again. With row 1 current, a click on row 2 clears the flag at the press, the row
    // change sets it and shows the airport, and the click returns. A second click on row 2 finds
    // the flag still false and shows it again.
    connect(airportList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (rowChangedSincePress_) return;
        text::guarded("airport list", [&] { showAirport(airportList_->row(item)); });
    });

    addAirportButton_ = new QPushButton(QStringLiteral("Add Airport"), &page);
    addAirportButton_->setGeometry(260, 8, 121, 28);
    connect(addAirportButton_, &QPushButton::clicked, this,
            [this] { text::guarded("Add Airport", [this] { addAirport(); }); });
    deleteAirportButton_ = new QPushButton(QStringLiteral("Delete Airport"), &page);
    deleteAirportButton_->setGeometry(392, 8, 121, 28);
    connect(deleteAirportButton_, &QPushButton::clicked, this,
            [this] { text::guarded("Delete Airport", [this] { deleteAirport(); }); });
    addSavedNote(page, 260, 52);

    QLabel* details = label(page, "Selected Airport details:", 260, 100);
    QFont bold = details->font();
    bold.setBold(true);
    details->setFont(bold);
    details->adjustSize();
    label(page, "Fullname:", 260, 130);
    fullNameLabel_ = label(page, "", 380, 130);
    label(page, "Position Lat/Lon:", 260, 150);
    positionLabel_ = label(page, "", 380, 150);
    label(page, "Number of RWYs:", 260, 170);
    runwayCountLabel_ = label(page, "", 380, 170);
}

// No layout sizes the tabs or the list, so it is done here. A window of 818 x 554 gives tabs of
// 817 x 553 and a list 553 - 43 = 510 high; max() keeps a very low window from giving a negative
// height.
void ProcedureManagerWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    tabs_->setGeometry(0, 0, width() - 1, height() - 1);
    const int H = tabs_->height();
    airportList_->setGeometry(8, 4, airportList_->width(), std::max(0, H - 43));
}

// The filter sees the press before the list handles it, so the flag is cleared before any row
// change that press causes. The event is passed on, or the list could not select.
bool ProcedureManagerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == airportList_->viewport() && event->type() == QEvent::MouseButtonPress)
        rowChangedSincePress_ = false;
    return QWidget::eventFilter(watched, event);
}

void ProcedureManagerWindow::showMessage(QWidget* parent, const std::string& message)
{
    qCWarning(proceduresLog, "message: %s", text::logText(message).c_str());
    messageBox(parent, QMessageBox::NoIcon, message, QMessageBox::Ok)->open();
}

void ProcedureManagerWindow::ask(QWidget* parent, const std::string& question,
                                 std::function<void()> onYes)
{
    QMessageBox* box =
        messageBox(parent, QMessageBox::Question, question, QMessageBox::Yes | QMessageBox::No);
    box->setDefaultButton(QMessageBox::No);
    // Closing the box with Escape or its title bar thus counts as No.
    box->setEscapeButton(QMessageBox::No);
    // ask() has long returned when this runs, so the question and onYes are held by the lambda
    // itself.
    QObject::connect(box, &QMessageBox::finished, box, [box, question, onYes = std::move(onYes)] {
        const bool yes = box->clickedButton() == box->button(QMessageBox::Yes);
        qCInfo(proceduresLog, "answer %s: %s", yes ? "Yes" : "No", text::logText(question).c_str());
        if (yes) text::guarded("question", onYes);
    });
    box->open();
}

// The returned function keeps `this` and must not be called once the window is gone.
Ask ProcedureManagerWindow::askHere()
{
    return [this](const std::string& question, std::function<void()> onYes) {
        ask(this, question, std::move(onYes));
    };
}

// The number of runway labels varies by airport, so they are deleted; the three fixed labels are
// only emptied.
void ProcedureManagerWindow::clearAirportDetails()
{
    for (QLabel* l : runwayLabels_)
        delete l;
    runwayLabels_.clear();
    for (QLabel* l : {fullNameLabel_, runwayCountLabel_, positionLabel_})
        setLabelText(*l, "");
}

void ProcedureManagerWindow::reloadAirportList()
{
    clearAirportDetails();
    manager_.reloadAirportList();
    mirrorAirportList();
}

// Without the blocker, clearing, filling and setting the row would each be able to call
// showAirport and select airports on the way. The detail labels are therefore not refreshed here
// either, and callers clear them first.
void ProcedureManagerWindow::mirrorAirportList()
{
    const QSignalBlocker block(airportList_);
    airportList_->clear();
    for (const Tapt& apt : manager_.Airports)
        airportList_->addItem(text::fromLatin1(apt.Icao));
    airportList_->setCurrentRow(manager_.selectedRow());
}

// A page not made yet is skipped, as the pointers stay null until late in the constructor.
void ProcedureManagerWindow::showProcedureTabs()
{
    for (ProcedurePage* page : {sidsTab_, starsTab_, apprTab_})
        if (page) page->show();
}

// The manager decides whether the row becomes the selection. If it does not, the function returns
// early and the labels keep what they showed.
void ProcedureManagerWindow::showAirport(int row)
{
    manager_.selectAirport(row, [this] { showProcedureTabs(); });
    const Tapt* apt = manager_.selectedAirport();
    if (!apt || manager_.selectedRow() != row) return;
    setLabelText(*fullNameLabel_, apt->FullName);
    setLabelText(*positionLabel_, positionText(*apt));
    setLabelText(*runwayCountLabel_, std::to_string(apt->Runways.size()));
    for (QLabel* l : runwayLabels_)
        delete l;
    runwayLabels_.clear();
    for (std::size_t i = 0; i < apt->Runways.size(); ++i) {
        // Runway lines stand 17 pixels apart: the first at 215, the third at 215 + 34 = 249.
        QLabel* l = label(tab(Tab::Airports), "", 260, 215 + 17 * static_cast<int>(i));
        setLabelText(*l, runwayText(apt->Runways[i]));
        // A child added to a page that is already visible stays hidden until it is shown.
        l->show();
        runwayLabels_.push_back(l);
    }
}

// Only opens the dialog; the airport is added by addAirportAccepted when the dialog reports OK.
void ProcedureManagerWindow::addAirport()
{
    addAirportDialog_->openFor(manager_.folder());
}

// The details stay blank afterwards until a row is next shown, since mirrorAirportList blocks the
// row signal.
void ProcedureManagerWindow::addAirportAccepted()
{
    clearAirportDetails();
    manager_.addAirport(addAirportDialog_->codes().code());
    mirrorAirportList();
}

// The window is changed only inside the callback, so as long as the manager has not called it, the
// list and details stay as they are.
void ProcedureManagerWindow::deleteAirport()
{
    manager_.deleteAirport([this] {
        clearAirportDetails();
        mirrorAirportList();
    });
}

} // namespace procedures
