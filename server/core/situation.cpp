/*
 * Moves the flight state between the live model and four files in the home folder. Saving asks the
 * simulator link for the radio bytes, copies the model into a Situation, encodes it, writes four
 * temporary files and then renames them. Loading reads and decodes into a local Situation first,
 * and only after that succeeds restores the model and panel and sends the radios out. The byte
 * layouts belong to the encode and decode functions; the code here handles file errors and the
 * order of steps. On restore the plan and holds go in before they are checked against each other,
 * and the cursor is clamped after that.
 */
#include "server/core/situation.h"

#include "common/plan/kinds.h"
#include "platform/text/files.h"
#include "platform/text/numbers.h"
#include "server/fpln/plan_edit.h"
#include "server/model/radio_offsets.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace core {

namespace fs = std::filesystem;

namespace {

// Ties a simulator offset to the place of its bytes in the saved flags record. recordAt counts
// from the start of the whole record, not of the radio array. The table's nine entries fill bytes
// 284 to 313 without gap or overlap: three of 6 bytes and six of 2, 30 in all.
struct RadioWord
{
    std::uint32_t offset;
    std::uint32_t size;
    std::size_t recordAt; // within SituationFlags
};

// In the order they are read and written.
constexpr RadioWord kRadios[] = {
    {model::Nav1BcdOffset, 2, 302},   {model::Adf1IdentOffset, 6, 290},
    {model::Adf1BcdOffset, 2, 304},   {model::Adf1ExtensionOffset, 2, 306},
    {model::Adf2IdentOffset, 6, 296}, {model::Nav2BcdOffset, 2, 312},
    {model::Adf2BcdOffset, 2, 308},   {model::Adf2ExtensionOffset, 2, 310},
    {model::Nav2IdentOffset, 6, 284},
};

// Turns a record position into one inside the radio array by taking off RadioBytesAt. The result
// points into the caller's array, so that array must outlive any exchange that uses it.
std::uint8_t* radioBytes(std::array<std::uint8_t, RadioBytesSize>& radios, const RadioWord& r)
{
    return radios.data() + (r.recordAt - RadioBytesAt);
}

// A hold is the triple fix, leg, exit with the fix and the leg naming one
// loaded hold. A part of a hold that is not whole so loses its flag and its
// index; then the plan helper re-indexes what is left.
void dropUnknownHolds(std::vector<plan::TFPLN>& elements, std::vector<plan::THold>& holds)
{
    // Accepts 0 to holds.size() - 1. With no holds loaded nothing is known, so each entry and exit
    // flag in the plan is cleared.
    const auto known = [&holds](std::int32_t index) {
        return index >= 0 && static_cast<std::size_t>(index) < holds.size();
    };
    // Runs front to back, so one broken part carries on to the next. Say only two holds are loaded
    // and the fix at 4 has index 2: it loses its flag, the leg at 5 then finds no entry before it
    // and loses its index, and the exit at 6 loses its flag.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        plan::TFPLN& e = elements[i];
        const plan::TFPLN* before = i > 0 ? &elements[i - 1] : nullptr;
        const plan::TFPLN* after = i + 1 < elements.size() ? &elements[i + 1] : nullptr;
        // The fix looks ahead to a leg that this loop has not yet changed, and both must name the
        // same hold. A fix that is the last element has no leg and is cleared.
        if (e.HoldEntry && !(known(e.HoldIndex) && after && plan::isHoldLeg(*after) &&
                             after->HoldIndex == e.HoldIndex)) {
            e.HoldEntry = false;
            e.HoldIndex = plan::Unset;
        }
        // The two indexes need no second comparison here: an entry before this leg still has its
        // flag only if they were equal.
        if (plan::isHoldLeg(e) && !(before && before->HoldEntry && known(e.HoldIndex)))
            e.HoldIndex = plan::Unset;
        // The exit carries no index check of its own; it relies on the leg before it, already
        // settled in the previous turn.
        if (e.HoldExit && !(before && plan::isHoldLeg(*before) && known(before->HoldIndex)))
            e.HoldExit = false;
    }
    fpln::mendHolds(elements, holds);
}

