/*
 * Turns a text setting into a link object. The caller gets an object even for a bad network
 * address, and the filled error is what marks that case. makeSimulatorLink() sends the environment
 * value down the same path and prints the error itself.
 */
#include "platform/simlink/choose_link.h"

#include "platform/simlink/network_link.h"
#include "platform/simlink/shared_space.h"

#include <cstdio>
#include <cstdlib>

namespace simlink {

std::unique_ptr<Link> makeLink(std::string_view spec, std::string& error)
{
    error.clear();
    if (!spec.starts_with(kNetworkPrefix))
        return std::make_unique<SharedSpace>(spec.empty() ? SharedSpace::defaultPath()
                                                          : std::filesystem::path(spec));
    auto address = parseHostPort(spec.substr(kNetworkPrefix.size()));
    // A port of 0 is refused along with text that does not parse.
    if (!address || address->port == 0) {
        error = "bad simulator address '" + std::string(spec) + "' (tcp:HOST:PORT)";
        return std::make_unique<NetworkLink>(std::string(), 0);
    }
    return std::make_unique<NetworkLink>(address->host, address->port);
}

std::unique_ptr<Link> makeSimulatorLink()
{
    const char* env = std::getenv("A320_SIM_SPACE");
    std::string error;
    // An unset variable goes in as an empty spec, which selects the default path.
    auto link = makeLink(env ? env : "", error);
    if (!error.empty()) {
        std::fprintf(stderr, "A320_SIM_SPACE: %s\n", error.c_str());
        return link;
    }
    // A program that exchanges seldom still says a stalled host on time.
    if (auto* network = dynamic_cast<NetworkLink*>(link.get())) network->watchBetweenExchanges();
    return link;
}

} // namespace simlink
