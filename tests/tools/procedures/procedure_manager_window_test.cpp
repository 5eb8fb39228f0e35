// The editor's main window on a copy of the sample navdata, offscreen: the
// airport list, the selected airport's details, Add and Delete Airport, the
// naming dialogs, the calculation tools and the point dialogs.

#include "platform/scene/scene_viewer.h"
#include "platform/text/printable_log.h"
#include "scratch_folder.h"
#include "tests/support/qt_application.h"
#include "tools/procedures/model/add_airport_codes.h"
#include "tools/procedures/model/airport_list.h"
#include "tools/procedures/procedure_manager_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sys/stat.h>
#include <tuple>

using namespace procedures;
namespace fs = std::filesystem;
using Tab = ProcedureManagerWindow::Tab;

namespace {

// The texts come back in row order, so a comparison with a literal list checks the order and the
// number of rows as well as the texts. An empty list widget gives an empty QStringList.
QStringList rows(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

// The click goes to the viewport because an item view takes its mouse events there, and
// visualItemRect is given in viewport coordinates. If several rows have the same text, the first
// is clicked. The ASSERT leaves this helper alone, not the test that called it: the test runs on
// with its old selection, so a missing row usually brings further failures after the first.
void clickRow(QListWidget& list, const QString& text)
{
    const auto items = list.findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << text.toStdString();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(items.front()).center());
}

// Takes the direct children of `parent`, so the boxes of a dialog do not appear in the window's
// list, nor the window's in the dialog's. A box that was shown and not yet deleted still counts.
// The order is that in which the boxes were made children, which is why tests can read the newest
// message with last() and skip older ones with mid().
QStringList messages(const QWidget& parent)
{
    QStringList out;
    for (const QMessageBox* box : parent.findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly))
        out << box->text();
    return out;
}

// Answers the question shown above `parent`, after checking that it is one:
// Yes and No, No the default, open without blocking. Its text, or "" when
// none is shown.
QString answer(QWidget& parent, QMessageBox::StandardButton button)
{
    // Stays null unless a visible Yes/No box is found. If several are open, the last one made is
    // taken.
    QMessageBox* question = nullptr;
    for (QMessageBox* box : parent.findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly))
        if (box->isVisible() && box->standardButtons() == (QMessageBox::Yes | QMessageBox::No))
            question = box;
    // An ASSERT returns nothing and so cannot stand in a function that returns a QString. The
    // failure is recorded here instead, and the empty text then fails the caller's comparison too.
    if (!question) {
        ADD_FAILURE() << "no question shown";
        return {};
    }
    EXPECT_EQ(question->defaultButton(), question->button(QMessageBox::No));
    EXPECT_EQ(question->windowModality(), Qt::WindowModal);
    // Copied before the click, since the box may be deleted further down and the text is still
    // needed for the return value.
    const QString text = question->text();
    question->button(button)->click();
    EXPECT_FALSE(question->isVisible());
    // A closed box that waits for deleteLater goes away in an event loop, and none runs here.
    // Sending the deferred deletions by hand removes the answered question now, so a later
    // messages() call does not count it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return text;
}

} // namespace

// Gives each test an application object and a scratch folder. A test fills the folder before it
// makes the window, because the window's constructor already reads it: the airport list and any
// complaints about the files are there before show() is called.
class ProcedureManagerWindowTest
    : public testsupport::QtApplicationTest<QApplication, ScratchFolder>
{
protected:
    // Picks files by name from the sample folder. By default the text files and airports.dat are
    // copied without the two large-database files wpNavAID.txt and wpNavFIX.txt, which the lookup
    // and search tests ask for with `withNavaids`. wpNavRTE.txt is left out in either case.
    // Without airports.dat the window has nothing to take its airports from, which one test wants.
    void copySample(bool withAirportFile = true, bool withNavaids = false)
    {
        for (const auto& e : fs::directory_iterator(sampleNavdata())) {
            const std::string name = e.path().filename().string();
            // Matches ".txt" anywhere in the name. A file without it is skipped, unless it is
            // airports.dat and the caller wants that one.
            if (name.find(".txt") == std::string::npos &&
                !(withAirportFile && name == "airports.dat"))
                continue;
            if ((!withNavaids && (name == "wpNavAID.txt" || name == "wpNavFIX.txt")) ||
                name == "wpNavRTE.txt")
                continue;
            // copy_file without an overwrite option throws when the target exists, so this can run
            // once per folder. Tests that copy the sample inside a loop remove the whole folder
            // first.
            fs::copy_file(e.path(), folder / name);
        }
    }
};

// Follows one selection through the window: nothing is chosen at the start, a click fills the
// labels for LFMN, and a change of the current row without a click refills them for LFPG. The
// resize at the end checks that the tab widget and the list grow with the window.
TEST_F(ProcedureManagerWindowTest, ListsTheSampleAirportsAndShowsTheSelectedOnesRunways)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    EXPECT_EQ(w.windowTitle(), "SID/STAR Manager");
    EXPECT_EQ(w.minimumSize(), QSize(817, 554));
    ASSERT_EQ(w.tabs().count(), 6);
    EXPECT_EQ(w.tabs().tabText(4), "Calculation Tools");
    EXPECT_EQ(w.tabs().currentWidget(), &w.tab(Tab::Preview));

    EXPECT_EQ(rows(w.airportList()), (QStringList{"LFMN", "LFPG"}));
    EXPECT_EQ(w.airportList().currentRow(), -1);
    EXPECT_EQ(w.positionLabel().text(), "");
    EXPECT_TRUE(messages(w).isEmpty());

    // A widget on a page that is not current is not visible. The Airports page has to come forward
    // for the isVisible checks on the runway labels to hold.
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    EXPECT_EQ(w.manager().selectedRow(), 0);
    // The trailing blanks belong to the expected text: the label shows the name as it is held, not
    // trimmed.
    EXPECT_EQ(w.fullNameLabel().text(), "NICE/COTE D'AZUR        ");
    // The decimal of the minutes stands after the minute sign, so 43°39'.4N reads as 43 degrees
    // and 39.4 minutes north.
    EXPECT_EQ(w.positionLabel().text(), QString::fromUtf8("43°39'.4N/007°12'.9E"));
    EXPECT_EQ(w.runwayCountLabel().text(), "4");
    QStringList runways;
    for (std::size_t i = 0; i < w.runwayLabels().size(); ++i) {
        const QLabel* l = w.runwayLabels()[i];
        // The labels form one column with 17 pixels from row to row: the first stands at y = 215,
        // the fourth at 215 + 17 * 3 = 266.
        EXPECT_EQ(l->pos(), QPoint(260, 215 + 17 * static_cast<int>(i)));
        EXPECT_TRUE(l->isVisible());
        runways << l->text();
    }
    // A runway without an ILS ends after its third field, with no empty "ILS:" behind it, as 22L
    // and 22R show.
    EXPECT_EQ(runways, (QStringList{"04L   044   2570   ILS:109.95", "04R   044   2965   ILS:110.7",
                                    "22L   224   2965", "22R   224   2570"}));

    w.airportList().setCurrentRow(1); // the keyboard moves the selection too
    // The eight labels of LFPG replace the four of LFMN. Were the old ones kept, twelve would be
    // counted here.
    EXPECT_EQ(w.runwayLabels().size(), 8u);
    EXPECT_EQ(w.manager().LastAirportIndex, 1);

    w.resize(1000, 700);
    // The tab widget stays one pixel smaller than the window in both directions, and the list
    // takes the tab widget's height less 43, here 656, while its corner and its width stay fixed.
    EXPECT_EQ(w.tabs().size(), QSize(999, 699));
    EXPECT_EQ(w.airportList().geometry(), QRect(8, 4, 233, 699 - 43));
}