// A loaded cursor points into the loaded plan.
void clampCursor(fpln::FplnCursor& cursor, std::size_t length)
{
    // An empty plan has no last element, and length - 1 would wrap round to a huge number.
    if (length == 0) {
        cursor.toIndex = 0;
        cursor.firstLine = -1;
        return;
    }
    // Limited to INT32_MAX before the cast, so the narrowing cannot change the value.
    const auto last = static_cast<std::int32_t>(std::min<std::size_t>(length - 1, INT32_MAX));
    // With five elements last is 4: a toIndex of 9 becomes 4 and one of -3 becomes 0. firstLine
    // may go one lower, to -1.
    cursor.toIndex = std::min(std::max(cursor.toIndex, 0), last);
    cursor.firstLine = std::min(std::max(cursor.firstLine, -1), last);
}

SituationResult failed(std::string message)
{
    return {SituationResult::Outcome::Failed, std::move(message)};
}

std::string quoted(const fs::path& file)
{
    return "\"" + file.string() + "\"";
}

// --- Files --------------------------------------------------------------------

using Bytes = std::vector<std::uint8_t>;

// Gives the file's bytes, or nullopt with `error` filled in. An empty file is no error and gives
// an empty vector, so callers check the size themselves.
std::optional<Bytes> readWhole(const fs::path& file, std::string& error)
{
    // With an error_code the check returns false on a failed lookup instead of throwing, so that
    // case ends in the same message as a folder.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "Cannot read " + quoted(file) + ": not a file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "Cannot open " + quoted(file) + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "Cannot read " + quoted(file);
        return std::nullopt;
    }
    return bytes;
}

// Records of `size` bytes until the end of the file; a file cut inside a
// record is an error.
template <std::size_t Size, typename Decode>
bool decodeRecords(const fs::path& file, const Bytes& bytes, Decode decode, std::string& error)
{
    // Checked before the first decode, so a cut file adds no records. Zero bytes leave no
    // remainder: an empty file is a list of no records.
    if (bytes.size() % Size != 0) {
        error = "Read beyond end of file " + quoted(file) + ": it ends inside a record";
        return false;
    }
    // The check above guarantees that each step has Size bytes left for the fixed-size span.
    for (std::size_t at = 0; at < bytes.size(); at += Size)
        decode(std::span<const std::uint8_t, Size>(bytes.data() + at, Size));
    return true;
}

// Written with no link followed at the temporary name, so nothing outside the
// home folder is touched.
bool writeTemporary(const fs::path& file, const Bytes& bytes, std::string& error)
{
    // O_TRUNC empties a temporary left over from an interrupted save, and O_CLOEXEC keeps the
    // descriptor from programs started meanwhile.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "Cannot create file " + quoted(file) + ". " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked, so each turn goes on from `done`. An interrupted call
    // is repeated; any other failure leaves `done` short, which the test below notices.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // fsync comes before the caller's rename, so that the final name does not reach the disk ahead
    // of its contents. It is skipped when the bytes are incomplete.
    const bool ok = done == bytes.size() && ::fsync(fd) == 0;
    // Kept now because close may overwrite errno.
    const int writeErrno = errno;
    // close stands first in the condition so that it runs after a failed write too; the other way
    // round the descriptor would leak. When `ok` is true the failure came from close itself, and
    // errno is the one to report.
    if (::close(fd) != 0 || !ok) {
        error = "Cannot write file " + quoted(file) + ". " + std::strerror(ok ? errno : writeErrno);
        ::unlink(file.c_str());
        return false;
    }
    return true;
}

} // namespace

// --- Capture and restore -------------------------------------------------------

