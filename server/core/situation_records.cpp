/*
 * Converts the parts of a situation to and from the fixed byte layouts of the save files. Each
 * encode function starts from a zeroed buffer and puts fields at fixed offsets through a Writer;
 * its decode partner reads the same offsets through a Reader, so the two must change together.
 * Larger blocks, such as INIT B, airports and runways, work on a sub-range with offsets counted
 * from the block's own start. Nothing here opens files or judges values: the caller supplies spans
 * of the right size and checks indexes after decoding.
 */
#include "server/core/situation_records.h"

#include "common/plan/kinds.h"
#include "platform/ui/extended80.h"

#include <algorithm>

namespace core {

namespace {

// Marks an unused runway slot or runway text. The readers stop at it, so it must be written to the
// unused places, and a real heading or text equal to it would end the list early.
inline constexpr const char* UnusedText = "-999";
// Fills the number fields of an unused slot. The readers do not test it; they go by the text
// marker alone.
inline constexpr std::int32_t Unused = -999;

// Writes fields at their offsets into a zeroed record: what no field covers
// stays zero.
class Writer
{
public:
    // Keeps a view and does not clear it, so the caller must pass zeroed bytes. Offsets are not
    // checked: a field must end inside the span.
    explicit Writer(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

    void boolean(std::size_t at, bool v) { bytes_[at] = v ? 1 : 0; }
    void byte(std::size_t at, std::uint8_t v) { bytes_[at] = v; }
    void int32(std::size_t at, std::int32_t v)
    {
        // Lowest byte first, whatever the machine's own order. The unsigned form gives negatives
        // their two's-complement bytes: -999 is stored as 19 FC FF FF in hex.
        const auto u = static_cast<std::uint32_t>(v);
        for (std::size_t i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
    }
    void float80(std::size_t at, long double v)
    {
        // Takes ten bytes, which is why neighbouring floats lie 10 apart in the layouts below.
        const ui::Extended80 e = ui::encodeExtended80(v);
        std::copy(e.begin(), e.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // str[n]: a length byte, the text cut to n characters, zero fill.
    void text(std::size_t at, std::size_t n, const std::string& v)
    {
        // The field takes n + 1 bytes with its length byte: a text of 30 at 17 ends at 47, and the
        // next starts at 48. n must not pass 255. Only the characters are written, so the zero
        // fill comes from the fresh buffer.
        const std::size_t length = std::min(v.size(), n);
        bytes_[at] = static_cast<std::uint8_t>(length);
        std::copy_n(v.begin(), length, bytes_.begin() + static_cast<std::ptrdiff_t>(at + 1));
    }
    void raw(std::size_t at, std::span<const std::uint8_t> v)
    {
        std::copy(v.begin(), v.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // Shares the same bytes, with offsets starting again at 0 for the block.
    Writer sub(std::size_t at, std::size_t size) const { return Writer(bytes_.subspan(at, size)); }

private:
    // Not owned: the encode function's buffer must outlive this Writer and those made by sub().
    std::span<std::uint8_t> bytes_;
};

// Counterpart of Writer with the same field forms. It views the caller's bytes, but the values it
// returns are copies and may outlive them.
class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Accepts any nonzero byte as true, though Writer stores only 0 or 1.
    bool boolean(std::size_t at) const { return bytes_[at] != 0; }
    std::uint8_t byte(std::size_t at) const { return bytes_[at]; }
    std::int32_t int32(std::size_t at) const
    {
        // Put together unsigned, so that the top byte can be shifted into the sign bit; the cast
        // then brings negatives back, 19 FC FF FF in hex as -999.
        std::uint32_t u = 0;
        for (std::size_t i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(bytes_[at + i]) << (8 * i);
        return static_cast<std::int32_t>(u);
    }
    long double float80(std::size_t at) const
    {
        return ui::decodeExtended80(bytes_.subspan(at).first<10>());
    }
    // A length byte past the field reads as the whole field.
    std::string text(std::size_t at, std::size_t n) const
    {
        // A length byte of 200 in a field of 30 gives 30 characters, so a damaged length cannot
        // run into the next field.
        const std::size_t length = std::min<std::size_t>(bytes_[at], n);
        const auto* first = bytes_.data() + at + 1;
        // Built from the length, since the field has no terminator when it is full.
        return std::string(reinterpret_cast<const char*>(first), length);
    }
    Reader sub(std::size_t at, std::size_t size) const { return Reader(bytes_.subspan(at, size)); }

private:
    std::span<const std::uint8_t> bytes_;
};

// One byte for each position: the first selector fills 324 to 326, the second 327 to 329.
void putSelector(Writer& w, std::size_t at, const cycle::NavSelectorFlags& flags)
{
    for (std::size_t i = 0; i < 3; ++i)
        w.boolean(at + i, flags[i]);
}

// The bytes are taken as they are, even with none or several set; restoreSituation leaves a
// selector alone when none is.
cycle::NavSelectorFlags getSelector(const Reader& r, std::size_t at)
{
    return {r.boolean(at), r.boolean(at + 1), r.boolean(at + 2)};
}

// --- INIT B -----------------------------------------------------------------

void putInitB(Writer w, const model::McduInitB& b)
{
    // Offsets count from the block's start. The nine floats end at 90 and the integers begin at
    // 92, so two bytes stay zero. The last integer ends at 112, which from 296 in the data file
    // leads exactly to the cursor at 408.
    w.float80(0, b.Zfw);
    w.float80(10, b.ZfwCg);
    w.float80(20, b.Block);
    w.float80(30, b.Taxi);
    w.float80(40, b.RteRsvPercent);
    w.float80(50, b.unused[0]);
    w.float80(60, b.unused[1]);
    w.float80(70, b.TripFuel);
    w.float80(80, b.RteRsvFuel);
    w.int32(92, b.FinalHours);
    w.int32(96, b.FinalMinutes);
    w.int32(100, b.TripDistance);
    w.int32(104, b.TripHours);
    w.int32(108, b.TripMinutes);
}

// Must mirror putInitB offset for offset, including the gap before 92.
model::McduInitB getInitB(const Reader& r)
{
    model::McduInitB b;
    b.Zfw = r.float80(0);
    b.ZfwCg = r.float80(10);
    b.Block = r.float80(20);
    b.Taxi = r.float80(30);
    b.RteRsvPercent = r.float80(40);
    // Carried through although named unused, so a save and load gives them back unchanged.
    b.unused = {r.float80(50), r.float80(60)};
    b.TripFuel = r.float80(70);
    b.RteRsvFuel = r.float80(80);
    b.FinalHours = r.int32(92);
    b.FinalMinutes = r.int32(96);
    b.TripDistance = r.int32(100);
    b.TripHours = r.int32(104);
    b.TripMinutes = r.int32(108);
    return b;
}

// --- Airports ---------------------------------------------------------------

void putRunway(Writer w, const model::Tpiste* runway)
{
    // A null runway means an unused slot. The flag at 64 is not written and stays false.
    if (!runway) {
        w.text(0, 5, UnusedText);
        w.text(6, 30, UnusedText);
        w.int32(40, Unused);
        w.float80(48, Unused);
        w.int32(60, Unused);
        w.int32(68, Unused);
        w.float80(72, Unused);
        w.float80(82, Unused);
        // Each text takes 31 bytes, the length byte and 30 characters, so the second starts at
        // 123.
        for (std::size_t i = 0; i < RunwayTexts; ++i)
            w.text(92 + 31 * i, 30, UnusedText);
        return;
    }
    w.text(0, 5, runway->heading);
    w.text(6, 30, runway->ident);
    w.int32(40, runway->lengthM);
    w.float80(48, runway->ilsFrequencyMhz);
    w.int32(60, runway->ilsCourseDeg);
    w.boolean(64, runway->ilsPresent);
    w.int32(68, runway->elevationFt);
    w.float80(72, runway->lat);
    w.float80(82, runway->lon);
    // Places past the runway's own texts get the marker, and texts beyond RunwayTexts are not
    // saved. With two texts, the third place holds the marker and the reader returns two.
    for (std::size_t i = 0; i < RunwayTexts; ++i)
        w.text(92 + 31 * i, 30, i < runway->texts.size() ? runway->texts[i] : UnusedText);
}

// Expects a slot in use: getAirport tests the marker before calling this.
model::Tpiste getRunway(const Reader& r)
{
    model::Tpiste p;
    p.heading = r.text(0, 5);
    p.ident = r.text(6, 30);
    p.lengthM = r.int32(40);
    p.ilsFrequencyMhz = r.float80(48);
    p.ilsCourseDeg = r.int32(60);
    p.ilsPresent = r.boolean(64);
    p.elevationFt = r.int32(68);
    p.lat = r.float80(72);
    p.lon = r.float80(82);
    for (std::size_t i = 0; i < RunwayTexts; ++i) {
        std::string t = r.text(92 + 31 * i, 30);
        // The marker ends the list, so `texts` comes back at its saved length and not padded to
        // RunwayTexts.
        if (t == UnusedText) break;
        p.texts.push_back(std::move(t));
    }
    return p;
}

// Lays out a head of 64 bytes, the runway slots and then the position. The slots together must end
// by 28792, or the last would run into the latitude.
void putAirport(Writer w, const model::Tapt& a)
{
    w.boolean(0, a.found);
    w.text(1, 30, a.name);
    w.text(32, 30, a.icao);
    // Unused slots must be written too: a slot left zero has an empty heading, not the marker, and
    // would read back as a runway. Runways beyond RunwaySlots are not saved.
    for (std::size_t i = 0; i < RunwaySlots; ++i)
        putRunway(w.sub(64 + RunwaySlotSize * i, RunwaySlotSize),
                  i < a.runways.size() ? &a.runways[i] : nullptr);
    w.float80(28792, a.lat);
    w.float80(28802, a.lon);
}

model::Tapt getAirport(const Reader& r)
{
    model::Tapt a;
    a.found = r.boolean(0);
    a.name = r.text(1, 30);
    a.icao = r.text(32, 30);
    for (std::size_t i = 0; i < RunwaySlots; ++i) {
        const Reader slot = r.sub(64 + RunwaySlotSize * i, RunwaySlotSize);
        // The first unused slot ends the list; the slots after it are not looked at.
        if (slot.text(0, 5) == UnusedText) break;
        a.runways.push_back(getRunway(slot));
    }
    a.lat = r.float80(28792);
    a.lon = r.float80(28802);
    return a;
}

// --- The element's computed block: four groups of floats, an index, a flag --

void putProfile(Writer& w, std::size_t at, const plan::ProfilePoint& p)
{
    // Takes 36 bytes, with two left zero before the index at 32. Written at 304 it ends at 339,
    // clear of the next one at 344.
    w.float80(at, p.distanceNm);
    w.float80(at + 10, p.lat);
    w.float80(at + 20, p.lon);
    w.int32(at + 32, p.index);
}

// Fills the point by position, so the order of the braces must follow the order of its members.
plan::ProfilePoint getProfile(const Reader& r, std::size_t at)
{
    return {r.float80(at), r.float80(at + 10), r.float80(at + 20), r.int32(at + 32)};
}

} // namespace

// --- FMGS.sav1 --------------------------------------------------------------

SituationFlagsBytes encodeSituationFlags(const SituationFlags& f)
{
    // The braces zero the buffer, which Writer relies on for the gaps and the tails of texts.
    SituationFlagsBytes bytes{};
    Writer w(bytes);
    // A flag's place in this list is its byte in the file, so the order must not change.
    // HdgManaged goes out twice, at bytes 5 and 15.
    const bool flags[17] = {
        f.IdlePath,       f.GeomPath,   f.Ap1Engaged, f.SpdSelected,        f.AltSelected,
        f.HdgManaged,     f.ApprArmed,  f.LocArmed,   f.AthrArmed,          f.LsOn,
        f.ThrLeverFlxMct, f.ThrLeverCl, f.BaroStd,    f.ThrLeverIdleDetent, f.FdOn,
        f.HdgManaged, // the second heading-managed flag
        f.HdgSelected};
    for (std::size_t i = 0; i < 17; ++i)
        w.boolean(i, flags[i]);
    // The six texts lie 31 bytes apart, from 17 up to 202; the floats then start at 208.
    w.text(17, 30, f.FmaVerticalArmed);
    w.text(48, 30, f.FmaVerticalActive);
    w.text(79, 30, f.FmaLateralArmed);
    w.text(110, 30, f.FmaLateralActive);
    w.text(141, 30, f.McduPage);
    w.text(172, 30, f.FlightPhase);
    w.float80(208, f.ApSpeedTarget);
    w.float80(218, f.ApHeadingTarget);
    w.float80(228, f.ApAltitudeTarget);
    w.float80(238, f.Throttle1Lever);
    w.float80(248, f.Throttle2Lever);
    w.float80(258, f.ManagedSpeed);
    w.float80(268, f.CstrAltLimit);
    // Copied as the simulator gave them, with no change of byte order, so they can be sent back as
    // they are.
    w.raw(RadioBytesAt, f.radios);
    w.int32(316, f.NdMode);
    // No field of SituationFlags stands behind this word, and the decoder does not read it.
    w.int32(320, 10);
    putSelector(w, 324, f.NavSelector1);
    putSelector(w, 327, f.NavSelector2);
    w.int32(332, f.NdRange);
    w.int32(336, f.FcuAltTarget);
    w.int32(340, f.FcuAltWindow);
    w.int32(344, f.FcuVsTarget);
    w.int32(348, f.FcuVsWindow);
    w.int32(352, f.FcuSpeedWindow);
    w.int32(356, f.SpeedTarget);
    w.boolean(360, f.HdgVsMode);
    w.boolean(361, f.AthrSpeedHold);
    w.boolean(362, f.AthrMachHold);
    return bytes;
}

SituationFlags decodeSituationFlags(std::span<const std::uint8_t, SituationFlagsSize> bytes)
{
    const Reader r(bytes);
    SituationFlags f;
    // Same order as in the encoder. Place 15 is null because byte 5 alone decides HdgManaged; the
    // second copy is skipped.
    bool* flags[17] = {
        &f.IdlePath,       &f.GeomPath,   &f.Ap1Engaged, &f.SpdSelected,        &f.AltSelected,
        &f.HdgManaged,     &f.ApprArmed,  &f.LocArmed,   &f.AthrArmed,          &f.LsOn,
        &f.ThrLeverFlxMct, &f.ThrLeverCl, &f.BaroStd,    &f.ThrLeverIdleDetent, &f.FdOn,
        nullptr,           &f.HdgSelected};
    for (std::size_t i = 0; i < 17; ++i)
        if (flags[i]) *flags[i] = r.boolean(i);
    f.FmaVerticalArmed = r.text(17, 30);
    f.FmaVerticalActive = r.text(48, 30);
    f.FmaLateralArmed = r.text(79, 30);
    f.FmaLateralActive = r.text(110, 30);
    f.McduPage = r.text(141, 30);
    f.FlightPhase = r.text(172, 30);
    f.ApSpeedTarget = r.float80(208);
    f.ApHeadingTarget = r.float80(218);
    f.ApAltitudeTarget = r.float80(228);
    f.Throttle1Lever = r.float80(238);
    f.Throttle2Lever = r.float80(248);
    f.ManagedSpeed = r.float80(258);
    f.CstrAltLimit = r.float80(268);
    std::copy_n(bytes.begin() + RadioBytesAt, RadioBytesSize, f.radios.begin());
    f.NdMode = r.int32(316);
    f.NavSelector1 = getSelector(r, 324);
    f.NavSelector2 = getSelector(r, 327);
    f.NdRange = r.int32(332);
    f.FcuAltTarget = r.int32(336);
    f.FcuAltWindow = r.int32(340);
    f.FcuVsTarget = r.int32(344);
    f.FcuVsWindow = r.int32(348);
    f.FcuSpeedWindow = r.int32(352);
    f.SpeedTarget = r.int32(356);
    f.HdgVsMode = r.boolean(360);
    f.AthrSpeedHold = r.boolean(361);
    f.AthrMachHold = r.boolean(362);
    return f;
}

// --- FMGS.sav2 --------------------------------------------------------------

std::vector<std::uint8_t> encodeSituationData(const SituationData& d)
{
    // The vector starts zeroed, as Writer needs, and keeps more than 58,000 bytes off the stack.
    std::vector<std::uint8_t> bytes(SituationDataSize);
    Writer w(bytes);
    const model::McduPerf& p = d.ActivePerf;
    // The order is the file's, with v2 ahead of vr, and must match the decoder's list. The 17
    // integers fill bytes 0 to 67, and the speed limit follows at 68.
    const std::int32_t perf[17] = {p.v1,
                                   p.v2,
                                   p.vr,
                                   p.takeoffTransAltFt,
                                   p.thrRedFt,
                                   p.accFt,
                                   p.flaps,
                                   p.preselKt,
                                   p.qnhHpa,
                                   p.windDirDeg,
                                   p.windSpeedKt,
                                   p.tempC,
                                   p.apprTransAltFt,
                                   p.vappKt,
                                   p.mdaFt,
                                   p.dhFt,
                                   p.spare};
    for (std::size_t i = 0; i < 17; ++i)
        w.int32(4 * i, perf[i]);
    w.int32(68, d.SpeedLimitKt);
    w.int32(72, d.SpeedLimitFl);
    const model::TMCDUinitA& a = d.ActiveInitA;
    // Texts of 15 take 16 bytes each, so the six run from 80 to 175 and the floats start at 176.
    w.text(80, 15, a.CoRoute);
    w.text(96, 15, a.FromIcao);
    w.text(112, 15, a.ToIcao);
    w.text(128, 15, a.AltnIcao);
    w.text(144, 15, a.AltnCoRoute);
    w.text(160, 15, a.FlightNumber);
    w.float80(176, a.AlignLat);
    w.float80(186, a.AlignLon);
    w.boolean(196, a.IrsAligned);
    w.int32(200, a.CruiseFl);
    w.int32(204, a.CruiseTemp);
    w.int32(208, a.Tropo);
    w.int32(212, a.CostIndex);
    // Each wind takes 16 bytes, of which 13 are used. There is room for five between 216 and the
    // INIT B block at 296.
    for (std::size_t i = 0; i < a.ClimbWinds.size(); ++i) {
        const std::size_t at = 216 + 16 * i;
        w.int32(at, a.ClimbWinds[i].WindDir);
        w.int32(at + 4, a.ClimbWinds[i].WindSpeed);
        w.int32(at + 8, a.ClimbWinds[i].WindFl);
        w.boolean(at + 12, a.ClimbWinds[i].Entered);
    }
    putInitB(w.sub(296, InitBBlockSize), d.ActiveInitB);
    w.int32(408, d.cursorSpare);
    w.int32(412, d.cursorToIndex);
    w.int32(416, d.cursorFirstLine);
    putAirport(w.sub(DestinationBlockAt, AirportBlockSize), d.ActiveToAirport);
    putAirport(w.sub(OriginBlockAt, AirportBlockSize), d.ActiveFromAirport);
    // Only the names and the ILS flag of the arrival are stored, not its runway.
    w.text(58056, 30, d.ActiveArrival.ApprName);
    w.text(58087, 30, d.ActiveArrival.ViaName);
    w.text(58118, 30, d.ActiveArrival.StarName);
    w.text(58149, 30, d.ActiveArrival.TransName);
    w.boolean(58180, d.ActiveArrival.IlsApproach);
    return bytes;
}

// The fixed-size span makes the length part of the call, so the caller must have checked it.
// Values come out as stored; restoreSituation brings the cursor within the plan.
SituationData decodeSituationData(std::span<const std::uint8_t, SituationDataSize> bytes)
{
    const Reader r(bytes);
    SituationData d;
    model::McduPerf& p = d.ActivePerf;
    // Pointers in the encoder's order, so one loop fills the fields; a field added to one list
    // must go into the other at the same place.
    std::int32_t* perf[17] = {&p.v1,
                              &p.v2,
                              &p.vr,
                              &p.takeoffTransAltFt,
                              &p.thrRedFt,
                              &p.accFt,
                              &p.flaps,
                              &p.preselKt,
                              &p.qnhHpa,
                              &p.windDirDeg,
                              &p.windSpeedKt,
                              &p.tempC,
                              &p.apprTransAltFt,
                              &p.vappKt,
                              &p.mdaFt,
                              &p.dhFt,
                              &p.spare};
    for (std::size_t i = 0; i < 17; ++i)
        *perf[i] = r.int32(4 * i);
    d.SpeedLimitKt = r.int32(68);
    d.SpeedLimitFl = r.int32(72);
    model::TMCDUinitA& a = d.ActiveInitA;
    a.CoRoute = r.text(80, 15);
    a.FromIcao = r.text(96, 15);
    a.ToIcao = r.text(112, 15);
    a.AltnIcao = r.text(128, 15);
    a.AltnCoRoute = r.text(144, 15);
    a.FlightNumber = r.text(160, 15);
    a.AlignLat = r.float80(176);
    a.AlignLon = r.float80(186);
    a.IrsAligned = r.boolean(196);
    a.CruiseFl = r.int32(200);
    a.CruiseTemp = r.int32(204);
    a.Tropo = r.int32(208);
    a.CostIndex = r.int32(212);
    // The count comes from the struct and not from the file, so damaged bytes cannot change it.
    for (std::size_t i = 0; i < a.ClimbWinds.size(); ++i) {
        const std::size_t at = 216 + 16 * i;
        a.ClimbWinds[i] = {r.int32(at), r.int32(at + 4), r.int32(at + 8), r.boolean(at + 12)};
    }
    d.ActiveInitB = getInitB(r.sub(296, InitBBlockSize));
    d.cursorSpare = r.int32(408);
    d.cursorToIndex = r.int32(412);
    d.cursorFirstLine = r.int32(416);
    d.ActiveToAirport = getAirport(r.sub(DestinationBlockAt, AirportBlockSize));
    d.ActiveFromAirport = getAirport(r.sub(OriginBlockAt, AirportBlockSize));
    // Runway is not set here and keeps the default of a new SituationData.
    d.ActiveArrival.ApprName = r.text(58056, 30);
    d.ActiveArrival.ViaName = r.text(58087, 30);
    d.ActiveArrival.StarName = r.text(58118, 30);
    d.ActiveArrival.TransName = r.text(58149, 30);
    d.ActiveArrival.IlsApproach = r.boolean(58180);
    return d;
}

// --- FMGSfpln.sav -----------------------------------------------------------

SituationPointBytes encodeSituationFplnPoint(const plan::TFPLN& e)
{
    SituationPointBytes bytes{};
    Writer w(bytes);
    // An identifier longer than 30 characters is cut; the decoder puts the discontinuity's text
    // back together.
    w.text(0, 30, e.Ident);
    w.float80(32, e.Lat);
    w.float80(42, e.Lon);
    w.float80(52, e.LegCourse);
    w.float80(62, e.LegDistance);
    w.float80(72, e.reservedFloats[0]);
    w.float80(82, e.reservedFloats[1]);
    w.int32(92, e.SpeedCstr);
    w.int32(96, e.AltCstr);
    w.int32(100, e.reservedInts[0]);
    w.int32(104, e.reservedInts[1]);
    // The two kinds take 31 bytes each, 108 to 138 and 139 to 169, which puts the reserved byte
    // straight after them at 170.
    w.text(108, 30, e.AltCstrKind);
    w.text(139, 30, e.SpeedCstrKind);
    w.byte(170, e.reservedByte);
    w.boolean(171, e.Overfly);
    w.boolean(172, e.SidPoint);
    w.boolean(173, e.StarPoint);
    w.boolean(174, e.ComputedPoint);
    w.int32(176, e.PassAltitude);
    w.float80(184, e.reservedFloat);
    const plan::ComputedBlock& c = e.computed;
    w.text(200, 30, c.reservedText);
    for (std::size_t i = 0; i < 3; ++i)
        w.float80(232 + 10 * i, c.reservedFloats[i]);
    // Written field by field because this point has no index, unlike the two that go through
    // putProfile.
    w.float80(264, c.levelOff.distanceNm);
    w.float80(274, c.levelOff.lat);
    w.float80(284, c.levelOff.lon);
    putProfile(w, 304, c.topOfDescent);
    putProfile(w, 344, c.fl100);
    // Has no distance: a position, a flag at 404 and an index at 408, with the bytes between left
    // zero.
    w.float80(384, c.decel.lat);
    w.float80(394, c.decel.lon);
    w.boolean(404, c.decel.found);
    w.int32(408, c.decel.index);
    w.boolean(416, e.HoldEntry);
    w.boolean(417, e.HoldExit);
    // Names a hold by its place in the saved list, so the hold records must be written in the same
    // order as the holds in memory.
    w.int32(420, e.HoldIndex);
    return bytes;
}

// The reserved fields are read back as well, so an element saved again keeps them.
plan::TFPLN decodeSituationFplnPoint(std::span<const std::uint8_t, SituationFplnPointSize> bytes)
{
    const Reader r(bytes);
    plan::TFPLN e;
    e.Ident = r.text(0, 30);
    // The discontinuity's text is longer than the field: its cut form is
    // read back whole, so the element stays a discontinuity.
    if (e.Ident == plan::DiscontinuityIdent.substr(0, 30)) e.Ident = plan::DiscontinuityIdent;
    e.Lat = r.float80(32);
    e.Lon = r.float80(42);
    e.LegCourse = r.float80(52);
    e.LegDistance = r.float80(62);
    e.reservedFloats = {r.float80(72), r.float80(82)};
    e.SpeedCstr = r.int32(92);
    e.AltCstr = r.int32(96);
    e.reservedInts = {r.int32(100), r.int32(104)};
    e.AltCstrKind = r.text(108, 30);
    e.SpeedCstrKind = r.text(139, 30);
    e.reservedByte = r.byte(170);
    e.Overfly = r.boolean(171);
    e.SidPoint = r.boolean(172);
    e.StarPoint = r.boolean(173);
    e.ComputedPoint = r.boolean(174);
    e.PassAltitude = r.int32(176);
    e.reservedFloat = r.float80(184);
    plan::ComputedBlock& c = e.computed;
    c.reservedText = r.text(200, 30);
    for (std::size_t i = 0; i < 3; ++i)
        c.reservedFloats[i] = r.float80(232 + 10 * i);
    // Filled by position: distance, latitude, longitude.
    c.levelOff = {r.float80(264), r.float80(274), r.float80(284)};
    c.topOfDescent = getProfile(r, 304);
    c.fl100 = getProfile(r, 344);
    c.decel = {r.float80(384), r.float80(394), r.boolean(404), r.int32(408)};
    // The hold fields are taken as stored; whether they name a loaded hold is settled in
    // dropUnknownHolds, when the whole plan is known.
    e.HoldEntry = r.boolean(416);
    e.HoldExit = r.boolean(417);
    e.HoldIndex = r.int32(420);
    return e;
}

// --- FMGShold.sav -----------------------------------------------------------

SituationHoldBytes encodeSituationHold(const plan::THold& h)
{
    SituationHoldBytes bytes{};
    Writer w(bytes);
    w.float80(0, h.FixLat);
    w.float80(10, h.FixLon);
    // Each point takes 20 bytes, latitude then longitude. The third is at 60 and 70 and ends at
    // 80, where the course begins, so there is no room for a fourth.
    for (std::size_t i = 0; i < h.PatternPoints.size(); ++i) {
        w.float80(20 + 20 * i, h.PatternPoints[i].lat);
        w.float80(30 + 20 * i, h.PatternPoints[i].lon);
    }
    w.int32(80, h.InboundCourse);
    // Cut to 5 characters; with its length byte it fills 84 to 89, right up to the fix's name at
    // 90.
    w.text(84, 5, h.Turn);
    w.text(90, 30, h.FixIdent);
    w.boolean(121, h.LegIsTime);
    w.float80(124, h.LegTime);
    w.float80(134, h.HoldLegDistance);
    w.int32(144, h.PlanIndex);
    return bytes;
}

// Reads the encoder's offsets one for one. Like the element's hold index, PlanIndex is not checked
// against the plan here.
plan::THold decodeSituationHold(std::span<const std::uint8_t, SituationHoldSize> bytes)
{
    const Reader r(bytes);
    plan::THold h;
    h.FixLat = r.float80(0);
    h.FixLon = r.float80(10);
    // The loop bound is the struct's own number of points; the file holds no count.
    for (std::size_t i = 0; i < h.PatternPoints.size(); ++i)
        h.PatternPoints[i] = {r.float80(20 + 20 * i), r.float80(30 + 20 * i)};
    h.InboundCourse = r.int32(80);
    h.Turn = r.text(84, 5);
    h.FixIdent = r.text(90, 30);
    h.LegIsTime = r.boolean(121);
    h.LegTime = r.float80(124);
    h.HoldLegDistance = r.float80(134);
    h.PlanIndex = r.int32(144);
    return h;
}

} // namespace core