// Runs an airport through its whole life: found in the dialog, added with its three files,
// selected, kept after No, deleted after Yes. The folder's files and the window's list are both
// checked at every stage, since either could change without the other.
TEST_F(ProcedureManagerWindowTest, AddAirportMakesItsThreeEmptyFilesAndDeleteRemovesThem)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    AddAirportDialog& d = w.addAirportDialog();
    EXPECT_FALSE(d.isVisible());

    w.addAirportButton().click();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), "Add Airport");
    EXPECT_EQ(d.codeEdit().text(), "ICAO code");
    // The edit opens with the words "ICAO code" as real text, not as a placeholder. Typing without
    // clearing it first would mix the letters into them, and nothing would be found.
    d.codeEdit().clear();
    QTest::keyClicks(&d.codeEdit(), "lfm");
    // Three small letters find LFML, so the search ignores case and takes the beginning of a code.
    EXPECT_TRUE(rows(d.codeList()).contains("LFML"));
    EXPECT_EQ(d.codeList().currentRow(), -1);
    clickRow(d.codeList(), "LFML");
    // A click writes the code into the edit, and that change runs the search again. The list
    // shrinks to the one code and selects it, which is what lets OK accept it.
    EXPECT_EQ(d.codeEdit().text(), "LFML");
    EXPECT_EQ(rows(d.codeList()), QStringList{"LFML"});
    EXPECT_EQ(d.codeList().currentRow(), 0);
    QTest::keyClick(&d.codeEdit(), Qt::Key_Return); // OK is the default button
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(messages(d).isEmpty());

    for (const char* name : {"LFML.SID.txt", "LFML.STAR.txt", "LFML.APPR.txt"}) {
        ASSERT_TRUE(fs::exists(folder / name)) << name;
        EXPECT_EQ(fs::file_size(folder / name), 0u) << name;
    }
    // The new code stands before LFMN, in alphabetical order. Adding also drops the selection, so
    // LFML has to be clicked before its details can be checked or the airport deleted.
    EXPECT_EQ(rows(w.airportList()), (QStringList{"LFML", "LFMN", "LFPG"}));
    EXPECT_EQ(w.airportList().currentRow(), -1);

    clickRow(w.airportList(), "LFML");
    // Compares the label with the number of runway rows instead of a fixed figure; the line after
    // it rules out that both are zero.
    EXPECT_EQ(w.runwayCountLabel().text(), QString::number(w.runwayLabels().size()));
    EXPECT_FALSE(w.runwayLabels().empty());
    // Asked first; No keeps everything.
    w.deleteAirportButton().click();
    EXPECT_EQ(answer(w, QMessageBox::No), "Delete LFML and its SID, STAR and APPR files?");
    for (const char* name : {"LFML.SID.txt", "LFML.STAR.txt", "LFML.APPR.txt"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_EQ(rows(w.airportList()), (QStringList{"LFML", "LFMN", "LFPG"}));
    EXPECT_FALSE(w.runwayLabels().empty());
    w.deleteAirportButton().click();
    EXPECT_EQ(answer(w, QMessageBox::Yes), "Delete LFML and its SID, STAR and APPR files?");
    for (const char* name : {"LFML.SID.txt", "LFML.STAR.txt", "LFML.APPR.txt"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    EXPECT_EQ(rows(w.airportList()), (QStringList{"LFMN", "LFPG"}));
    // After the deletion no airport is selected, and the details of the deleted one must not stay
    // on show. The next press of Delete depends on this: it has to find no selection rather than
    // the row that moved up.
    EXPECT_TRUE(w.runwayLabels().empty());
    EXPECT_EQ(w.runwayCountLabel().text(), "");

    w.deleteAirportButton().click(); // nothing selected: it says so
    // One entry and no more: the two delete questions answered above were removed by answer(), so
    // they do not appear here.
    EXPECT_EQ(messages(w), QStringList{"Select an airport first."});
    EXPECT_EQ(rows(w.airportList()), (QStringList{"LFMN", "LFPG"}));
    EXPECT_TRUE(fs::exists(folder / "LFMN.SID.txt"));
}

// Shows three boxes at once, two with a very long text and one with a short one. The long ones
// must stay within the screen with their buttons reachable and still hold the full text; the short
// one must not be made as tall as they are.
TEST_F(ProcedureManagerWindowTest, EveryMessageBoxFitsTheScreenWithItsTextWhole)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    // As a refused save's change: forty lines of 95-character names and more.
    std::string text = "LFMN.SID.txt was not saved. Your change, at line 3:";
    // Each pass adds a line of 142 characters: 2 for the dash and blank, 95 for the name and 45
    // for the fields. With the first and last lines the text has 42 lines, too much for a box that
    // simply grows with its text.
    for (int i = 0; i < 40; ++i)
        text += "\n- " + std::string(95, 'N') + "|OVFY|0|43.770639|7.254389|CSTR|ALT|6000|MIN|";
    text += "\n(and 22 lines more)";
    ProcedureManagerWindow::showMessage(&w, text);
    // The callback does nothing, because the question is never answered here; its box is wanted
    // for its size alone.
    ProcedureManagerWindow::ask(&w, text, [] {});
    ProcedureManagerWindow::showMessage(&w, "Select an airport first.");
    const QRect screen = w.screen()->availableGeometry();
    const auto boxes = w.findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(boxes.size(), 3);
    for (QMessageBox* box : boxes) {
        // Lets the pending show and layout events run, so that the geometry read below is the one
        // the box has settled on.
        QCoreApplication::processEvents();
        SCOPED_TRACE(box->text().left(30).toStdString());
        // frameGeometry includes the window frame, so a title bar outside the screen would fail as
        // well.
        EXPECT_TRUE(screen.contains(box->frameGeometry()))
            << box->width() << "x" << box->height() << " on " << screen.width() << "x"
            << screen.height();
        // A button's own position is relative to its direct parent, which need not be the message
        // box. mapTo brings its corner into the box's coordinates before the two rectangles are
        // compared.
        for (QAbstractButton* b : box->buttons())
            EXPECT_TRUE(box->rect().contains(QRect(b->mapTo(box, QPoint()), b->size())));
    }
    // The text is compared whole: fitting the screen must not be reached by cutting it. The
    // indexes follow the order of the three calls above.
    EXPECT_EQ(boxes[0]->text().toStdString(), text);
    EXPECT_EQ(boxes[1]->text().toStdString(), text);
    // A short text keeps a box of its own size.
    EXPECT_LT(boxes[2]->height(), screen.height() / 3);
}

// Covers the ways out of the Add Airport dialog: a refused code keeps it open, Cancel and Escape
// leave the window as it was, and a complete code is accepted without a click in the list. LFPG is
// selected first so that there are details for Cancel to keep.
TEST_F(ProcedureManagerWindowTest, ATypedCodeIsTakenWhenListedAloneAndCancelKeepsEverything)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    clickRow(w.airportList(), "LFPG");
    const QString fullName = w.fullNameLabel().text();
    const QString position = w.positionLabel().text();
    ASSERT_EQ(w.runwayLabels().size(), 8u);
    AddAirportDialog& d = w.addAirportDialog();
    w.addAirportButton().click();
    // No code, and the beginning of several.
    for (const char* typed : {"ZZZZ", "LFM"}) {
        d.codeEdit().setText(typed);
        d.okButton().click();
        EXPECT_TRUE(d.isVisible()) << typed;
        EXPECT_EQ(messages(d).last(), UnknownIcaoMessage) << typed;
    }
    EXPECT_GT(d.codeList().count(), 1);
    // A read of the folder would drop LFMN.
    fs::remove(folder / "LFMN.SID.txt");

    // Each pass closes the dialog in one way, checks the window and opens it again, so the second
    // pass starts from an open dialog as the first did, and the dialog is still open after the
    // loop.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        if (escape)
            QTest::keyClick(&d.codeEdit(), Qt::Key_Escape);
        else
            d.cancelButton().click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(fs::exists(folder / "LFML.SID.txt"));
        EXPECT_EQ(rows(w.airportList()), (QStringList{"LFMN", "LFPG"}));
        // Row 1 is still LFPG. LFMN, whose SID file is gone by now, is still listed above it,
        // which shows that closing the dialog did not read the folder again.
        EXPECT_EQ(w.airportList().currentRow(), 1);
        EXPECT_EQ(w.manager().selectedRow(), 1);
        EXPECT_EQ(w.fullNameLabel().text(), fullName);
        EXPECT_EQ(w.positionLabel().text(), position);
        EXPECT_EQ(w.runwayLabels().size(), 8u);
        EXPECT_EQ(w.runwayCountLabel().text(), "8");

        w.addAirportButton().click(); // the dialog kept its contents
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(d.codeEdit().text(), "LFM");
    }

    // The whole code typed, in any letter case, and Enter: the listed code is taken.
    const int shown = static_cast<int>(messages(d).size());
    // The two refusals are still among the dialog's messages, so their number was noted above and
    // is compared after Enter; a new complaint would raise it.
    d.codeEdit().clear();
    QTest::keyClicks(&d.codeEdit(), "lfml");
    EXPECT_EQ(rows(d.codeList()), QStringList{"LFML"});
    QTest::keyClick(&d.codeEdit(), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(messages(d).size(), shown);
    // The edit now holds the listed spelling, not the typed "lfml". The file names are made from
    // it, so no file with the small-letter name may appear on a file system that tells the two
    // apart.
    EXPECT_EQ(d.codeEdit().text(), "LFML");
    for (const char* name : {"LFML.SID.txt", "LFML.STAR.txt", "LFML.APPR.txt"})
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_FALSE(fs::exists(folder / "lfml.SID.txt"));
    EXPECT_TRUE(rows(w.airportList()).contains("LFML"));
    EXPECT_TRUE(messages(w).isEmpty());
}

// The sample holds SID files for two airports, LFMN and LFPG, and each brings its own message
// while the constructor reads the folder. Neither airport can be listed without the airport file.
TEST_F(ProcedureManagerWindowTest, MissingAirportsDatIsReportedOncePerSidFile)
{
    copySample(false);
    ProcedureManagerWindow w(folder);
    EXPECT_EQ(messages(w), QStringList(2, MissingAirportFileMessage));
    EXPECT_EQ(w.airportList().count(), 0);

    AddAirportDialog& d = w.addAirportDialog();
    w.addAirportButton().click();
    d.codeEdit().clear(); // an empty edit lists nothing and says nothing
    QTest::keyClicks(&d.codeEdit(), "LF");
    // Two letters are typed, so the edit changes twice and the search fails twice, with one
    // message each time.
    EXPECT_EQ(messages(d), QStringList(2, MissingAirportFileMessage)); // at every change
    EXPECT_EQ(d.codeList().count(), 0);
    d.reject();
}

namespace {

// Texts in the order of the entries, whichever one is chosen. A combo box without entries gives an
// empty list.
QStringList items(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

} // namespace

// Presses OK with one thing missing at a time and checks that the dialog stays open and says why.
// The signal spies count acceptances, so a dialog that closed without accepting, or accepted
// twice, would show. LFMN serves as the airport because it has runways with and without an ILS.
TEST_F(ProcedureManagerWindowTest, NamingDialogsCloseOnlyWithWhatANewProcedureNeeds)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    const Tapt& lfmn = w.manager().Airports[0];

    NewSidDialog& sid = w.newSidDialog();
    QSignalSpy sidAccepted(&sid, &QDialog::accepted);
    EXPECT_FALSE(sid.isVisible());
    sid.openFor(lfmn);
    ASSERT_TRUE(sid.isVisible());
    EXPECT_EQ(sid.windowTitle(), "Add SID");
    EXPECT_EQ(sid.nameEdit().text(), "SID name");
    EXPECT_EQ(items(sid.runwayCombo()), (QStringList{"04L", "04R", "22L", "22R"}));
    EXPECT_EQ(sid.runwayCombo().currentIndex(), -1);
    // The edit holds the preset words "SID name", which count as a name, so the missing runway is
    // what is refused here.
    sid.okButton().click(); // a name without a runway
    EXPECT_TRUE(sid.isVisible());
    sid.runwayCombo().setCurrentIndex(1);
    sid.nameEdit().clear(); // a runway without a name
    sid.okButton().click();
    // "|" separates the fields of a procedure file line. Inside a name it would begin a new field
    // when the file is read again.
    sid.nameEdit().setText("NIZA|5B"); // could not be saved
    sid.okButton().click();
    sid.nameEdit().setText(QString::fromUtf8("ΩMEGA1A")); // outside Latin-1
    sid.okButton().click();
    EXPECT_TRUE(sid.isVisible());
    EXPECT_EQ(sidAccepted.count(), 0);
    // Each refusal says why.
    EXPECT_EQ(messages(sid),
              (QStringList{"Select a runway first.", "Enter a name first.",
                           "A name cannot hold \"|\" or a line break: procedure files could not "
                           "carry it.",
                           "'?MEGA1A' holds a character procedure files cannot carry: use "
                           "letters, digits and signs of Latin-1."}));
    // "SID|04R|<name>|" holds 100 characters after its first "|" at most.
    sid.nameEdit().setText(QString(96, QLatin1Char('N')));
    sid.okButton().click();
    EXPECT_TRUE(sid.isVisible());
    // The limit of 95 follows from the line length: after the first "|" come "04R|" with 4
    // characters, the name, and a closing "|". 100 - 4 - 1 leaves 95, so 96 is the shortest name
    // refused. The message quotes the first 20 characters of it.
    EXPECT_EQ(messages(sid).last(),
              "'NNNNNNNNNNNNNNNNNNNN...' has 96 characters: a name may have at most 95 here, as a "
              "procedure file line holds 100 after its first \"|\".");
    sid.nameEdit().setText("NIZA5B");
    QTest::keyClick(&sid.nameEdit(), Qt::Key_Return); // OK is the default button
    EXPECT_FALSE(sid.isVisible());
    EXPECT_EQ(sidAccepted.count(), 1);

    NameDialog& star = w.newStarDialog();
    EXPECT_EQ(star.windowTitle(), "Add Star");
    // The second argument replaces the edit's text. Called with a title alone, as further down,
    // the dialog keeps what it last held.
    star.openWith("Add STAR", "STAR name");
    EXPECT_EQ(star.windowTitle(), "Add STAR");
    star.nameEdit().clear();
    star.okButton().click();
    EXPECT_TRUE(star.isVisible());
    EXPECT_EQ(messages(star), QStringList{"Enter a name first."});
    star.nameEdit().setText("MERL2A");
    star.okButton().click();
    EXPECT_FALSE(star.isVisible());
    star.openWith("Add APPR VIA"); // keeps the text of its last use
    EXPECT_EQ(star.windowTitle(), "Add APPR VIA");
    EXPECT_EQ(star.nameEdit().text(), "MERL2A");
    star.cancelButton().click();
    EXPECT_FALSE(star.isVisible());
    EXPECT_EQ(w.newSidTransitionDialog().windowTitle(), "New SID Transition");
    EXPECT_EQ(w.newSidTransitionDialog().nameEdit().text(), "SID Transition name");

    NewApproachDialog& appr = w.newApproachDialog();
    QSignalSpy apprAccepted(&appr, &QDialog::accepted);
    appr.openFor(lfmn);
    EXPECT_EQ(appr.windowTitle(), "Add APPR");
    EXPECT_EQ(appr.nameEdit().text(), "APPR name");
    // Kind, frequency and course stay disabled until a runway is chosen, since the kinds on offer
    // depend on that runway.
    EXPECT_FALSE(appr.kindCombo().isEnabled());
    EXPECT_FALSE(appr.frequencyEdit().isEnabled());
    EXPECT_FALSE(appr.courseEdit().isEnabled());
    appr.runwayCombo().setCurrentIndex(2); // 22L, no ILS
    EXPECT_TRUE(appr.kindCombo().isEnabled());
    EXPECT_EQ(items(appr.kindCombo()), (QStringList{"LOC", "VOR", "NDB", "GPS", "RNAV"}));
    appr.runwayCombo().setCurrentIndex(0); // 04L, with an ILS
    // The list is built anew for each runway. "ILS" is put in front for one that has an ILS, so
    // index 0 means LOC for 22L and ILS for 04L.
    EXPECT_EQ(items(appr.kindCombo()), (QStringList{"ILS", "LOC", "VOR", "NDB", "GPS", "RNAV"}));
    appr.okButton().click(); // no kind chosen
    EXPECT_TRUE(appr.isVisible());
    EXPECT_EQ(messages(appr), QStringList{"Select an approach type first."});
    appr.kindCombo().setCurrentIndex(0);
    appr.okButton().click(); // frequency and course may stay empty
    EXPECT_FALSE(appr.isVisible());
    EXPECT_EQ(apprAccepted.count(), 1);
}

// Fills the table with long texts, among them a new point's name, a type and a speed limit, then
// asks whether each column is at least as wide as its contents need.
TEST_F(ProcedureManagerWindowTest, PointTableColumnsShowTheirTextsWhole)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    clickRow(w.airportList(), "LFMN");
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    ProcedurePage& t = w.sidsTab();
    clickRow(t.procedureList(), "NIZ1N 04R");
    t.pointTable().setCurrentItem(t.pointTable().topLevelItem(0));
    t.addPointButton().click();
    QTreeWidget& table = t.pointTable();
    // Row 0 was selected, yet the new point lands in row 3, behind the points already there.
    ASSERT_EQ(table.topLevelItem(3)->text(0), "NEW POINT");
    EXPECT_EQ(table.topLevelItem(0)->text(1), "RWY heading");
    EXPECT_EQ(table.topLevelItem(0)->text(5), "Max. 220 knots");
    // QTreeView redeclares sizeHintForColumn as protected, so the call goes through the base
    // class, where it is public. The function is virtual, so the tree's own version still runs.
    for (int c = 0; c < table.columnCount(); ++c)
        EXPECT_GE(table.columnWidth(c), static_cast<QAbstractItemView&>(table).sizeHintForColumn(c))
            << "column " << c;
}