Situation captureSituation(const model::Fmgs& fmgs,
                           const std::array<std::uint8_t, RadioBytesSize>& radios)
{
    // Each field must be taken from the same one of these three states that restoreSituation puts
    // it back into.
    const cycle::State& c = fmgs.cycle;
    const core::State& k = fmgs.core;
    const fpln::State& p = fmgs.fpln;
    Situation s;
    SituationFlags& f = s.flags;
    f.IdlePath = c.IdlePath;
    f.GeomPath = c.GeomPath;
    f.Ap1Engaged = c.Ap1Engaged;
    f.SpdSelected = c.SpdSelected;
    f.AltSelected = c.AltSelected;
    f.HdgManaged = c.HdgManaged;
    f.ApprArmed = c.ApprArmed;
    f.LocArmed = c.LocArmed;
    f.AthrArmed = k.AthrArmed;
    f.LsOn = c.LsOn;
    f.ThrLeverFlxMct = k.ThrLeverFlxMct;
    f.ThrLeverCl = k.ThrLeverCl;
    f.BaroStd = c.BaroStd;
    f.ThrLeverIdleDetent = k.ThrLeverIdleDetent;
    f.FdOn = c.FdOn;
    f.HdgSelected = c.HdgSelected;
    f.FmaVerticalArmed = c.FmaVerticalArmed;
    f.FmaVerticalActive = c.FmaVerticalActive;
    f.FmaLateralArmed = c.FmaLateralArmed;
    f.FmaLateralActive = c.FmaLateralActive;
    f.McduPage = p.McduPage;
    f.FlightPhase = c.FlightPhase;
    f.ApSpeedTarget = k.ApSpeedTarget;
    f.ApHeadingTarget = k.ApHeadingTarget;
    f.ApAltitudeTarget = k.ApAltitudeTarget;
    f.Throttle1Lever = k.Throttle1Lever;
    f.Throttle2Lever = k.Throttle2Lever;
    f.ManagedSpeed = c.ManagedSpeed;
    // The names differ on the two sides: CstrAltLimit in the record is AltConstraintTarget in the
    // cycle state, here and on restore.
    f.CstrAltLimit = c.AltConstraintTarget;
    // Not from the model: the caller supplies these bytes, which are zeros when the simulator gave
    // none.
    f.radios = radios;
    f.NdMode = c.NdMode;
    f.NavSelector1 = c.NavSelector1;
    f.NavSelector2 = c.NavSelector2;
    f.NdRange = c.NdRange;
    f.FcuAltTarget = c.FcuAltTarget;
    f.FcuAltWindow = c.FcuAltWindow;
    f.FcuVsTarget = c.FcuVsTarget;
    f.FcuVsWindow = c.FcuVsWindow;
    // The record keeps this and the next value as four-byte integers, so they are rounded here and
    // a fraction does not come back on load.
    f.FcuSpeedWindow = text::roundHalfEven32(c.FcuSpeedWindow);
    f.SpeedTarget = text::roundHalfEven32(c.SpeedTarget);
    f.HdgVsMode = c.HdgVsMode;
    f.AthrSpeedHold = k.AthrSpeedHold;
    f.AthrMachHold = k.AthrMachHold;

    SituationData& d = s.data;
    d.ActivePerf = p.ActivePerf;
    d.SpeedLimitKt = p.SpeedLimit.SpeedKt;
    d.SpeedLimitFl = p.SpeedLimit.FlightLevel;
    d.ActiveInitA = p.ActiveInitA;
    d.ActiveInitB = p.ActiveInitB;
    d.cursorSpare = p.ActiveFplnCursor.spare;
    d.cursorToIndex = p.ActiveFplnCursor.toIndex;
    d.cursorFirstLine = p.ActiveFplnCursor.firstLine;
    d.ActiveToAirport = p.ActiveToAirport;
    d.ActiveFromAirport = p.ActiveFromAirport;
    d.ActiveArrival = p.ActiveArrival;
    // The data file has no field for the runway, and restoring leaves the model's own in place;
    // clearing it keeps the Situation equal to what a file can hold.
    d.ActiveArrival.Runway.clear();
    s.plan = p.ActiveFpln;
    s.holds = p.ActiveHolds;
    return s;
}

