// The editor's main window on a copy of the sample navdata, offscreen: the
// airport list, the selected airport's details, Add and Delete Airport.

#include "scratch_folder.h"
#include "tools/procedures/model/add_airport_codes.h"
#include "tools/procedures/model/airport_list.h"
#include "tools/procedures/procedure_manager_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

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

    void copySample(bool withAirportFile = true)
    {
        for (const auto& e : fs::directory_iterator(sampleNavdata())) {
            const std::string name = e.path().filename().string();
            if (name.find(".txt") == std::string::npos &&
                !(withAirportFile && name == "airports.dat"))
                continue;
            if (name == "wpNavAID.txt" || name == "wpNavFIX.txt" || name == "wpNavRTE.txt")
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