// Walks through the tools in an order where later steps use what earlier ones left: the points in
// the boxes, the last result, the copy slot and the messages already shown. Inserting or moving a
// step therefore changes what the following ones start from.
TEST_F(ProcedureManagerWindowTest, CalculationToolsOnTheSampleDatabase)
{
    copySample(true, true);
    // Results are written with the default locale's separator, so it is set before the first
    // number is expected with a point.
    QLocale::setDefault(QLocale::c());
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::CalculationTools));
    CalculationToolsTab& t = w.calculationTools();
    using P = CalculationToolsTab::Point;
    // Writes both boxes of a point as plain text, as a user would type it, so that each tool has
    // to parse it again.
    const auto setPoint = [&](P p, const char* lat, const char* lon) {
        t.point(p).lat->setText(lat);
        t.point(p).lon->setText(lon);
    };
    EXPECT_EQ(t.resultEdit().text(), "result");
    EXPECT_TRUE(t.resultEdit().isReadOnly());
    EXPECT_EQ(t.point(P::D).lon->text(), "Longitude");
    EXPECT_EQ(t.lookupEdit().text(), "NavAid Database");

    // A box without a number ends the tool with a message naming it, and no change.
    t.distanceButton().click();
    // The boxes start with the words "Latitude" and "Longitude" as their text. The tool stops at
    // the first one it cannot read, the latitude of point A, and reports that one alone.
    EXPECT_EQ(messages(w.tab(Tab::CalculationTools)),
              QStringList{"A point Latitude: 'Latitude' is not a number. Use '.' as decimal "
                          "separator."});
    EXPECT_EQ(t.resultEdit().text(), "result");

    setPoint(P::A, "50", "7");
    // A comma is read as a decimal separator too, though the message above advises a point.
    setPoint(P::B, "51,0", "8");
    t.distanceButton().click();
    // One degree of latitude is 60 Nm, and one degree of longitude near 50.5 degrees north is
    // about 38.2 Nm. The root of 60² + 38.2² is close to the expected 71.11.
    EXPECT_EQ(t.resultEdit().text(), "71.11Nm");
    t.bearingButton().click();
    // This is the bearing at the start of the great circle. A flat reckoning, with the arc tangent
    // of 38.2 / 60, would give about 32.5 degrees instead.
    EXPECT_EQ(t.resultEdit().text(), QString::fromUtf8("32.07°"));
    // The last result is a bearing, not a position, so the copy leaves the slot empty. Pasting
    // from an empty slot then writes 0 into both boxes.
    t.copyResultButton().click(); // no point to copy
    t.point(P::C).paste->click(); // nothing copied yet
    EXPECT_EQ(t.point(P::C).lat->text(), "0");
    EXPECT_EQ(t.point(P::C).lon->text(), "0");

    setPoint(P::C, "50", "8");
    setPoint(P::D, "51", "7");
    t.intersectionButton().click();
    EXPECT_EQ(t.resultEdit().text(), "-50.50636 / -172.5");
    t.copyResultButton().click();
    t.point(P::D).paste->click();
    // Compares the first nine characters because the paste may write more decimals than the five
    // that the result shows.
    EXPECT_EQ(t.point(P::D).lat->text().left(9), "-50.50636");

    t.bearingEdit().setText("45.5");
    t.distanceEdit().setText("10");
    t.dmeButton().click();
    // The distance is a valid number, so the bearing is what stops the tool: it has to be a whole
    // number of degrees.
    EXPECT_EQ(messages(w.tab(Tab::CalculationTools)).last(),
              "Bearing: '45.5' is not a whole number.");
    t.bearingEdit().setText("45");
    t.pointFromButton().click();
    // Measured from point A at 50 / 7. Ten Nm on a bearing of 45 degrees go about 7.07 Nm north,
    // which is 0.118 degrees of latitude, and as far east, which is about 0.184 degrees of
    // longitude at that latitude.
    EXPECT_EQ(t.resultEdit().text(), "50.1175 / 7.18347");
    t.variationButton().click();
    // The tolerance takes anything from -0.5 to 2.5 degrees, enough to catch a wrong sign on a
    // larger value or a wrong unit without tying the test to one exact figure.
    EXPECT_NEAR(t.variationEdit().text().toDouble(), 1.0, 1.5); // about 1 degree east there

    // The lookup measures from the selected airport and picks into the boxes.
    clickRow(w.airportList(), "LFMN");
    t.lookupEdit().clear();
    QTest::keyClicks(&t.lookupEdit(), "niz");
    ASSERT_GE(t.hitList().count(), 1);
    // The blank after "NIZ" makes sure that the first hit is that ident itself and not a longer
    // one beginning with the same letters.
    EXPECT_TRUE(t.hitList().item(0)->text().startsWith("NIZ "))
        << t.hitList().item(0)->text().toStdString();
    EXPECT_TRUE(t.hitList().item(0)->text().endsWith("NM"));
    clickRow(t.hitList(), t.hitList().item(0)->text());
    EXPECT_EQ(t.pickedLatEdit().text(), "43.770639");
    EXPECT_EQ(t.pickedLonEdit().text(), "7.254389");
    t.copyPickedButton().click();
    t.point(P::A).paste->click();
    EXPECT_EQ(t.point(P::A).lat->text(), "43.770639");

    // A bad longitude leaves the copy slot whole.
    const std::size_t before = messages(w.tab(Tab::CalculationTools)).size();
    // The latitude is valid and the longitude is not. If the latitude were stored before the
    // longitude had been checked, the paste below would give 10 instead of 43.770639.
    t.pickedLatEdit().setText("10");
    t.pickedLonEdit().setText("7E");
    t.copyPickedButton().click();
    EXPECT_EQ(messages(w.tab(Tab::CalculationTools)).size(), static_cast<int>(before) + 1);
    t.point(P::B).paste->click();
    EXPECT_EQ(t.point(P::B).lat->text(), "43.770639");

    // A reload of the airport list leaves no result to copy.
    t.pointFromButton().click();
    // Shows first that there is a result to lose; otherwise the check after the reload could pass
    // without proving anything.
    EXPECT_TRUE(w.manager().Slots.ResultSlotValid);
    w.manager().reloadAirportList();
    EXPECT_FALSE(w.manager().Slots.ResultSlotValid);

    // Results take the user's separator.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setPoint(P::A, "50", "7");
    setPoint(P::B, "51", "8");
    t.distanceButton().click();
    EXPECT_EQ(t.resultEdit().text(), "71,11Nm");
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow. No ASSERT stands between the change and this line, since leaving early would skip
    // the reset.
    QLocale::setDefault(QLocale::c());
}

namespace {

// Opens a point dialog with what it holds, as a caller that changes nothing.
void reopen(PointDialog& d)
{
    d.openWith("Edit SID Point", d.entries());
}

// Gives the indexes of the visible panels in ascending order. isVisible also needs visible
// parents, so a closed dialog gives an empty list whatever type is chosen; the callers open the
// dialog first.
std::vector<int> shownPanels(const PointDialog& d)
{
    std::vector<int> out;
    for (int t = 0; t < 5; ++t)
        if (d.controls().panels[t]->isVisible()) out.push_back(t);
    return out;
}

} // namespace

// Uses both point dialogs. The combo box's index and the panel's index are the same number for the
// first five types; the sixth, "RWY", has no panel of its own. The number of types is set from
// outside and decides which of them can be chosen.
TEST_F(ProcedureManagerWindowTest, PointDialogsShowThePanelOfTheChosenType)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    PointDialog& d = w.pointDialog();
    const PointDialog::Controls& c = d.controls();
    EXPECT_EQ(d.windowTitle(), "Edit Point");
    EXPECT_EQ(d.size(), QSize(778, 415));
    reopen(d);
    EXPECT_EQ(d.windowTitle(), "Edit SID Point");
    EXPECT_EQ(items(*c.type), (QStringList{"Lat/Lon", "RDL distance", "RDL intercept",
                                           "DME intercept", "RWY HDG"}));
    EXPECT_EQ(c.type->currentIndex(), -1);
    EXPECT_EQ(c.type->placeholderText(), "Type");
    EXPECT_TRUE(shownPanels(d).empty());
    EXPECT_FALSE(c.nameResults->isVisible());

    // Goes through the types without closing the dialog, so each choice must also hide the panel
    // of the one before. The altitude boxes are closed for the runway heading alone.
    for (int t = 0; t < 5; ++t) {
        c.type->setCurrentIndex(t);
        EXPECT_EQ(shownPanels(d), std::vector<int>{t}) << t;
        EXPECT_EQ(c.altitudeGroup->isEnabled(), t != PointTypeRunwayHeading) << t;
        EXPECT_TRUE(c.speedGroup->isEnabled());
    }
    d.setTypeCount(4); // a STAR point: "RWY HDG" goes, and with it the choice
    EXPECT_EQ(c.type->count(), 4);
    // After the loop the last type, index 4, was chosen. Cutting the list to four entries must
    // leave no choice rather than move it to a neighbour, and the altitude boxes that this type
    // had closed must open again.
    EXPECT_EQ(c.type->currentIndex(), -1);
    EXPECT_TRUE(shownPanels(d).empty());
    EXPECT_TRUE(c.altitudeGroup->isEnabled());
    d.reject();

    PointDialog& a = w.approachPointDialog();
    EXPECT_EQ(a.size(), QSize(794, 408));
    a.setTypeCount(6);
    a.openWith("Edit APPR Point", a.entries());
    EXPECT_EQ(a.controls().type->itemText(5), "RWY");
    a.controls().type->setCurrentIndex(1);
    // A type with a panel is chosen first so that the change to "RWY" has something to hide.
    EXPECT_EQ(shownPanels(a), std::vector<int>{1});
    a.controls().type->setCurrentIndex(5);
    EXPECT_TRUE(shownPanels(a).empty());
    EXPECT_FALSE(a.controls().searchResults[PointTypeRadialIntercept]->isVisible());
    a.controls().name->setText("RW04L");
    QTest::keyClick(a.controls().name, Qt::Key_Return); // a runway needs only its name
    EXPECT_FALSE(a.isVisible());
}

// Types into the name box and follows the list under it: shown on a match, hidden when there is
// none, left alone when the name is emptied. Then it picks an entry. An airport is selected
// beforehand because the entries carry a distance.
TEST_F(ProcedureManagerWindowTest, PointNameSearchAndPickOnTheSampleDatabase)
{
    copySample(true, true);
    ProcedureManagerWindow w(folder);
    w.show();
    clickRow(w.airportList(), "LFMN");
    PointDialog& d = w.pointDialog();
    const PointDialog::Controls& c = d.controls();
    reopen(d);
    // Starts from another type on purpose, so that the pick can be seen to switch the dialog to
    // Lat/Lon.
    c.type->setCurrentIndex(PointTypeDmeIntercept);

    QTest::keyClicks(c.name, "niz");
    ASSERT_TRUE(c.nameResults->isVisible());
    ASSERT_GE(c.nameResults->count(), 1);
    EXPECT_TRUE(c.nameResults->itemText(0).startsWith("NIZ  "))
        << c.nameResults->itemText(0).toStdString();
    EXPECT_TRUE(c.nameResults->itemText(0).endsWith("NM"));
    EXPECT_EQ(c.nameResults->currentIndex(), -1);
    EXPECT_EQ(c.nameResults->placeholderText(), "Navaid Database.");

    c.name->setText("QQQQ"); // nothing matches: the list hides
    EXPECT_FALSE(c.nameResults->isVisible());
    c.name->setText("NIZ");
    const QStringList found = items(*c.nameResults);
    c.name->clear(); // an empty name leaves the list as it was
    EXPECT_TRUE(c.nameResults->isVisible());
    EXPECT_EQ(items(*c.nameResults), found);

    // The pick fills the coordinates of the Lat/Lon panel, changes the type and writes the ident
    // into the name box. That last change starts a new search, which is why the list shows the
    // same entries again with none of them chosen.
    c.nameResults->setCurrentIndex(0);
    EXPECT_EQ(c.type->currentIndex(), PointTypeLatLon);
    EXPECT_EQ(shownPanels(d), std::vector<int>{PointTypeLatLon});
    EXPECT_EQ(c.lat[0]->text(), "43.770639");
    EXPECT_EQ(c.lon[0]->text(), "7.254389");
    EXPECT_EQ(c.name->text(), "NIZ");
    EXPECT_EQ(c.nameResults->currentIndex(), -1); // searched again for the ident
    EXPECT_EQ(items(*c.nameResults), found);
    d.reject();
}