// Overwrites the live model field by field with no way to report failure or go back, so it needs a
// Situation that was read whole. The radio bytes in the flags are not used here; loadSituation
// sends them afterwards.
void restoreSituation(const Situation& s, model::Fmgs& fmgs, cycle::FcuPanel& fcuPanel)
{
    cycle::State& c = fmgs.cycle;
    core::State& k = fmgs.core;
    fpln::State& p = fmgs.fpln;
    const SituationFlags& f = s.flags;
    const SituationData& d = s.data;

    // The arrival's runway stays as it is.
    p.ActiveArrival.ApprName = d.ActiveArrival.ApprName;
    p.ActiveArrival.ViaName = d.ActiveArrival.ViaName;
    p.ActiveArrival.StarName = d.ActiveArrival.StarName;
    p.ActiveArrival.TransName = d.ActiveArrival.TransName;
    p.ActiveArrival.IlsApproach = d.ActiveArrival.IlsApproach;

    c.FcuSpeedWindow = f.FcuSpeedWindow;
    c.SpeedTarget = f.SpeedTarget;

    c.IdlePath = f.IdlePath;
    c.GeomPath = f.GeomPath;
    c.Ap1Engaged = f.Ap1Engaged;
    c.SpdSelected = f.SpdSelected;
    c.AltSelected = f.AltSelected;
    c.HdgManaged = f.HdgManaged;
    c.ApprArmed = f.ApprArmed;
    c.LocArmed = f.LocArmed;
    k.AthrArmed = f.AthrArmed;
    c.LsOn = f.LsOn;
    k.ThrLeverFlxMct = f.ThrLeverFlxMct;
    k.ThrLeverCl = f.ThrLeverCl;
    c.BaroStd = f.BaroStd;
    k.ThrLeverIdleDetent = f.ThrLeverIdleDetent;
    c.FdOn = f.FdOn;
    c.HdgSelected = f.HdgSelected;
    c.FmaVerticalArmed = f.FmaVerticalArmed;
    c.FmaVerticalActive = f.FmaVerticalActive;
    c.FmaLateralArmed = f.FmaLateralArmed;
    c.FmaLateralActive = f.FmaLateralActive;
    p.McduPage = f.McduPage;

    k.ApSpeedTarget = f.ApSpeedTarget;
    k.ApHeadingTarget = f.ApHeadingTarget;
    // The record holds these as floats, while the model gets them rounded to 32-bit whole numbers.
    k.ApAltitudeTarget = text::roundHalfEven32(f.ApAltitudeTarget);
    k.Throttle1Lever = text::roundHalfEven32(f.Throttle1Lever);
    k.Throttle2Lever = text::roundHalfEven32(f.Throttle2Lever);
    c.ManagedSpeed = f.ManagedSpeed;
    c.AltConstraintTarget = text::roundHalfEven32(f.CstrAltLimit);

    // Mode and range go out to the switch bytes too, or the panel bridge's
    // next pass would take the old positions back.
    fcuPanel.checkNdMode(f.NdMode);
    c.NdMode = f.NdMode;
    // The selectors' flags are their positions: moved as a user would move
    // them, so a new position runs the selector's handler.
    // Flags with none set leave the selector where it is.
    if (std::ranges::any_of(f.NavSelector1, std::identity{}))
        fcuPanel.setSelectorPosition(1, cycle::checkedPosition(f.NavSelector1));
    // Tested apart from the first selector, so one without a position does not hold back the
    // other.
    if (std::ranges::any_of(f.NavSelector2, std::identity{}))
        fcuPanel.setSelectorPosition(2, cycle::checkedPosition(f.NavSelector2));

    fcuPanel.checkNdRange(f.NdRange);
    c.NdRange = f.NdRange;
    k.AthrMachHold = f.AthrMachHold;
    k.AthrSpeedHold = f.AthrSpeedHold;
    c.HdgVsMode = f.HdgVsMode;
    c.FcuVsWindow = f.FcuVsWindow;
    c.FcuVsTarget = f.FcuVsTarget;
    c.FcuAltWindow = f.FcuAltWindow;
    c.FcuAltTarget = f.FcuAltTarget;

    p.ActivePerf = d.ActivePerf;
    p.SpeedLimit = {d.SpeedLimitKt, d.SpeedLimitFl};
    p.ActiveInitB = d.ActiveInitB;
    // Filled by position: spare, toIndex, firstLine. The numbers are still as read from the file
    // and are bounded below, once the plan is in place.
    p.ActiveFplnCursor = {d.cursorSpare, d.cursorToIndex, d.cursorFirstLine};
    p.ActiveInitA = d.ActiveInitA;

    // Both lists are copied before the check, which judges one against the other. It works on the
    // model's copies, so `s` stays as it was read.
    p.ActiveFpln = s.plan;
    p.ActiveHolds = s.holds;
    dropUnknownHolds(p.ActiveFpln, p.ActiveHolds);
    // Comes after the holds are mended, so the cursor is held to the length of the plan as it
    // finally stands.
    clampCursor(p.ActiveFplnCursor, p.ActiveFpln.size());

    p.ActiveToAirport = d.ActiveToAirport;
    p.ActiveFromAirport = d.ActiveFromAirport;

    c.FlightPhase = f.FlightPhase;
    // The FCU words carry the loaded windows: a pass reads them back only
    // once they went out.
    c.FcuWordsPending = true;
    // Needs the window fields restored above; called earlier, it would show the old ones.
    fcuPanel.showWindows();
}

