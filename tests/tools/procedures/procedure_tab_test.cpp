// A procedure tab without its widgets, on files in a scratch folder: the tab
// show, the save after every change and its refusals, and what the server
// reads afterwards.

#include "scratch_folder.h"
#include "server/navdb/procedure_files.h"
#include "tools/procedures/model/procedure_tab.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace procedures;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> SidLines = {
    "SID|27R|MTD1A|",
    "27R|RWYHDG|1200|OVFY|1|CSTR|SPD|220|MAX|",
    "CGN|OVFY|0|49.019917|2.500111|CSTR|ALT|3000|MIN|",
    "MTD|OVFY|1|49.552639|2.489472|",
    "TRANS|ABB|",
    "ABB|OVFY|0|50.135139|1.854694|",
    "TRANS|KOVIN|",
    "KOVIN|OVFY|0|49.485833|3.106389|",
    "",
    "SID|27L|PON1A|",
    "PON|OVFY|0|49.096084|2.035889|",
    "",
    "SID|09L|OPALE1|",
    "OPALE|OVFY|0|50.1|2.0|",
};

} // namespace

class ProcedureTabTest : public ScratchFolder
{
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        for (const char* name : {"airports.dat", "wpNavAPT.txt"})
            fs::copy_file(sampleNavdata() / name, folder / name);
        write("LFPG.SID.txt", SidLines);
        manager = std::make_unique<ProcedureManager>(
            folder, [this](const std::string& m) { shown.push_back(m); });
        manager->reloadAirportList();
        ASSERT_EQ(manager->Airports.size(), 1u);
        tab = std::make_unique<ProcedureTab>(*manager, ProcedureKind::Sid,
                                             [this](const std::string& m) { shown.push_back(m); });
        manager->selectAirport(0, [this] { tab->show(); });
        tab->selectProcedure(0);
    }

    std::vector<std::string> names(const std::vector<TSIDPoints>& points) const
    {
        std::vector<std::string> out;
        for (const auto& p : points)
            out.push_back(p.Name);
        return out;
    }
    std::vector<TSIDroute>& sids() { return manager->Procedures.SidRoutes; }

    std::vector<std::string> shown;
    std::unique_ptr<ProcedureManager> manager;
    std::unique_ptr<ProcedureTab> tab;
};

TEST_F(ProcedureTabTest, ShowListsTheSidsAndKeepsTheSelections)
{
    EXPECT_EQ(tab->procedureItems(),
              (std::vector<std::string>{"MTD1A 27R", "PON1A 27L", "OPALE1 09L"}));
    ASSERT_EQ(tab->rows().size(), 7u);
    EXPECT_EQ(tab->rows()[3].caption, "->TRANS ABB");
    // A new airport shows every SID in the preview.
    EXPECT_TRUE(sids()[0].Preview && sids()[2].Preview);
    EXPECT_TRUE(tab->previewTicked());

    tab->selectRow(5);
    tab->show();
    EXPECT_EQ(tab->selectedProcedure(), 0);
    EXPECT_EQ(tab->selectedRow(), 5);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ProcedureTabTest, PreviewFlagsFollowTheirPositionAcrossADelete)
{
    sids()[0].Preview = true;
    sids()[1].Preview = false;
    sids()[2].Preview = true;
    tab->deleteProcedure(); // SID 0
    ASSERT_EQ(sids().size(), 2u);
    EXPECT_EQ(sids()[0].Name, "PON1A");
    EXPECT_FALSE(sids()[0].Preview);
    EXPECT_TRUE(sids()[1].Preview);
    EXPECT_EQ(tab->selectedProcedure(), 0);
    EXPECT_FALSE(tab->previewTicked());
}

TEST_F(ProcedureTabTest, NoOpsLeaveTheFileAlone)
{
    const std::string before = bytes("LFPG.SID.txt");
    struct Case
    {
        const char* what;
        int row;
        void (ProcedureTab::*op)();
    };
    for (const Case& c :
         {Case{"up on point 0", 0, &ProcedureTab::moveUp},
          Case{"up on the header of transition 0", 3, &ProcedureTab::moveUp},
          Case{"down on the last point of the last transition", 6, &ProcedureTab::moveDown},
          Case{"down on a header", 5, &ProcedureTab::moveDown},
          Case{"delete point on a header", 3, &ProcedureTab::deletePoint},
          Case{"delete transition on a main point", 1, &ProcedureTab::deleteTransition}}) {
        SCOPED_TRACE(c.what);
        tab->selectRow(c.row);
        (tab.get()->*c.op)();
        EXPECT_EQ(bytes("LFPG.SID.txt"), before);
        EXPECT_EQ(tab->selectedRow(), c.row);
    }
    tab->selectProcedure(1); // no transitions: "NO TRANS" is row 1
    for (auto op : {&ProcedureTab::moveUp, &ProcedureTab::moveDown, &ProcedureTab::addPoint,
                    &ProcedureTab::deletePoint, &ProcedureTab::deleteTransition}) {
        tab->selectRow(1);
        (tab.get()->*op)();
        EXPECT_EQ(bytes("LFPG.SID.txt"), before);
    }
    EXPECT_TRUE(shown.empty());

    tab->selectRow(-1);
    tab->deletePoint();
    EXPECT_EQ(shown, std::vector<std::string>{SelectPointFirstMessage});
    EXPECT_EQ(bytes("LFPG.SID.txt"), before);
}