// Coordinates go into files that use a point, so neither a paste nor a pick may follow the German
// locale, unlike the results of the calculation tools.
TEST_F(ProcedureManagerWindowTest, PointCoordinatesAreWrittenWithAPointUnderACommaLocale)
{
    copySample(true, true);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ProcedureManagerWindow w(folder);
    w.show();
    clickRow(w.airportList(), "LFMN");
    PointDialog& d = w.pointDialog();
    const PointDialog::Controls& c = d.controls();
    QSignalSpy accepted(&d, &QDialog::accepted);
    reopen(d);
    c.name->setText("D10");
    c.type->setCurrentIndex(PointTypeDmeIntercept);
    c.dmeInterceptCourse->setText("90");
    c.dmeInterceptDistance->setText("10.5");

    c.paste[PointTypeDmeIntercept]->click(); // nothing copied yet
    EXPECT_EQ(c.lat[3]->text(), "0");
    EXPECT_EQ(c.lon[3]->text(), "0");
    // Puts a position straight into the copy slot in place of a copy made in the window. The
    // negative longitude also checks that the sign is written.
    w.manager().Slots.CopySlot = {43.5, -7.25};
    c.paste[PointTypeLatLon]->click();
    EXPECT_EQ(c.lat[0]->text(), "43.5");
    EXPECT_EQ(c.lon[0]->text(), "-7.25");

    c.searchKey[PointTypeDmeIntercept]->setText("niz");
    // The airport lies at about 43°39'.4 / 007°12'.9 and NIZ at 43.770639 / 7.254389. That is some
    // 6.8 Nm north and 1.7 Nm east, about 7.0 Nm in all, shown as 7.
    EXPECT_EQ(items(*c.searchResults[3]), QStringList{"NIZ  7NM"});
    c.searchResults[3]->setCurrentIndex(0);
    EXPECT_EQ(c.lat[3]->text(), "43.770639");
    EXPECT_EQ(c.lon[3]->text(), "7.254389");
    // A reference pick changes nothing else.
    EXPECT_EQ(c.type->currentIndex(), PointTypeDmeIntercept);
    EXPECT_EQ(c.name->text(), "D10");
    // Index 2 is the panel of the radial intercept, which has a search of its own; the pick must
    // fill the boxes of the panel it was made in.
    EXPECT_TRUE(c.lat[2]->text().isEmpty());

    c.ok->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(accepted.count(), 1);
    // The entries hold the texts of the boxes and not numbers converted back, so the digits stay
    // as they were picked.
    EXPECT_EQ(d.entries().dmeInterceptReference, (CoordinateText{"43.770639", "7.254389"}));
    EXPECT_EQ(d.entries().dmeInterceptDistance, "10.5");
    QLocale::setDefault(QLocale::c());
}

// First tries one refusal after another and then fills many controls, leaves with Escape and opens
// the dialog again with its own entries. The last part proves that neither a refusal nor a cancel
// empties a box, and that the same contents are accepted once the name is good.
TEST_F(ProcedureManagerWindowTest, PointOkRefusesWithAMessageAndEveryControlKeepsItsContents)
{
    copySample(true, true);
    ProcedureManagerWindow w(folder);
    w.show();
    PointDialog& d = w.pointDialog();
    const PointDialog::Controls& c = d.controls();
    QSignalSpy accepted(&d, &QDialog::accepted);
    reopen(d);
    c.ok->click(); // no name, no type chosen
    EXPECT_TRUE(d.isVisible());
    // The type is missing too, but one press of OK gives one message, for the first thing found
    // wrong.
    EXPECT_EQ(messages(d), QStringList{"Point Name: enter the point's name."});
    c.name->setText("NEW POINT");
    c.type->setCurrentIndex(PointTypeLatLon);
    c.lat[0]->setText("200");
    c.lon[0]->setText("7.3");
    c.ok->click();
    EXPECT_TRUE(d.isVisible());
    // The longitude is valid, so the range of the latitude is what is refused. "43N" below fails
    // earlier, since it is not a number at all.
    EXPECT_EQ(messages(d).last(), "Latitude: '200' is not between -90 and 90 degrees.");
    c.lat[0]->setText("43N");
    c.ok->click();
    EXPECT_EQ(messages(d).last(), "Latitude: '43N' is not a number. Use '.' as decimal separator.");
    // A name typed outside Latin-1 is refused as typed, and stays in its box.
    c.lat[0]->setText("43.6");
    c.name->setText(QString::fromUtf8("ΩMEGA"));
    c.ok->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(c.name->text(), QString::fromUtf8("ΩMEGA"));
    // The message shows "?" in place of the character it cannot carry, while the box checked above
    // still holds the letter as typed.
    EXPECT_EQ(messages(d).last(),
              "'?MEGA' cannot name a point: procedure files cannot carry one of its characters; "
              "use letters, digits and signs of Latin-1.");

    // With this name the point's line would begin with "SID|", just as the header of a procedure
    // does. The other boxes are filled with acceptable values, so the name is what stops OK.
    c.name->setText("SID");
    c.type->setCurrentIndex(PointTypeRadialDistance);
    c.radialDistanceRadial->setText("120");
    c.radialDistanceDistance->setText("12.5");
    c.lat[1]->setText("43.6");
    c.lon[1]->setText("7.2");
    c.speedKind->button(ConstraintAt)->click();
    c.speed->setText("220");
    c.hold->setChecked(true);
    c.holdInbound->setText("300");
    c.holdTurn->button(1)->click();
    c.holdLegKind->button(1)->click();
    c.holdLeg->setText("1");
    c.overfly->setChecked(true);
    c.searchKey[PointTypeRadialIntercept]->setText("niz");
    c.ok->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages(d).last(),
              "'SID' cannot name a point: procedure files would read its line as a header or a "
              "comment.");
    c.name->setText("D12");
    QTest::keyClick(c.name, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(accepted.count(), 0);

    // Shown again with what it holds, nothing was reset.
    const PointEntries kept = d.entries();
    const QStringList searchItems = items(*c.searchResults[2]);
    // Makes sure there are entries, so that the comparison after the reopening does not merely
    // match two empty lists.
    EXPECT_FALSE(searchItems.isEmpty());
    reopen(d);
    EXPECT_EQ(d.entries(), kept);
    EXPECT_EQ(c.name->text(), "D12");
    EXPECT_EQ(c.type->currentIndex(), PointTypeRadialDistance);
    EXPECT_EQ(c.radialDistanceDistance->text(), "12.5");
    EXPECT_EQ(c.speedKind->checkedId(), ConstraintAt);
    EXPECT_EQ(c.speed->text(), "220");
    EXPECT_TRUE(c.hold->isChecked());
    EXPECT_EQ(c.holdTurn->checkedId(), 1);
    EXPECT_EQ(c.holdLegKind->checkedId(), 1);
    EXPECT_TRUE(c.overfly->isChecked());
    EXPECT_EQ(c.searchKey[2]->text(), "niz");
    EXPECT_EQ(items(*c.searchResults[2]), searchItems);
    QTest::keyClick(c.name, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(d.entries().holdInbound, "300");
}

namespace {

// The row must exist: topLevelItem gives a null pointer outside the table, and it is used here
// without a check. Cells without a text appear as empty strings, so the result has one entry per
// column.
QStringList rowTexts(const QTreeWidget& table, int row)
{
    QStringList out;
    const QTreeWidgetItem* item = table.topLevelItem(row);
    for (int c = 0; c < table.columnCount(); ++c)
        out << item->text(c);
    return out;
}

// Clicks at the middle of the row, or at the middle of the table if that lies further left: a row
// 2000 pixels wide in a table of 600 has its centre at 1000, out of sight, and is clicked at 300.
void doubleClickRow(QTreeWidget& table, int row)
{
    const QRect rect = table.visualItemRect(table.topLevelItem(row));
    // A row wider than the table is clicked where it shows.
    const QPoint at(std::min(rect.center().x(), table.viewport()->width() / 2), rect.center().y());
    // A real double-click begins with a single one. Sending it first selects the row, so the
    // double-click acts on it as it would for a user.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Edits a point from the table to the file and back: a header row opens nothing, a point opens
// with its own name, OK changes the table and the file, and Cancel changes neither.
TEST_F(ProcedureManagerWindowTest, SidsTabShowsTheSelectedAirportAndEditsAPoint)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFPG");
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    ProcedurePage& t = w.sidsTab();
    ASSERT_GT(t.procedureList().count(), 0);
    EXPECT_EQ(t.procedureList().item(0)->text(), "MTD1A 27R");
    clickRow(t.procedureList(), "MTD1A 27R");
    QTreeWidget& table = t.pointTable();
    ASSERT_EQ(table.topLevelItemCount(), 8);
    EXPECT_TRUE(t.previewBox().isChecked());
    // The leg's computed end, and its altitude in the ALT CSTR column.
    EXPECT_EQ(rowTexts(table, 0),
              (QStringList{"27R", "RWY heading", "Yes", QString::fromUtf8("49°01'.3N"),
                           QString::fromUtf8("002°29'.0E"), "Max. 220 knots", "Min. 1200 ft"}));
    EXPECT_EQ(table.topLevelItem(4)->text(0), "->TRANS ABB");

    PointDialog& d = w.pointDialog();
    d.setTypeCount(4);        // as the STAR tab leaves it
    doubleClickRow(table, 4); // a header opens nothing
    EXPECT_FALSE(d.isVisible());
    // The point dialog is shared with the STAR tab, which sets four types. A double-click on this
    // tab sets five again, even on a row that opens no dialog.
    EXPECT_EQ(d.typeCount(), 5);

    doubleClickRow(table, 3); // MTD
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), "Edit SID Point");
    EXPECT_EQ(d.controls().name->text(), "MTD");
    d.controls().name->setText("MTDX");
    d.controls().ok->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(table.topLevelItem(3)->text(0), "MTDX");
    // The row stays current after the table has taken over the change, so the buttons still act on
    // the point just edited.
    EXPECT_EQ(table.currentItem(), table.topLevelItem(3));
    // The line break in front shows that the name begins its line, and that the file is written
    // with "\r\n" line ends.
    EXPECT_NE(bytes("LFPG.SID.txt").find("\r\nMTDX|OVFY|1|"), std::string::npos);

    // Cancel leaves the point and the file alone.
    const std::string before = bytes("LFPG.SID.txt");
    doubleClickRow(table, 3);
    d.controls().name->setText("OTHER");
    d.controls().cancel->click();
    EXPECT_EQ(bytes("LFPG.SID.txt"), before);
    EXPECT_TRUE(messages(w).isEmpty());
}

namespace {

// What a write of the file changes, even of the same bytes: its inode (a new
// file renamed over it), its hard links, its time.
std::tuple<ino_t, nlink_t, time_t, long> fileStamp(const fs::path& file)
{
    // Zeroed, so that a failed stat returns a stamp of zeros beside its failure and not chance
    // values. In the tuple the link count comes second, where a caller reads it with std::get<1>.
    struct stat s = {};
    EXPECT_EQ(::stat(file.c_str(), &s), 0) << file;
    return {s.st_ino, s.st_nlink, s.st_mtim.tv_sec, s.st_mtim.tv_nsec};
}

// The editor's own log lines while it lives, as the programs write them.
struct ProcedureLog
{
    // Starts with an empty list, because the lines are kept in one place shared by all objects of
    // this type. Two of them alive together would clear and mix each other's lines.
    ProcedureLog()
    {
        lines().clear();
        previous = qInstallMessageHandler(keep);
    }
    // The former handler goes back when the scope ends, also when an ASSERT leaves the test early.
    ~ProcedureLog() { qInstallMessageHandler(previous); }
    // Static because Qt takes a plain function pointer as its handler, which cannot carry an
    // object to write into.
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> l;
        return l;
    }
    // Keeps the lines of one category. Those of other categories are dropped and not handed to the
    // former handler, so they appear nowhere while an object of this type lives. The category can
    // be null, hence the check before the comparison.
    static void keep(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        if (context.category && QLatin1String(context.category) == "a320.procedures")
            lines().push_back(text::printableLogText(message).toStdString());
    }
    QtMessageHandler previous;
};

} // namespace

