/*
 * Supplies the flap, slat and memo half of the display cycle as three hooks. The first turns the
 * measured angles and the lever into a detent and two configuration indexes from 0 to 5, kept in
 * the state. The other two only read the state and draw the indicator and the memo rows, so they
 * can also run after a failed exchange. Picture items are written once per pass, because an
 * intermediate value would mark the picture as changed.
 */
#include "clients/ewd/flaps_memos.h"

#include "common/ewd/flap_lever.h"

#include <cstddef>

namespace ewd {

namespace {

// The position in the table is the memo flag number, so entries cannot be reordered without the
// flags. drawMemos skips entries that have no text.
constexpr std::array<std::string_view, 14> kMemoItems{
    "GND SPLRS ARMED", "PARK BRK",   "WING A.ICE", "ENG A.ICE", "LDG LT", "STROBE LT OFF",
    "SEAT BELTS",      "NO SMOKING", "APU AVAIL",  "TCAS STBY", "",       "",
    "RAT OUT",         "HYD PTU"};
constexpr std::size_t kLandingMemoFlag = 10;
constexpr std::size_t kTakeoffMemoFlag = 11;

// Configuration text and index by lever detent.
struct Configuration
{
    std::string_view text;
    int index;
};

// The index points into FlapPositions and SlatPositions. Detent 2 has two outcomes: above 210 kt
// it is configuration 1, at 210 or below it is 1+F. An unknown detent counts as configuration 0.
Configuration configurationOf(int lever, long double airspeed)
{
    switch (lever) {
    case 1:
        return {"1", 1};
    case 2:
        return airspeed > 210 ? Configuration{"1", 1} : Configuration{"1+F", 2};
    case 3:
        return {"2", 3};
    case 4:
        return {"3", 4};
    case 5:
        return {"FULL", 5};
    default:
        return {"", 0};
    }
}

bool differs(long double angle, long double position)
{
    // A difference of exactly 1 degree still counts as in place, matching the inclusive band in
    // surfaceState: for a position of 10, 11 is in place and 11.5 is not.
    return angle - position > 1 || position - angle > 1;
}

void setValue(MemoRow& row, const ChecklistLine& line, bool done)
{
    row.item->text = line.item;
    if (line.notDone.empty()) {
        row.value->text = line.done; // keeps its colour
    } else if (done) {
        row.value->text = line.done;
        row.value->material.emission = kGreen;
    } else {
        row.value->text = line.notDone;
        row.value->material.emission = kCyan;
    }
}

void setTitle(MemoRow& row, std::string_view title)
{
    row.title->text = title;
    row.underline->lineColor = row.title->material.emission;
    row.underline->visible = true;
}

} // namespace

// Within 1 degree of a configuration's angle, that configuration is reached; if two share an
// angle, the lower index is returned. Between two, the surface keeps the one it is leaving, judged
// by the lever. With angles 0 and 10 for configurations 0 and 1, an angle of 5 gives 0 with the
// lever at 2 (extending) and 1 with the lever at 0 (retracting). An angle that fits nowhere, such
// as one beyond the last position, keeps the previous state.
int surfaceState(long double a, const std::array<long double, 6>& f, int lever, int previous)
{
    for (int k = 0; k <= 5; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (a >= f[i] - 1 && a <= f[i] + 1) return k;
        if (k < 5 && a > f[i] + 1 && a < f[i + 1] - 1) return lever <= k ? k + 1 : k;
    }
    return previous;
}

void storeFlapsAndSlats(EwdState& s, const SimReads& r)
{
    // Raw angles count 256ths of a degree: 2560 gives 10.
    s.FlapAngle = r.value<std::int16_t>(SimRead::FlapAngle) / 256.0L;
    s.SlatAngle = r.value<std::int16_t>(SimRead::SlatAngle) / 256.0L;
    // The detent must be updated before the two states, which use it to tell extending from
    // retracting.
    s.FlapLever = flapLeverDetent(r.value<std::int32_t>(SimRead::FlapLever), s.FlapLever);
    s.FlapState = surfaceState(s.FlapAngle, s.FlapPositions, s.FlapLever, s.FlapState);
    s.SlatState = surfaceState(s.SlatAngle, s.SlatPositions, s.FlapLever, s.SlatState);
}

void drawFlapsAndSlats(const EwdState& s, ClientPicture& p)
{
    // Six configurations share five flap and four slat symbols. Configurations 0 and 1 use the
    // same flap symbol, so going from 0 to 1 moves only the slat symbol. The indexes stay within 0
    // to 5, as surfaceState returns nothing else from a valid previous state.
    constexpr std::array<int, 6> flapSymbol{0, 0, 1, 2, 3, 4};
    constexpr std::array<int, 6> slatSymbol{0, 1, 1, 2, 2, 3};
    for (std::size_t i = 0; i < p.flapLines.size(); ++i)
        p.flapLines[i]->visible = flapSymbol.at(static_cast<std::size_t>(s.FlapState)) == int(i);
    for (std::size_t i = 0; i < p.slatLines.size(); ++i)
        p.slatLines[i]->visible = slatSymbol.at(static_cast<std::size_t>(s.SlatState)) == int(i);

    const Configuration c = configurationOf(s.FlapLever, s.Airspeed);
    p.FlapsText->text = c.text;
    const auto k = static_cast<std::size_t>(c.index);
    // One surface out of place is enough. Configuration 0 never counts as moving, so no target
    // marks appear while everything retracts.
    const bool moving = c.index > 0 && (differs(s.SlatAngle, s.SlatPositions[k]) ||
                                        differs(s.FlapAngle, s.FlapPositions[k]));
    p.FlapsText->material.emission = moving ? kCyan : kGreen;
    // Flap mark T1..T4 and slat mark U1..U3 (0: none) of each configuration,
    // shown while the surfaces move; each mark written once.
    constexpr std::array<std::size_t, 6> flapMark{0, 1, 1, 2, 3, 4};
    constexpr std::array<std::size_t, 6> slatMark{0, 0, 1, 2, 2, 3};
    // Array index i holds mark i + 1, so a table entry of 0 matches nothing. Configuration 1 shows
    // T1 and no slat mark; configuration 3 (index 4) shows T3 and U2.
    for (std::size_t i = 0; i < p.flapTargets.size(); ++i)
        p.flapTargets[i]->visible = moving && flapMark[k] == i + 1;
    for (std::size_t i = 0; i < p.slatTargets.size(); ++i)
        p.slatTargets[i]->visible = moving && slatMark[k] == i + 1;
}

void drawMemos(const EwdState& s, ClientPicture& p)
{
    // The rows this pass does not write are cleared at its end, not before:
    // a text cleared and written again would mark the picture changed.
    std::array<bool, kMemoRows> titled{}, itemised{}, valued{};
    const auto clearTheRest = [&] {
        for (std::size_t i = 0; i < kMemoRows; ++i) {
            MemoRow& row = p.memoRows[i];
            if (!titled[i]) {
                row.title->text.clear();
                row.underline->visible = false;
            }
            if (!itemised[i]) row.item->text.clear();
            if (!valued[i]) row.value->text.clear();
        }
    };
    const auto& m = s.MemoFlags;
    const bool takeoff = m[kTakeoffMemoFlag], landing = m[kLandingMemoFlag];
    if (!takeoff && !landing) {
        std::size_t shown = 0;
        for (std::size_t i = 0; i < m.size(); ++i) {
            if (!m[i] || kMemoItems[i].empty()) continue;
            if (shown < kMemoRows) {
                p.memoRows[shown].item->text = kMemoItems[i];
                itemised[shown] = true;
            }
            // Counting goes on past the last row so that the arrow can tell: six items fill the
            // rows without it, a seventh turns it on.
            ++shown;
        }
        p.memoArrow->visible = shown > kMemoRows;
        clearTheRest();
        return;
    }
    p.memoArrow->visible = false;
    auto& rows = p.memoRows;
    const auto value = [&](std::size_t i, const ChecklistLine& line, bool done) {
        setValue(rows[i], line, done);
        // Marks the row as written, which keeps clearTheRest from emptying it.
        itemised[i] = valued[i] = true;
    };
    const bool signs = m[6] && m[7];
    if (takeoff) {
        setTitle(rows[0], "T.O");
        titled[0] = true;
        // The order must match the lines of kTakeoffMemo. Take-off flaps of -1, not entered, never
        // equal a flap state, so that line stays not done.
        const bool done[] = {s.AutobrakeMode == 3, signs, m[0], s.TakeoffFlaps == s.FlapState,
                             s.TakeoffConfigTested};
        for (std::size_t i = 0; i < kTakeoffMemo.size(); ++i)
            value(i, kTakeoffMemo[i], done[i]);
    }
    // Tested after the take-off memo rather than instead of it: with both flags set, the landing
    // title and lines are written over the take-off rows.
    if (landing) {
        setTitle(rows[0], "LDG");
        titled[0] = true;
        const bool done[] = {s.GearDown, signs, true, m[0]};
        for (std::size_t i = 0; i < 4; ++i)
            value(i, kLandingMemo[i], done[i]);
        // Both lines share row 4; the setting decides whether configuration 3 (index 4) or FULL
        // (index 5) completes it.
        if (s.LdgFlap3)
            value(4, kLandingMemo[4], s.FlapState == 4);
        else
            value(4, kLandingMemo[5], s.FlapState == 5);
    }
    clearTheRest();
}

SecondHalfHooks flapsAndMemosHooks(ClientPicture& picture)
{
    // The two drawing hooks hold the picture by reference, so it must outlive the cycle that owns
    // them.
    return {storeFlapsAndSlats, [&picture](EwdState& s) { drawFlapsAndSlats(s, picture); },
            [&picture](EwdState& s) { drawMemos(s, picture); }};
}

} // namespace ewd
