#pragma once
// The frame's ND records: the "#modeND@" group, both flight plans ("#FPLN@"
// with "#PT@", "#SECFPLN@" with "#PTsec@"), the 96 traffic slots ("#TCAS@" or
// "#noTCAS@"), "#TCASFLAGnd@" and both hold lists ("#HOLDlength@" with
// "#HOLD@", "#SECHOLDlength@" with "#secHOLD@"). fmgs-server writes them and
// nd-display reads them through the one field list of each record below.
//
// A field list calls its handler once per field, in record order, with the
// member the field comes from or goes to, through the value kind:
//   b(bool)  i(std::int32_t)  r(long double, sent rounded)  f(long double)
//   t(text)  word(text: a literal word, the traffic class and trend)
// and in a group the key first: b("#IRS@", member). Members are const for a
// writer and writable for a reader; texts are std::string_view to write and
// std::string to read (the `Text` parameter of the structs).

#include "common/plan/records.h"
#include "common/wire/traffic_words.h"
#include "common/wire/walk.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace wire {

inline constexpr std::string_view kModeNd = "#modeND@";
inline constexpr std::string_view kTcas = "#TCAS@";
inline constexpr std::string_view kNoTcas = "#noTCAS@";
inline constexpr std::string_view kTcasFlagNd = "#TCASFLAGnd@";

inline constexpr int kTrafficSlotCount = 96;

// A counted list: its header keyword (single field, the count) and the
// keyword of each element record. A hold list's header ends "#fin#" instead
// of "@fin#", so its count reads as a group's own value (GroupWalk::first).
struct CountedList
{
    std::string_view header;
    std::string_view element;
    bool headerEndsLikeGroup;
};
inline constexpr CountedList kActivePlanList{"#FPLN@", "#PT@", false};
inline constexpr CountedList kSecondaryPlanList{"#SECFPLN@", "#PTsec@", false};
inline constexpr CountedList kActiveHoldList{"#HOLDlength@", "#HOLD@", true};
inline constexpr CountedList kSecondaryHoldList{"#SECHOLDlength@", "#secHOLD@", true};

// "#modeND@" group, 28 pairs.
template <class Text> struct ModeNdFields
{
    std::int32_t NdMode = 0;  // 1 ILS .. 5 PLAN
    std::int32_t NdRange = 0; // NM
    long double ApHeadingTarget = 0;
    Text FmaLateralActive{};
    std::int32_t Selector1Position = 0; // 0 ADF, 1 OFF, 2 VOR
    std::int32_t Selector2Position = 0;
    bool IlsApproach = false;
    std::int32_t FplnAct = 0;    // active leg (TO) of the active plan's cursor
    std::int32_t FplnShown = 0;  // first line of the F-PLN page
    std::int32_t PlanOffset = 0; // PLAN centre offset k from that first line
    std::int32_t PlanPti = 0;    // PlanPointIndex
    std::int32_t SecFplnAct = 0; // the same for the secondary plan
    std::int32_t SecFplnShown = 0;
    std::int32_t SecPlanOffset = 0;
    std::int32_t SecPlanPti = 0;        // SecPlanPointIndex
    std::array<bool, 3> NavSelector1{}; // ADF, OFF, VOR
    std::array<bool, 3> NavSelector2{};
    bool IrsAligned = false;
    bool ShowSecondary = false;  // EditingSecondary
    std::int32_t EfisFilter = 0; // 0 CSTR .. 4 ARPT
    bool AppTextVisible = false;
    Text AppText{};
    Text XtkText{};
    bool XtkVisible = false;
};
using ModeNdOut = ModeNdFields<std::string_view>;
using ModeNdIn = ModeNdFields<std::string>;

template <class R, class Field> void modeNdFields(R& r, Field& field)
{
    field.i("#modeND@", r.NdMode);
    field.i("#scaleND@", r.NdRange);
    field.r("#APHDG@", r.ApHeadingTarget);
    field.t("#APFDle@", r.FmaLateralActive);
    field.i("#track1@", r.Selector1Position);
    field.i("#track2@", r.Selector2Position);
    field.b("#ILSapp@", r.IlsApproach);
    field.i("#fplnact@", r.FplnAct);
    field.i("#fplnshown@", r.FplnShown);
    field.i("#imodeplan@", r.PlanOffset);
    field.i("#planpti@", r.PlanPti);
    field.i("#secfplnact@", r.SecFplnAct);
    field.i("#secfplnshown@", r.SecFplnShown);
    field.i("#secimodeplan@", r.SecPlanOffset);
    field.i("#secplanpti@", r.SecPlanPti);
    field.b("#NAV1e0@", r.NavSelector1[0]);
    field.b("#NAV1e1@", r.NavSelector1[1]);
    field.b("#NAV1e2@", r.NavSelector1[2]);
    field.b("#NAV2e0@", r.NavSelector2[0]);
    field.b("#NAV2e1@", r.NavSelector2[1]);
    field.b("#NAV2e2@", r.NavSelector2[2]);
    field.b("#IRS@", r.IrsAligned);
    field.b("#ShowSec@", r.ShowSecondary);
    field.i("#EFISsel@", r.EfisFilter);
    field.b("#APPtxtV@", r.AppTextVisible);
    field.t("#APPtxtT@", r.AppText);
    field.t("#XTK@", r.XtkText);
    field.b("#XTKvis@", r.XtkVisible);
}