// Opens points whose file lines differ from what the dialog would write: an overlong name, more
// digits than shown, a runway point off its runway. OK without a change must leave such lines as
// they are, so the file is compared by its stamp and not by its text alone. Real changes follow at
// the end.
TEST_F(ProcedureManagerWindowTest, PointOkWithNothingChangedLeavesTheFileAlone)
{
    copySample();
    // A name no file line may be written with: OK refuses it only changed.
    write("LFMN.SID.txt", {"", "SID|04L|NIZ1N|", "NIZ|OVFY|1|43.770639|7.254389|CSTR|ALT|6000|MIN|",
                           "NIZ|HOLD|R|224|T|1.5|", "", "SID|04R|LONG1A|",
                           std::string(200, 'N') + "|OVFY|0|43.6|7.2|"});
    // More digits than the dialog shows, and a line no reader reads.
    write("LFMN.STAR.txt", {"", "STAR|NIZ1A|", "NIZ|OVFY|0|43.7706391234567891|7.254389|",
                            "NIZ|OVFY|1|43." + std::string(120, '7') + "|7.25|"});
    {
        // A runway point away from its runway's position (43.651712, 7.203957).
        std::ofstream out(folder / "LFMN.APPR.txt", std::ios::binary | std::ios::app);
        out << "\r\nAPPR|RNV04L|04L|RNAV|044|000|\r\nRW04L|RWY|OVFY|1|43.6517|7.204|\r\n";
    }
    // Second names for the same files. A save that renames a new file over the old one leaves the
    // link behind, so the file's link count drops from 2 to 1 and the stamp differs even if the
    // bytes are equal.
    fs::create_directory(folder / "links");
    for (const char* name : {"LFMN.SID.txt", "LFMN.STAR.txt", "LFMN.APPR.txt"})
        fs::create_hard_link(folder / name, folder / "links" / name);
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    ASSERT_EQ(messages(w).size(), 1); // the STAR file's line
    // The one expected message is closed and its box deleted, so that the checks in the loop below
    // can ask for no messages at all.
    for (QMessageBox* box : w.findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly))
        box->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(messages(w).isEmpty());

    struct Case
    {
        Tab tab;
        ProcedurePage& page;
        const char* file;
        const char* procedure;
        int row;
    };
    for (const Case& c : {Case{Tab::Sids, w.sidsTab(), "LFMN.SID.txt", "NIZ1N 04L", 0},
                          Case{Tab::Sids, w.sidsTab(), "LFMN.SID.txt", "LONG1A 04R", 0},
                          Case{Tab::Stars, w.starsTab(), "LFMN.STAR.txt", "NIZ1A", 0},
                          Case{Tab::Appr, w.apprTab(), "LFMN.APPR.txt", "ILS04L", 2}, // RW04L
                          Case{Tab::Appr, w.apprTab(), "LFMN.APPR.txt", "RNV04L", 0}}) {
        SCOPED_TRACE(std::string(c.file) + " " + c.procedure);
        w.tabs().setCurrentWidget(&w.tab(c.tab));
        clickRow(c.page.procedureList(), c.procedure);
        const auto before = fileStamp(folder / c.file);
        // The stamp can reveal a rewrite by the link count only while both names still point to
        // the same file, so this is checked before every case.
        ASSERT_EQ(std::get<1>(before), 2u);
        PointDialog& d = c.page.pointDialog();
        doubleClickRow(c.page.pointTable(), c.row);
        ASSERT_TRUE(d.isVisible());
        // Made after the dialog is open, so that it holds nothing but what OK itself writes to the
        // log.
        const ProcedureLog log;
        d.controls().ok->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(fileStamp(folder / c.file), before);
        EXPECT_TRUE(messages(w).isEmpty());
        EXPECT_EQ(log.lines(), std::vector<std::string>{});
    }

    // A change undone is no change; a change is saved.
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    clickRow(w.sidsTab().procedureList(), "NIZ1N 04L");
    PointDialog& d = w.pointDialog();
    // The pass that undoes its change comes first and must leave the stamp equal. The second pass
    // then starts from the untouched file and must change it, so the final comparison expects
    // exactly the value of `undone`.
    for (const bool undone : {true, false}) {
        SCOPED_TRACE(undone ? "undone" : "changed");
        const auto before = fileStamp(folder / "LFMN.SID.txt");
        doubleClickRow(w.sidsTab().pointTable(), 0);
        ASSERT_TRUE(d.isVisible());
        d.controls().overfly->click();
        if (undone) d.controls().overfly->click();
        d.controls().ok->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(fileStamp(folder / "LFMN.SID.txt") == before, undone);
    }
    // The overfly figure went from 1 to 0 while the rest of the line and the hold line below it
    // stayed as they were.
    EXPECT_NE(bytes("LFMN.SID.txt")
                  .find("\r\nNIZ|OVFY|0|43.770639|7.254389|CSTR|ALT|6000|MIN|\r\n"
                        "NIZ|HOLD|R|224|T|1.5|\r\n"),
              std::string::npos);
    // A runway point changed lies at its runway.
    w.tabs().setCurrentWidget(&w.tab(Tab::Appr));
    clickRow(w.apprTab().procedureList(), "RNV04L");
    doubleClickRow(w.apprTab().pointTable(), 0);
    PointDialog& a = w.approachPointDialog();
    ASSERT_TRUE(a.isVisible());
    a.controls().overfly->click();
    a.controls().ok->click();
    EXPECT_FALSE(a.isVisible());
    // The file had 43.6517 and 7.204 for this point. Once the point is changed and saved, the
    // runway's own 43.651712 and 7.203957 stand there.
    EXPECT_NE(bytes("LFMN.APPR.txt").find("\r\nRW04L|RWY|OVFY|0|43.651712|7.203957|\r\n"),
              std::string::npos);
    EXPECT_TRUE(messages(w).isEmpty());
}

// A point of a kind no reader knows opens as itself, not as the point opened
// before it: no type, empty boxes, and Enter writes nothing and says nothing.
TEST_F(ProcedureManagerWindowTest, APointOfNoKindOpensAsItselfAndItsOkWritesNothing)
{
    const std::string pigos = "PIGOS|OVFY|0|43.622222|7.371111|CSTR|ALT|5000|MIN|\r\n";
    for (const char* line : {"YTEST|ARC|", "YTEST|ARC|12|3.5|N|"}) {
        SCOPED_TRACE(line);
        // copySample cannot write over existing files, so the second pass needs an empty folder.
        // The links folder goes with it and is made again.
        fs::remove_all(folder);
        fs::create_directories(folder / "links");
        copySample();
        // The file is read, changed and written back as raw bytes, so its line ends stay as they
        // are and the later comparison of the whole text is exact. The new line follows PIGOS,
        // which makes it row 2 of the table.
        std::string star = bytes("LFMN.STAR.txt");
        const std::size_t after = star.find(pigos);
        ASSERT_NE(after, std::string::npos);
        star.insert(after + pigos.size(), std::string(line) + "\r\n");
        std::ofstream(folder / "LFMN.STAR.txt", std::ios::binary | std::ios::trunc) << star;
        fs::create_hard_link(folder / "LFMN.STAR.txt", folder / "links" / "LFMN.STAR.txt");

        ProcedureManagerWindow w(folder);
        w.show();
        w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
        clickRow(w.airportList(), "LFMN");
        w.tabs().setCurrentWidget(&w.tab(Tab::Stars));
        ProcedurePage& t = w.starsTab();
        clickRow(t.procedureList(), "NIZ1A");
        ASSERT_EQ(t.pointTable().topLevelItem(2)->text(0), "YTEST");
        const auto before = fileStamp(folder / "LFMN.STAR.txt");
        PointDialog& d = t.pointDialog();
        const PointDialog::Controls& c = d.controls();
        // Enter on PIGOS is an acceptance without a change as well, so the file must still carry
        // its old stamp after both rows.
        for (const int row : {1, 2}) { // PIGOS, then YTEST
            doubleClickRow(t.pointTable(), row);
            ASSERT_TRUE(d.isVisible());
            QTest::keyClick(c.name, Qt::Key_Return); // OK is the default button
            EXPECT_FALSE(d.isVisible());
        }
        EXPECT_EQ(c.name->text(), "YTEST");
        EXPECT_EQ(c.type->currentIndex(), -1);
        for (QGroupBox* panel : c.panels)
            EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(c.lat[0]->text(), "");
        EXPECT_EQ(c.lon[0]->text(), "");
        EXPECT_EQ(c.altitudeKind->checkedId(), 0);
        EXPECT_EQ(c.altitude->text(), "");
        EXPECT_EQ(fileStamp(folder / "LFMN.STAR.txt"), before);
        EXPECT_EQ(bytes("LFMN.STAR.txt"), star);
        EXPECT_TRUE(messages(w).isEmpty());
        EXPECT_TRUE(messages(d).isEmpty());
        EXPECT_EQ(t.pointTable().topLevelItem(2)->text(1), "");
    }
}

// The files are Latin-1: a log line carries a box's text as the box shows it,
// what is not printable escaped.
TEST_F(ProcedureManagerWindowTest, ALogLineCarriesTheTextOfItsBox)
{
    copySample();
    // 0xFC is the Latin-1 byte for ü. The window must turn it into the character, which the test
    // then looks for in the list from a UTF-8 literal.
    write("LFMN.STAR.txt", {"", "STAR|Z\xFCrich|", "NIZ|OVFY|0|43.770639|7.254389|"});
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    w.tabs().setCurrentWidget(&w.tab(Tab::Stars));
    clickRow(w.starsTab().procedureList(), QString::fromUtf8("Zürich"));
    const ProcedureLog log;
    w.starsTab().deleteProcedureButton().click();
    const std::string question = answer(w, QMessageBox::No).toStdString();
    EXPECT_EQ(question, "Delete the STAR Zürich with its points and transitions?");
    // The text is given as Latin-1 bytes with a bell character at its end. The box keeps that
    // character, while the log writes it as \x07 so that the line stays printable.
    ProcedureManagerWindow::showMessage(&w, "Z\xFCrich\a");
    EXPECT_EQ(messages(w).last().toStdString(), "Zürich\a");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"question: " + question, "answer No: " + question,
                                        "message: Zürich\\x07"}));
}

// Paths are the file system's bytes (UTF-8 here), the files' texts Latin-1:
// a box and its log line name a folder as the file system does.
TEST_F(ProcedureManagerWindowTest, AMessageNamesAFolderAsTheFileSystemNamesIt)
{
    copySample();
    const fs::path home = folder / "nav\xC3\xA9"; // navé
    fs::create_directory(home);
    // The new folder lies inside the one being emptied and cannot be moved into itself, so it is
    // passed over.
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path() != home) fs::rename(e.path(), home / e.path().filename());
    // A folder under the file's name is found when the window looks for the file, but it cannot be
    // read as one.
    for (const char* name : {"LFPG.SID.txt", "LFMN.STAR.txt"}) {
        fs::remove(home / name);
        fs::create_directory(home / name);
    }
    // This file can be read but not written, so the approach opens normally and the failure comes
    // with OK.
    fs::permissions(home / "LFMN.APPR.txt",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto path = [&](const char* name) { return (home / name).string(); };
    // In the order in which the window meets them: one SID file while the airports are listed, the
    // STAR file when LFMN is chosen, and the approach file at the save.
    const std::vector<std::string> said{
        "LFPG.SID.txt: " + path("LFPG.SID.txt") + " cannot be read",
        "LFMN.STAR.txt: " + path("LFMN.STAR.txt") + " cannot be read",
        "LFMN.APPR.txt could not be written: " + path("LFMN.APPR.txt") + " is not writable."};

    // Begins before the window is made, because the constructor already reports the first of the
    // three failures.
    const ProcedureLog log;
    ProcedureManagerWindow w(home);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    w.tabs().setCurrentWidget(&w.tab(Tab::Appr));
    clickRow(w.apprTab().procedureList(), "ILS04L");
    doubleClickRow(w.apprTab().pointTable(), 0);
    PointDialog& d = w.approachPointDialog();
    ASSERT_TRUE(d.isVisible());
    // Without a change OK would write nothing, and the third message would not appear.
    d.controls().overfly->click();
    d.controls().ok->click();

    const QStringList shown = messages(w);
    ASSERT_EQ(shown.size(), 3);
    for (std::size_t i = 0; i < said.size(); ++i) {
        SCOPED_TRACE(said[i]);
        const QString text = QString::fromUtf8(said[i]);
        // Compares the beginning alone, since a message may go on after the part that names the
        // file.
        EXPECT_EQ(shown[static_cast<int>(i)].left(text.size()).toStdString(), said[i]);
        const std::string line = "message: " + said[i];
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.starts_with(line); }));
    }
}

