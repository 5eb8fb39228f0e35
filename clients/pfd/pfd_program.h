#pragma once
// One running copy of pfd-display, its parts wired as the program starts
// them: the link (which tells the seat from the name the program was started
// under), the display and its scene, the options window, the restore 10 ms
// after start when a layout file was read, and the layout written at close.

#include "clients/link/client_link.h"
#include "clients/link/link_window.h"
#include "clients/pfd/pfd_client.h"
#include "clients/pfd/pfd_display_window.h"

#include <filesystem>
#include <string_view>

namespace pfd {

class PfdProgram
{
public:
    PfdProgram(timing::Clock& clock, simlink::Link& simulator, const std::filesystem::path& home,
               std::string_view invokedName);
    PfdProgram(const PfdProgram&) = delete;
    PfdProgram& operator=(const PfdProgram&) = delete;

    // The display centred on the screen (the restore moves it later), then shown.
    void show();

    clientlink::ClientLink link;
    PfdClient client;
    PfdDisplayWindow window;
    clientlink::LinkWindow linkWindow;

private:
    void restore();
    void close();
};

} // namespace pfd
