#pragma once
// The ND client's reader of the server's frame: each part (one record) is
// matched against the ND's keywords in their fixed order and applied to the
// client state and, for the approach, cross-track and TCAS texts and the
// traffic symbols, straight to the scene. The field list of each ND record is
// the one the server writes with (common/wire/nd_records.h).
//
// A record is applied whole or not at all: a value that does not convert
// (text::ConversionError), an element index outside its list, a traffic slot
// outside 0..95 or a list count outside 0..kMaxListCount drops that record
// alone and leaves the state as it was. In first-officer mode the ND mode,
// range, selectors and EFIS option come from the simulator, so "#modeND@"
// leaves them alone.

#include "clients/nd/nd_client_scene.h"
#include "clients/nd/nd_client_state.h"

#include <cstdint>
#include <string_view>

namespace ndclient {

// The most elements or holds a list record may announce; a count beyond it
// is a garbled record, not a plan to allocate.
inline constexpr std::int32_t kMaxListCount = 10000;

// Placement of the traffic labels relative to their symbol (scene units).
inline constexpr float kTrafficTextOffset = 0.2f;
inline constexpr float kProxOtherArrowOffset = 0.15f;
inline constexpr float kRaTaArrowOffset = 0.2f;
// Across position of the cross-track text: left of the track for a left error.
inline constexpr float kCrossTrackAcross = 0.5f;

class NdReader
{
public:
    // Throws std::logic_error when a named object is missing.
    NdReader(NdClientScene& scene, NdClientState& state, bool firstOfficerMode);

    // One part of a received text. Returns whether it was an ND record (and
    // so may have changed the picture). Throws text::ConversionError for a
    // value that does not convert, after which nothing of the record is kept.
    bool readPart(std::string_view part);

private:
    void readModeNd(std::string_view part);
    void readTcasFlag(std::string_view part);
    void readNoTraffic(std::string_view part);
    void readTraffic(std::string_view part);

    NdClientScene& scene_;
    NdClientState& state_;
    const bool firstOfficerMode_;
    scene::Text& approachText_;
    scene::Text& crossTrackText_;
    scene::Text& tcasFlag_;
};

} // namespace ndclient
