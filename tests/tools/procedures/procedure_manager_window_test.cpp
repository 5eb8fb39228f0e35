// The editor's main window on a copy of the sample navdata, offscreen: the
// airport list, the selected airport's details, Add and Delete Airport, the
// naming dialogs, the calculation tools and the point dialogs.

#include "scratch_folder.h"
#include "tools/procedures/model/add_airport_codes.h"
#include "tools/procedures/model/airport_list.h"
#include "tools/procedures/procedure_manager_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace procedures;
namespace fs = std::filesystem;
using Tab = ProcedureManagerWindow::Tab;

namespace {

QStringList rows(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

void clickRow(QListWidget& list, const QString& text)
{
    const auto items = list.findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << text.toStdString();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(items.front()).center());
}

QStringList messages(const QWidget& parent)
{
    QStringList out;
    for (const QMessageBox* box : parent.findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly))
        out << box->text();
    return out;
}

} // namespace

class ProcedureManagerWindowTest : public ScratchFolder
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "procedure_manager_window_test";
        static char* argv[] = {name, nullptr};
        app_ = new QApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app_;
        app_ = nullptr;
    }

    void copySample(bool withAirportFile = true, bool withNavaids = false)
    {
        for (const auto& e : fs::directory_iterator(sampleNavdata())) {
            const std::string name = e.path().filename().string();
            if (name.find(".txt") == std::string::npos &&
                !(withAirportFile && name == "airports.dat"))
                continue;
            if ((!withNavaids && (name == "wpNavAID.txt" || name == "wpNavFIX.txt")) ||
                name == "wpNavRTE.txt")
                continue;
            fs::copy_file(e.path(), folder / name);
        }
    }

    static QApplication* app_;
};

QApplication* ProcedureManagerWindowTest::app_ = nullptr;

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

    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    EXPECT_EQ(w.manager().selectedRow(), 0);
    EXPECT_EQ(w.fullNameLabel().text(), "NICE/COTE D'AZUR        ");
    EXPECT_EQ(w.positionLabel().text(), QString::fromUtf8("43°39'.4N/007°12'.9E"));
    EXPECT_EQ(w.runwayCountLabel().text(), "4");
    QStringList runways;
    for (std::size_t i = 0; i < w.runwayLabels().size(); ++i) {
        const QLabel* l = w.runwayLabels()[i];
        EXPECT_EQ(l->pos(), QPoint(260, 215 + 17 * static_cast<int>(i)));
        EXPECT_TRUE(l->isVisible());
        runways << l->text();
    }
    EXPECT_EQ(runways, (QStringList{"04L   044   2570   ILS:109.95", "04R   044   2965   ILS:110.7",
                                    "22L   224   2965", "22R   224   2570"}));

    w.airportList().setCurrentRow(1); // the keyboard moves the selection too
    EXPECT_EQ(w.runwayLabels().size(), 8u);
    EXPECT_EQ(w.manager().LastAirportIndex, 1);

    w.resize(1000, 700);
    EXPECT_EQ(w.tabs().size(), QSize(999, 699));
    EXPECT_EQ(w.airportList().geometry(), QRect(8, 4, 233, 699 - 43));
}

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
    d.codeEdit().clear();
    QTest::keyClicks(&d.codeEdit(), "lfm");
    EXPECT_TRUE(rows(d.codeList()).contains("LFML"));
    EXPECT_EQ(d.codeList().currentRow(), -1);
    clickRow(d.codeList(), "LFML");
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
    EXPECT_EQ(rows(w.airportList()), (QStringList{"LFML", "LFMN", "LFPG"}));
    EXPECT_EQ(w.airportList().currentRow(), -1);

    clickRow(w.airportList(), "LFML");
    EXPECT_EQ(w.runwayCountLabel().text(), QString::number(w.runwayLabels().size()));
    EXPECT_FALSE(w.runwayLabels().empty());
    w.deleteAirportButton().click();
    for (const char* name : {"LFML.SID.txt", "LFML.STAR.txt", "LFML.APPR.txt"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    EXPECT_EQ(rows(w.airportList()), (QStringList{"LFMN", "LFPG"}));
    EXPECT_TRUE(w.runwayLabels().empty());
    EXPECT_EQ(w.runwayCountLabel().text(), "");

    w.deleteAirportButton().click(); // nothing selected: nothing happens
    EXPECT_EQ(rows(w.airportList()), (QStringList{"LFMN", "LFPG"}));
    EXPECT_TRUE(fs::exists(folder / "LFMN.SID.txt"));
}

TEST_F(ProcedureManagerWindowTest, TypedCodeIsRefusedUntilPickedAndCancelOnlyReloads)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    clickRow(w.airportList(), "LFPG");
    AddAirportDialog& d = w.addAirportDialog();
    w.addAirportButton().click();
    d.codeEdit().setText("LFML");
    EXPECT_EQ(rows(d.codeList()), QStringList{"LFML"});
    d.okButton().click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages(d), QStringList{UnknownIcaoMessage});

    d.cancelButton().click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(fs::exists(folder / "LFML.SID.txt"));
    EXPECT_EQ(rows(w.airportList()), (QStringList{"LFMN", "LFPG"}));
    EXPECT_EQ(w.airportList().currentRow(), -1); // the reload leaves nothing selected
    EXPECT_TRUE(w.runwayLabels().empty());

    w.addAirportButton().click(); // the dialog kept its contents
    EXPECT_EQ(d.codeEdit().text(), "LFML");
    d.reject();
}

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
    EXPECT_EQ(messages(d), QStringList(2, MissingAirportFileMessage)); // at every change
    EXPECT_EQ(d.codeList().count(), 0);
    d.reject();
}

