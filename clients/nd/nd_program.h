#pragma once
// One running copy of nd-display, its parts wired as the program starts
// them: the link (which tells the seat from the name the program was started
// under), the client with its scene, reader and cycles, the display window,
// the options window, the map and terrain workers, the restore 10 ms after
// start when a layout file was read, and the layout written at close.

#include "clients/link/client_link.h"
#include "clients/link/link_window.h"
#include "clients/nd/nd_client.h"
#include "clients/nd/nd_display_window.h"
#include "clients/nd/nd_workers.h"

#include <filesystem>
#include <string_view>

namespace ndclient {

class NdProgram
{
public:
    NdProgram(timing::Clock& clock, simlink::Link& simulator, const std::filesystem::path& home,
              std::string_view invokedName);
    NdProgram(const NdProgram&) = delete;
    NdProgram& operator=(const NdProgram&) = delete;

    // The display centred on the screen, then shown; its first show moves it
    // to its own record's place (clientlink::ownDisplayRecord).
    void show();

    clientlink::ClientLink link;
    NdClient client;
    NdDisplayWindow window;
    clientlink::LinkWindow linkWindow;
    // Last, so its runs stop before the client, scene and window go.
    NdWorkers workers;

private:
    void restore();
    void close();
};

} // namespace ndclient
