/*
 * Keeps the airport list, the selected row and the preview flags of each kind, and turns airport
 * actions into file work followed by a rebuild of the list. Adding and deleting both touch the
 * files first and then go through reloadAirportList(), which drops the selection, so a row number
 * or Tapt pointer obtained before it must not be used afterwards. A deletion waits for askUser(),
 * whose yes branch may run after the call has returned.
 */
#include "tools/procedures/model/procedure_manager.h"

#include "platform/text/latin1.h"
#include "tools/procedures/model/airport_list.h"
#include "tools/procedures/model/log.h"

namespace procedures {

// Members initialise in declaration order: Procedures copies the parameter before folder_ takes it
// by move, and navaids_ reads folder_ because the parameter is moved from by then.
ProcedureManager::ProcedureManager(std::filesystem::path folder,
                                   std::function<void(const std::string&)> showMessage, Ask ask)
    : Procedures(folder), folder_(std::move(folder)), navaids_(folder_),
      showMessage_(std::move(showMessage)), ask_(std::move(ask))
{
}

void askUser(const Ask& ask, const std::string& question, std::function<void()> onYes)
{
    qCInfo(proceduresLog, "question: %s", text::logText(question).c_str());
    if (ask)
        ask(question, std::move(onYes));
    else
        qCWarning(proceduresLog, "no one to answer \"%s\"; taken as No",
                  text::logText(question).c_str());
}

bool& ProcedureManager::previewAllPending(ProcedureKind kind)
{
    switch (kind) {
    case ProcedureKind::Star:
        return StarPreviewAllPending;
    case ProcedureKind::Appr:
        return ApprPreviewAllPending;
    case ProcedureKind::Sid:
        break;
    }
    // Sid leaves the switch to end here, so the function returns a valid reference for a value
    // outside the enum too.
    return SidPreviewAllPending;
}

const Tapt* ProcedureManager::selectedAirport() const
{
    return selectedRow_ >= 0 ? &Airports[static_cast<std::size_t>(selectedRow_)] : nullptr;
}

geo::TLatLon ProcedureManager::searchReference() const
{
    const Tapt* apt = selectedAirport();
    return apt ? geo::TLatLon{apt->Lat, apt->Lon} : geo::TLatLon{};
}

void ProcedureManager::setPreviewAllPending()
{
    SidPreviewAllPending = true;
    StarPreviewAllPending = true;
    ApprPreviewAllPending = true;
}

void ProcedureManager::reloadAirportList()
{
    setPreviewAllPending();
    PreviewMap.reset();
    Slots.ResultSlotValid = false;
    // selectedAirport() indexes Airports without an upper bound check, so the row is cleared
    // before the list it points into.
    selectedRow_ = -1;
    Airports.clear();
    AirportListBuild build = BuildAirportList(folder_);
    Airports = std::move(build.Airports);
    if (showMessage_)
        for (const std::string& m : build.messages)
            showMessage_(m);
}

void ProcedureManager::selectAirport(int row, const std::function<void()>& showProcedureTabs)
{
    if (row < 0 || static_cast<std::size_t>(row) >= Airports.size()) return;
    selectedRow_ = row;
    if (showProcedureTabs) showProcedureTabs();
    if (row != LastAirportIndex) setPreviewAllPending();
    LastAirportIndex = row;
}

void ProcedureManager::showTogether(const std::vector<std::string>& messages)
{
    std::string text;
    // The separator goes before all but the first text: "a" and "b" give "a\nb", one message box
    // instead of two.
    for (const std::string& m : messages)
        text += (text.empty() ? "" : "\n") + m;
    if (showMessage_ && !text.empty()) showMessage_(text);
}

void ProcedureManager::addAirport(std::string_view icao)
{
    showTogether(createAirportFiles(folder_, icao));
    reloadAirportList();
}

void ProcedureManager::deleteAirport(std::function<void()> deleted)
{
    const Tapt* apt = selectedAirport();
    if (!apt) {
        if (showMessage_) showMessage_(SelectAirportFirstMessage);
        return;
    }
    // The answer may come later: it deletes the airport it was asked about.
    const std::string icao = apt->Icao;
    askUser(ask_, "Delete " + icao + " and its SID, STAR and APPR files?",
            [this, icao, deleted = std::move(deleted)] {
                showTogether(deleteAirportFiles(folder_, icao));
                reloadAirportList();
                if (deleted) deleted();
            });
}

} // namespace procedures
