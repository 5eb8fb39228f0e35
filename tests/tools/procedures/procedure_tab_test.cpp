// A procedure tab without its widgets, on files in a scratch folder: the tab
// show, the save after every change and its refusals, and what the server
// reads afterwards.

#include "scratch_folder.h"
#include "server/navdb/procedure_files.h"
#include "tools/procedures/model/naming_checks.h"
#include "tools/procedures/model/procedure_tab.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <tuple>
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

// LFPG with one procedure file of a kind, its tab shown and its first
// procedure selected.
class TabFixture : public ScratchFolder
{
protected:
    // Builds a whole new folder state: data files, one procedure file, then manager and tab. The
    // folder must exist and hold none of the data files, since copy_file fails on a target that is
    // already there; a test that calls this in a loop therefore empties and recreates the folder
    // first.
    void start(ProcedureKind kind, const std::vector<std::string>& lines)
    {
        for (const char* name : {"airports.dat", "wpNavAPT.txt"})
            fs::copy_file(sampleNavdata() / name, folder / name);
        file = "LFPG" + std::string(fileSuffix(kind));
        write(file, lines);
        if (kind != ProcedureKind::Sid) write("LFPG.SID.txt", {}); // lists the airport
        openTab(kind);
        tab->selectProcedure(0);
    }

    // The folder's one airport selected and the kind's tab shown.
    void openTab(ProcedureKind kind)
    {
        // Messages of the manager and of the tab go into the same list, so a test that expects
        // silence, or an exact list of messages, covers both of them.
        manager = std::make_unique<ProcedureManager>(
            folder, [this](const std::string& m) { shown.push_back(m); });
        manager->reloadAirportList();
        ASSERT_EQ(manager->Airports.size(), 1u);
        // The question callback runs onYes before it returns. A delete answered Yes is therefore
        // finished, file included, by the time the tab's delete method comes back, and tests can
        // check the result on the next line.
        tab = std::make_unique<ProcedureTab>(
            *manager, kind, [this](const std::string& m) { shown.push_back(m); },
            [this](const std::string& question, std::function<void()> onYes) {
                asked.push_back(question);
                if (answerYes) onYes();
            });
        // The tab is shown from the callback of selectAirport, so it fills its list from the
        // airport just selected. Tests that change airports later pass the same callback.
        manager->selectAirport(0, [this] { tab->show(); });
    }

    static std::vector<std::string> names(const std::vector<TSIDPoints>& points)
    {
        std::vector<std::string> out;
        for (const auto& p : points)
            out.push_back(p.Name);
        return out;
    }

    // The name of the procedure file under test, without its folder. start sets it from the
    // airport and the suffix of the kind, and a test that needs a path joins it to folder.
    std::string file;
    // Messages pile up in the order they were said. A test that provokes one and then goes on has
    // to clear the list before it can expect silence again.
    std::vector<std::string> shown;
    std::vector<std::string> asked; // the questions, each answered at once
    // Read at the moment a question is asked, so a test can switch it between two deletes on the
    // same tab.
    bool answerYes = true;
    // Declared before tab, which is built on *manager: members are destroyed in reverse order, so
    // the tab goes first and does not outlive the manager it works with.
    std::unique_ptr<ProcedureManager> manager;
    std::unique_ptr<ProcedureTab> tab;
};

class ProcedureTabTest : public TabFixture
{
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        start(ProcedureKind::Sid, SidLines);
    }
    // This is the manager's live list, not a copy. Tests call it again after each change, because
    // a delete shifts the indexes: SID 1 becomes SID 0 once the first is gone.
    std::vector<TSIDroute>& sids() { return manager->Procedures.SidRoutes; }
};

TEST_F(ProcedureTabTest, ShowListsTheSidsAndKeepsTheSelections)
{
    // SIDs are listed by name and runway in the order of the file, not sorted: OPALE1 09L stands
    // last although its runway is the lowest.
    EXPECT_EQ(tab->procedureItems(),
              (std::vector<std::string>{"MTD1A 27R", "PON1A 27L", "OPALE1 09L"}));
    // Three main-route points, two transition headers and one point under each header make seven
    // rows. A header is a row of its own, so every row number below it counts it too.
    ASSERT_EQ(tab->rows().size(), 7u);
    EXPECT_EQ(tab->rows()[3].caption, "->TRANS ABB");
    // A new airport shows every SID in the preview.
    EXPECT_TRUE(sids()[0].Preview && sids()[2].Preview);
    EXPECT_TRUE(tab->previewTicked());

    // Row 5 is the header of KOVIN. Showing the tab again for the same airport must keep both the
    // procedure and the row, and a file that reads without error must give no message.
    tab->selectRow(5);
    tab->show();
    EXPECT_EQ(tab->selectedProcedure(), 0);
    EXPECT_EQ(tab->selectedRow(), 5);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ProcedureTabTest, PreviewFlagsFollowTheirPositionAcrossADelete)
{
    // The flags start as on, off, on. With the first SID deleted they must read off, on; flags
    // left at their old indexes would read on, off, which the two checks after the delete tell
    // apart.
    sids()[0].Preview = true;
    sids()[1].Preview = false;
    sids()[2].Preview = true;
    tab->deleteProcedure(); // SID 0
    ASSERT_EQ(sids().size(), 2u);
    EXPECT_EQ(sids()[0].Name, "PON1A");
    EXPECT_FALSE(sids()[0].Preview);
    EXPECT_TRUE(sids()[1].Preview);
    // The selection keeps index 0, which is now PON1A. Its flag is off, so the tick must be off
    // too and not still show the state of the deleted SID.
    EXPECT_EQ(tab->selectedProcedure(), 0);
    EXPECT_FALSE(tab->previewTicked());
}

TEST_F(ProcedureTabTest, DeletesAskFirstNamingWhatGoes)
{
    const std::string before = bytes("LFPG.SID.txt");
    answerYes = false;
    tab->deleteProcedure();
    // Row 4 is a point, not a header: deleteTransition finds the transition that the selected row
    // belongs to, so any row of ABB names ABB in the question.
    tab->selectRow(4); // ABB, a point of the transition ABB
    tab->deleteTransition();
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "Delete the SID MTD1A 27R with its points and transitions?",
                         "Delete the transition ABB of MTD1A 27R with its points?"}));
    EXPECT_EQ(bytes("LFPG.SID.txt"), before); // No deletes nothing
    EXPECT_EQ(sids().size(), 3u);

    answerYes = true;
    // The earlier No left row 4 selected, so the same call now deletes ABB without a new
    // selection. KOVIN then moves to index 0 of the transitions, and the procedure stays selected
    // for the delete that follows.
    tab->deleteTransition();
    EXPECT_EQ(sids()[0].Trans.size(), 1u);
    EXPECT_EQ(sids()[0].Trans[0].Name, "KOVIN");
    EXPECT_EQ(bytes("LFPG.SID.txt").find("ABB"), std::string::npos);
    tab->deleteProcedure();
    EXPECT_EQ(tab->procedureItems(), (std::vector<std::string>{"PON1A 27L", "OPALE1 09L"}));
    EXPECT_TRUE(shown.empty());

    // A question answered after its procedure left the list deletes nothing.
    std::function<void()> later;
    // This tab keeps the Yes callback instead of running it, like a dialog that stays open while
    // the user does something else. The test can then change the tab between the question and the
    // answer.
    tab = std::make_unique<ProcedureTab>(
        *manager, ProcedureKind::Sid, [this](const std::string& m) { shown.push_back(m); },
        [&later](const std::string&, std::function<void()> onYes) { later = std::move(onYes); });
    tab->show();
    tab->selectProcedure(1);
    tab->deleteProcedure();
    // The question was about OPALE1, and now PON1A is selected. The late Yes must act on neither:
    // a delete that simply took the current selection would remove PON1A, which nobody was asked
    // about. Both SIDs stay and the message names the one asked about.
    tab->selectProcedure(0);
    ASSERT_TRUE(later);
    later();
    EXPECT_EQ(sids().size(), 2u);
    EXPECT_EQ(shown,
              std::vector<std::string>{"OPALE1 09L was not deleted: the list changed meanwhile."});
}

TEST_F(TabFixture, QuestionsOfTheStarAndApproachTabs)
{
    struct Case
    {
        ProcedureKind kind;
        std::vector<std::string> lines;
        // A row of the transition in the table of the first procedure. For the STAR, row 1 is the
        // header of LTP, after the one main-route point; for the approach, row 2 is the point
        // MN224 under its header. Both a header and a point must lead to the right question.
        int transitionRow;
        std::vector<std::string> questions;
    };
    for (const Case& c :
         {Case{ProcedureKind::Star,
               {"STAR|NIZ1A|", "NIZ|OVFY|0|43.77|7.25|", "TRANS|LTP|", "LTP|OVFY|0|45.48|5.43|"},
               1,
               {"Delete the STAR NIZ1A with its points and transitions?",
                "Delete the transition LTP of NIZ1A with its points?"}},
          Case{ProcedureKind::Appr,
               {"APPR|ILS04L|04L|ILS|044|109.95|", "RW04L|RWY|OVFY|1|43.6|7.2|", "TRANS|MN224|",
                "MN224|OVFY|0|43.5|7.1|"},
               2,
               {"Delete the approach ILS04L with its points and VIAs?",
                "Delete the VIA MN224 of ILS04L with its points?"}}}) {
        // Each round needs an empty folder: start copies its data files anew, and the file of the
        // previous kind would otherwise still be there.
        fs::remove_all(folder);
        fs::create_directories(folder);
        start(c.kind, c.lines);
        const std::string before = bytes(file);
        // The questions of the previous round are still in the list, and the comparison below is
        // with the whole list.
        asked.clear();
        answerYes = false;
        tab->deleteProcedure();
        tab->selectRow(c.transitionRow);
        tab->deleteTransition();
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(bytes(file), before);
    }
}

