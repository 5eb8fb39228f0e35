/*
 * Wires one running display together: parts that the link receives go to the client's reader,
 * records that the client sends leave on the same connection, and the anti-aliasing level chosen
 * in the options reaches the viewer. Restore and close both use the layout table, where the
 * first-officer flag picks the display's own record.
 */
#include "clients/nd/nd_program.h"

namespace ndclient {

// Members are built in the order the class declares them, and that order matters: the client needs
// the link's seat flag, the window needs the client, and the workers need the client and its
// scene.
NdProgram::NdProgram(timing::Clock& clock, simlink::Link& simulator,
                     const std::filesystem::path& home, std::string_view invokedName)
    : link(clock, clientlink::ClientProgram::Nd, home, invokedName),
      client(clock, simulator, link.FirstOfficerMode), window(client), linkWindow(link),
      workers(client, home)
{
    link.connection().setPartReader(
        [this](std::string_view part) { return client.reader.readPart(part); });
    // What a frame changes is painted by the next display tick, which asks
    // the scene's changed flag; a paint for every frame would paint an
    // unchanged picture.
    client.sendToServer = [this](std::string_view record) {
        return link.connection().send(record);
    };
    link.antiAliasing()->setOnApply([this](int level) { window.viewer().setAntiAliasing(level); });
    link.setOnRestore([this] { restore(); });
    clientlink::placeOnFirstShow(
        window, link.layout()[clientlink::ownDisplayRecord(link.FirstOfficerMode)]);
    window.addMenuItem("Show options", [this] { linkWindow.showOptions({&window}); });
    window.addCloseItem();
    window.setOnClose([this] { close(); });
}

void NdProgram::show()
{
    window.centreOnScreen();
    window.show();
}

void NdProgram::restore()
{
    const clientlink::LayoutTable& records = link.layout();
    // Record 0 belongs to the options window, and the anti-aliasing level restored is the one
    // stored there.
    linkWindow.restoreWithAntiAliasing(records[0], records[0].AntiAliasing);
    window.restoreLayout(records[clientlink::ownDisplayRecord(client.FirstOfficerMode)]);
}

void NdProgram::close()
{
    // The simulator shutdown and the filling of the display's record are passed as callbacks, so
    // closeSequence decides when each runs.
    linkWindow.closeSequence([this] { client.closeSimulator(); },
                             [this](clientlink::LayoutTable& table) {
                                 window.fillLayoutRecord(
                                     table[clientlink::ownDisplayRecord(client.FirstOfficerMode)],
                                     link.antiAliasing()->position());
                             });
}

} // namespace ndclient