namespace {

QStringList items(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i)
        out << combo.itemText(i);
    return out;
}

} // namespace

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
    sid.okButton().click(); // a name without a runway
    EXPECT_TRUE(sid.isVisible());
    sid.runwayCombo().setCurrentIndex(1);
    sid.nameEdit().clear(); // a runway without a name
    sid.okButton().click();
    sid.nameEdit().setText("NIZA|5B"); // could not be saved
    sid.okButton().click();
    EXPECT_TRUE(sid.isVisible());
    EXPECT_EQ(sidAccepted.count(), 0);
    sid.nameEdit().setText("NIZA5B");
    QTest::keyClick(&sid.nameEdit(), Qt::Key_Return); // OK is the default button
    EXPECT_FALSE(sid.isVisible());
    EXPECT_EQ(sidAccepted.count(), 1);
    EXPECT_TRUE(messages(sid).isEmpty()); // refusals are silent

    NameDialog& star = w.newStarDialog();
    EXPECT_EQ(star.windowTitle(), "Add Star");
    star.openWith("Add STAR", "STAR name");
    EXPECT_EQ(star.windowTitle(), "Add STAR");
    star.nameEdit().clear();
    star.okButton().click();
    EXPECT_TRUE(star.isVisible());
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
    EXPECT_FALSE(appr.kindCombo().isEnabled());
    EXPECT_FALSE(appr.frequencyEdit().isEnabled());
    EXPECT_FALSE(appr.courseEdit().isEnabled());
    appr.runwayCombo().setCurrentIndex(2); // 22L, no ILS
    EXPECT_TRUE(appr.kindCombo().isEnabled());
    EXPECT_EQ(items(appr.kindCombo()), (QStringList{"LOC", "VOR", "NDB", "GPS", "RNAV"}));
    appr.runwayCombo().setCurrentIndex(0); // 04L, with an ILS
    EXPECT_EQ(items(appr.kindCombo()), (QStringList{"ILS", "LOC", "VOR", "NDB", "GPS", "RNAV"}));
    appr.okButton().click(); // no kind chosen
    EXPECT_TRUE(appr.isVisible());
    appr.kindCombo().setCurrentIndex(0);
    appr.okButton().click(); // frequency and course may stay empty
    EXPECT_FALSE(appr.isVisible());
    EXPECT_EQ(apprAccepted.count(), 1);
}