TEST_F(ProcedureTabTest, ButtonsThatNeedAProcedureSayWhy)
{
    tab->show();
    ASSERT_EQ(tab->selectedProcedure(), 0);
    // A new tab on the same manager, without the third callback that asks questions. It shares the
    // procedures already read but has its own selection, which starts empty.
    tab = std::make_unique<ProcedureTab>(*manager, ProcedureKind::Sid,
                                         [this](const std::string& m) { shown.push_back(m); });
    tab->show(); // nothing selected in a new tab
    const std::string before = bytes("LFPG.SID.txt");
    tab->addPoint();
    tab->deleteProcedure();
    EXPECT_EQ(shown, (std::vector<std::string>{"Select a SID first.", "Select a SID first."}));
    EXPECT_EQ(bytes("LFPG.SID.txt"), before);

    // Without anyone to ask, a delete is answered No.
    tab->selectProcedure(0);
    // With no callback to ask, deleteProcedure must do nothing, even with a SID selected: a delete
    // that cannot be confirmed counts as refused, and the file and the list keep all three SIDs.
    tab->deleteProcedure();
    EXPECT_EQ(sids().size(), 3u);
    EXPECT_EQ(bytes("LFPG.SID.txt"), before);
}

TEST_F(ProcedureTabTest, NoOpsLeaveTheFileAloneAndSayWhyWhereARowIsMissing)
{
    const std::string before = bytes("LFPG.SID.txt");
    struct Case
    {
        const char* what;
        int row;
        // A pointer to a method of the tab, so that one check can run each button's operation on
        // the row of its case.
        void (ProcedureTab::*op)();
        const char* message; // nullptr: none
    };
    const char* point = SelectPointFirstMessage;
    const char* transition = SelectTransitionFirstMessage;
    // Runs one operation and checks three things: the file keeps its bytes, the selected row does
    // not move, and the messages are exactly the expected one or none. Since no case changes
    // anything, the cases can share one tab and one copy of the file's bytes.
    const auto check = [&](const Case& c) {
        SCOPED_TRACE(c.what);
        shown.clear();
        // Row -1 stands for no selection, which is how the cases without a row are set up.
        tab->selectRow(c.row);
        (tab.get()->*c.op)();
        EXPECT_EQ(bytes("LFPG.SID.txt"), before);
        EXPECT_EQ(tab->selectedRow(), c.row);
        EXPECT_EQ(shown,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    };
    for (const Case& c :
         {Case{"up on point 0", 0, &ProcedureTab::moveUp, nullptr},
          Case{"up on the header of transition 0", 3, &ProcedureTab::moveUp, nullptr},
          Case{"down on the last point of the last transition", 6, &ProcedureTab::moveDown,
               nullptr},
          Case{"down on a header", 5, &ProcedureTab::moveDown, nullptr},
          Case{"delete point on a header", 3, &ProcedureTab::deletePoint, point},
          Case{"delete transition on a main point", 1, &ProcedureTab::deleteTransition, transition},
          Case{"up without a row", -1, &ProcedureTab::moveUp, point},
          Case{"down without a row", -1, &ProcedureTab::moveDown, point},
          Case{"delete point without a row", -1, &ProcedureTab::deletePoint, point},
          Case{"delete transition without a row", -1, &ProcedureTab::deleteTransition, transition}})
        check(c);
    tab->selectProcedure(1); // no transitions: "NO TRANS" is row 1
    for (const Case& c :
         {Case{"up on NO TRANS", 1, &ProcedureTab::moveUp, nullptr},
          Case{"down on NO TRANS", 1, &ProcedureTab::moveDown, nullptr},
          Case{"add point on NO TRANS", 1, &ProcedureTab::addPoint, nullptr},
          Case{"delete point on NO TRANS", 1, &ProcedureTab::deletePoint, point},
          Case{"delete transition on NO TRANS", 1, &ProcedureTab::deleteTransition, transition}})
        check(c);
}

TEST_F(ProcedureTabTest, MovesAreSavedAndTheSelectionFollowsThePoint)
{
    // From the end of the main route, down crosses into the first transition and lands before its
    // first point. MTD goes from row 2 to row 3, not because a point passed it but because the
    // header of ABB now stands above it on row 2.
    tab->selectRow(2); // MTD, the last main-route point
    tab->moveDown();
    EXPECT_EQ(names(sids()[0].Points), (std::vector<std::string>{"27R", "CGN"}));
    EXPECT_EQ(names(sids()[0].Trans[0].Points), (std::vector<std::string>{"MTD", "ABB"}));
    EXPECT_EQ(tab->selectedRow(), 3);
    EXPECT_EQ(tab->rows()[3].caption, "MTD");
    // The file must hold the move at once, since each change is saved as it is made. The search
    // text also fixes the place: MTD directly after the header line of ABB, with CR LF between
    // them.
    EXPECT_NE(bytes("LFPG.SID.txt").find("TRANS|ABB|\r\nMTD|"), std::string::npos);

    // Up from the first point of the first transition is the exact way back: MTD returns to the
    // end of the main route and to row 2.
    tab->moveUp();
    EXPECT_EQ(names(sids()[0].Points), (std::vector<std::string>{"27R", "CGN", "MTD"}));
    EXPECT_EQ(tab->selectedRow(), 2);

    tab->selectRow(5); // the header of KOVIN
    // On a header, up moves the first point of that transition to the end of the one before. KOVIN
    // is the only point of its transition, which stays in the list with no points. The header of
    // the first transition is the exception, where up does nothing.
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
    // Adding a transition leaves no row selected, so a row must be chosen again before editTarget
    // can name a point. Row 0 is CGN after the move above.
    tab->selectRow(0);
    // The target names the point to edit, and storeEdit takes it together with the entries.
    // Storing therefore does not depend on what is selected by then.
    const auto target = tab->editTarget();
    ASSERT_TRUE(target);
    PointEntries e;
    loadPoint(*tab->pointAt(*target), e);
    e.name = "CGN2";
    e.speedKind = ConstraintAt;
    e.speed = "210";
    tab->storeEdit(*target, e);

    // The check goes through the server's own loader and not the tab's model, so it shows that
    // what the editor writes means the same to the program that uses it. Only the SIDs of runway
    // 27R are loaded, hence one result from a file of three.
    std::vector<model::TSIDroute> server;
    navdb::LoadSidFile(folder, "LFPG", "27R", server);
    ASSERT_EQ(server.size(), 1u);
    ASSERT_EQ(server[0].Points.size(), 3u);
    EXPECT_EQ(server[0].Points[0].Ident, "CGN2");
    EXPECT_EQ(server[0].Points[0].SpeedCstr, 210);
    EXPECT_TRUE(server[0].Points[0].SpeedExact);
    EXPECT_EQ(server[0].Points[1].Ident, "27R");
    // The loader puts its own "NO TRANS" at index 0, so ABB, KOVIN and LGL are at 1, 2 and 3. The
    // new transition holds one point called NEW, so it is not empty for the reader.
    ASSERT_EQ(server[0].Transitions.size(), 4u); // after "NO TRANS"
    EXPECT_EQ(server[0].Transitions[3].Name, "LGL");
    ASSERT_EQ(server[0].Transitions[3].Points.size(), 1u);
    EXPECT_EQ(server[0].Transitions[3].Points[0].Ident, "NEW");
}

TEST_F(ProcedureTabTest, AddSidAndTransitionKeepTheBytesOfWhatNobodyEdited)
{
    // The new SID goes to the end of the file after one empty line, and starts with a single point
    // called NEW at 0, 0.
    tab->addProcedure(true, "NEW1A", "27R");
    ASSERT_EQ(sids().size(), 4u);
    EXPECT_EQ(tab->procedureItems().back(), "NEW1A 27R");
    EXPECT_EQ(names(sids().back().Points), std::vector<std::string>{"NEW"});
    EXPECT_TRUE(bytes("LFPG.SID.txt")
                    .ends_with("OPALE|OVFY|0|50.1|2.0|\r\n\r\nSID|27R|NEW1A|\r\n"
                               "NEW|OVFY|0|0|0|\r\n"));

    // What nobody edited keeps its bytes.
    write("LFPG.SID.txt", {"; comment", "SID|27L|PON1A|", "PON|OVFY|0|49.1|2.0|"});
    // The file was replaced behind the tab, so it must be shown again to read it. Without this,
    // the next change would be made over a file that differs from the one the tab read.
    tab->show();
    tab->selectProcedure(0);
    tab->addTransition(true, "T1");
    EXPECT_EQ(bytes("LFPG.SID.txt"), "; comment\r\nSID|27L|PON1A|\r\nPON|OVFY|0|49.1|2.0|\r\n"
                                     "TRANS|T1|\r\nNEW|OVFY|0|0|0|\r\n");

    // No SID selected: nothing to add a transition to.
    tab->deleteProcedure();
    // canAddTransition only answers, while startAddTransition also says why not. That is why the
    // list below holds exactly one message after both calls.
    EXPECT_FALSE(tab->canAddTransition());
    EXPECT_FALSE(tab->startAddTransition());
    EXPECT_EQ(shown, std::vector<std::string>{"Select a SID first."});
    EXPECT_EQ(bytes("LFPG.SID.txt"), "; comment\r\n");
}

TEST_F(ProcedureTabTest, AFileReadOnlyInPartIsNotWrittenOver)
{
    std::vector<std::string> lines = SidLines;
    // The reader stops at this line, the fifteenth of the file. The SIDs before it are complete
    // and stay in the tab, which is what makes a save dangerous: written from the tab, the file
    // would lose what was not read.
    lines.push_back("BAD|RDLDME|45.5|5|43.6|7.2|");
    write("LFPG.SID.txt", lines);
    const std::string before = bytes("LFPG.SID.txt");
    tab->show();
    ASSERT_EQ(shown.size(), 1u); // the read's own failure
    EXPECT_NE(shown[0].find("LFPG.SID.txt, line 15"), std::string::npos) << shown[0];

    tab->selectRow(1);
    // The move itself is possible, so only the save can refuse it. Afterwards the tab must not
    // show a change that the file does not hold, so the row is still 1 and the bytes are the same.
    tab->moveUp();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("could not be read to its end"), std::string::npos) << shown[1];
    EXPECT_EQ(bytes("LFPG.SID.txt"), before);
    EXPECT_EQ(tab->selectedRow(), 1); // not reloaded, not moved
}