TEST_F(ProcedureTabTest, MovesAreSavedAndTheSelectionFollowsThePoint)
{
    tab->selectRow(2); // MTD, the last main-route point
    tab->moveDown();
    EXPECT_EQ(names(sids()[0].Points), (std::vector<std::string>{"27R", "CGN"}));
    EXPECT_EQ(names(sids()[0].Trans[0].Points), (std::vector<std::string>{"MTD", "ABB"}));
    EXPECT_EQ(tab->selectedRow(), 3);
    EXPECT_EQ(tab->rows()[3].caption, "MTD");
    EXPECT_NE(bytes("LFPG.SID.txt").find("TRANS|ABB|\r\nMTD|"), std::string::npos);

    tab->moveUp();
    EXPECT_EQ(names(sids()[0].Points), (std::vector<std::string>{"27R", "CGN", "MTD"}));
    EXPECT_EQ(tab->selectedRow(), 2);

    tab->selectRow(5); // the header of KOVIN
    tab->moveUp();
    EXPECT_EQ(names(sids()[0].Trans[0].Points), (std::vector<std::string>{"ABB", "KOVIN"}));
    EXPECT_TRUE(sids()[0].Trans[1].Points.empty());
}

TEST_F(ProcedureTabTest, EditedAndAddedAreReadByTheServerInTheirNewOrder)
{
    tab->selectRow(1);
    tab->moveUp(); // CGN before the runway heading leg
    ASSERT_TRUE(tab->canAddTransition());
    tab->addTransition(true, "LGL");
    const auto target = tab->editTarget();
    ASSERT_TRUE(target);
    PointEntries e;
    loadSidPoint(*tab->pointAt(*target), e);
    e.name = "CGN2";
    e.speedKind = ConstraintAt;
    e.speed = "210";
    tab->storeEdit(*target, e);

    std::vector<model::TSIDroute> server;
    navdb::LoadSidFile(folder, "LFPG", "27R", server);
    ASSERT_EQ(server.size(), 1u);
    ASSERT_EQ(server[0].Points.size(), 3u);
    EXPECT_EQ(server[0].Points[0].Ident, "CGN2");
    EXPECT_EQ(server[0].Points[0].SpeedCstr, 210);
    EXPECT_TRUE(server[0].Points[0].SpeedExact);
    EXPECT_EQ(server[0].Points[1].Ident, "27R");
    ASSERT_EQ(server[0].Transitions.size(), 4u); // after "NO TRANS"
    EXPECT_EQ(server[0].Transitions[3].Name, "LGL");
    ASSERT_EQ(server[0].Transitions[3].Points.size(), 1u);
    EXPECT_EQ(server[0].Transitions[3].Points[0].Ident, "NEW");
}

TEST_F(ProcedureTabTest, AddSidAndTransitionCancelStillRewriteTheFile)
{
    tab->addSid(true, "NEW1A", "27R");
    ASSERT_EQ(sids().size(), 4u);
    EXPECT_EQ(tab->procedureItems().back(), "NEW1A 27R");
    EXPECT_EQ(names(sids().back().Points), std::vector<std::string>{"NEW"});

    // The file was tidied by the first save; a Cancel rewrites it the same.
    write("LFPG.SID.txt", {"; comment", "SID|27L|PON1A|", "PON|OVFY|0|49.1|2.0|"});
    tab->show();
    tab->selectProcedure(0);
    tab->addTransition(false);
    EXPECT_EQ(bytes("LFPG.SID.txt"), "\r\nSID|27L|PON1A|\r\nPON|OVFY|0|49.1|2|\r\n");

    // No SID selected: nothing to add a transition to.
    tab->deleteProcedure();
    EXPECT_FALSE(tab->canAddTransition());
    EXPECT_EQ(bytes("LFPG.SID.txt"), "");
}

TEST_F(ProcedureTabTest, AFileReadOnlyInPartIsNotWrittenOver)
{
    std::vector<std::string> lines = SidLines;
    lines.push_back("BAD|RDLDME|45.5|5|43.6|7.2|");
    write("LFPG.SID.txt", lines);
    const std::string before = bytes("LFPG.SID.txt");
    tab->show();
    ASSERT_EQ(shown.size(), 1u); // the read's own failure
    EXPECT_NE(shown[0].find("LFPG.SID.txt, line 15"), std::string::npos) << shown[0];

    tab->selectRow(1);
    tab->moveUp();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("could not be read to its end"), std::string::npos) << shown[1];
    EXPECT_EQ(bytes("LFPG.SID.txt"), before);
    EXPECT_EQ(tab->selectedRow(), 1); // not reloaded, not moved
}