TEST_F(ProcedureManagerWindowTest, CalculationToolsOnTheSampleDatabase)
{
    copySample(true, true);
    QLocale::setDefault(QLocale::c());
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::CalculationTools));
    CalculationToolsTab& t = w.calculationTools();
    using P = CalculationToolsTab::Point;
    const auto setPoint = [&](P p, const char* lat, const char* lon) {
        t.point(p).lat->setText(lat);
        t.point(p).lon->setText(lon);
    };
    EXPECT_EQ(t.resultEdit().text(), "result");
    EXPECT_TRUE(t.resultEdit().isReadOnly());
    EXPECT_EQ(t.point(P::D).lon->text(), "Longitude");
    EXPECT_EQ(t.lookupEdit().text(), "NavAid Database");

    // A box without a number ends the tool with a message and no change.
    t.distanceButton().click();
    EXPECT_EQ(messages(w.tab(Tab::CalculationTools)),
              QStringList{"'Latitude' is not a valid floating point value"});
    EXPECT_EQ(t.resultEdit().text(), "result");

    setPoint(P::A, "50", "7");
    setPoint(P::B, "51,0", "8");
    t.distanceButton().click();
    EXPECT_EQ(t.resultEdit().text(), "71.11Nm");
    t.bearingButton().click();
    EXPECT_EQ(t.resultEdit().text(), QString::fromUtf8("32.07°"));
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
    EXPECT_EQ(t.point(P::D).lat->text().left(9), "-50.50636");

    t.bearingEdit().setText("45.5");
    t.distanceEdit().setText("10");
    t.dmeButton().click();
    EXPECT_EQ(messages(w.tab(Tab::CalculationTools)).last(), "'45.5' is not a valid integer value");
    t.bearingEdit().setText("45");
    t.pointFromButton().click();
    EXPECT_EQ(t.resultEdit().text(), "50.1175 / 7.18347");
    t.variationButton().click();
    EXPECT_NEAR(t.variationEdit().text().toDouble(), 1.0, 1.5); // about 1 degree east there

    // The lookup measures from the selected airport and picks into the boxes.
    clickRow(w.airportList(), "LFMN");
    t.lookupEdit().clear();
    QTest::keyClicks(&t.lookupEdit(), "niz");
    ASSERT_GE(t.hitList().count(), 1);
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
    t.pickedLatEdit().setText("10");
    t.pickedLonEdit().setText("7E");
    t.copyPickedButton().click();
    EXPECT_EQ(messages(w.tab(Tab::CalculationTools)).size(), static_cast<int>(before) + 1);
    t.point(P::B).paste->click();
    EXPECT_EQ(t.point(P::B).lat->text(), "43.770639");

    // A reload of the airport list leaves no result to copy.
    t.pointFromButton().click();
    EXPECT_TRUE(w.manager().Slots.ResultSlotValid);
    w.manager().reloadAirportList();
    EXPECT_FALSE(w.manager().Slots.ResultSlotValid);

    // Results take the user's separator.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    setPoint(P::A, "50", "7");
    setPoint(P::B, "51", "8");
    t.distanceButton().click();
    EXPECT_EQ(t.resultEdit().text(), "71,11Nm");
    QLocale::setDefault(QLocale::c());
}

namespace {

// Opens a point dialog with what it holds, as a caller that changes nothing.
void reopen(PointDialog& d)
{
    d.openWith("Edit SID Point", d.entries());
}

std::vector<int> shownPanels(const PointDialog& d)
{
    std::vector<int> out;
    for (int t = 0; t < 5; ++t)
        if (d.controls().panels[t]->isVisible()) out.push_back(t);
    return out;
}

} // namespace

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

    for (int t = 0; t < 5; ++t) {
        c.type->setCurrentIndex(t);
        EXPECT_EQ(shownPanels(d), std::vector<int>{t}) << t;
        EXPECT_EQ(c.altitudeGroup->isEnabled(), t != PointTypeRunwayHeading) << t;
        EXPECT_TRUE(c.speedGroup->isEnabled());
    }
    d.setTypeCount(4); // a STAR point: "RWY HDG" goes, and with it the choice
    EXPECT_EQ(c.type->count(), 4);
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
    EXPECT_EQ(shownPanels(a), std::vector<int>{1});
    a.controls().type->setCurrentIndex(5);
    EXPECT_TRUE(shownPanels(a).empty());
    EXPECT_FALSE(a.controls().searchResults[PointTypeRadialIntercept]->isVisible());
    a.controls().name->setText("RW04L");
    QTest::keyClick(a.controls().name, Qt::Key_Return); // a runway needs only its name
    EXPECT_FALSE(a.isVisible());
}

TEST_F(ProcedureManagerWindowTest, PointNameSearchAndPickOnTheSampleDatabase)
{
    copySample(true, true);
    ProcedureManagerWindow w(folder);
    w.show();
    clickRow(w.airportList(), "LFMN");
    PointDialog& d = w.pointDialog();
    const PointDialog::Controls& c = d.controls();
    reopen(d);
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
    w.manager().Slots.CopySlot = {43.5, -7.25};
    c.paste[PointTypeLatLon]->click();
    EXPECT_EQ(c.lat[0]->text(), "43.5");
    EXPECT_EQ(c.lon[0]->text(), "-7.25");

    c.searchKey[PointTypeDmeIntercept]->setText("niz");
    EXPECT_EQ(items(*c.searchResults[3]), QStringList{"NIZ  7NM"});
    c.searchResults[3]->setCurrentIndex(0);
    EXPECT_EQ(c.lat[3]->text(), "43.770639");
    EXPECT_EQ(c.lon[3]->text(), "7.254389");
    // A reference pick changes nothing else.
    EXPECT_EQ(c.type->currentIndex(), PointTypeDmeIntercept);
    EXPECT_EQ(c.name->text(), "D10");
    EXPECT_TRUE(c.lat[2]->text().isEmpty());

    c.ok->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(d.entries().dmeInterceptReference, (CoordinateText{"43.770639", "7.254389"}));
    EXPECT_EQ(d.entries().dmeInterceptDistance, "10.5");
    QLocale::setDefault(QLocale::c());
}