// --- Radios -------------------------------------------------------------------

std::array<std::uint8_t, RadioBytesSize> readSituationRadios(simlink::Link& link)
{
    // The reads below only queue requests that point into this array, so it must stay in place
    // until process() has run.
    std::array<std::uint8_t, RadioBytesSize> got{};
    bool queued = true;
    for (const RadioWord& r : kRadios)
        if (!link.read(r.offset, r.size, radioBytes(got, r))) {
            queued = false;
            break;
        }
    // Run even after a failed queue call: it ends that chain.
    if (!link.process() || !queued) return {};
    return got;
}

// Returns nothing, so radios that could not be sent do not change the result of a load.
void writeSituationRadios(simlink::Link& link,
                          const std::array<std::uint8_t, RadioBytesSize>& radios)
{
    // Zero words are no frequency: writing them would detune every receiver.
    if (std::all_of(radios.begin(), radios.end(), [](std::uint8_t b) { return b == 0; })) return;
    // A copy, because radioBytes hands out writable pointers and the parameter is const. It lives
    // until process() has run.
    auto bytes = radios;
    for (const RadioWord& r : kRadios)
        if (!link.write(r.offset, r.size, radioBytes(bytes, r))) {
            link.process(); // ends the failed chain; nothing is exchanged
            return;
        }
    link.process();
}

// --- Save and load ------------------------------------------------------------

SituationResult saveSituation(const fs::path& home, const model::Fmgs& fmgs, simlink::Link& link)
{
    // A silent simulator does not stop the save: the radio bytes are then zeros, which a later
    // load does not send.
    const Situation s = captureSituation(fmgs, readSituationRadios(link));
    const auto flags = encodeSituationFlags(s.flags);
    Bytes fpln, holds;
    // Records follow each other with no count in front, so a load works out their number from the
    // file's size.
    for (const plan::TFPLN& e : s.plan) {
        const auto b = encodeSituationFplnPoint(e);
        fpln.insert(fpln.end(), b.begin(), b.end());
    }
    for (const plan::THold& h : s.holds) {
        const auto b = encodeSituationHold(h);
        holds.insert(holds.end(), b.begin(), b.end());
    }
    // One file on its way to disk: `file` is the final path, `temporary` the one written first.
    struct Out
    {
        const char* name;
        Bytes bytes;
        fs::path file;
        fs::path temporary;
    };
    Out files[] = {{SituationFlagsFileName, Bytes(flags.begin(), flags.end()), {}, {}},
                   {SituationDataFileName, encodeSituationData(s.data), {}, {}},
                   {SituationFplnFileName, std::move(fpln), {}, {}},
                   {SituationHoldFileName, std::move(holds), {}, {}}};
    std::string error;
    std::size_t written = 0;
    // First phase: only temporaries are touched. `written` counts the finished ones, and the loop
    // stops at the first failure.
    for (Out& o : files) {
        o.file = text::resolveFileNoCase(home, o.name);
        o.temporary = o.file;
        // Adds to the name itself, so FMGS.sav1 becomes FMGS.sav1.tmp in the same folder and the
        // rename stays within one file system.
        o.temporary += ".tmp";
        if (!writeTemporary(o.temporary, o.bytes, error)) break;
        ++written;
    }
    // If the third file fails, `written` is 2 and the first two temporaries are removed here;
    // writeTemporary has already removed a third it could not finish.
    if (written < std::size(files)) {
        for (std::size_t i = 0; i < written; ++i)
            ::unlink(files[i].temporary.c_str());
        return failed(error);
    }
    // Second phase: each rename swaps the new file for the old in one step, so no name ever shows
    // a half-written file.
    for (const Out& o : files) {
        std::error_code ec;
        fs::rename(o.temporary, o.file, ec);
        if (ec) return failed("Cannot create file " + quoted(o.file) + ". " + ec.message());
    }
    return {};
}