TEST_F(ProcedureManagerWindowTest, AReadFailureIsSaidOnceWhenTheAirportIsChosenAndItsTabsShown)
{
    copySample();
    // The line has 14 characters before the 120 digits and 6 after them, 140 in all as the message
    // says. 136 of these follow the first "|", beyond the 100 that a reader takes.
    const std::string tooLong = "NIZ|OVFY|1|43." + std::string(120, '7') + "|7.25|";
    for (const char* name : {"LFMN.SID.txt", "LFMN.STAR.txt"})
        write(name, {"", "SID|04L|NIZ1N|", "STAR|NIZ1N|", tooLong});
    ProcedureManagerWindow w(folder);
    w.show();
    const auto said = [&w] { return messages(w).join("\n").toStdString(); };
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    const std::string why = ", line 4: a line of 140 characters is longer than a reader reads (100 "
                            "characters after its first \"|\"); its point is left out";
    const std::string once = "LFMN.SID.txt" + why + "\nLFMN.STAR.txt" + why;
    EXPECT_EQ(said(), once);
    // Visits the three tabs and returns to the first. Showing a page may look at its file again,
    // but an unchanged file must not bring its message a second time.
    for (Tab t : {Tab::Sids, Tab::Stars, Tab::Appr, Tab::Sids})
        w.tabs().setCurrentWidget(&w.tab(t));
    EXPECT_EQ(said(), once);

    // Changed on disk, the file is another: its failure is said again.
    write("LFMN.SID.txt", {"", "SID|04L|NIZ1N|", "D045A|OVFY|0|43.6|7.2|", tooLong});
    // The SID page is the current one after the loop, and choosing it again would change nothing.
    // Leaving it first makes it be shown anew, which is when the changed file is noticed.
    w.tabs().setCurrentWidget(&w.tab(Tab::Stars));
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    EXPECT_EQ(said(), once + "\nLFMN.SID.txt" + why);
}

// The separate values are all within their ranges, but together they make a line that is too long.
// OK has to refuse the line as a whole, name a box to shorten, and leave both the file and the
// typed digits alone.
TEST_F(ProcedureManagerWindowTest, PointOkRefusesALineTheFileCannotCarryAndKeepsWhatWasTyped)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    ProcedurePage& t = w.sidsTab();
    clickRow(t.procedureList(), "NIZ1N 04L");
    const std::string before = bytes("LFMN.SID.txt");
    PointDialog& d = w.pointDialog();
    const PointDialog::Controls& c = d.controls();
    doubleClickRow(t.pointTable(), 1); // D045A
    ASSERT_TRUE(d.isVisible());
    c.radialDistanceRadial->setText("360");
    // Typed with 18 decimals. The saved line further down has 12 of them, so the figures are
    // shortened on writing, and even so the first attempt does not fit.
    c.radialDistanceDistance->setText("998.123456789012345678");
    c.lat[1]->setText("-89.123456789012345678");
    c.lon[1]->setText("-179.123456789012345678");
    c.speedKind->button(ConstraintAt)->click();
    c.speed->setText("250");
    c.altitudeKind->button(ConstraintAt)->click();
    c.altitude->setText("39999");
    c.ok->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages(d).last(),
              "Reference point Longitude: '-179.123456789012345678' makes the point's line longer "
              "than a procedure file line may be (100 characters after its first \"|\"); shorten "
              "it or another box.");
    EXPECT_EQ(c.radialDistanceDistance->text(), "998.123456789012345678");
    EXPECT_EQ(c.lon[1]->text(), "-179.123456789012345678");
    EXPECT_EQ(bytes("LFMN.SID.txt"), before);

    // Two shorter coordinates free enough room, so the same distance is accepted without being
    // typed again.
    c.lat[1]->setText("-89.12");
    c.lon[1]->setText("-179.12");
    c.ok->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_NE(bytes("LFMN.SID.txt").find("D045A|RDLDME|360|998.123456789012|-89.12|-179.12|"),
              std::string::npos);
    EXPECT_EQ(messages(w).size(), 0);
}

// A name of 1048576 characters is read from the file, but the edit gets a shortened one. The test
// makes sure that the real length decides: the untouched point is accepted, and a changed one is
// refused with its true number of characters.
TEST_F(ProcedureManagerWindowTest, PointOkRefusesANameShownCutByItsOwnLength)
{
    copySample();
    write("LFMN.SID.txt", {"", "SID|04L|NIZ1N|", std::string(1 << 20, 'A') + "|OVFY|0|43.6|7.2|"});
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    clickRow(w.sidsTab().procedureList(), "NIZ1N 04L");
    PointDialog& d = w.pointDialog();
    // The name's column is wider than the table: the row is chosen as a
    // double-click would.
    QTreeWidget& table = w.sidsTab().pointTable();
    table.setCurrentItem(table.topLevelItem(0));
    w.sidsTab().editSelectedPoint();
    ASSERT_TRUE(d.isVisible());
    // What the edit shows is well short of the name itself, so a check of the edit's text alone
    // would give the wrong length in the message.
    EXPECT_EQ(d.controls().name->text().size(), 124);
    const std::string before = bytes("LFMN.SID.txt");
    d.controls().ok->click(); // the point as it stands
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(messages(d).isEmpty());
    w.sidsTab().editSelectedPoint();
    ASSERT_TRUE(d.isVisible());
    // With a change the line would have to be written, and only then does the length of the name
    // matter.
    d.controls().overfly->click();
    d.controls().ok->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages(d).last().toStdString(),
              "'AAAAAAAAAAAAAAAAAAAA...' (1048576 characters) cannot name a point: a procedure "
              "file line holds at most 100 characters before its first \"|\".");
    d.controls().cancel->click();
    EXPECT_EQ(bytes("LFMN.SID.txt"), before);
}

// Goes through the buttons of the page, first without the selection they need and then with it.
// The messages are not closed, so they pile up in the window: one, then three more, then four
// more. The mid() calls skip those already checked, and an extra message would shift them.
TEST_F(ProcedureManagerWindowTest, SidsTabButtonsAddAndDelete)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    ProcedurePage& t = w.sidsTab();
    t.addProcedureButton().click(); // no airport
    EXPECT_FALSE(w.newSidDialog().isVisible());
    EXPECT_EQ(messages(w), QStringList{"Select an airport first."});

    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    const int count = t.procedureList().count();
    const std::string before = bytes("LFMN.SID.txt");
    t.addTransitionButton().click(); // no SID selected
    EXPECT_FALSE(w.newSidTransitionDialog().isVisible());
    t.addPointButton().click();
    t.deleteProcedureButton().click();
    // Skips the message about the missing airport. Adding a transition, adding a point and
    // deleting all need a chosen SID and say so in the same words.
    EXPECT_EQ(messages(w).mid(1),
              (QStringList{"Select a SID first.", "Select a SID first.", "Select a SID first."}));
    EXPECT_EQ(bytes("LFMN.SID.txt"), before);

    // Cancel writes nothing (a rewrite would split the hard link) and says nothing.
    fs::create_hard_link(folder / "LFMN.SID.txt", folder / "link.txt");
    t.addProcedureButton().click();
    NewSidDialog& add = w.newSidDialog();
    ASSERT_TRUE(add.isVisible());
    add.cancelButton().click();
    EXPECT_FALSE(add.isVisible());
    EXPECT_EQ(fs::hard_link_count(folder / "LFMN.SID.txt"), 2u);
    EXPECT_EQ(messages(w).size(), 4);
    EXPECT_EQ(t.procedureList().count(), count);

    t.addProcedureButton().click();
    ASSERT_TRUE(add.isVisible());
    add.nameEdit().setText("TEST1A");
    add.runwayCombo().setCurrentIndex(1);
    add.okButton().click();
    ASSERT_EQ(t.procedureList().count(), count + 1);
    EXPECT_EQ(t.procedureList().item(count)->text(), "TEST1A 04R");

    clickRow(t.procedureList(), "TEST1A 04R");
    // A new SID comes with one point in row 0, so the row that stands for the missing transitions
    // is row 1.
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "NO TRANS");
    t.addTransitionButton().click();
    NameDialog& name = w.newSidTransitionDialog();
    ASSERT_TRUE(name.isVisible());
    name.nameEdit().setText("VEVAR");
    name.okButton().click();
    // The header takes the place of "NO TRANS", and the transition starts with a point of its own
    // in row 2.
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "->TRANS VEVAR");
    t.pointTable().setCurrentItem(nullptr);
    t.addPointButton().click(); // the transition has a point: it gets the new one
    ASSERT_EQ(t.pointTable().topLevelItemCount(), 4);
    EXPECT_EQ(t.pointTable().topLevelItem(3)->text(0), "NEW POINT");

    // Buttons that need a row say so when none is selected.
    t.deletePointButton().click();
    t.upButton().click();
    t.downButton().click();
    t.deleteTransitionButton().click();
    EXPECT_EQ(messages(w).mid(4),
              (QStringList{"Select a point first.", "Select a point first.",
                           "Select a point first.", "Select a transition first."}));
    // Row 2 is the transition's first point. Moving it down exchanges it with the new point in row
    // 3, and the selection has to move along, since the next button works on the selected row.
    t.pointTable().setCurrentItem(t.pointTable().topLevelItem(2));
    t.downButton().click();
    EXPECT_EQ(t.pointTable().topLevelItem(3)->text(0), "NEW");
    EXPECT_EQ(t.pointTable().currentItem(), t.pointTable().topLevelItem(3));
    t.deleteTransitionButton().click();
    // A point of the transition is selected, not its header. That is enough for the page to know
    // which transition is meant.
    EXPECT_EQ(answer(w, QMessageBox::No),
              "Delete the transition VEVAR of TEST1A 04R with its points?");
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "->TRANS VEVAR");
    t.deleteTransitionButton().click();
    answer(w, QMessageBox::Yes);
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "NO TRANS");

    t.deleteProcedureButton().click();
    EXPECT_EQ(answer(w, QMessageBox::No),
              "Delete the SID TEST1A 04R with its points and transitions?");
    EXPECT_NE(bytes("LFMN.SID.txt").find("TEST1A"), std::string::npos);
    t.deleteProcedureButton().click();
    // The wording was checked with the answer No, so it is not compared again. answer() still
    // fails the test if no question is open.
    answer(w, QMessageBox::Yes);
    EXPECT_EQ(t.procedureList().count(), count);
    EXPECT_EQ(bytes("LFMN.SID.txt").find("TEST1A"), std::string::npos);
}