TEST_F(ProcedureManagerWindowTest, PointOkRefusesWithAMessageAndEveryControlKeepsItsContents)
{
    copySample(true, true);
    ProcedureManagerWindow w(folder);
    w.show();
    PointDialog& d = w.pointDialog();
    const PointDialog::Controls& c = d.controls();
    QSignalSpy accepted(&d, &QDialog::accepted);
    reopen(d);
    c.ok->click(); // no type chosen
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages(d), QStringList{QString::fromLatin1(CheckEntriesMessage)});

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

QStringList rowTexts(const QTreeWidget& table, int row)
{
    QStringList out;
    const QTreeWidgetItem* item = table.topLevelItem(row);
    for (int c = 0; c < table.columnCount(); ++c)
        out << item->text(c);
    return out;
}

void doubleClickRow(QTreeWidget& table, int row)
{
    const QRect rect = table.visualItemRect(table.topLevelItem(row));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

TEST_F(ProcedureManagerWindowTest, SidsTabShowsTheSelectedAirportAndEditsAPoint)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFPG");
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    SidsTab& t = w.sidsTab();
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
    EXPECT_EQ(d.typeCount(), 5);

    doubleClickRow(table, 3); // MTD
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), "Edit SID Point");
    EXPECT_EQ(d.controls().name->text(), "MTD");
    d.controls().name->setText("MTDX");
    d.controls().ok->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(table.topLevelItem(3)->text(0), "MTDX");
    EXPECT_EQ(table.currentItem(), table.topLevelItem(3));
    EXPECT_NE(bytes("LFPG.SID.txt").find("\r\nMTDX|OVFY|1|"), std::string::npos);

    // Cancel leaves the point and the file alone.
    const std::string before = bytes("LFPG.SID.txt");
    doubleClickRow(table, 3);
    d.controls().name->setText("OTHER");
    d.controls().cancel->click();
    EXPECT_EQ(bytes("LFPG.SID.txt"), before);
    EXPECT_TRUE(messages(w).isEmpty());
}

TEST_F(ProcedureManagerWindowTest, SidsTabButtonsAddAndDelete)
{
    copySample();
    ProcedureManagerWindow w(folder);
    w.show();
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    SidsTab& t = w.sidsTab();
    t.addSidButton().click(); // no airport
    EXPECT_FALSE(w.newSidDialog().isVisible());

    w.tabs().setCurrentWidget(&w.tab(Tab::Airports));
    clickRow(w.airportList(), "LFMN");
    w.tabs().setCurrentWidget(&w.tab(Tab::Sids));
    const int count = t.procedureList().count();
    t.addTransitionButton().click(); // no SID selected
    EXPECT_FALSE(w.newSidTransitionDialog().isVisible());

    t.addSidButton().click();
    NewSidDialog& add = w.newSidDialog();
    ASSERT_TRUE(add.isVisible());
    add.nameEdit().setText("TEST1A");
    add.runwayCombo().setCurrentIndex(1);
    add.okButton().click();
    ASSERT_EQ(t.procedureList().count(), count + 1);
    EXPECT_EQ(t.procedureList().item(count)->text(), "TEST1A 04R");

    clickRow(t.procedureList(), "TEST1A 04R");
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "NO TRANS");
    t.addTransitionButton().click();
    NameDialog& name = w.newSidTransitionDialog();
    ASSERT_TRUE(name.isVisible());
    name.nameEdit().setText("VEVAR");
    name.okButton().click();
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "->TRANS VEVAR");
    t.pointTable().setCurrentItem(nullptr);
    t.addPointButton().click(); // the transition has a point: it gets the new one
    ASSERT_EQ(t.pointTable().topLevelItemCount(), 4);
    EXPECT_EQ(t.pointTable().topLevelItem(3)->text(0), "NEW POINT");

    t.deletePointButton().click();
    EXPECT_EQ(messages(w), QStringList{"Select a point first."});
    t.pointTable().setCurrentItem(t.pointTable().topLevelItem(2));
    t.downButton().click();
    EXPECT_EQ(t.pointTable().topLevelItem(3)->text(0), "NEW");
    EXPECT_EQ(t.pointTable().currentItem(), t.pointTable().topLevelItem(3));
    t.deleteTransitionButton().click();
    EXPECT_EQ(t.pointTable().topLevelItem(1)->text(0), "NO TRANS");

    t.deleteSidButton().click();
    EXPECT_EQ(t.procedureList().count(), count);
    EXPECT_EQ(bytes("LFMN.SID.txt").find("TEST1A"), std::string::npos);
}