namespace {

// The first STAR has four rows: LORNI, BSN, the header of CTL and its point. STAR headers carry no
// runway, and the STARs after the first have no transitions, so the list covers both forms of the
// table.
const std::vector<std::string> StarLines = {
    "STAR|LORNI1A|",
    "LORNI|OVFY|0|49.3|2.9|CSTR|SPD|250|MAX|",
    "BSN|OVFY|0|49.1|2.9|",
    "TRANS|CTL|",
    "CTL|OVFY|0|49.6|3.3|",
    "",
    "STAR|MOPAR1A|",
    "MOPAR|OVFY|0|49.9|3.5|",
    "",
    "STAR|OKIPA1A|",
    "OKIPA|OVFY|0|48.9|3.6|",
    "09L|RWYHDG|1200|OVFY|0|",
};

} // namespace

class StarTabTest : public TabFixture
{
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        start(ProcedureKind::Star, StarLines);
    }
    std::vector<TSTARroute>& stars() { return manager->Procedures.StarRoutes; }
};

TEST_F(StarTabTest, ListsNamesAloneAndAddsAStarLastAndUnselected)
{
    EXPECT_EQ(tab->procedureItems(), (std::vector<std::string>{"LORNI1A", "MOPAR1A", "OKIPA1A"}));
    EXPECT_EQ(tab->rows().back().caption, "CTL");
    EXPECT_TRUE(tab->canAddProcedure());

    // The second STAR is selected so that a selection jumping to the new one, or falling back to
    // the first, would show. Adding appends to the list and keeps both the selected procedure and
    // its table.
    tab->selectProcedure(1);
    tab->addProcedure(true, "NEWST1A");
    EXPECT_EQ(tab->procedureItems().back(), "NEWST1A");
    EXPECT_EQ(tab->selectedProcedure(), 1);
    EXPECT_EQ(tab->rows()[0].caption, "MOPAR");
    tab->selectProcedure(3);
    ASSERT_EQ(tab->rows().size(), 2u);
    EXPECT_EQ(tab->rows()[0].caption, "NEW");
    EXPECT_EQ(tab->rows()[1], (PointRow{"NO TRANS", {}}));
    EXPECT_NE(bytes(file).find("STAR|NEWST1A|\r\nNEW|OVFY|0|0|0|"), std::string::npos)
        << bytes(file);

    EXPECT_TRUE(shown.empty());
}

TEST_F(StarTabTest, PointsCrossIntoTheFirstTransitionAndBack)
{
    // The same crossing as for SIDs, with other numbers: one point is left in the main route, so
    // the header of CTL moves up to row 1 and BSN stands on row 2.
    tab->selectRow(1); // BSN, the last main-route point
    tab->moveDown();
    EXPECT_EQ(names(stars()[0].Points), std::vector<std::string>{"LORNI"});
    EXPECT_EQ(names(stars()[0].Trans[0].Points), (std::vector<std::string>{"BSN", "CTL"}));
    EXPECT_EQ(tab->selectedRow(), 2);
    EXPECT_EQ(tab->rows()[2].caption, "BSN");

    tab->moveUp();
    EXPECT_EQ(names(stars()[0].Points), (std::vector<std::string>{"LORNI", "BSN"}));
    EXPECT_EQ(tab->selectedRow(), 1);
}

TEST_F(StarTabTest, PreviewFlagsFollowTheirStarAcrossADelete)
{
    // The pattern on, off, on makes a wrong shift visible: after the delete MOPAR1A must be off
    // and OKIPA1A on, as they were before it.
    stars()[0].Preview = true;
    stars()[1].Preview = false;
    stars()[2].Preview = true;
    tab->deleteProcedure();
    ASSERT_EQ(stars().size(), 2u);
    EXPECT_FALSE(stars()[0].Preview);
    EXPECT_TRUE(stars()[1].Preview);
    EXPECT_EQ(tab->procedureItems(), (std::vector<std::string>{"MOPAR1A", "OKIPA1A"}));
}

TEST_F(StarTabTest, EditedStarIsReadByTheServerInItsNewOrder)
{
    // Moving BSN above LORNI also tests that a line moves whole: the server must still find the
    // limit of 250 on LORNI, now the second point.
    tab->selectRow(1);
    tab->moveUp(); // BSN first
    tab->addTransition(true, "VESAN");
    std::vector<model::TSTARroute> server;
    navdb::LoadStarFile(folder, "LFPG", server);
    ASSERT_EQ(server.size(), 3u);
    ASSERT_EQ(server[0].Points.size(), 2u);
    EXPECT_EQ(server[0].Points[0].Ident, "BSN");
    EXPECT_EQ(server[0].Points[1].Ident, "LORNI");
    EXPECT_EQ(server[0].Points[1].SpeedCstr, 250);
    ASSERT_EQ(server[0].Transitions.size(), 3u); // after "NO TRANS"
    EXPECT_EQ(server[0].Transitions[1].Name, "CTL");
    EXPECT_EQ(server[0].Transitions[2].Name, "VESAN");
    ASSERT_EQ(server[0].Transitions[2].Points.size(), 1u);
    EXPECT_EQ(server[0].Transitions[2].Points[0].Ident, "NEW");
}

namespace {

// The first approach has five rows: CGN, the runway point RW27R, MAP1, the header of the VIA MOPAR
// and its point. MAP1 stands after the runway point so that a point that may cross into the VIA
// and one that may not are in the same route.
const std::vector<std::string> ApprLines = {
    "APPR|ILS27R|27R|ILS|266|110.35|",
    "CGN|OVFY|0|49.019917|2.500111|CSTR|ALT|3000|MIN|",
    "RW27R|RWY|OVFY|1|49.02|2.56|",
    "MAP1|OVFY|0|49.03|2.4|",
    "TRANS|MOPAR|",
    "MOPAR|OVFY|0|49.9|3.5|",
    "",
    "APPR|VOR09L|09L|VOR|086|115.35|",
    "PON|OVFY|0|49.096084|2.035889|",
    "",
    "APPR|RNV27L|27L|RNAV|266|000|",
    "BSN|OVFY|0|49.1|2.9|",
};

} // namespace

class ApprTabTest : public TabFixture
{
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        start(ProcedureKind::Appr, ApprLines);
    }
    std::vector<TAPPR>& approaches() { return manager->Procedures.ApprRoutes; }
};

TEST_F(ApprTabTest, AddApproachKeepsNameAndRunwayAndLeavesTheRestEmpty)
{
    EXPECT_EQ(tab->procedureItems(), (std::vector<std::string>{"ILS27R", "VOR09L", "RNV27L"}));
    EXPECT_EQ(tab->rows()[1].columns[0], "RWY");
    EXPECT_EQ(tab->rows()[3], (PointRow{"->VIA MOPAR", {}}));

    // Only name and runway are given, so the three fields after them in the header are written
    // empty, which is why the expected line ends in four separators. The first approach stays
    // selected, and the new one is opened by its index 3.
    tab->addProcedure(true, "ILS09R", "09R");
    EXPECT_EQ(tab->procedureItems().back(), "ILS09R");
    EXPECT_EQ(tab->selectedProcedure(), 0);
    EXPECT_NE(bytes(file).find("\r\nAPPR|ILS09R|09R||||\r\nNEW|OVFY|0|0|0|\r\n"), std::string::npos)
        << bytes(file);
    tab->selectProcedure(3);
    ASSERT_EQ(tab->rows().size(), 2u);
    EXPECT_EQ(tab->rows()[1], (PointRow{"NO VIA", {}}));
}