// The SID and STAR tabs share their kind of page and the point dialog. This checks what sets the
// STAR tab apart: names without a runway, one naming dialog for STARs and transitions, and a point
// dialog without the runway heading. At the end the SID tab must get that type back.
TEST_F(ProcedureManagerWindowTest, StarsTabDiffersFromTheSidsTabWhereItShould)
{
    copySample();
    {
        // A runway-heading point, which no STAR dialog can make, from a file.
        std::ofstream out(folder / "LFMN.STAR.txt", std::ios::binary | std::ios::app);
        out << "\r\nSTAR|RWY1A|\r\n04L|RWYHDG|1500|OVFY|0|\r\n";
    }
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    w.tabs().setCurrentWidget(&w.tab(Tab::Stars));
    ProcedurePage& t = w.starsTab();
    const int count = t.procedureList().count();
    ASSERT_GT(count, 1);
    EXPECT_EQ(t.procedureList().item(0)->text(), "NIZ1A"); // names alone
    EXPECT_EQ(t.addProcedureButton().text(), "Add STAR");
    EXPECT_EQ(t.deleteTransitionButton().text(), "Delete STAR transition");
    clickRow(t.procedureList(), "NIZ1A");
    EXPECT_TRUE(t.previewBox().isChecked()); // a new airport shows all its STARs

    // Add STAR presets its name; the new STAR comes last, unselected.
    NameDialog& name = w.newStarDialog();
    name.nameEdit().setText("left over");
    t.addProcedureButton().click();
    ASSERT_TRUE(name.isVisible());
    EXPECT_EQ(name.windowTitle(), "Add STAR");
    EXPECT_EQ(name.nameEdit().text(), "STAR name");
    name.nameEdit().setText("TEST1A");
    name.okButton().click();
    ASSERT_EQ(t.procedureList().count(), count + 1);
    EXPECT_EQ(t.procedureList().item(count)->text(), "TEST1A");
    // Adding does not move the selection, so the new STAR has to be clicked before its points can
    // be seen.
    EXPECT_EQ(t.procedureList().currentRow(), 0);
    clickRow(t.procedureList(), "TEST1A");
    ASSERT_EQ(t.pointTable().topLevelItemCount(), 2);
    EXPECT_EQ(t.pointTable().topLevelItem(0)->text(0), "NEW");
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "NO TRANS");

    // Add STAR transition does not preset: the edit holds the last name.
    t.addTransitionButton().click();
    ASSERT_TRUE(name.isVisible());
    EXPECT_EQ(name.windowTitle(), "Add STAR Transition");
    // The same dialog served for the STAR's own name just before, which is why its text is still
    // there.
    EXPECT_EQ(name.nameEdit().text(), "TEST1A");
    name.okButton().click();
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "->TRANS TEST1A");

    PointDialog& d = w.pointDialog();
    doubleClickRow(t.pointTable(), 2); // a transition point
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), "Edit STAR Point");
    EXPECT_EQ(d.controls().type->count(), 4);
    d.controls().cancel->click();

    // The runway-heading point opens with no type and no panel; OK waits for a type.
    clickRow(t.procedureList(), "RWY1A");
    doubleClickRow(t.pointTable(), 0);
    ASSERT_TRUE(d.isVisible());
    // The heading type is not among the four that a STAR point is offered, so the combo box cannot
    // show it and stays without a choice.
    EXPECT_EQ(d.controls().type->currentIndex(), -1);
    for (const QGroupBox* panel : d.controls().panels)
        EXPECT_FALSE(panel->isVisible());
    d.controls().ok->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages(d).last(), "Type: choose the point's type.");
    d.controls().type->setCurrentIndex(PointTypeLatLon);
    d.controls().lat[0]->setText("43.6");
    d.controls().lon[0]->setText("7.2");
    d.controls().ok->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(t.pointTable().topLevelItem(0)->text(1), "Normal");
    // Looks for the header together with the point, so that the changed line is known to stand in
    // its old place, directly below its own STAR.
    EXPECT_NE(bytes("LFMN.STAR.txt").find("STAR|RWY1A|\r\n04L|OVFY|0|43.6|7.2|"),
              std::string::npos);

    // The SID tab's double-click offers "RWY HDG" again.
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    ProcedurePage& sids = w.sidsTab();
    ASSERT_GT(sids.procedureList().count(), 0);
    clickRow(sids.procedureList(), sids.procedureList().item(0)->text());
    doubleClickRow(sids.pointTable(), 0);
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), "Edit SID Point");
    ASSERT_EQ(d.controls().type->count(), 5);
    EXPECT_EQ(d.controls().type->itemText(4), "RWY HDG");
    d.controls().cancel->click();
    EXPECT_TRUE(messages(w).isEmpty());
}

// The approach dialog has five types for a point of a VIA and six for one on the main route. The
// rows are opened in the order VIA, runway, main route and header, so the number has to change
// both ways between them.
TEST_F(ProcedureManagerWindowTest, ApprTabOffersTheRunwayTypeOnTheMainRouteOnly)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    w.tabs().setCurrentWidget(&w.tab(Tab::Appr));
    ProcedurePage& t = w.apprTab();
    ASSERT_GT(t.procedureList().count(), 0);
    EXPECT_EQ(t.procedureList().item(0)->text(), "ILS04L"); // names alone
    EXPECT_EQ(t.addTransitionButton().text(), "Add APPR VIA");
    clickRow(t.procedureList(), "ILS04L");
    EXPECT_TRUE(t.previewBox().isChecked());
    QTreeWidget& table = t.pointTable();
    // MN226, D4AZR, RW04L, 04L, MN042, then the VIA MN224 with MN510.
    ASSERT_EQ(table.topLevelItemCount(), 7);
    EXPECT_EQ(rowTexts(table, 2).mid(0, 3), (QStringList{"RW04L", "RWY", "Yes"}));
    EXPECT_EQ(table.topLevelItem(5)->text(0), "->VIA MN224");

    PointDialog& d = w.approachPointDialog();
    doubleClickRow(table, 6); // a VIA point: five types
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), "Edit APPR VIA Point");
    EXPECT_EQ(d.controls().type->count(), 5);
    d.controls().cancel->click();

    doubleClickRow(table, 2); // the runway point: six types, "RWY" chosen, no panel
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), "Edit APPR Point");
    ASSERT_EQ(d.controls().type->count(), 6);
    EXPECT_EQ(d.controls().type->currentText(), "RWY");
    for (const QGroupBox* panel : d.controls().panels)
        EXPECT_FALSE(panel->isVisible());
    d.controls().cancel->click();

    // A main-route point made a runway point takes the threshold of the
    // approach's runway; OK needs only its name.
    doubleClickRow(table, 0);
    ASSERT_TRUE(d.isVisible());
    d.controls().type->setCurrentIndex(PointTypeRunway);
    d.controls().name->setText("RW04");
    d.controls().ok->click();
    EXPECT_FALSE(d.isVisible());
    // The table writes the runway's position in minutes: 0.651712 * 60 is 39.10, shown as 39'.1,
    // and 0.203957 * 60 is 12.24, shown as 12'.2.
    EXPECT_EQ(rowTexts(table, 0).mid(0, 5),
              (QStringList{"RW04", "RWY", "No", QString::fromUtf8("43°39'.1N"),
                           QString::fromUtf8("007°12'.2E")}));
    EXPECT_NE(bytes("LFMN.APPR.txt").find("\r\nRW04|RWY|OVFY|0|43.651712|7.203957|\r\n"),
              std::string::npos);

    // A double-click that opens nothing still takes "RWY" away.
    doubleClickRow(table, 5);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.typeCount(), 5);
    EXPECT_TRUE(messages(w).isEmpty());
    EXPECT_TRUE(messages(d).isEmpty());
}

// Adds an approach and a VIA and deletes both again. The VIA uses the naming dialog of the STAR
// tab, so the test writes left-over words into it and checks that the page puts its own title and
// text in their place.
TEST_F(ProcedureManagerWindowTest, ApprTabAddsAnApproachAndAVia)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Appr));
    ProcedurePage& t = w.apprTab();
    t.addProcedureButton().click(); // no airport
    EXPECT_FALSE(w.newApproachDialog().isVisible());

    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    w.tabs().setCurrentWidget(&w.tab(Tab::Appr));
    const int count = t.procedureList().count();
    t.addTransitionButton().click(); // no approach selected
    EXPECT_FALSE(w.newStarDialog().isVisible());
    EXPECT_EQ(messages(w), (QStringList{"Select an airport first.", "Select an approach first."}));

    NewApproachDialog& add = w.newApproachDialog();
    t.addProcedureButton().click();
    ASSERT_TRUE(add.isVisible());
    EXPECT_EQ(add.nameEdit().text(), "APPR name");
    add.nameEdit().setText("ILS04X");
    add.runwayCombo().setCurrentIndex(0); // 04L, with an ILS
    ASSERT_GT(add.kindCombo().count(), 0);
    EXPECT_EQ(add.kindCombo().itemText(0), "ILS");
    add.kindCombo().setCurrentIndex(0);
    add.okButton().click();
    EXPECT_FALSE(add.isVisible());
    ASSERT_EQ(t.procedureList().count(), count + 1);
    EXPECT_EQ(t.procedureList().item(count)->text(), "ILS04X");
    // Frequency and course were left empty and are written as empty fields. The first point is
    // named NEW and lies at 0 / 0 until it is edited.
    EXPECT_NE(bytes("LFMN.APPR.txt").find("\r\nAPPR|ILS04X|04L||||\r\nNEW|OVFY|0|0|0|\r\n"),
              std::string::npos);

    clickRow(t.procedureList(), "ILS04X");
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "NO VIA");
    NameDialog& name = w.newStarDialog();
    t.addTransitionButton().click();
    ASSERT_TRUE(name.isVisible());
    EXPECT_EQ(name.windowTitle(), "Add APPR VIA");
    EXPECT_EQ(name.nameEdit().text(), "VIA name"); // its own words, not the STAR dialog's
    name.nameEdit().setText("MN224");
    name.okButton().click();
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "->VIA MN224");
    EXPECT_EQ(t.pointTable().topLevelItem(2)->text(0), "NEW");

    // The header row of the VIA is selected here. Like one of its points, it tells the page which
    // VIA to delete.
    t.pointTable().setCurrentItem(t.pointTable().topLevelItem(1));
    t.deleteTransitionButton().click();
    EXPECT_EQ(answer(w, QMessageBox::Yes), "Delete the VIA MN224 of ILS04X with its points?");
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "NO VIA");
    // As Add STAR takes "STAR name", Enter takes the words shown.
    name.nameEdit().setText("left over");
    t.addTransitionButton().click();
    ASSERT_TRUE(name.isVisible());
    EXPECT_EQ(name.nameEdit().text(), "VIA name");
    QTest::keyClick(&name.nameEdit(), Qt::Key_Return);
    EXPECT_FALSE(name.isVisible());
    // "->VIA " is the table's own prefix and "VIA name" the name that was accepted, so the word
    // appears twice. The file line below has the name alone.
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "->VIA VIA name");
    EXPECT_NE(bytes("LFMN.APPR.txt").find("\r\nTRANS|VIA name|\r\nNEW|OVFY|0|0|0|\r\n"),
              std::string::npos);
    t.deleteProcedureButton().click();
    EXPECT_EQ(answer(w, QMessageBox::Yes), "Delete the approach ILS04X with its points and VIAs?");
    EXPECT_EQ(t.procedureList().count(), count);
    EXPECT_EQ(bytes("LFMN.APPR.txt").find("ILS04X"), std::string::npos);
    EXPECT_EQ(messages(w).size(), 2); // nothing more
}

namespace {

// A single click at the middle of the row. Unlike doubleClickRow it does not move the point into
// view, so it suits rows whose middle lies within the table.
void clickTableRow(QTreeWidget& table, int row)
{
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                      table.visualItemRect(table.topLevelItem(row)).center());
}

} // namespace

// A procedure tab of LFMN in an active window, as a user reaches it: the
// airport clicked on the Airports tab, then the tab's own page.
class ProcedureTabWindowTest : public ProcedureManagerWindowTest
{
protected:
    // The window has to be active before a widget in it can have the focus, which the tests of
    // this fixture check. The airport is clicked before the page is opened, so the page is filled
    // when it appears. The function returns a reference, so it cannot use ASSERT and goes on after
    // a failed activation. A tab other than Sids and Stars gives the approach page.
    ProcedurePage& open(ProcedureManagerWindow& w, Tab which)
    {
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
        clickRow(w.airportList(), "LFMN");
        w.tabs().setCurrentWidget(&w.tab(which));
        return which == Tab::Sids ? w.sidsTab() : which == Tab::Stars ? w.starsTab() : w.apprTab();
    }
};

// Selects a row in one procedure and then clicks another. If the old row number survived, the
// buttons would act on a point of the new procedure that the user never chose, so the model, the
// table and the file are all checked.
TEST_F(ProcedureTabWindowTest, AnotherProcedureClickedLeavesNoRowForTheButtons)
{
    struct Case
    {
        Tab tab;
        const char* file;
        const char* first;
        int row;
        const char* second;
        const char* pointLine; // the second procedure's point at the same row
    };
    for (const Case& c :
         {Case{Tab::Sids, "LFMN.SID.txt", "NIZ1N 04L", 2, "KOLON1S 22R",
               "\r\nKOLON|OVFY|0|43.721944|6.953333|CSTR|ALT|5000|MIN|\r\nTRANS|AGEVU|"},
          Case{Tab::Stars, "LFMN.STAR.txt", "NIZ1A", 2, "MUS1A",
               "\r\nMN224|OVFY|0|43.502333|7.166472|CSTR|SPD|220|MAX|ALT|3000|MIN|\r\nTRANS|STP|"},
          Case{Tab::Appr, "LFMN.APPR.txt", "ILS04L", 2, "NDB04R",
               "\r\nRW04R|RWY|OVFY|1|43.646585|7.20258|\r\n"}}) {
        SCOPED_TRACE(c.file);
        fs::remove_all(folder);
        fs::create_directories(folder);
        copySample();
        ProcedureManagerWindow w(folder);
        ProcedurePage& t = open(w, c.tab);
        QListWidget& list = t.procedureList();
        QTreeWidget& table = t.pointTable();
        // The list takes the focus with the page, and still nothing is selected.
        EXPECT_EQ(QApplication::focusWidget(), &list);
        EXPECT_TRUE(list.selectedItems().isEmpty());
        EXPECT_EQ(t.model().selectedProcedure(), -1);
        EXPECT_EQ(table.topLevelItemCount(), 0);

        clickRow(list, c.first);
        clickTableRow(table, c.row);
        EXPECT_EQ(t.model().selectedRow(), c.row);
        clickRow(list, c.second);
        EXPECT_EQ(t.model().selectedRow(), -1);
        EXPECT_TRUE(table.selectedItems().isEmpty());
        EXPECT_EQ(table.currentItem(), nullptr);

        const std::string before = bytes(c.file);
        // Proves that the second procedure does have a point where the old row was. A button that
        // still used the row would change the file, and the comparison at the end would show it.
        ASSERT_NE(before.find(c.pointLine), std::string::npos);
        t.deletePointButton().click();
        EXPECT_EQ(messages(w), QStringList{"Select a point first."});
        for (QPushButton* b : {&t.upButton(), &t.downButton(), &t.deleteTransitionButton()})
            b->click();
        EXPECT_EQ(bytes(c.file), before);
    }
}

