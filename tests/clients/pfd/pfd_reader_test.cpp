// The PFD's frame reader on recorded frame texts, through the link's own
// splitting and guard, as the program receives them.

#include "clients/link/server_connection.h"
#include "clients/pfd/pfd_reader.h"
#include "platform/timing/manual_clock.h"

#include <gtest/gtest.h>

using namespace pfd;

namespace {

// A captain's frame as the server sends it: FCU record first, the two groups,
// the speed limits, the relayed power record, the end marker.
constexpr const char* kFrame =
    "#FCU@250@0@-1@0@0@0@-1@-1@0@0@0@0@0@0@0@0@0@0@0@0@0@0@fin#"
    "#IRS@-1#FMGSphase@CLIMB#APFDve@CLB#APFDva@ALT#APFDle@NAV#APFDla@#ILSact@-1"
    "#ATRHarm@0#ATRHact@-1#V1@142#VR@147#APIAS@250#HDGVS@-1#APHDG@275#APALT@120#RA@0"
    "#RATGT@-1500#RAup@-1#SPDsel@0#HDGsel@-1#idlepath@0#geompath@-1#APllz@0#cptFD@-1"
    "#AProt@0#TOGAlk@0#fin#"
    "#QNH@-1#TRANSalt@5000#DESTalt@6000#VDEV@-120#APgs@0#ILSapp@-1#MDA@-999#DH@-998"
    "#TOGA@0#ATHRspd@-1#ATHRm@0#CLnotch@-1#IDLE@0#THRred@1500#CRZ@350#ALTcstr@11000"
    "#GSacq@0#LOCacq@0#AP1@-1#inhg@-1#FOinhg@0#fin#"
    "#SPEEDS@230@215@200@185@177@0@0@10@15@20@40@0@18@18@22@22@27@280@12.5@3@fin#"
    "#OVHDelec@-1@1@0@fin#"
    "#CONNECTED#fin#";

// Feeds `text` to a link whose reader is the PFD's, on one side.
struct Receiver
{
    explicit Receiver(bool firstOfficer)
        : connection(clock, clientlink::clientLinkParams(clientlink::ClientProgram::Pfd),
                     clientlink::LinkSettings{})
    {
        connection.setPartReader([this, firstOfficer](std::string_view part) {
            readPfdPart(part, firstOfficer, v);
            return false;
        });
    }
    void take(std::string_view text)
    {
        connection.takeRecords(QByteArray(text.data(), text.size()));
    }

    timing::ManualClock clock;
    clientlink::ServerConnection connection;
    PfdFrameValues v;
};

} // namespace

TEST(PfdReader, CaptainFrameStoresEveryGroupAndTheSpeedTables)
{
    Receiver r(false);
    r.take(kFrame);
    const PfdFrameValues& v = r.v;
    EXPECT_EQ(r.connection.ConnectedFlag, 1);
    EXPECT_TRUE(v.IrsAligned);
    EXPECT_EQ(v.FlightPhase, "CLIMB");
    EXPECT_EQ(v.FmaLateralArmed, "");
    EXPECT_TRUE(v.LsOn);
    EXPECT_FALSE(v.AthrArmed);
    EXPECT_EQ(v.V1Speed, 142);
    EXPECT_EQ(v.ApAltitudeTarget, 120); // hundreds of feet, as sent
    EXPECT_EQ(v.RaTarget, -1500);
    EXPECT_TRUE(v.FdOn);
    EXPECT_TRUE(v.BaroStd);
    EXPECT_EQ(v.Dh, -998);
    EXPECT_EQ(v.CruiseFlightLevel, 350);
    EXPECT_TRUE(v.Ap1Engaged);
    EXPECT_TRUE(v.BaroInHg); // "#inhg@" on this side
    EXPECT_EQ(v.FlapSpeedLimits, (std::array<double, 5>{230, 215, 200, 185, 177}));
    EXPECT_EQ(v.FlapsPositions, (std::array<double, 6>{0, 0, 10, 15, 20, 40}));
    EXPECT_EQ(v.SlatsPositions, (std::array<double, 6>{0, 18, 18, 22, 22, 27}));
    EXPECT_EQ(v.Vle, 280);
    EXPECT_TRUE(v.CaptainDisplayPower);
    EXPECT_FALSE(v.FoDisplayPower);
}

