#pragma once
// Everything a client program's link window holds, built in the order the
// programs start it: the settings file and the connection, the seat, the
// anti-aliasing setting (displays only), the layout file, and the one-shot
// restore 10 ms later. Windows only mirror it.

#include "clients/link/anti_aliasing.h"
#include "clients/link/layout_table.h"
#include "clients/link/link_params.h"
#include "clients/link/server_connection.h"
#include "platform/timing/timer.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace clientlink {

class ClientLink
{
public:
    // `home` holds network.cfg and the layout file; `invokedName` is the
    // program's file name as started (it tells the seat).
    ClientLink(timing::Clock& clock, ClientProgram program, const std::filesystem::path& home,
               std::string_view invokedName);
    ClientLink(const ClientLink&) = delete;
    ClientLink& operator=(const ClientLink&) = delete;

    const ClientLinkParams& params() const { return params_; }
    ServerConnection& connection() { return connection_; }
    // Null in the panels, which have no anti-aliasing setting.
    AntiAliasingSetting* antiAliasing() { return antiAliasing_.get(); }
    LayoutTable& layout() { return layout_; }
    // The layout file existed and was read.
    bool layoutRead() const { return layoutRead_; }

    // The program's restore, run once 10 ms after start when the layout file
    // was read (and without one in the programs that always restore).
    void setOnRestore(std::function<void()> f) { onRestore_ = std::move(f); }
    timing::Timer& restoreTimer() { return restoreTimer_; }

    // The first officer's copy of a display; fixed for the run.
    const bool FirstOfficerMode;

private:
    const ClientLinkParams& params_;
    ServerConnection connection_;
    std::unique_ptr<AntiAliasingSetting> antiAliasing_;
    LayoutTable layout_;
    bool layoutRead_ = false;
    std::function<void()> onRestore_;
    timing::Timer restoreTimer_;
};

} // namespace clientlink