TEST_F(ApprTabTest, DeletingTheFirstApproachKeepsTheOthersFlags)
{
    // Approaches keep their flags in a list of their own kind, so the shift after a delete is
    // checked here as for SIDs and STARs.
    approaches()[0].Preview = true;
    approaches()[1].Preview = false;
    approaches()[2].Preview = true;
    tab->deleteProcedure();
    ASSERT_EQ(approaches().size(), 2u);
    EXPECT_FALSE(approaches()[0].Preview);
    EXPECT_TRUE(approaches()[1].Preview);
}

TEST_F(ApprTabTest, AddViaTakesThePlaceOfNoVia)
{
    // One approach without VIAs: row 0 is its point and row 1 says "NO VIA". The new header must
    // take over row 1 and not come after it, and the comment line above the approach must stay in
    // the file.
    write(file, {"; comment", "APPR|VOR09L|09L|VOR|086|115.35|", "PON|OVFY|0|49.1|2.0|"});
    tab->show();
    ASSERT_TRUE(tab->canAddTransition());
    tab->addTransition(true, "LGL");
    EXPECT_EQ(tab->rows()[1], (PointRow{"->VIA LGL", {}}));
    EXPECT_EQ(bytes(file),
              "; comment\r\nAPPR|VOR09L|09L|VOR|086|115.35|\r\nPON|OVFY|0|49.1|2.0|\r\n"
              "TRANS|LGL|\r\nNEW|OVFY|0|0|0|\r\n");
}

TEST_F(ApprTabTest, PointsCrossIntoViaZeroButTheRunwayPointStays)
{
    // Down takes MAP1 over the header into the first VIA, from row 2 to row 3, and up brings it
    // back to the end of the main route.
    tab->selectRow(2); // MAP1, the last main-route point
    tab->moveDown();
    EXPECT_EQ(names(approaches()[0].Points), (std::vector<std::string>{"CGN", "RW27R"}));
    EXPECT_EQ(names(approaches()[0].Vias[0].Points), (std::vector<std::string>{"MAP1", "MOPAR"}));
    EXPECT_EQ(tab->selectedRow(), 3);
    tab->moveUp();
    EXPECT_EQ(names(approaches()[0].Points), (std::vector<std::string>{"CGN", "RW27R", "MAP1"}));
    EXPECT_EQ(tab->selectedRow(), 2);

    // Row 1 is the runway point. The first move down swaps it with MAP1, giving CGN, MAP1, RW27R.
    // The second would have to cross into the VIA, and that is where a runway point differs from
    // other points: nothing moves, nothing is written and nothing is said.
    tab->selectRow(1);
    tab->moveDown(); // within the main route
    EXPECT_EQ(tab->selectedRow(), 2);
    const std::string before = bytes(file);
    tab->moveDown(); // the runway point, now last, does not leave the main route
    EXPECT_EQ(bytes(file), before);
    EXPECT_EQ(tab->selectedRow(), 2);
    ASSERT_EQ(approaches()[0].Points.size(), 3u);
    EXPECT_TRUE(approaches()[0].Points[2].KindRwy);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ApprTabTest, RunwayPointAndViaAreReadByTheServer)
{
    tab->addProcedure(true, "ILS09R", "09R");
    // The new approach is the fourth, so its index is 3. It is selected by hand because adding
    // does not select it, and the VIA would otherwise go to ILS27R.
    tab->selectProcedure(3);
    tab->addTransition(true, "CTL");
    tab->selectRow(0);
    const auto target = tab->editTarget();
    ASSERT_TRUE(target);
    PointEntries e;
    // loadEdit fills the entries from the point, so changing two of them and storing the rest
    // leaves the other fields as they were.
    ASSERT_TRUE(tab->loadEdit(*target, e));
    e.name = "RW09R";
    e.type = PointTypeRunway;
    tab->storeEdit(*target, e);
    EXPECT_EQ(tab->rows()[0].columns[0], "RWY");

    std::vector<model::TAPPR> server;
    navdb::LoadApprFile(folder, "LFPG", server);
    ASSERT_EQ(server.size(), 4u);
    const model::TAPPR& a = server[3];
    EXPECT_EQ(a.Name, "ILS09R");
    EXPECT_EQ(a.Runway, "09R");
    ASSERT_EQ(a.Points.size(), 1u);
    EXPECT_EQ(a.Points[0].Ident, "RW09R");
    EXPECT_TRUE(a.Points[0].IsRwy);
    // The added point starts at 0, 0 and only its name and type were edited, so this position
    // comes from the runway and not from anything entered.
    EXPECT_NEAR(static_cast<double>(a.Points[0].Lat), 49.020645, 1e-9); // the threshold of 09R
    EXPECT_NEAR(static_cast<double>(a.Points[0].Lon), 2.513055, 1e-9);
    ASSERT_EQ(a.Vias.size(), 2u);
    EXPECT_EQ(a.Vias[0].Name, "NO VIA");
    EXPECT_EQ(a.Vias[1].Name, "CTL");
    ASSERT_EQ(a.Vias[1].Points.size(), 1u);
    EXPECT_EQ(a.Vias[1].Points[0].Ident, "NEW");
}

namespace {

struct KindLines
{
    ProcedureKind kind;
    // A pointer to one of the constant lists above, which live as long as the program, so copying
    // a parameter does not copy the lines.
    const std::vector<std::string>* lines;
};

} // namespace

// Each way the table is filled with other rows leaves no row selected, so the
// row buttons cannot act on a point the user did not choose.
class NewTableTest : public TabFixture, public ::testing::WithParamInterface<KindLines>
{
protected:
    // The procedure files, by name.
    std::map<std::string, std::string> files() const
    {
        std::map<std::string, std::string> out;
        // Procedure files are told from the copied data files by the "LF" their airport codes
        // start with. The map holds names and contents, so comparing two of them finds a changed,
        // an added and a removed file alike.
        for (const auto& e : fs::directory_iterator(folder))
            if (const std::string name = e.path().filename().string(); name.starts_with("LF"))
                out[name] = fileBytes(e.path());
        return out;
    }
};

