#pragma once
// What the editor's main window keeps between events: the listed airports,
// the selection, and the flags that tell each procedure tab to show every
// procedure of a new list in the preview. The window mirrors this state and
// forwards the user's actions here.

#include "tools/procedures/model/airport.h"
#include "tools/procedures/model/airport_procedures.h"
#include "tools/procedures/model/calculation_tools.h"
#include "tools/procedures/model/navaid_search.h"
#include "tools/procedures/model/preview_map.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace procedures {

// Asks the user a question with Yes and No, No the default, and runs `onYes`
// only if Yes is the answer; it need not wait for it. Without anyone to ask,
// the answer is No.
using Ask = std::function<void(const std::string& question, std::function<void()> onYes)>;
// Logs the question and asks it through `ask`; No when `ask` is empty.
void askUser(const Ask& ask, const std::string& question, std::function<void()> onYes);

// What a button that needs an airport says when none is selected.
inline constexpr const char* SelectAirportFirstMessage = "Select an airport first.";

class ProcedureManager
{
public:
    // `folder` is the navdata folder; `showMessage` shows one message to the
    // user; `ask` asks before the airport's files are deleted. The list is not
    // built until reloadAirportList().
    ProcedureManager(std::filesystem::path folder,
                     std::function<void(const std::string&)> showMessage, Ask ask = {});

    const std::filesystem::path& folder() const { return folder_; }

    AirportList Airports;
    bool SidPreviewAllPending = false;
    bool StarPreviewAllPending = false;
    bool ApprPreviewAllPending = false;
    bool& previewAllPending(ProcedureKind kind);
    // The selected airport's procedure lists, as the tabs read them.
    AirportProcedures Procedures;
    // The row selected at the previous selection, 0 at start.
    int LastAirportIndex = 0;
    // The calculation tools' slots; a reload of the airport list leaves no
    // valid result.
    CalculationSlots Slots;
    // The preview's zoom, pans and check marks; zoom and pans go back to
    // their start at each reload of the airport list.
    PreviewView PreviewMap;

    // The navaid and fix search of the folder.
    NavaidDatabase& navaids() { return navaids_; }
    // Where searches measure distances from: the selected airport, or
    // latitude 0, longitude 0 when none is selected.
    geo::TLatLon searchReference() const;

    // Row of the selected airport, -1 when none is.
    int selectedRow() const { return selectedRow_; }
    const Tapt* selectedAirport() const;

    // Every procedure tab shows all procedures at its next showing; the
    // preview's zoom and pans are reset; the selection is cleared and the list built again from the
    // folder, its messages shown.
    void reloadAirportList();

    // Selects a row (out of range selects nothing and does nothing else).
    // `showProcedureTabs` runs before the flags are set for a row other than
    // the last one selected, so the tabs shown by it keep the visibility they
    // had, and the new airport's procedures all show at their next showing.
    void selectAirport(int row, const std::function<void()>& showProcedureTabs = {});

    // After the Add Airport dialog's OK: the code's missing files are made
    // empty, those that could not be made or cannot be read are said in one
    // message, and the list reloaded. A Cancel does nothing: no read, the
    // selection kept.
    void addAirport(std::string_view icao);

    // Asks "Delete LFMN and its SID, STAR and APPR files?"; on Yes deletes
    // that airport's three files, says in one message each that could not be
    // deleted, reloads the list and runs `deleted`.
    // Without a selection it says so (SelectAirportFirstMessage).
    void deleteAirport(std::function<void()> deleted = {});

private:
    void setPreviewAllPending();
    // An airport's files are said in one message, a line each.
    void showTogether(const std::vector<std::string>& messages);

    std::filesystem::path folder_;
    NavaidDatabase navaids_;
    std::function<void(const std::string&)> showMessage_;
    Ask ask_;
    int selectedRow_ = -1;
};

} // namespace procedures