// Draws the table and counts pixels, because many styles paint a selected row in a paler colour
// once the focus is elsewhere. The row must have the active highlight colours in both cases, as
// the list takes the focus away while the buttons still work on the row.
TEST_F(ProcedureTabWindowTest, SelectedRowReadsAsSelectedWithOrWithoutFocus)
{
    copySample();
    ProcedureManagerWindow w(folder);
    ProcedurePage& t = open(w, Tab::Sids);
    clickRow(t.procedureList(), "NIZ1N 04L");
    QTreeWidget& table = t.pointTable();
    clickTableRow(table, 2);
    ASSERT_EQ(table.selectedItems().size(), 1);

    const QPalette palette = table.palette();
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    const QColor text = palette.color(QPalette::Active, QPalette::HighlightedText);
    // With equal colours the counts below could not tell the letters from the fill.
    ASSERT_NE(highlight, text);
    // Adds the differences of red, green and blue and takes less than 60 as the same colour. A
    // pixel 19 off in each channel gives 57 and passes; 20 off gives 60 and does not. This leaves
    // room for the soft edges of the letters.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <
               60;
    };
    for (QWidget* focus :
         {static_cast<QWidget*>(&table), static_cast<QWidget*>(&t.procedureList())}) {
        SCOPED_TRACE(focus == &table ? "table focused" : "list focused");
        focus->setFocus();
        // Positions in the image are used as viewport positions below, which holds while one pixel
        // of the image is one unit of the widget.
        const QImage image = table.viewport()->grab().toImage();
        // The name cell of the selected row: its fill, and its text drawn in
        // the highlighted-text colour on it.
        const QRect cell = table.visualRect(table.model()->index(2, 0)).adjusted(2, 2, -2, -2);
        int fill = 0, letters = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A bool adds 0 or 1, so each counter ends as a number of pixels. The fill must
                // cover more than half of the cell, while a handful of letter pixels is enough to
                // show that the text is drawn.
                fill += near(c, highlight);
                letters += near(c, text);
            }
        const int area = cell.width() * cell.height();
        EXPECT_GT(fill, area / 2);
        EXPECT_GT(letters, 5);
    }
    // A row that is not selected keeps the base colour.
    const QImage image = table.viewport()->grab().toImage();
    const QRect other = table.visualRect(table.model()->index(1, 0));
    // The pixel is taken a third of the width to the right of the middle, five sixths of the way
    // across, to keep clear of the name written at the left.
    EXPECT_EQ(image.pixelColor(other.center() + QPoint(other.width() / 3, 0)),
              table.palette().color(QPalette::Base));
}

namespace {

// Counts whole lines, however many nodes they have. A route drawn through five points counts once.
std::size_t countLines(const PreviewDrawing& d, PreviewLayer layer)
{
    std::size_t n = 0;
    for (const PreviewLine& l : d.lines)
        n += l.layer == layer;
    return n;
}

// The pixel a map position falls on: the camera's target at the centre,
// 37.8 pixels per unit, y up.
QPoint pixelOf(const scene::Vec3f& at, QSize size)
{
    // Works out to 37.795 pixels for one map unit. In an image of 800 by 600 the position (1, 1)
    // falls on 400 + 37.8 and 300 - 37.8, rounded to the pixel (438, 262). The z of the position
    // plays no part.
    const double ppu = 50 * 2 * (96 / 25.4) / 10;
    return {static_cast<int>(std::lround(size.width() / 2.0 + at.x * ppu)),
            static_cast<int>(std::lround(size.height() / 2.0 - at.y * ppu))};
}

scene::Vec3f midpoint(const scene::Vec3f& a, const scene::Vec3f& b)
{
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
}

} // namespace

// Before an airport is chosen the drawing is empty and the scene holds its fixed nodes alone.
// Seven children are the base that a later test adds the drawn lines and labels to.
TEST_F(ProcedureManagerWindowTest, PreviewStartsWithTheWhitePlaneAlone)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    PreviewTab& p = w.previewTab();
    EXPECT_TRUE(p.drawing().lines.empty());
    EXPECT_TRUE(p.drawing().labels.empty());
    const scene::Node* root = p.scene().find("GLDummyCube1");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->childCount(), 7u); // the plane and the six line templates
    EXPECT_NEAR(p.viewer().camera().pixelsPerUnit(), 37.8, 0.01);
    EXPECT_EQ(p.viewer().parentWidget(), &w.tab(Tab::Preview));

    const QImage image = p.viewer().renderToImage({400, 300});
    // Two opposite corners and the centre are enough to see that the white plane fills the picture
    // and that no line template is drawn.
    for (const QPoint at : {QPoint(0, 0), QPoint(200, 150), QPoint(399, 299)})
        EXPECT_EQ(image.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
}

// Checks when the map is rebuilt. A tick on a procedure page waits until the Preview tab is shown,
// the map's own menu and buttons act at once, and a reload of the airport list resets the view.
TEST_F(ProcedureManagerWindowTest, PreviewDrawsTheChosenAirportAndFollowsItsSwitches)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    PreviewTab& p = w.previewTab();
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFPG");
    w.tabs().setCurrentWidget(&w.tab(Tab::Preview));
    // Every procedure of a newly chosen airport is shown.
    EXPECT_EQ(countLines(p.drawing(), PreviewLayer::Runway), 8u);
    const std::size_t sids = w.manager().Procedures.SidRoutes.size();
    ASSERT_GT(sids, 1u);
    EXPECT_EQ(countLines(p.drawing(), PreviewLayer::SidMain), sids);
    EXPECT_GT(countLines(p.drawing(), PreviewLayer::StarMain), 0u);
    EXPECT_GT(countLines(p.drawing(), PreviewLayer::ApprMain), 0u);
    // Each line and each label is one node beside the seven fixed ones, so nodes left over from an
    // earlier drawing would raise the number.
    EXPECT_EQ(p.scene().find("GLDummyCube1")->childCount(),
              7 + p.drawing().lines.size() + p.drawing().labels.size());

    // "View in Preview tab" sets the flag; the map shows it at its next showing.
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    ProcedurePage& t = w.sidsTab();
    clickRow(t.procedureList(), "MTD1A 27R");
    ASSERT_TRUE(t.previewBox().isChecked());
    t.previewBox().click();
    EXPECT_FALSE(w.manager().Procedures.SidRoutes[0].Preview);
    // The flag has changed already, but the drawing still has the old number of lines, as its tab
    // has not been shown since.
    EXPECT_EQ(countLines(p.drawing(), PreviewLayer::SidMain), sids);
    w.tabs().setCurrentWidget(&w.tab(Tab::Preview));
    EXPECT_EQ(countLines(p.drawing(), PreviewLayer::SidMain), sids - 1);

    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    t.previewAllBox().click(); // ticks it: every SID shown
    EXPECT_TRUE(t.previewBox().isChecked());
    t.previewAllBox().click();
    EXPECT_FALSE(t.previewBox().isChecked());
    w.tabs().setCurrentWidget(&w.tab(Tab::Preview));
    EXPECT_EQ(countLines(p.drawing(), PreviewLayer::SidMain), 0u);

    // The menu's switches and the buttons rebuild at once.
    const std::size_t stars = countLines(p.drawing(), PreviewLayer::StarMain);
    EXPECT_EQ(p.popupMenu().actions().size(), 4);
    p.showStarsAction().trigger();
    EXPECT_FALSE(p.showStarsAction().isChecked());
    EXPECT_EQ(countLines(p.drawing(), PreviewLayer::StarMain), 0u);
    EXPECT_EQ(countLines(p.drawing(), PreviewLayer::StarTrans), 0u);
    p.showStarsAction().trigger();
    EXPECT_EQ(countLines(p.drawing(), PreviewLayer::StarMain), stars);

    // Copied by value, since the buttons below build a new drawing and the old nodes go with the
    // old one.
    const scene::Vec3f before = p.drawing().lines[0].nodes[0];
    p.zoomInButton().click();
    p.rightButton().click();
    EXPECT_EQ(w.manager().PreviewMap.PreviewScale, 1.5L);
    // The pan is taken off before the zoom is applied. A node at x = 2 moves to 1.5 * (2 - 0.5) =
    // 2.25.
    EXPECT_NEAR(p.drawing().lines[0].nodes[0].x, 1.5 * (before.x - 0.5), 1e-4);
    p.resetScreenAction().trigger();
    EXPECT_EQ(p.drawing().lines[0].nodes[0], before);

    // A reload of the airport list resets zoom and pans; Add Airport's Cancel
    // reloads nothing.
    p.zoomOutButton().click();
    p.upButton().click();
    const long double zoomed = w.manager().PreviewMap.PreviewScale;
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    AddAirportDialog& add = w.addAirportDialog();
    w.addAirportButton().click();
    add.reject();
    // Cancel must leave the zoom as it is, so it is compared with the value after the zoom button
    // and not with 1.
    EXPECT_EQ(w.manager().PreviewMap.PreviewScale, zoomed);
    w.addAirportButton().click();
    add.codeEdit().setText("LFML");
    clickRow(add.codeList(), "LFML");
    add.okButton().click();
    EXPECT_FALSE(add.isVisible());
    // The accepted airport makes the list load again, and with it the zoom returns to 1 and the
    // pan to 0.
    EXPECT_EQ(w.manager().PreviewMap.PreviewScale, 1.0L);
    EXPECT_EQ(w.manager().PreviewMap.PreviewPanY, 0);
    EXPECT_TRUE(messages(w).isEmpty());
}

// Cuts the map down to one SID and the runways, renders it and looks at single pixels. Their
// places are computed with pixelOf from the nodes of the drawing, so the test fails if the
// drawing, the camera or the line colours stop agreeing.
TEST_F(ProcedureManagerWindowTest, PreviewRendersARouteAndARunwayWhereTheCameraPutsThem)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFPG");
    // One SID shown.
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    ProcedurePage& t = w.sidsTab();
    // The first click ticks the box and shows every SID, the second clears it and hides them all.
    // The click on the box of MTD1A further down then brings back that one alone.
    t.previewAllBox().click();
    t.previewAllBox().click();
    clickRow(t.procedureList(), "MTD1A 27R");
    t.previewBox().click();
    PreviewTab& p = w.previewTab();
    // STARs and approaches are switched off so that none of their lines can cross the pixels
    // looked at below.
    for (QAction* a : {&p.showStarsAction(), &p.showApprAction()})
        a->trigger();
    w.tabs().setCurrentWidget(&w.tab(Tab::Preview));
    ASSERT_EQ(countLines(p.drawing(), PreviewLayer::SidMain), 1u);

    const QSize size(800, 600);
    const QImage image = p.viewer().renderToImage(size);
    const PreviewLine* route = nullptr;
    const PreviewLine* runway = &p.drawing().lines[0]; // 08L, south of the SID
    for (const PreviewLine& l : p.drawing().lines)
        if (l.layer == PreviewLayer::SidMain) route = &l;
    ASSERT_NE(route, nullptr);
    ASSERT_GE(route->nodes.size(), 3u);
    // The middle of the second segment lies away from the nodes at both ends. The limits accept
    // any clear red, since the edges of a thin line may be blended with the white behind it.
    const QColor red = image.pixelColor(pixelOf(midpoint(route->nodes[1], route->nodes[2]), size));
    EXPECT_GT(red.red(), 180);
    EXPECT_LT(red.green(), 90);
    EXPECT_LT(red.blue(), 90);
    const QColor black =
        image.pixelColor(pixelOf(midpoint(runway->nodes[0], runway->nodes[1]), size));
    EXPECT_LT(black.lightness(), 90);
    // The position (0, -6) falls on the pixel (400, 527), still inside the picture. Being white,
    // it shows that the two colours found above belong to the lines and not to the background.
    EXPECT_EQ(image.pixelColor(pixelOf({0, -6, 0}, size)), QColor(Qt::white));
}
