#pragma once
// The "#FCU@" record of the frame: what the server's FCU window shows, which
// the FCU panel shows again. The server writes it and the panel reads it
// through the one field list below.
//
// The writer holds the integer fields as numbers; the panel compares them as
// the exact texts that arrived ("1" picks a picture, "01" picks none), so its
// record holds those texts. The LOC field is passed over unread while APPR
// is true: the LOC lamp keeps what it showed.

#include "common/wire/walk.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace wire {

inline constexpr std::string_view kFcu = "#FCU@";

template <class Text, class Integer> struct FcuFields
{
    Text SpeedText{}, HeadingText{}, AltitudeText{}, VsText{};
    bool MachMode = false;
    bool HdgVsMode = false; // HDG-V/S, else TRK-FPA
    bool SpdSelected = false, HdgSelected = false, AltSelected = false;
    bool Ap1Engaged = false, AthrArmed = false, ApprArmed = false, LocArmed = false;
    Integer NdMode{};  // 1 LS, 2 VOR, 3 NAV, 4 ARC, 5 PLAN
    Integer NdRange{}; // nautical miles, 10 to 320
    Text BaroText{};
    Integer EfisFilter{}; // 0 CSTR, 1 WPT, 2 NDB, 3 VOR, 4 ARPT
    bool FdOn = false, LsOn = false;
    Integer NavSelector1{}, NavSelector2{}; // 0 ADF, 1 OFF, 2 VOR
    bool CaptBaroInHg = false;

    bool operator==(const FcuFields&) const = default;
};

// As the server writes it: texts it holds elsewhere, integers as numbers.
using FcuRecordOut = FcuFields<std::string_view, std::int64_t>;
// As the panel reads it: integers as the texts that arrived.
using FcuRecord = FcuFields<std::string, std::string>;

// The 22 fields in record order. `field(member)` for each, except the LOC
// field: `field(LocArmed, ApprArmed)`, passed over while the second is true.
template <class R, class Field> void fcuFields(R& r, Field&& field)
{
    field(r.SpeedText);
    field(r.HeadingText);
    field(r.AltitudeText);
    field(r.VsText);
    field(r.MachMode);
    field(r.HdgVsMode);
    field(r.SpdSelected);
    field(r.HdgSelected);
    field(r.AltSelected);
    field(r.Ap1Engaged);
    field(r.AthrArmed);
    field(r.ApprArmed);
    field(r.LocArmed, r.ApprArmed);
    field(r.NdMode);
    field(r.NdRange);
    field(r.BaroText);
    field(r.EfisFilter);
    field(r.FdOn);
    field(r.LsOn);
    field(r.NavSelector1);
    field(r.NavSelector2);
    field(r.CaptBaroInHg);
}

void appendFcuRecord(std::string& out, const FcuRecordOut& r);

// Reads `part` into `r` when it is "#FCU@" (false otherwise, `r` untouched).
// The fields convert into a copy first: a Boolean that does not convert
// throws text::ConversionError and leaves `r` as it was. The LOC field, while
// APPR is true, keeps the value `r` held.
bool readFcuRecord(std::string_view part, FcuRecord& r, Cut cut = kClientCut);

} // namespace wire