TEST_P(NewTableTest, LeavesNoRowSelected)
{
    const ProcedureKind kind = GetParam().kind;
    // LFMN sorts before LFPG, so once it exists the airport shown so far moves from index 0 to 1.
    // Selecting index 1 is then the same airport and must keep the row, while selecting index 0 is
    // the real change and must clear it.
    const auto otherAirport = [this, kind] {
        write("LFMN" + std::string(fileSuffix(kind)), *GetParam().lines);
        if (kind != ProcedureKind::Sid) write("LFMN.SID.txt", {});
        manager->reloadAirportList();
        ASSERT_EQ(manager->Airports.size(), 2u);
        ASSERT_EQ(manager->Airports[1].Icao, "LFPG");
        // The same airport again keeps the row.
        manager->selectAirport(1, [this] { tab->show(); });
        ASSERT_EQ(tab->selectedRow(), 0);
        manager->selectAirport(0, [this] { tab->show(); });
        EXPECT_EQ(tab->selectedProcedure(), 0);
    };
    struct Refill
    {
        const char* what;
        std::function<void()> run;
    };
    for (const Refill& r :
         {Refill{"another procedure clicked", [this] { tab->selectProcedure(1); }},
          Refill{"a new procedure", [this] { tab->addProcedure(true, "NEW1A", "27R"); }},
          Refill{"a new transition", [this] { tab->addTransition(true, "LGL"); }},
          Refill{"a deleted procedure", [this] { tab->deleteProcedure(); }},
          Refill{"another airport", otherAirport}}) {
        SCOPED_TRACE(r.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        shown.clear();
        // Each way of refilling starts from its own new folder and tab, as some of them delete or
        // add procedures. Row 0 is selected first so that there is a selection to lose.
        start(kind, *GetParam().lines);
        tab->selectRow(0);
        r.run();
        EXPECT_EQ(tab->selectedRow(), -1);
        // A procedure must still be selected. Without one the buttons below would do nothing for
        // that reason, and the test would not show that the missing row stops them.
        ASSERT_GE(tab->selectedProcedure(), 0);

        const auto before = files();
        // The exact list also shows that the refill itself said nothing, since the messages were
        // cleared before it. The three other operations are checked by the files alone.
        tab->deletePoint();
        EXPECT_EQ(shown, std::vector<std::string>{SelectPointFirstMessage});
        for (auto op :
             {&ProcedureTab::moveUp, &ProcedureTab::moveDown, &ProcedureTab::deleteTransition})
            (tab.get()->*op)();
        EXPECT_EQ(files(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, NewTableTest,
                         ::testing::Values(KindLines{ProcedureKind::Sid, &SidLines},
                                           KindLines{ProcedureKind::Star, &StarLines},
                                           KindLines{ProcedureKind::Appr, &ApprLines}),
                         [](const auto& info) {
                             // Google Test makes these strings part of the test names, where
                             // spaces and punctuation are not allowed. The last kind leaves the
                             // switch and returns after it, so every path returns a name.
                             switch (info.param.kind) {
                             case ProcedureKind::Sid:
                                 return std::string("Sid");
                             case ProcedureKind::Star:
                                 return std::string("Star");
                             case ProcedureKind::Appr:
                                 break;
                             }
                             return std::string("Appr");
                         });

// A Cancel in a naming dialog changed nothing: the file is not written (its
// inode, time and hard links stay), and nothing is said, whatever state the
// file is in.
TEST_F(TabFixture, ACancelWritesNothingAndSaysNothing)
{
    const KindLines kinds[] = {
        {ProcedureKind::Sid, &SidLines},
        {ProcedureKind::Star, &StarLines},
        {ProcedureKind::Appr, &ApprLines},
    };
    const struct
    {
        const char* what;
        bool readOnly;
        const char* badLine; // appended: the read stops there and says so
    } states[] = {
        {"a healthy file", false, nullptr},
        {"a read-only file", true, nullptr},
        {"a file read only up to a bad line", false, "BAD|RDLDME|45.5|5|43.6|7.2|"},
    };
    // Comparing contents would miss a file written again with the same bytes. A file replaced by a
    // new one gets another inode and loses its second link, and one written in place gets a new
    // time, so the four values together notice both.
    const auto stamp = [](const fs::path& path) {
        struct stat s
        {
        };
        EXPECT_EQ(::stat(path.c_str(), &s), 0);
        return std::tuple(s.st_ino, s.st_nlink, s.st_mtim.tv_sec, s.st_mtim.tv_nsec);
    };
    for (const KindLines& k : kinds) {
        for (const auto& state : states) {
            SCOPED_TRACE(std::string(kindWord(k.kind)) + ", " + state.what);
            fs::remove_all(folder);
            fs::create_directories(folder);
            std::vector<std::string> lines = *k.lines;
            if (state.badLine) lines.push_back(state.badLine);
            shown.clear();
            start(k.kind, lines);
            const fs::path path = folder / file;
            // The second name gives the file a link count of 2. A save that puts a new file in its
            // place would leave the old one under link.txt and bring the count down to 1.
            fs::create_hard_link(path, folder / "link.txt");
            // Read-only by its mode: root would be let through by the system.
            if (state.readOnly) fs::permissions(path, fs::perms::owner_read);
            EXPECT_EQ(shown.size(), state.badLine ? 1u : 0u); // the read's own failure
            shown.clear();
            tab->selectRow(1);
            const std::string before = bytes(file);
            const auto stamped = stamp(path);
            const auto items = tab->procedureItems();

            tab->addProcedure(false);
            // This must hold for the file with the bad line too: its first procedure was read, so
            // the button is open to the user and its dialog can be cancelled.
            ASSERT_TRUE(tab->canAddTransition());
            tab->addTransition(false);
            EXPECT_EQ(bytes(file), before);
            EXPECT_EQ(stamp(path), stamped);
            EXPECT_EQ(fs::hard_link_count(path), 2u);
            EXPECT_TRUE(shown.empty()) << shown.front();
            EXPECT_EQ(tab->procedureItems(), items);
            // A real addition leaves no row selected, so the row still being 1 shows that the
            // cancelled one did not even refill the table.
            EXPECT_EQ(tab->selectedRow(), 1);
        }
    }
}

// ---- A save changes only the lines of what was edited ----

namespace {

// `text` with `from` replaced by `to` at its first place after `after`.
std::string replacedAfter(std::string text, const std::string& after, const std::string& from,
                          const std::string& to)
{
    // The search for from begins where after was found, so a text that occurs under several
    // procedures is replaced under the named one. If after is missing, the search starts past the
    // end and finds nothing: both expectations report it and the text comes back unchanged.
    const std::size_t at = text.find(from, text.find(after));
    EXPECT_NE(text.find(after), std::string::npos) << after;
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

} // namespace

// LFMN from the sample navdata, its three files as shipped.
class SampleAirportTab : public TabFixture
{
protected:
    // Hides the start of the base class, which writes its own lines. This one selects no
    // procedure, so tests choose theirs with select or by index.
    void start(ProcedureKind kind)
    {
        for (const char* name :
             {"airports.dat", "wpNavAPT.txt", "LFMN.SID.txt", "LFMN.STAR.txt", "LFMN.APPR.txt"})
            fs::copy_file(sampleNavdata() / name, folder / name);
        file = "LFMN" + std::string(fileSuffix(kind));
        // Taken before the tab opens, so that a later comparison would also notice a file changed
        // merely by being shown.
        before = bytes(file);
        openTab(kind);
    }
    // Finds a procedure by its caption in the list and not by a number, as the sample file holds
    // many and its order is not visible in the test.
    void select(const std::string& item)
    {
        const auto& items = tab->procedureItems();
        const auto at = std::find(items.begin(), items.end(), item);
        ASSERT_NE(at, items.end()) << item;
        tab->selectProcedure(static_cast<int>(at - items.begin()));
    }

    // The file's bytes at the start. Saves do not update it: expected contents are built from it,
    // usually with replacedAfter.
    std::string before;
};

TEST_F(SampleAirportTab, APointAddedToOneSidIsTheOnlyLineThatChanges)
{
    start(ProcedureKind::Sid);
    // The other SIDs' runway-heading legs are written without their overfly pair.
    ASSERT_NE(before.find("22R|RWYHDG|1000|\r\n"), std::string::npos);
    select("NIZ1N 04R");
    tab->selectRow(2); // NIZ, the last main-route point
    // The point goes in after the selected row. It is called "NEW POINT" here, while the first
    // point of a new procedure or transition is called "NEW".
    tab->addPoint();
    EXPECT_EQ(bytes(file), replacedAfter(before, "SID|04R|NIZ1N|",
                                         "NIZ|OVFY|1|43.770639|7.254389|CSTR|ALT|6000|MIN|\r\n",
                                         "NIZ|OVFY|1|43.770639|7.254389|CSTR|ALT|6000|MIN|\r\n"
                                         "NEW POINT|OVFY|0|0|0|\r\n"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(SampleAirportTab, AnEditedApproachPointIsTheOnlyLineThatChanges)
{
    start(ProcedureKind::Appr);
    select("NDB04R");
    tab->selectRow(1); // NC
    const auto target = tab->editTarget();
    ASSERT_TRUE(target);
    PointEntries e;
    ASSERT_TRUE(tab->loadEdit(*target, e));
    e.altitude = "1700";
    tab->storeEdit(*target, e);
    EXPECT_EQ(bytes(file), replacedAfter(before, "APPR|NDB04R|",
                                         "NC|OVFY|1|43.590222|7.129083|CSTR|ALT|1600|MIN|",
                                         "NC|OVFY|1|43.590222|7.129083|CSTR|ALT|1700|MIN|"));

    // Moved lines keep their bytes too: the runway-heading leg without its pair.
    tab->selectRow(3); // 04R|RWYHDG|1200|
    tab->moveUp();
    EXPECT_NE(bytes(file).find("NC|OVFY|1|43.590222|7.129083|CSTR|ALT|1700|MIN|\r\n"
                               "04R|RWYHDG|1200|\r\nRW04R|RWY|"),
              std::string::npos);
    EXPECT_TRUE(shown.empty());
}

// ---- A save never writes over what it did not read ----

namespace {

// Changes a file behind the tab's back. Binary mode keeps the CR LF in the text as given on every
// platform.
void append(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

} // namespace

TEST_F(SampleAirportTab, AFileChangedOnDiskIsReadAgainAndNotWrittenOver)
{
    start(ProcedureKind::Sid);
    select("NIZ1N 04L");
    tab->selectRow(2); // NIZ
    const auto target = tab->editTarget();
    ASSERT_TRUE(target);
    // A SID added from a shell while the SID is shown.
    const std::string added = "\r\nSID|04L|EXT1X|\r\nNIZ|OVFY|1|43.770639|7.254389|\r\n";
    append(folder / file, added);

    // OK with nothing changed writes nothing, reads nothing and says nothing.
    PointEntries e;
    ASSERT_TRUE(tab->loadEdit(*target, e));
    // Storing unchanged entries must return before the file on disk is looked at. The tab
    // therefore still ends with KOLON1S 22L and does not know of EXT1X yet, and no message about
    // the changed file appears.
    tab->storeEdit(*target, e);
    EXPECT_EQ(bytes(file), before + added);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(tab->procedureItems().back(), "KOLON1S 22L");

    // A change made over the file changed meanwhile is named in the message,
    // and neither the file nor the tab holds it; the tab shows the file as it
    // now is.
    e.altitude = "7000";
    tab->storeEdit(*target, e);
    EXPECT_EQ(bytes(file), before + added);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "LFMN.SID.txt was not saved: it changed on disk since it was read, and is "
                        "read again as it is now. Your change, to make again if you still want "
                        "it, at line 5:\n"
                        "- NIZ|OVFY|1|43.770639|7.254389|CSTR|ALT|6000|MIN|\n"
                        "+ NIZ|OVFY|1|43.770639|7.254389|CSTR|ALT|7000|MIN|");
    // The old target still names the same point after the file was read again, because the new SID
    // was added at the end and shifted nothing before it.
    ASSERT_TRUE(tab->loadEdit(*target, e));
    EXPECT_EQ(e.altitude, "6000");
    EXPECT_EQ(tab->procedureItems().back(), "EXT1X 04L");

    // Read again, the next change is saved over the file as it now is.
    shown.clear();
    e.altitude = "7000";
    // The refusal also read the file again, so the comparison with the disk now succeeds. The
    // expected text contains the SID added from outside, which shows that the save keeps it.
    tab->storeEdit(*target, e);
    EXPECT_EQ(bytes(file), replacedAfter(before + added, "SID|04L|NIZ1N|", "CSTR|ALT|6000|MIN|",
                                         "CSTR|ALT|7000|MIN|"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(SampleAirportTab, TwoEditorsOnOneFolderDoNotWriteOverEachOther)
{
    start(ProcedureKind::Star);
    // A second manager with its own tab stands for a second running editor. It reads the folder
    // before the first one saves, and nothing but the files connects the two.
    ProcedureManager other(folder, [](const std::string&) {});
    other.reloadAirportList();
    std::vector<std::string> otherShown;
    ProcedureTab otherTab(other, ProcedureKind::Star,
                          [&](const std::string& m) { otherShown.push_back(m); });
    other.selectAirport(0, [&] { otherTab.show(); });

    tab->selectProcedure(0);
    // addPoint needs a selected procedure but no selected row, unlike deletePoint.
    tab->addPoint(); // saved by the first editor
    ASSERT_TRUE(shown.empty());
    const std::string afterFirst = bytes(file);
    otherTab.selectProcedure(1);
    otherTab.addPoint(); // the second one read the file before that save
    EXPECT_EQ(bytes(file), afterFirst);
    ASSERT_EQ(otherShown.size(), 1u);
    EXPECT_NE(otherShown[0].find("LFMN.STAR.txt was not saved: it changed on disk"),
              std::string::npos);
    EXPECT_NE(otherShown[0].find("+ NEW POINT|OVFY|0|0|0|"), std::string::npos) << otherShown[0];
    // Read again, its next save keeps the first editor's point.
    otherTab.addPoint();
    const std::string both = bytes(file);
    // Two matches mean that both points are in the file, the first editor's and the repeated one.
    // A second save made from the old reading would leave just one.
    std::size_t points = 0;
    for (std::size_t at = both.find("NEW POINT|"); at != std::string::npos;
         at = both.find("NEW POINT|", at + 1))
        ++points;
    EXPECT_EQ(points, 2u);
}

TEST_F(SampleAirportTab, ARefusedSaveLeavesTheTabAsTheFileIs)
{
    start(ProcedureKind::Sid);
    select("NIZ1N 04L");
    tab->selectRow(1); // D045A|RDLDME|45|5|43.659571|7.22445|OVFY|0|CSTR|ALT|3000|MIN|
    const auto target = tab->editTarget();
    ASSERT_TRUE(target);
    PointEntries e;
    ASSERT_TRUE(tab->loadEdit(*target, e));
    // The entries as first loaded, kept to show further down that a line that is not changed is
    // accepted by the same check.
    const PointEntries read = e;
    e.radialDistanceRadial = "360";
    e.radialDistanceDistance = "998.123456789012345678";
    e.radialDistanceReference = {"-89.123456789012345678", "-179.123456789012345678"};
    e.speedKind = ConstraintAt;
    e.speed = "250";
    e.altitudeKind = ConstraintAt;
    e.altitude = "39999";
    // The dialog's own checks pass it; its OK asks the tab, which names the
    // longest box of the line.
    EXPECT_EQ(pointEntriesRefusal(e), std::nullopt);
    // pointEntriesRefusal looks at the boxes alone, while editRefusal looks at the whole line they
    // make. From RDLDME to the longitude the line already takes 81 characters after its first "|",
    // the overfly pair makes it 88, and the two constraints bring it past 100. The box named is
    // the longest, the longitude with its 23 characters.
    EXPECT_EQ(tab->editRefusal(*target, e),
              "Reference point Longitude: '-179.123456789012345678' makes the point's line longer "
              "than a procedure file line may be (100 characters after its first \"|\"); shorten "
              "it or another box.");
    EXPECT_EQ(tab->editRefusal(*target, read), std::nullopt); // the line as read stays
    e.radialDistanceReference = {"-89.12", "-179.12"};
    EXPECT_EQ(tab->editRefusal(*target, e), std::nullopt);

    // Stored all the same, it is refused by the save and gone from the tab.
    e.radialDistanceReference = {"-89.123456789012345678", "-179.123456789012345678"};
    // storeEdit does not rely on the dialog having asked first. The save checks the line itself,
    // and after refusing it the tab must show the values of the file again, not the ones refused.
    tab->storeEdit(*target, e);
    EXPECT_EQ(bytes(file), before);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("LFMN.SID.txt was not saved: the line \"", 0), 0u) << shown[0];
    PointEntries reopened;
    ASSERT_TRUE(tab->loadEdit(*target, reopened));
    EXPECT_EQ(reopened.radialDistanceDistance, "5");
    EXPECT_EQ(reopened.radialDistanceReference, (CoordinateText{"43.659571", "7.22445"}));

    // The next edit of that file is saved, alone.
    shown.clear();
    // One small change shows that nothing of the refused edit stayed behind: had its long fields
    // remained in the model, they would be written, or refused again, together with this altitude.
    reopened.altitude = "3100";
    tab->storeEdit(*target, reopened);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(bytes(file),
              replacedAfter(before, "SID|04L|NIZ1N|", "CSTR|ALT|3000|MIN|", "CSTR|ALT|3100|MIN|"));

    // A SID or transition named longer than a line may be: refused by its
    // dialog, and if added all the same, neither in the file nor in the tab.
    const std::string longSid(120, 'S');
    EXPECT_NE(newSidRefusal(longSid, 0, "04L"), std::nullopt);
    // This name is exactly at the limit: after the first "|" the header holds "04L|", 95 letters
    // and a closing "|", which is 100 characters.
    EXPECT_EQ(newSidRefusal(std::string(95, 'S'), 0, "04L"), std::nullopt);
    EXPECT_NE(nameRefusal(std::string(110, 'T')), std::nullopt);
    const std::string saved = bytes(file);
    const auto items = tab->procedureItems();
    shown.clear();
    tab->addProcedure(true, longSid, "04L");
    tab->selectProcedure(0);
    ASSERT_TRUE(tab->startAddTransition());
    // Both additions go past the refusals of their dialogs. Each must give one message and leave
    // neither the name in the list nor a row in the table, hence two messages and the seven rows
    // the SID had.
    tab->addTransition(true, std::string(110, 'T'));
    EXPECT_EQ(bytes(file), saved);
    EXPECT_EQ(tab->procedureItems(), items);
    EXPECT_EQ(tab->rows().size(), 7u); // NIZ1N 04L as read
    EXPECT_EQ(shown.size(), 2u);
    tab->addPoint();
    EXPECT_EQ(shown.size(), 2u); // and the next change is saved
}

TEST_F(SampleAirportTab, ANumberWrittenWithAnExponentIsKeptWhenNotEdited)
{
    for (const char* name : {"airports.dat", "wpNavAPT.txt"})
        fs::copy_file(sampleNavdata() / name, folder / name);
    file = "LFMN.SID.txt";
    write(file, {"", "SID|04L|TINY1|", "T|RDLDME|45|1E-37|43.659571|7.22445|OVFY|0|"});
    // This test writes its own file instead of calling start, so the bytes to compare with must be
    // taken here.
    before = bytes(file);
    openTab(ProcedureKind::Sid);
    tab->selectProcedure(0);
    tab->selectRow(0);
    const auto target = tab->editTarget();
    ASSERT_TRUE(target);
    PointEntries e;
    ASSERT_TRUE(tab->loadEdit(*target, e));
    // 1E-37 has its 1 in the 37th decimal place, so the box shows 36 zeros before it. The dialog
    // thus shows a plain number, while the file keeps the exponent as long as the box is not
    // changed.
    EXPECT_EQ(e.radialDistanceDistance, "0." + std::string(36, '0') + "1");
    EXPECT_EQ(pointEntriesRefusal(e), std::nullopt);
    EXPECT_EQ(tab->editRefusal(*target, e), std::nullopt);
    tab->storeEdit(*target, e);
    EXPECT_EQ(bytes(file), before);
    // Edited, it is written as a plain decimal.
    e.radialDistanceDistance = "0.0000001";
    tab->storeEdit(*target, e);
    EXPECT_NE(bytes(file).find("T|RDLDME|45|0.0000001|"), std::string::npos) << bytes(file);
    EXPECT_TRUE(shown.empty());
}

// ---- The lines a file holds besides its procedures are the file's ----

TEST_F(SampleAirportTab, LinesBesideTheProceduresOutliveThem)
{
    // The edits are stored as functions and run later, on the tab that the case has opened by
    // then. TEST1 is added with the same name in each case, so one expected text serves them all.
    const auto addTest1 = [this] { tab->addProcedure(true, "TEST1", "04R"); };
    const auto deleteFirst = [this] {
        tab->selectProcedure(0);
        tab->deleteProcedure();
    };
    const std::string comments = "; LFMN departures, disabled while the charts are checked\r\n"
                                 ";SID|04L|NIZ1N|\r\n"
                                 ";04L|RWYHDG|800|OVFY|1|CSTR|SPD|220|MAX|\r\n";
    // What adding TEST1 must put into the file, starting with the empty line that separates it
    // from what stands before.
    const std::string test1 = "\r\nSID|04R|TEST1|\r\nNEW|OVFY|0|0|0|\r\n";
    const std::string one1n =
        "SID|04L|ONE1N|\r\nNIZ|OVFY|1|43.770639|7.254389|CSTR|ALT|6000|MIN|\r\n";
    // The expected contents follow one rule: comments belong to the file, and the empty line
    // directly before a header belongs to its procedure. A deleted SID takes that one line along,
    // and an added one goes after the last procedure, before any comments that end the file.
    const struct
    {
        const char* what;
        std::string file;
        std::vector<std::function<void()>> edits;
        std::string after;
    } cases[] = {
        {"a SID added to a file of comments", comments, {addTest1}, comments + test1},
        {"the only SID deleted",
         "; file notes: keep me\r\n" + one1n + "; trailing note\r\n",
         {deleteFirst},
         "; file notes: keep me\r\n; trailing note\r\n"},
        {"a SID added before the comments that end the file",
         "; file notes: keep me\r\n" + one1n + "; trailing note\r\n",
         {addTest1},
         "; file notes: keep me\r\n" + one1n + test1 + "; trailing note\r\n"},
        {"the first SID deleted, its empty line with it",
         "; notes\r\n\r\n" + one1n + test1,
         {deleteFirst},
         "; notes\r\n" + test1},
        {"a file that never held anything", "", {addTest1, deleteFirst}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        start(ProcedureKind::Sid);
        // start copies the sample files, so the contents of the case are written over one of them
        // and read by the show below. The stream is a temporary that closes at the end of the
        // statement, so the bytes are on disk before they are read.
        std::ofstream(folder / file, std::ios::binary | std::ios::trunc) << c.file;
        shown.clear();
        tab->show();
        for (const auto& edit : c.edits)
            edit();
        EXPECT_EQ(bytes(file), c.after);
        EXPECT_TRUE(shown.empty()) << shown.front();
    }
}

// Of the empty lines before the first header only the last is its
// procedure's, and a last line without its line end stays without one: a
// procedure added then deleted gives the file back byte for byte, and one
// deleted leaves the lines before its own empty line.
TEST_F(SampleAirportTab, AProcedureAddedThenDeletedGivesTheFileBack)
{
    const struct
    {
        ProcedureKind kind;
        std::string header;
    } kinds[] = {
        {ProcedureKind::Sid, "SID|04L|ONE1N|\r\n"},
        {ProcedureKind::Star, "STAR|ONE1N|\r\n"},
        {ProcedureKind::Appr, "APPR|ONE1N|04L|ILS|44|110.7|\r\n"},
    };
    const std::string point = "NIZ|OVFY|1|43.770639|7.254389|";
    // Turns CR LF into LF by erasing the CR of each pair. A CR without an LF after it is left
    // alone, and the loop ends because every turn removes one pair.
    const auto lf = [](std::string text) {
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n"))
            text.erase(at, 1);
        return text;
    };
    for (const auto& k : kinds) {
        // Two of the expectations are easy to misread. Of three empty lines before a header only
        // the last goes with the procedure, so two stay. And where the file's last line has no
        // line end, deleting it leaves the new last line without one too: "; notes" loses its CR
        // LF.
        const struct
        {
            const char* what;
            std::string file;
            bool addFirst; // else the file's own procedure is deleted
            std::string after;
        } cases[] = {
            {"added and deleted after a comment and empty lines", "; c\r\n\r\n\r\n\r\n", true,
             "; c\r\n\r\n\r\n\r\n"},
            {"added and deleted in a file of empty lines", "\n\r\n\r\n\r\n\r\n", true,
             "\n\r\n\r\n\r\n\r\n"},
            {"deleted after a comment and empty lines",
             "; notes\r\n\r\n\r\n\r\n" + k.header + point + "\r\n", false, "; notes\r\n\r\n\r\n"},
            {"added and deleted after a comment without its line end", "; c", true, "; c"},
            {"added and deleted after a point without its line end", k.header + point, true,
             k.header + point},
            {"added and deleted after a point without its line end, LF",
             lf("; c\r\n\r\n" + k.header) + point, true, lf("; c\r\n\r\n" + k.header) + point},
            {"added and deleted after a line of a CR alone", "; c\r\n\r", true, "; c\r\n\r"},
            {"deleted, last without its line end", "; notes\r\n\r\n" + k.header + point, false,
             "; notes"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(k.header + c.what);
            fs::remove_all(folder);
            fs::create_directories(folder);
            start(k.kind);
            std::ofstream(folder / file, std::ios::binary | std::ios::trunc) << c.file;
            shown.clear();
            tab->show();
            if (c.addFirst) {
                const std::size_t count = tab->procedureItems().size();
                tab->addProcedure(true, "TEST1", "04R");
                // Makes sure that something was added. Otherwise the delete below would take the
                // file's own procedure, or nothing, and an unchanged file could pass for a good
                // result.
                ASSERT_EQ(tab->procedureItems().size(), count + 1);
                // The new last line ends as the file's last line did.
                const std::string added = bytes(file);
                EXPECT_NE(added.find("NEW|OVFY|0|0|0|"), std::string::npos) << added;
                EXPECT_EQ(added.ends_with("NEW|OVFY|0|0|0|"), !c.file.ends_with('\n')) << added;
            }
            // The last procedure is the one just added, or, in the cases that only delete, the
            // only one in the file.
            tab->selectProcedure(static_cast<int>(tab->procedureItems().size()) - 1);
            tab->deleteProcedure();
            EXPECT_EQ(bytes(file), c.after);
            EXPECT_TRUE(shown.empty()) << shown.front();
        }
    }
}

TEST_F(SampleAirportTab, AFileNoReaderTakesIsSaidAndNotWrittenOver)
{
    // A fixed seed gives the same bytes in every run, so a failure can be repeated. The noise can
    // hold any byte value, including zero bytes and line ends at any place.
    std::mt19937 random(7);
    std::string noise(100000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const struct
    {
        // In the first case three lines belong to no SID file: the one quoted, the STAR header and
        // the last byte. The comment and the empty line are not counted, so the message speaks of
        // 2 more. Bytes that cannot be printed are quoted as escapes.
        ProcedureKind kind;
        std::string file;
        std::string said; // the read's message; empty: only its start is checked
    } cases[] = {
        {ProcedureKind::Sid, "\x8F\x01garbage\r\n; a comment\r\n\r\nSTAR|MTD1A|\r\n\xFF",
         "LFMN.SID.txt, line 1: '\\x8F\\x01garbage' is not a line of a SID file, which holds "
         "no SID header: no reader takes it, nor the 2 more lines like it"},
        {ProcedureKind::Appr, "ILS04L\r\n",
         "LFMN.APPR.txt, line 1: 'ILS04L' is not a line of an APPR file, which holds no APPR "
         "header: no reader takes it"},
        {ProcedureKind::Sid, noise, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        fs::remove_all(folder);
        fs::create_directories(folder);
        start(c.kind);
        std::ofstream(folder / file, std::ios::binary | std::ios::trunc) << c.file;
        shown.clear();
        tab->show();
        ASSERT_EQ(shown.size(), 1u);
        if (c.said.empty())
            EXPECT_EQ(shown[0].rfind(file + ", line ", 0), 0u) << shown[0];
        else
            EXPECT_EQ(shown[0], c.said);
        // Shown again, it is not said again.
        tab->show();
        EXPECT_EQ(shown.size(), 1u);

        // A procedure added leaves the file as it is.
        tab->addProcedure(true, "TEST1", "04R");
        // There is no procedure to see in the tab, so a save would look harmless and still destroy
        // the contents. It must be refused, with the added lines quoted in the message, and the
        // new procedure must not stay in the list either.
        EXPECT_EQ(bytes(file), c.file);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].rfind(file + " was not read whole (line ", 0), 0u) << shown[1];
        EXPECT_NE(shown[1].find("; it is not saved over until it reads without error. Your change, "
                                "to make again if you still want it, at line "),
                  std::string::npos)
            << shown[1];
        EXPECT_NE(shown[1].find("+ NEW|OVFY|0|0|0|"), std::string::npos) << shown[1];
        EXPECT_TRUE(tab->procedureItems().empty());
    }
}

// ---- A refused save keeps the user's change in view ----

TEST_F(SampleAirportTab, ARefusedWriteShowsTheChangeAndLeavesAReadOnlyFileAsItWas)
{
    start(ProcedureKind::Sid);
    select("NIZ1N 04L");
    tab->selectRow(2); // NIZ
    const auto target = tab->editTarget();
    ASSERT_TRUE(target);
    const fs::path path = folder / file;
    // Read-only by its mode: root would be let through by the system.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const auto mode = [&] { return fs::status(path).permissions(); };
    const fs::perms readOnly = mode();
    std::error_code ec;
    // The link count is compared with what it was before, and the error code keeps a file system
    // that cannot tell from throwing here.
    const auto links = fs::hard_link_count(path, ec);

    PointEntries e;
    ASSERT_TRUE(tab->loadEdit(*target, e));
    e.altitude = "7000";
    tab->storeEdit(*target, e);
    EXPECT_EQ(bytes(file), before);
    // A read-only file could still be replaced by renaming another over it, as that needs write
    // permission on the folder alone. Mode, links and bytes together show that the save respects
    // the file's own mode and does not take that way.
    EXPECT_EQ(mode(), readOnly);
    EXPECT_EQ(fs::hard_link_count(path, ec), links);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "LFMN.SID.txt could not be written: " + path.string() +
                            " is not writable. Your change, to make again if you still want it, "
                            "at line 5:\n"
                            "- NIZ|OVFY|1|43.770639|7.254389|CSTR|ALT|6000|MIN|\n"
                            "+ NIZ|OVFY|1|43.770639|7.254389|CSTR|ALT|7000|MIN|");
    // Nothing is left beside it.
    std::size_t entries = 0;
    // start copied five files. A sixth entry would be a temporary file left behind by the refused
    // save.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++entries;
    EXPECT_EQ(entries, 5u);
    // The tab shows the file as it is.
    ASSERT_TRUE(tab->loadEdit(*target, e));
    EXPECT_EQ(e.altitude, "6000");
}

// ---- A line of a megabyte costs a message no more than a short one ----

TEST_F(TabFixture, ARefusalQuotesALineOfAMegabyteCutWithItsLength)
{
    // The name alone has 1048576 characters, but the fields after it are few and correct. The file
    // therefore reads without error, and what is tested is how the long text is shown.
    const std::string hostile = std::string(1 << 20, 'A') + "|OVFY|0|49|2|";
    start(ProcedureKind::Sid, {"", "SID|27R|MTD1A|", hostile, "MTD|OVFY|1|49.5|2.4|"});
    ASSERT_TRUE(shown.empty());
    // Nor does the table hold it whole.
    ASSERT_EQ(tab->rows().size(), 3u);
    EXPECT_EQ(tab->rows()[0].caption,
              std::string(100, 'A') + "... (" + std::to_string(1 << 20) + " characters)");
    // Nor does the point dialog.
    tab->selectRow(0);
    PointEntries entries;
    ASSERT_TRUE(tab->loadEdit(*tab->editTarget(), entries));
    EXPECT_EQ(entries.name, tab->rows()[0].caption);
    // Its OK refuses the name by its own length, not the length shown; a
    // name typed in the box is counted as typed.
    const std::string refusal =
        " characters) cannot name a point: a procedure file line holds at most 100 characters "
        "before its first \"|\".";
    const std::string shownName = entries.name;
    // The shown name is 124 characters long: 100 letters, three dots and the length in brackets.
    // Left as it is, it stands for the real name, so the refusal gives 1048576. With one X added
    // it is text typed by the user, and counts as 125.
    for (const auto& [typed, length] : {std::pair{shownName, std::size_t{1} << 20},
                                        std::pair{shownName + "X", std::size_t{125}}}) {
        entries.name = typed;
        EXPECT_EQ(pointEntriesRefusal(entries),
                  "'" + std::string(20, 'A') + "...' (" + std::to_string(length) + refusal);
    }
    entries.name = shownName;
    // Changed on disk meanwhile: the refusal lists the point deleted here.
    append(folder / file, "\r\nSID|27L|EXT1X|\r\n");
    tab->selectRow(0);
    tab->deletePoint();
    ASSERT_EQ(shown.size(), 1u);
    // The deleted line is over a megabyte, and the refusal has to list it. Its quote is cut, and
    // the length given with it is that of the whole line, 13 characters more than the name.
    EXPECT_LT(shown[0].size(), 600u);
    EXPECT_NE(shown[0].find("at line 3:\n- AAA"), std::string::npos) << shown[0].substr(0, 600);
    EXPECT_NE(shown[0].find("AAA... (" + std::to_string(hostile.size()) + " characters)"),
              std::string::npos)
        << shown[0].substr(0, 600);
}

// ---- A line longer than a reader reads is said, and not shown half-read ----

TEST_F(TabFixture, ALineLongerThanAReaderReadsIsNamedAndItsPointLeftOut)
{
    // The latitude's digits push the longitude past what a reader reads.
    const std::string tooLong =
        "NIZ|OVFY|1|43." + std::string(85, '7') + "|7.25|CSTR|ALT|5000|MIN|XXX|TAIL|";
    start(ProcedureKind::Sid,
          {"", "SID|04L|NIZ1N|", "D045A|OVFY|0|43.6|7.2|", tooLong, "NIZ2|OVFY|1|43.8|7.3|",
           "TRANS|" + std::string(120, 'T') + "|", "VEVAR|OVFY|0|44.8|7.0|"});
    const std::string before = bytes(file);
    const std::string note =
        " is longer than a reader reads (100 characters after its first \"|\"); its ";
    const std::string why = "a line of 132 characters" + note +
                            "point is left out\nline 6: " + "a line of 127 characters" + note +
                            "transition is left out with its points";
    // Both lines are reported in one message, separated by a line break, and the same text is
    // quoted again by the refusal of the save below.
    EXPECT_EQ(shown, std::vector<std::string>{"LFPG.SID.txt, line 4: " + why});
    // Nothing of them is shown; the lines after them are.
    std::vector<std::string> captions;
    for (const PointRow& r : tab->rows())
        captions.push_back(r.caption);
    // VEVAR is missing although its own line is short. Its transition was left out, and without
    // this rule the point would appear to belong to the main route.
    EXPECT_EQ(captions, (std::vector<std::string>{"D045A", "NIZ2", "NO TRANS"}));

    // Saving over the file would drop the line: refused, saying why.
    tab->selectRow(0);
    tab->deletePoint();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].rfind("LFPG.SID.txt was not read whole (line 4: " + why +
                                 "); it is not saved over until it reads without error.",
                             0),
              0u)
        << shown[1];
    EXPECT_EQ(bytes(file), before);
}

// ---- An edit never drops what the dialog does not show ----

TEST_F(TabFixture, AnEditRefusesToLoseWhatTheDialogDoesNotShow)
{
    // With its 85 digits the line of C still holds only 96 characters after its first "|". It is
    // thus read whole, and only the number has more digits than the editor keeps.
    const std::string latitude85 = "43." + std::string(83, '1');
    start(ProcedureKind::Sid,
          {"", "SID|27R|MTD1A|", "A|OVFY|0|49|2|XXX|TAIL|", "C|OVFY|0|" + latitude85 + "|2|",
           "C|HOLD|R|90|T|1|EXTRA|", "D|OVFY|0|50|3|"});
    ASSERT_TRUE(shown.empty());
    const std::string before = bytes(file);
    // Selects a row, loads its entries and applies a change, but stores nothing. Each case can
    // thus ask for the refusal first and then store the very same entries.
    const auto edit = [&](int row, const std::function<void(PointEntries&)>& change) {
        tab->selectRow(row);
        const auto target = tab->editTarget();
        PointEntries e;
        EXPECT_TRUE(target && tab->loadEdit(*target, e));
        change(e);
        return std::make_pair(*target, e);
    };
    const auto constraint = [](PointEntries& e) {
        e.altitudeKind = ConstraintMax;
        e.altitude = "9000";
    };
    // A point can have more than one line in the file, and each is judged by itself. Changing the
    // altitude of C rewrites its point line, where the latitude would suffer; changing the hold
    // course rewrites its hold line, where the extra field would.
    const struct
    {
        int row;
        std::function<void(PointEntries&)> change;
        std::string lost;
    } cases[] = {
        {0, constraint, "The line of A holds 'XXX|TAIL|' after the fields the editor reads"},
        {1, constraint,
         "The line of C holds the latitude '" + latitude85 +
             "', of more digits than the editor keeps (43.1111111111111)"},
        {1, [](PointEntries& p) { p.holdInbound = "100"; },
         "The hold line of C holds 'EXTRA|' after the fields the editor reads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lost);
        // OK with nothing changed writes nothing and loses nothing.
        const auto [target, unchanged] = edit(c.row, [](PointEntries&) {});
        EXPECT_EQ(tab->editRefusal(target, unchanged), std::nullopt);
        const PointEntries e = edit(c.row, c.change).second;
        EXPECT_EQ(tab->editRefusal(target, e),
                  c.lost +
                      ", which this change would lose: the dialog does not show it. Change that "
                      "line in LFPG.SID.txt itself.");
        // Stored all the same, the save refuses it and says why.
        shown.clear();
        tab->storeEdit(target, e);
        EXPECT_EQ(bytes(file), before);
        ASSERT_EQ(shown.size(), 1u);
        std::string lost = c.lost;
        // In the message of the save the same text follows a colon, so its first letter is small
        // there.
        lost[0] = 't';
        EXPECT_EQ(shown[0].rfind("LFPG.SID.txt was not saved: " + lost +
                                     ", which the change would lose. Your change",
                                 0),
                  0u)
            << shown[0];
    }

    // A number typed anew is the user's own: the line is written with it.
    shown.clear();
    // Typing a new latitude replaces the long one on purpose, so there is nothing left to lose in
    // that line. The hold line of C still has its extra field, but it is not rewritten by this
    // change and so does not stand in the way.
    const auto [target, e] = edit(1, [](PointEntries& p) { p.position.lat = "43.5"; });
    EXPECT_EQ(tab->editRefusal(target, e), std::nullopt);
    tab->storeEdit(target, e);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(bytes(file), replacedAfter(before, "SID|27R|", "C|OVFY|0|" + latitude85 + "|2|",
                                         "C|OVFY|0|43.5|2|"));
    // A line holding nothing unseen is edited as ever.
    const auto [plain, d] = edit(2, constraint);
    EXPECT_EQ(tab->editRefusal(plain, d), std::nullopt);
    tab->storeEdit(plain, d);
    EXPECT_TRUE(shown.empty());
    EXPECT_NE(bytes(file).find("D|OVFY|0|50|3|CSTR|ALT|9000|MAX|\r\n"), std::string::npos);
}
