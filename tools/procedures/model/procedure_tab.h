#pragma once
// One procedure tab (SIDs, STARs or approaches) without its widgets: the
// selected procedure and point row, the list and table texts, and the editing
// operations. Every change is saved at once into the airport's file and the
// tab read back from it; an operation that changes nothing saves nothing.

#include "tools/procedures/model/procedure_editing.h"
#include "tools/procedures/model/procedure_manager.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace procedures {

// What a button that needs a row says when it has none to work on.
inline constexpr const char* SelectPointFirstMessage = "Select a point first.";
inline constexpr const char* SelectTransitionFirstMessage = "Select a transition first.";

class ProcedureTab
{
public:
    // `showMessage` shows one message to the user; `ask` asks before a
    // procedure or a transition is deleted (none: the answer is No).
    ProcedureTab(ProcedureManager& manager, ProcedureKind kind,
                 std::function<void(const std::string&)> showMessage, Ask ask = {});

    ProcedureKind kind() const { return kind_; }

    // -1 when none.
    int selectedProcedure() const { return procedure_; }
    int selectedRow() const { return row_; }
    const std::vector<std::string>& procedureItems() const { return items_; }
    const std::vector<PointRow>& rows() const { return rows_; }
    // The "View in Preview tab" tick: the selected procedure's Preview.
    bool previewTicked() const { return previewTicked_; }

    // Reads the selected airport's file again and shows it, keeping the
    // selections that still exist (the row only for the airport shown last)
    // and the Preview flags by position (all set while the kind's flag asks
    // for it). A read failure is said, but not again for the file as it was
    // when last read.
    void show();
    // A click in the procedure list: its table with no row selected. Out of
    // range selects nothing and keeps the table.
    void selectProcedure(int index);
    // A row of the point table, -1 for none.
    void selectRow(int row) { row_ = row; }

    // "View in Preview tab": the selected procedure's Preview flag, if one is
    // selected. "View/Hide all in preview": every procedure's. Neither saves:
    // the flags live in memory and the preview draws them at its next showing.
    void setPreview(bool shown);
    void setPreviewAll(bool shown);

    // Writes the list into the airport's file and shows it again. A refusal
    // is shown, and the file is read again, so that the refused change is
    // gone from memory as it is from the file (a file changed on disk shows
    // as it is now). False without an airport.
    bool save();

    // Adds a procedure after its naming dialog (OK with a name and, for a SID
    // or an approach, a runway of the airport), holding one point "NEW", last
    // in the list and not selected; a Cancel does nothing (no write, no read,
    // no message). Nothing without an airport, so the dialog is opened only
    // when canAddProcedure(). A new procedure or transition leaves no row
    // selected.
    bool canAddProcedure() const;
    // canAddProcedure(), saying why not (SelectAirportFirstMessage).
    bool startAddProcedure();
    void addProcedure(bool accepted, const std::string& name = {}, const std::string& runway = {});
    // Asks first, naming the procedure ("Delete the SID NIZ1N 04L with its
    // points and transitions?"); on Yes deletes it, and the procedure that
    // takes its place shows with no row selected. Without a procedure
    // selected, says so ("Select a SID first.").
    void deleteProcedure();

    // Without a procedure selected, says so ("Select a SID first.").
    void addPoint();
    // Without a point row selected, says so (SelectPointFirstMessage).
    void deletePoint();
    // The transition dialog is opened only when this is true.
    bool canAddTransition() const;
    // canAddTransition(), saying why not ("Select a SID first.").
    bool startAddTransition();
    // After the transition dialog; a Cancel does nothing, as above.
    void addTransition(bool accepted, const std::string& name = {});
    // Asks first, naming the transition ("Delete the transition AGEVU of
    // NIZ1N with its points?"); on Yes deletes it. Without a row of a
    // transition selected, says so (SelectTransitionFirstMessage).
    void deleteTransition();
    // Without a row selected, says so (SelectPointFirstMessage).
    void moveUp();
    void moveDown();

    // The point a double-click on the selected row edits.
    struct EditTarget
    {
        int procedure = -1;
        int transition = -1; // -1 for the main route
        int point = -1;
    };
    std::optional<EditTarget> editTarget() const;
    const TSIDPoints* pointAt(const EditTarget& target);
    // Copies the target's point into the dialog's entries; false when there
    // is none.
    bool loadEdit(const EditTarget& target, PointEntries& entries);
    // Why the point dialog's OK may not close with these entries although
    // they pass their own checks: the point's line or its hold line, written
    // anew, would lose what the dialog does not show of it (unshownLoss), or
    // the point's line would be longer than a procedure file line may be (the
    // refusal names the longest box of that line). nullopt when the lines
    // fit, or are the ones read (kept as they were).
    std::optional<std::string> editRefusal(const EditTarget& target, const PointEntries& entries);
    // Whether the entries hold the target's point as loadEdit put it in
    // (entriesShowPoint): the dialog's OK changes nothing, and checks nothing.
    bool editUnchanged(const EditTarget& target, const PointEntries& entries);
    // After the point dialog's OK. Entries that hold the point unchanged, or
    // that would write its lines as they are, change nothing: no write, no
    // read, no message.
    void storeEdit(const EditTarget& target, const PointEntries& entries);

private:
    // The runway of an approach point's "RWY" type, nullptr for the others.
    const Tpistes* runwayOf(const EditTarget& target) const;
    // show(), not showing a read failure equal to `alreadyShown`.
    void showRead(const std::optional<ReadFailure>& alreadyShown);
    std::optional<RouteRef> route(int index);
    std::optional<RouteRef> selectedRoute() { return route(procedure_); }
    int procedureCount() const;
    std::vector<bool> previewFlags() const;
    void applyPreview(const std::vector<bool>& before, bool allPending);
    std::string itemText(int index) const;
    void refreshRows();
    // "Select a SID first." and the like.
    std::string selectProcedureFirst() const;
    // The selected procedure, if it is still `item` of the airport `icao`:
    // a question may be answered after the list changed.
    std::optional<RouteRef> stillSelected(const std::string& icao, int index,
                                          const std::string& item);

    ProcedureManager& manager_;
    ProcedureKind kind_;
    std::function<void(const std::string&)> showMessage_;
    Ask ask_;
    int procedure_ = -1;
    int row_ = -1;
    std::string shownAirport_; // code of the airport last shown, empty for none
    std::vector<std::string> items_;
    std::vector<PointRow> rows_;
    bool previewTicked_ = false;
};

} // namespace procedures
