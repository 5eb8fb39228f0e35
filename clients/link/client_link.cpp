/*
 * Builds the parts of a client's link in member order and then arms the restore. The seat comes
 * first because it picks the layout file's name; the constructor body reads that file, and the
 * result decides whether the restore timer starts.
 */
#include "clients/link/client_link.h"

#include "clients/link/network_config.h"
#include "clients/link/program_identity.h"

namespace clientlink {

// FirstOfficerMode is the first member, so it looks the parameters up itself: params_ is not bound
// yet when it is set.
ClientLink::ClientLink(timing::Clock& clock, ClientProgram program,
                       const std::filesystem::path& home, std::string_view invokedName)
    : FirstOfficerMode(clientLinkParams(program).firstOfficerMode &&
                       isFirstOfficerProgram(invokedName, clientLinkParams(program).executable)),
      params_(clientLinkParams(program)), connection_(clock, params_, readNetworkConfig(home)),
      layout_(home, FirstOfficerMode ? params_.foLayoutFile : params_.layoutFile,
              params_.layoutRecords),
      restoreTimer_(
          clock, kLayoutRestoreDelayMs,
          [this] {
              // Stopping the timer first makes the restore run once; with no handler set, it
              // passes without effect.
              restoreTimer_.stop();
              if (onRestore_) onRestore_();
          },
          "restoreTimer")
{
    if (params_.antiAliasing)
        antiAliasing_ =
            std::make_unique<AntiAliasingSetting>(clock, params_.antiAliasingChangeDelayMs);
    layoutRead_ = layout_.read();
    if (layoutRead_ || params_.restoreWithoutLayoutFile) restoreTimer_.start();
}

} // namespace clientlink
