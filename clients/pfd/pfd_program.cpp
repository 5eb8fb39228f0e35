/*
 * Wires one display copy together: frame parts flow from the link's connection into the client,
 * the link's restore event leads to restore() and the window's close event to close(). The link is
 * built first because the client takes the seat from it, and the two windows in turn need the
 * client and the link.
 */
#include "clients/pfd/pfd_program.h"

#include "clients/pfd/pfd_layout.h"

namespace pfd {

// The callbacks registered here capture this, so the object must stay at its address for as long
// as they can run.
PfdProgram::PfdProgram(timing::Clock& clock, simlink::Link& simulator,
                       const std::filesystem::path& home, std::string_view invokedName)
    : link(clock, clientlink::ClientProgram::Pfd, home, invokedName),
      client(clock, simulator, link.FirstOfficerMode), window(client), linkWindow(link)
{
    // The reader only stores values; the redraw pass repaints on its own timer.
    link.connection().setPartReader([this](std::string_view part) {
        client.readPart(part);
        return false;
    });
    link.antiAliasing()->setOnApply([this](int level) { window.viewer().setAntiAliasing(level); });
    link.setOnRestore([this] { restore(); });
    window.addMenuItem("Show options", [this] { linkWindow.showOptions({&window}); });
    window.addCloseItem();
    window.setOnClose([this] { close(); });
}

void PfdProgram::show()
{
    window.centreOnScreen();
    window.show();
}

void PfdProgram::restore()
{
    const clientlink::LayoutTable& records = link.layout();
    // Record 0 holds the level, written there by both copies at close.
    linkWindow.restoreWithAntiAliasing(records[0], records[0].AntiAliasing);
    window.restoreLayout(records[clientlink::ownDisplayRecord(client.FirstOfficerMode)]);
}

void PfdProgram::close()
{
    // Both callbacks are only handed over here; closeSequence decides when each runs.
    linkWindow.closeSequence(
        [this] { client.closeSimulator(); },
        [this](clientlink::LayoutTable& table) {
            fillDisplayRecords(table, client.FirstOfficerMode, [this](ui::WindowLayout& r) {
                window.fillLayoutRecord(r, link.antiAliasing()->position());
            });
        });
}

} // namespace pfd
