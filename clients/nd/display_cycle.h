#pragma once
// The ND client's 50 ms display cycle, one tick in its fixed order: the
// terrain flags to the server (captain only), the unpowered cover, the drift
// angle, the map-worker launch every third tick, the ADIRU-fault picture, the
// TO/FROM arrow, both bearing pointers with their labels, then the ND block
// that the server runs too, fed with the client's own values.

#include "clients/nd/nd_client_scene.h"
#include "clients/nd/nd_client_state.h"
#include "common/geo/drift.h"
#include "common/nd/nd_block.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ndclient {

// Ticks between two map-worker launches, at least.
inline constexpr std::int32_t kMapLaunchTicks = 3;
// The run counter handed to the map worker counts 0..15.
inline constexpr std::int32_t kMapRunCounterWrap = 16;

// The drift angle (degrees) from the lateral speed (feet per second) and the
// ground speed (knots), as the PFD draws it.
using geo::driftAngle;

// "#EGPWS@w@c@t@fin#", each flag as -1 or 0, into `record` (its buffer kept:
// the record goes out every tick).
void terrainAlertRecord(bool warning, bool caution, bool tooLow, std::string& record);

class NdDisplayCycle
{
public:
    using Send = std::function<bool(std::string_view record)>;
    using StartMap = std::function<void(std::int32_t runCounter)>;

    // Binds the objects once; throws std::logic_error when one is missing.
    explicit NdDisplayCycle(NdClientScene& scene);

    // One tick. `send` takes the terrain record (captain only); `startMap`
    // launches the map worker, when installed.
    void tick(NdClientState& state, bool firstOfficerMode, const Send& send,
              const StartMap& startMap);

private:
    void drawPointer(const NdClientState& s, int selector);
    void drawModePicture(NdClientState& s);

    NdClientScene& scene_;
    nd::NdBlockObjects objects_;
    scene::Node* fault_;
    scene::Node* faultRose_;
    scene::Node* faultArc_;
    scene::Lines* dmeLines_[2];
    std::string record_;
    std::string frequency_;
    std::string dme_;
};

} // namespace ndclient
