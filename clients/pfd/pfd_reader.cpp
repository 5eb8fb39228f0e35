/*
 * Sorts one frame part by its leading keyword and stores its values through tables that pair an
 * item key with a member pointer. readPfdPart picks the group, readGroup walks the part once along
 * that group's table, and store converts the text according to the member's type. The speed limits
 * are read by position instead. The order of the table rows matters, because the walk only moves
 * forward.
 */
#include "clients/pfd/pfd_reader.h"

#include "common/wire/overhead_records.h"
#include "common/wire/walk.h"
#include "platform/text/numbers.h"

#include <cstddef>
#include <variant>

namespace pfd {

namespace {

constexpr std::string_view kGuidance = "#IRS@";
constexpr std::string_view kBaro = "#QNH@";
constexpr std::string_view kSpeeds = "#SPEEDS@";

using V = PfdFrameValues;
// Where an item's value goes; Skip walks over it unconverted.
struct Skip
{
};
using Store = std::variant<Skip, bool V::*, std::int32_t V::*, double V::*, std::string V::*>;
// Which copy stores the value; the other walks over it.
enum class Side { Both, Captain, FirstOfficer };

struct Item
{
    std::string_view key;
    // The alternative held here also selects the conversion, so pointing a row at a member of
    // another type changes how its text is parsed.
    Store store;
    Side side = Side::Both;
};

// The items after the group's own value, in the order the walk tries them.
// "Integer, held as a real" values are read as integers.
const Item kGuidanceItems[] = {
    {"#FMGSphase@", &V::FlightPhase},
    {"#APFDve@", &V::FmaVerticalActive},
    {"#APFDva@", &V::FmaVerticalArmed},
    {"#APFDle@", &V::FmaLateralActive},
    {"#APFDla@", &V::FmaLateralArmed},
    {"#ILSact@", &V::LsOn, Side::Captain},
    {"#ATRHarm@", &V::AthrArmed},
    {"#ATRHact@", &V::AthrActive},
    {"#V1@", &V::V1Speed},
    {"#VR@", &V::VrSpeed},
    {"#APIAS@", &V::ApSpeedTarget},
    {"#HDGVS@", &V::HdgVsMode},
    {"#APHDG@", &V::ApHeadingTarget},
    {"#APALT@", &V::ApAltitudeTarget},
    {"#RA@", &V::RaActive},
    {"#RATGT@", &V::RaTarget},
    {"#RAup@", &V::RaUp},
    {"#SPDsel@", &V::SpdSelected},
    {"#HDGsel@", Skip{}},
    {"#idlepath@", &V::IdlePath},
    {"#geompath@", &V::GeomPath},
    {"#APllz@", &V::LocArmed},
    {"#cptFD@", &V::FdOn},
    {"#AProt@", &V::AlphaFloor},
    {"#TOGAlk@", &V::TogaLock},
};

// Two rows fill BaroInHg, and their sides differ so that only one of them stores in a given copy.
const Item kBaroItems[] = {
    {"#TRANSalt@", &V::TransitionAltitude},
    {"#DESTalt@", &V::ApproachTransitionAltitude},
    {"#VDEV@", &V::VerticalDeviation},
    {"#APgs@", &V::ApprArmed},
    {"#ILSapp@", &V::IlsApproach},
    {"#MDA@", &V::Mda},
    {"#DH@", &V::Dh},
    {"#TOGA@", &V::ThrLeverToga},
    {"#ATHRspd@", &V::AthrSpeedMode},
    {"#ATHRm@", &V::AthrMachMode},
    {"#CLnotch@", &V::ThrLeverCl},
    {"#IDLE@", &V::ThrLeverIdle},
    {"#THRred@", &V::ThrustReductionAltitude},
    {"#CRZ@", &V::CruiseFlightLevel},
    {"#ALTcstr@", &V::AltitudeConstraint},
    {"#GSacq@", &V::GsCaptured},
    {"#LOCacq@", &V::LocCaptured},
    {"#AP1@", &V::Ap1Engaged},
    {"#inhg@", &V::BaroInHg, Side::Captain},
    {"#FOinhg@", &V::BaroInHg, Side::FirstOfficer},
};

bool storedOnThisSide(Side side, bool firstOfficerMode)
{
    // For a one-sided item the two tests must agree: Captain gives false == firstOfficerMode,
    // which holds only in the captain's copy.
    return side == Side::Both || (side == Side::FirstOfficer) == firstOfficerMode;
}

void store(const Store& where, std::string_view value, V& v)
{
    struct Visitor
    {
        std::string_view value;
        V& v;
        void operator()(Skip) const {}
        void operator()(bool V::*m) const { v.*m = text::parseBool(value); }
        void operator()(std::int32_t V::*m) const { v.*m = text::parseInt(value); }
        void operator()(double V::*m) const { v.*m = text::parseInt(value); }
        void operator()(std::string V::*m) const { v.*m = std::string(value); }
    };
    // The variant picks the overload at compile time, so a new member type in Store needs an
    // overload in Visitor as well.
    std::visit(Visitor{value, v}, where);
}

// The group's own value follows the keyword directly and has no key, so it is taken from the walk
// before the items. N is deduced from the table, so adding a row needs no count elsewhere.
template <std::size_t N>
void readGroup(std::string_view part, std::string_view keyword, const Item* first,
               const Item (&items)[N], bool firstOfficerMode, V& v)
{
    wire::GroupWalk walk(part, keyword.size());
    const std::string_view own = walk.first();
    if (storedOnThisSide(first->side, firstOfficerMode)) store(first->store, own, v);
    for (const Item& item : items) {
        // The item is asked for before its side is checked, so the walk also passes what only the
        // other copy stores. An absent item comes back empty and leaves its member alone.
        const auto value = walk.item(item.key);
        if (value && storedOnThisSide(item.side, firstOfficerMode)) store(item.store, *value, v);
    }
}

// The group keyword fills the key of these two entries, but readGroup uses only their store and
// side.
const Item kGuidanceOwn{kGuidance, &V::IrsAligned};
const Item kBaroOwn{kBaro, &V::BaroStd, Side::Captain};

// Fields 1 to 19 converted, 1 to 18 stored as they come; field 20 unread.
void readSpeeds(std::string_view part, V& v)
{
    wire::FieldWalk walk(part, kSpeeds.size(), wire::kClientCut);
    // The order of the pointers is the order of the fields: 5 flap speed limits, 6 flap positions,
    // 6 slat positions and Vle make 18.
    double* const stored[] = {
        &v.FlapSpeedLimits[0], &v.FlapSpeedLimits[1], &v.FlapSpeedLimits[2],
        &v.FlapSpeedLimits[3], &v.FlapSpeedLimits[4], &v.FlapsPositions[0],
        &v.FlapsPositions[1],  &v.FlapsPositions[2],  &v.FlapsPositions[3],
        &v.FlapsPositions[4],  &v.FlapsPositions[5],  &v.SlatsPositions[0],
        &v.SlatsPositions[1],  &v.SlatsPositions[2],  &v.SlatsPositions[3],
        &v.SlatsPositions[4],  &v.SlatsPositions[5],  &v.Vle,
    };
    // Each value is stored as soon as it converts, so a bad field 8 leaves fields 1 to 7 new and
    // the rest old.
    for (double* field : stored)
        *field = static_cast<double>(text::parseFloat(walk.next()));
    (void)text::parseFloat(walk.next()); // the lower selectable speed: checked, not used
}

} // namespace

void readPfdPart(std::string_view part, bool firstOfficerMode, PfdFrameValues& values)
{
    if (part.starts_with(kGuidance)) {
        readGroup(part, kGuidance, &kGuidanceOwn, kGuidanceItems, firstOfficerMode, values);
    } else if (part.starts_with(kBaro)) {
        readGroup(part, kBaro, &kBaroOwn, kBaroItems, firstOfficerMode, values);
    } else if (part.starts_with(kSpeeds)) {
        readSpeeds(part, values);
    } else if (const auto elec = wire::readOverheadElecSides(part)) {
        // Both power states are stored in both copies; the seat plays no part here.
        values.CaptainDisplayPower = elec->AcEssPowered;
        values.FoDisplayPower = elec->AcBus2Powered;
    }
}

} // namespace pfd