// Decodes into a local Situation, so on any failure `out` keeps what it had.
SituationResult readSituation(const fs::path& home, Situation& out)
{
    const auto flagsFile = text::findFileNoCase(home, SituationFlagsFileName);
    const auto dataFile = text::findFileNoCase(home, SituationDataFileName);
    const auto fplnFile = text::findFileNoCase(home, SituationFplnFileName);
    // The hold file is not asked for here, since it may be absent.
    if (!flagsFile || !dataFile || !fplnFile)
        return {SituationResult::Outcome::FilesMissing, SituationFilesMissingMessage};

    std::string error;
    Situation s;
    const auto flags = readWhole(*flagsFile, error);
    if (!flags) return failed(error);
    // Only a short file is refused; in a longer one the bytes after the record are ignored.
    if (flags->size() < SituationFlagsSize)
        return failed("Read beyond end of file " + quoted(*flagsFile));
    s.flags = decodeSituationFlags(
        std::span<const std::uint8_t, SituationFlagsSize>(flags->data(), SituationFlagsSize));

    const auto data = readWhole(*dataFile, error);
    if (!data) return failed(error);
    if (data->size() < SituationDataSize)
        return failed("Read beyond end of file " + quoted(*dataFile));
    s.data = decodeSituationData(
        std::span<const std::uint8_t, SituationDataSize>(data->data(), SituationDataSize));

    const auto points = readWhole(*fplnFile, error);
    if (!points) return failed(error);
    // The plan takes as many elements as the file has records; an empty file gives an empty plan.
    if (!decodeRecords<SituationFplnPointSize>(
            *fplnFile, *points, [&s](auto r) { s.plan.push_back(decodeSituationFplnPoint(r)); },
            error))
        return failed(error);

    // Saves made before holds were kept have no hold file: no holds.
    if (const auto holdFile = text::findFileNoCase(home, SituationHoldFileName)) {
        // A hold file that is there but cannot be read or is cut fails the load, unlike an absent
        // one.
        const auto holds = readWhole(*holdFile, error);
        if (!holds) return failed(error);
        if (!decodeRecords<SituationHoldSize>(
                *holdFile, *holds, [&s](auto r) { s.holds.push_back(decodeSituationHold(r)); },
                error))
            return failed(error);
    }
    out = std::move(s);
    return {};
}

// The model is touched only after readSituation succeeds, and the radios go out last, from the
// same Situation.
SituationResult loadSituation(const fs::path& home, model::Fmgs& fmgs, simlink::Link& link,
                              cycle::FcuPanel& fcuPanel)
{
    Situation s;
    SituationResult r = readSituation(home, s);
    if (!r.ok()) return r;
    restoreSituation(s, fmgs, fcuPanel);
    writeSituationRadios(link, s.flags.radios);
    return r;
}

} // namespace core