TEST(PfdReader, FirstOfficerWalksOverTheCaptainsEfisValues)
{
    Receiver r(true);
    r.take(kFrame);
    EXPECT_FALSE(r.v.LsOn);     // "#ILSact@" -1 walked over
    EXPECT_FALSE(r.v.BaroStd);  // "#QNH@" -1 does not select STD here
    EXPECT_FALSE(r.v.BaroInHg); // "#FOinhg@" 0 wins over "#inhg@" -1
    EXPECT_EQ(r.v.Ap1Engaged, true);

    r.take("#QNH@0#inhg@0#FOinhg@-1#fin#");
    EXPECT_TRUE(r.v.BaroInHg);
}

TEST(PfdReader, GroupWalkCases)
{
    struct Case
    {
        const char* name;
        const char* text;
        bool athrArmed;
        std::int32_t v1;
        std::string phase;
    };
    const Case cases[] = {
        // Without "#ILSact@" the later keys are still read.
        {"missing item", "#IRS@-1#FMGSphase@CRZ#ATRHarm@-1#V1@130#fin#", true, 130, "CRZ"},
        // An item out of the fixed order is not stored, nor is anything after it.
        {"out of order", "#IRS@-1#ATRHarm@-1#FMGSphase@CRZ#V1@130#fin#", true, 0, "KEEP"},
        // A bad number loses its record only, from that value on.
        {"bad number", "#IRS@-1#FMGSphase@CRZ#ATRHarm@-1#V1@1x#VR@140#fin##SPEEDS@1@fin#", true, 0,
         "CRZ"},
        // Keys are case-sensitive: "#v1@" is not "#V1@".
        {"case", "#IRS@0#v1@130#fin#", false, 0, "KEEP"},
    };
    for (const Case& c : cases) {
        Receiver r(false);
        r.v.FlightPhase = "KEEP";
        r.take(c.text);
        EXPECT_EQ(r.v.AthrArmed, c.athrArmed) << c.name;
        EXPECT_EQ(r.v.V1Speed, c.v1) << c.name;
        EXPECT_EQ(r.v.FlightPhase, c.phase) << c.name;
    }
}

TEST(PfdReader, SpeedsAndPowerRecordCases)
{
    Receiver r(false);
    // Fields 1 to 18 stored as they convert; field 19 is checked, field 20 never read.
    r.take("#SPEEDS@1@2@3@4@5@6@7@8@9@10@11@12@13@14@15@16@17@18.25@19@x@fin#");
    EXPECT_EQ(r.v.Vle, 18.25);
    EXPECT_EQ(r.v.SlatsPositions[5], 17);
    // A bad field keeps what came before it.
    r.take("#SPEEDS@100@bad@3@fin#");
    EXPECT_EQ(r.v.FlapSpeedLimits[0], 100);
    EXPECT_EQ(r.v.FlapSpeedLimits[1], 2);
    // The power source field is walked over unread.
    r.take("#OVHDelec@0@what@-1@fin#");
    EXPECT_FALSE(r.v.CaptainDisplayPower);
    EXPECT_TRUE(r.v.FoDisplayPower);
    // Other records are ignored.
    const PfdFrameValues before = r.v;
    r.take("#OVHDewd@-1@-1@-1@3@-1@fin##EWD@1@fin#");
    EXPECT_EQ(r.v.FoDisplayPower, before.FoDisplayPower);
    EXPECT_EQ(r.v.Vle, before.Vle);
}