// "#PT@" / "#PTsec@" after field 1 (the element index, which the list leaves
// to the caller): fields 2 to 30 of a plan element. Fields 10-15, 18, 21-23
// are the map worker's plan-level values, held by element 0.
template <class P, class Field> void planPointFields(P& p, Field& field)
{
    field.t(p.Ident);                            // 2
    field.f(p.Lat);                              // 3
    field.f(p.Lon);                              // 4
    field.b(p.Overfly);                          // 5
    field.i(p.SpeedCstr);                        // 6
    field.t(p.SpeedCstrKind);                    // 7
    field.i(p.AltCstr);                          // 8
    field.t(p.AltCstrKind);                      // 9
    field.f(p.computed.levelOff.lat);            // 10
    field.f(p.computed.levelOff.lon);            // 11
    field.f(p.computed.topOfDescent.lat);        // 12
    field.f(p.computed.topOfDescent.lon);        // 13
    field.f(p.computed.decel.lat);               // 14
    field.f(p.computed.decel.lon);               // 15
    field.b(p.HoldEntry);                        // 16
    field.b(p.HoldExit);                         // 17
    field.b(p.computed.decel.found);             // 18
    field.r(p.LegCourse);                        // 19
    field.r(p.LegDistance);                      // 20
    field.i(p.computed.topOfDescent.index);      // 21
    field.f(p.computed.topOfDescent.distanceNm); // 22
    field.f(p.computed.levelOff.distanceNm);     // 23
    field.b(p.SidPoint);                         // 24
    field.b(p.StarPoint);                        // 25
    field.b(p.SidTransPoint);                    // 26
    field.b(p.StarTransPoint);                   // 27
    field.b(p.ApprPoint);                        // 28
    field.b(p.ViaPoint);                         // 29
    field.b(p.spareFlag);                        // 30
}

// "#HOLD@" / "#secHOLD@" after field 1 (the hold index): fields 2 to 16.
template <class H, class Field> void holdFields(H& h, Field& field)
{
    field.t(h.FixIdent);                   // 2
    field.t(h.Turn);                       // 3
    field.i(h.InboundCourse);              // 4
    field.i(h.PlanIndex);                  // 5
    field.b(h.LegIsTime);                  // 6
    field.f(h.LegTime);                    // 7
    field.f(h.HoldLegDistance);            // 8
    field.f(h.FixLat);                     // 9
    field.f(h.FixLon);                     // 10
    for (auto& corner : h.PatternPoints) { // 11-16
        field.f(corner.lat);
        field.f(corner.lon);
    }
}

// "#TCAS@": a used slot as the scene shows it. With a class word that has no
// position ("HIDE") x and y are not sent: 6 fields, else 8.
template <class Text> struct TrafficFields
{
    std::int32_t Slot = 0;
    Text Class{};             // kTrafficProx .. kTrafficHide
    long double X = 0;        // across (scene Z), widened from the scene's float
    long double Y = 0;        // up (scene Y)
    Text Trend{};             // kTrendUp, kTrendDown, kTrendSteady
    long double Altitude = 0; // ft, TrafficAlt
    bool Used = true;         // TrafficUsed
    Text AltText{};           // the slot's altitude text
};
using TrafficOut = TrafficFields<std::string_view>;
using TrafficIn = TrafficFields<std::string>;

template <class R, class Field> void trafficFields(R& r, Field& field)
{
    field.i(r.Slot);
    field.word(r.Class);
    if (trafficClassHasPosition(r.Class)) {
        field.f(r.X);
        field.f(r.Y);
    }
    field.word(r.Trend);
    field.f(r.Altitude);
    field.b(r.Used);
    field.t(r.AltText);
}

// "#noTCAS@": an unused slot.
struct NoTrafficFields
{
    std::int32_t Slot = 0;
};

template <class R, class Field> void noTrafficFields(R& r, Field& field)
{
    field.i(r.Slot);
}

// "#TCASFLAGnd@": the ND TCAS message `TCASflagND`.
template <class Text> struct TcasFlagFields
{
    bool Visible = false;
    Text Message{};
    // Its front emission colour, 0..1.
    long double Alpha = 0, Red = 0, Green = 0, Blue = 0;
};
using TcasFlagOut = TcasFlagFields<std::string_view>;
using TcasFlagIn = TcasFlagFields<std::string>;

template <class R, class Field> void tcasFlagFields(R& r, Field& field)
{
    field.b(r.Visible);
    field.t(r.Message);
    field.f(r.Alpha);
    field.f(r.Red);
    field.f(r.Green);
    field.f(r.Blue);
}

// Writers: each appends whole records to `out`.
void appendModeNdGroup(std::string& out, const ModeNdOut& r);
// The header with the count, then one element record per element, index from 0.
void appendPlanRecords(std::string& out, const CountedList& list,
                       std::span<const plan::TFPLN> elements);
void appendHoldRecords(std::string& out, const CountedList& list,
                       std::span<const plan::THold> holds);
void appendTrafficRecord(std::string& out, const TrafficOut& r);
void appendNoTrafficRecord(std::string& out, std::int32_t slot);
void appendTcasFlagRecord(std::string& out, const TcasFlagOut& r);

// Readers a client may hand to the field lists. Numbers read with "." and
// throw text::ConversionError when they do not convert.
//
// Plain record: a field is taken only while the rest does not begin with
// "fin#", so a short record leaves the later members as they were. An "r"
// field is an integer stored into a real.
struct FieldReader
{
    FieldWalk walk;
    void b(bool& v);
    void i(std::int32_t& v);
    void r(long double& v);
    void f(long double& v);
    void t(std::string& v);
    void word(std::string& v) { t(v); }
};

// Group: the first call takes the group's own value, each later one its key
// only when the key comes next; an absent key leaves its member.
struct GroupReader
{
    GroupWalk walk;
    bool started = false;
    void b(std::string_view key, bool& v);
    void i(std::string_view key, std::int32_t& v);
    void r(std::string_view key, long double& v);
    void t(std::string_view key, std::string& v);

private:
    std::optional<std::string_view> value(std::string_view key);
};

} // namespace wire
