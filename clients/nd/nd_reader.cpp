/*
 * Applies the parts of the server's frame to the client's state and scene. readPart recognises a
 * part by how it starts and passes it to the matching reader. Lists take two kinds of record: a
 * count sets the length, then element records replace single entries. Mode and TCAS flag records
 * are read over the present values, so what a record does not set stays as it was. Traffic records
 * address a slot whose objects already exist in the scene's pools, so nothing is created here.
 */
#include "clients/nd/nd_reader.h"

#include "common/nd/nd_block.h"
#include "common/nd/nd_scene.h"
#include "common/wire/nd_records.h"
#include "common/wire/overhead_records.h"
#include "platform/text/numbers.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace ndclient {

namespace {

using wire::CountedList;

// Called while the reader is constructed, so a scene without the object makes construction throw
// instead of failing when a record arrives.
scene::Text& needText(const scene::Scene& s, const char* name)
{
    auto* found = s.find<scene::Text>(name);
    if (!found) throw std::logic_error(std::string("ND object missing: ") + name);
    return *found;
}

// Valid indices run from 0 to size - 1, and an empty list has none. The readers start their index
// at -1, so one that was never filled in is rejected here.
bool inside(std::int32_t index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// "#modeND@" into a copy of what it may change. Keys the first officer's
// display takes from the simulator are walked over unconverted; the selector
// flags are converted and not used.
struct ModeNdReader
{
    wire::GroupWalk walk;
    bool firstOfficer;
    bool started = false;
    bool crossTrackTaken = false;

    // The first call returns the text right behind the record's own prefix, whichever key is
    // passed, because that prefix was matched before the walk began. Later calls ask the walk for
    // their key. The field belonging to the prefix therefore has to be requested first.
    std::optional<std::string_view> value(std::string_view key)
    {
        if (!started) {
            started = true;
            return walk.first();
        }
        return walk.item(key);
    }
    // In captain mode nothing is skipped. The NAV keys are matched by their common beginning, the
    // others in full.
    bool skipped(std::string_view key) const
    {
        if (!firstOfficer) return false;
        return key == wire::kModeNd || key == "#scaleND@" || key == "#track1@" ||
               key == "#track2@" || key == "#EFISsel@" || key.starts_with("#NAV");
    }
    void b(std::string_view key, bool& v)
    {
        // value() has to run before the skip test, because it is what moves the walk past the
        // group; testing first would leave the walk standing on a skipped one.
        if (auto s = value(key); s && !skipped(key)) v = text::parseBool(*s);
    }
    void i(std::string_view key, std::int32_t& v)
    {
        if (auto s = value(key); s && !skipped(key)) v = text::parseInt(*s);
    }
    // The target is a long double, but the text is read as an integer, so headings arrive as whole
    // degrees.
    void r(std::string_view key, long double& v)
    {
        if (auto s = value(key); s && !skipped(key)) v = text::parseInt(*s);
    }
    // Texts are taken in both modes, without asking skipped(). The flag notes that this record
    // brought a cross-track text, which readModeNd needs to decide whether to move it.
    void t(std::string_view key, std::string& v)
    {
        auto s = value(key);
        if (!s) return;
        v = *s;
        if (key == "#XTK@") crossTrackTaken = true;
    }
};

// One "#PT@" or "#HOLD@" into a copy of its element, kept only when whole.
template <class Element, class Fields>
void readElement(std::string_view part, const CountedList& list, std::vector<Element>& elements,
                 wire::Cut cut, Fields fields)
{
    wire::FieldReader reader{wire::FieldWalk(part, list.element.size(), cut)};
    std::int32_t index = -1;
    reader.i(index);
    if (!inside(index, elements.size())) return;
    // Reading over a copy of the present element lets fields that are not set keep their value,
    // and an exception on the way leaves the list untouched.
    Element e = elements[static_cast<std::size_t>(index)];
    fields(e, reader);
    elements[static_cast<std::size_t>(index)] = std::move(e);
}

// Sets a list's length from its count record. Going from 5 to 3 drops the last two elements; going
// from 3 to 5 appends two default ones, to be filled by later element records. Elements that
// remain keep their contents.
template <class Element>
void readCount(std::string_view part, const CountedList& list, std::vector<Element>& elements)
{
    std::int32_t n = 0;
    if (list.headerEndsLikeGroup) {
        n = text::parseInt(wire::GroupWalk(part, list.header.size(), wire::kWhole).first());
    } else {
        wire::FieldReader reader{wire::FieldWalk(part, list.header.size(), wire::kNoCut)};
        reader.i(n);
    }
    // A count out of range leaves the list as it is; a negative one would turn into a huge size in
    // the cast below. Zero is accepted and empties the list.
    if (n < 0 || n > kMaxListCount) return;
    elements.resize(static_cast<std::size_t>(n));
}

// A plan element's first field is cut at 512 characters, the later ones are
// not; its elements are only filled while the plan has any.
void readPlanPoint(std::string_view part, const CountedList& list, std::vector<plan::TFPLN>& plan)
{
    if (plan.empty()) return;
    readElement(part, list, plan, wire::Cut{512, wire::kWhole},
                [](plan::TFPLN& e, wire::FieldReader& r) { wire::planPointFields(e, r); });
}

void readHold(std::string_view part, const CountedList& list, std::vector<plan::THold>& holds)
{
    readElement(part, list, holds, wire::kNoCut,
                [](plan::THold& h, wire::FieldReader& r) { wire::holdFields(h, r); });
}

} // namespace

NdReader::NdReader(NdClientScene& scene, NdClientState& state, bool firstOfficerMode)
    : scene_(scene), state_(state), firstOfficerMode_(firstOfficerMode),
      approachText_(needText(scene.scene, nd::ApproachTextName)),
      crossTrackText_(needText(scene.scene, "XTKtext")),
      tcasFlag_(needText(scene.scene, "TCASflagND"))
{
}

// The result says whether the prefix was recognised, not whether anything changed: a traffic
// record for slot 96 is dropped, yet still returns true.
bool NdReader::readPart(std::string_view part)
{
    NdClientState& s = state_;
    if (part.starts_with(wire::kOvhdElec)) {
        // The three power values change together, or not at all when the record gives no result.
        if (const auto elec = wire::readOverheadElec(part, wire::kNoCut)) {
            s.CaptainSidePowered = elec->AcEssPowered;
            s.ElectricalState = elec->AcEssSource;
            s.FoSidePowered = elec->AcBus2Powered;
        }
    } else if (part.starts_with(wire::kModeNd)) {
        readModeNd(part);
    } else if (part.starts_with(wire::kActivePlanList.header)) {
        readCount(part, wire::kActivePlanList, s.ActiveFpln);
    } else if (part.starts_with(wire::kActivePlanList.element)) {
        readPlanPoint(part, wire::kActivePlanList, s.ActiveFpln);
    } else if (part.starts_with(wire::kSecondaryPlanList.header)) {
        readCount(part, wire::kSecondaryPlanList, s.SecondaryFpln);
    } else if (part.starts_with(wire::kSecondaryPlanList.element)) {
        readPlanPoint(part, wire::kSecondaryPlanList, s.SecondaryFpln);
    } else if (part.starts_with(wire::kTcasFlagNd)) {
        readTcasFlag(part);
    } else if (part.starts_with(wire::kNoTcas)) {
        readNoTraffic(part);
    } else if (part.starts_with(wire::kTcas)) {
        readTraffic(part);
    } else if (part.starts_with(wire::kActiveHoldList.header)) {
        readCount(part, wire::kActiveHoldList, s.ActiveHolds);
    } else if (part.starts_with(wire::kActiveHoldList.element)) {
        readHold(part, wire::kActiveHoldList, s.ActiveHolds);
    } else if (part.starts_with(wire::kSecondaryHoldList.header)) {
        readCount(part, wire::kSecondaryHoldList, s.SecondaryHolds);
    } else if (part.starts_with(wire::kSecondaryHoldList.element)) {
        readHold(part, wire::kSecondaryHoldList, s.SecondaryHolds);
    } else {
        return false;
    }
    return true;
}

// Works in three steps: load `m` with the present values, let modeNdFields overwrite what the
// record brings, then store the result. Nothing is stored until the whole record has been read, so
// an exception midway changes neither the state nor the two texts.
void NdReader::readModeNd(std::string_view part)
{
    NdClientState& s = state_;
    wire::ModeNdIn m;
    m.NdMode = s.NdMode;
    m.NdRange = s.NdRange;
    m.ApHeadingTarget = s.SelectedHeading;
    m.FmaLateralActive = s.LateralModeText;
    m.Selector1Position = s.Selector1Position;
    m.Selector2Position = s.Selector2Position;
    m.FplnAct = s.FplnAct;
    m.FplnShown = s.FplnShown;
    m.PlanPti = s.PlanPti;
    m.SecFplnAct = s.SecFplnAct;
    m.SecFplnShown = s.SecFplnShown;
    m.SecPlanPti = s.SecPlanPti;
    m.IrsAligned = s.IrsAligned;
    m.ShowSecondary = s.ShowSecondary;
    m.EfisFilter = s.EfisOption;
    m.AppTextVisible = approachText_.visible;
    m.AppText = approachText_.text;
    m.XtkText = crossTrackText_.text;
    m.XtkVisible = crossTrackText_.visible;

    ModeNdReader reader{wire::GroupWalk(part, wire::kModeNd.size()), firstOfficerMode_};
    wire::modeNdFields(m, reader);

    // In first-officer mode the simulator poll owns these five selections, so they are not written
    // back here.
    if (!firstOfficerMode_) {
        s.NdMode = m.NdMode;
        s.NdRange = m.NdRange;
        s.Selector1Position = m.Selector1Position;
        s.Selector2Position = m.Selector2Position;
        s.EfisOption = m.EfisFilter;
    }
    s.SelectedHeading = m.ApHeadingTarget;
    s.LateralModeText = std::move(m.FmaLateralActive);
    s.FplnAct = m.FplnAct;
    s.FplnShown = m.FplnShown;
    s.PlanPti = m.PlanPti;
    s.SecFplnAct = m.SecFplnAct;
    s.SecFplnShown = m.SecFplnShown;
    s.SecPlanPti = m.SecPlanPti;
    s.IrsAligned = m.IrsAligned;
    s.ShowSecondary = m.ShowSecondary;
    approachText_.visible = m.AppTextVisible;
    approachText_.text = std::move(m.AppText);
    crossTrackText_.text = std::move(m.XtkText);
    crossTrackText_.visible = m.XtkVisible;
    // The side follows the text's last letter: one ending in 'L' goes to +kCrossTrackAcross, any
    // other, an empty one included, to the negative side. Without a new text the position stays.
    if (reader.crossTrackTaken) {
        const bool left = !crossTrackText_.text.empty() && crossTrackText_.text.back() == 'L';
        crossTrackText_.position.z = left ? kCrossTrackAcross : -kCrossTrackAcross;
    }
}

void NdReader::readTcasFlag(std::string_view part)
{
    // Starts from the text, colour and visibility now shown, so a field that is not set keeps its
    // present value.
    wire::TcasFlagIn f;
    f.Message = tcasFlag_.text;
    const scene::Rgba was = tcasFlag_.material.emission;
    f.Alpha = was.a;
    f.Red = was.r;
    f.Green = was.g;
    f.Blue = was.b;
    f.Visible = tcasFlag_.visible;
    wire::FieldReader reader{wire::FieldWalk(part, wire::kTcasFlagNd.size(), wire::kClientCut)};
    wire::tcasFlagFields(f, reader);

    const NdClientState& s = state_;
    // The first officer's copy adds a condition of its own, judged when the record arrives:
    // outside PLAN mode the flag stays hidden at a range of 40 and may show at 80. In captain mode
    // the record's flag decides alone.
    tcasFlag_.visible =
        firstOfficerMode_ ? f.Visible && (s.NdMode == nd::PlanMode || s.NdRange > 40) : f.Visible;
    tcasFlag_.text = std::move(f.Message);
    tcasFlag_.material.emission = {static_cast<float>(f.Red), static_cast<float>(f.Green),
                                   static_cast<float>(f.Blue), static_cast<float>(f.Alpha)};
}

void NdReader::readNoTraffic(std::string_view part)
{
    wire::NoTrafficFields r{-1};
    wire::FieldReader reader{wire::FieldWalk(part, wire::kNoTcas.size(), wire::kNoCut)};
    wire::noTrafficFields(r, reader);
    // Slots run from 0 to 95; others are dropped before they can index the pools.
    if (!inside(r.Slot, NdClientState::TrafficSlots)) return;
    const auto i = static_cast<std::size_t>(r.Slot);
    const nd::NdPools& p = scene_.pools;
    // Hides the seven objects of the slot but leaves its text and stored altitude as they were.
    for (scene::Node* n : {static_cast<scene::Node*>(p.TcasUpArrows[i]),
                           static_cast<scene::Node*>(p.TcasDownArrows[i]),
                           static_cast<scene::Node*>(p.TcasAltTexts[i]),
                           static_cast<scene::Node*>(p.TcasTaSymbols[i]),
                           static_cast<scene::Node*>(p.TcasRaSymbols[i]),
                           static_cast<scene::Node*>(p.TcasOtherSymbols[i]),
                           static_cast<scene::Node*>(p.TcasProxSymbols[i])})
        n->visible = false;
}

// Handles three things in turn: the class places or hides the symbol, the trend picks an arrow,
// and the altitude and its text are stored. A class that neither has a position nor hides leaves
// the symbols alone, while the trend and altitude still take effect.
void NdReader::readTraffic(std::string_view part)
{
    wire::TrafficIn r;
    r.Slot = -1;
    wire::FieldReader reader{wire::FieldWalk(part, wire::kTcas.size(), wire::kNoCut)};
    wire::trafficFields(r, reader);
    if (!inside(r.Slot, NdClientState::TrafficSlots)) return;
    const auto i = static_cast<std::size_t>(r.Slot);
    const nd::NdPools& p = scene_.pools;
    scene::Text& alt = *p.TcasAltTexts[i];
    scene::Node* symbols[] = {p.TcasProxSymbols[i], p.TcasOtherSymbols[i], p.TcasRaSymbols[i],
                              p.TcasTaSymbols[i]};
    // Same order as `symbols`: index k joins a class to its symbol, so a change to one array needs
    // the same change in the other.
    const std::string_view classes[] = {wire::kTrafficProx, wire::kTrafficOther, wire::kTrafficRa,
                                        wire::kTrafficTa};

    if (wire::trafficClassHasPosition(r.Class)) {
        // The loop has to find a symbol, since it is dereferenced right after. Each class that
        // trafficClassHasPosition accepts must therefore be listed in `classes`.
        scene::Node* symbol = nullptr;
        for (int k = 0; k < 4; ++k) {
            const bool shown = r.Class == classes[k];
            symbols[k]->visible = shown;
            if (shown) symbol = symbols[k];
        }
        const bool other = r.Class == wire::kTrafficOther;
        symbol->position.z = static_cast<float>(r.X);
        symbol->position.y = static_cast<float>(r.Y);
        // The "other" symbol carries its colour in lineColor, the remaining three in their
        // material. That is why the altitude text takes over only the emission in the first case
        // and the whole material in the second.
        const scene::Rgba colour =
            other ? p.TcasOtherSymbols[i]->lineColor : symbol->material.emission;
        if (other)
            alt.material.emission = colour;
        else
            alt.material = symbol->material;
        // Placed from the altitude the slot's previous record brought.
        const bool below = state_.AltitudeFt > state_.TrafficAlt[i];
        // With the aircraft at 10000 ft and a stored altitude of 9000 ft, the text goes below the
        // symbol; at equal altitudes it goes above.
        alt.position.z = symbol->position.z;
        alt.position.y = symbol->position.y + (below ? -kTrafficTextOffset : kTrafficTextOffset);
        alt.visible = true;
        const bool advisory = r.Class == wire::kTrafficRa || r.Class == wire::kTrafficTa;
        const float across =
            symbol->position.z - (advisory ? kRaTaArrowOffset : kProxOtherArrowOffset);
        // Both arrows are moved and coloured whether visible or not, so the one that the trend
        // reveals below is already in place.
        for (scene::Lines* arrow : {p.TcasUpArrows[i], p.TcasDownArrows[i]}) {
            arrow->position.z = across;
            arrow->position.y = symbol->position.y;
            arrow->lineColor = colour;
        }
    } else if (r.Class == wire::kTrafficHide) {
        for (scene::Node* symbol : symbols)
            symbol->visible = false;
        alt.visible = false;
    }

    // An unrecognised trend leaves both arrows as they were.
    if (r.Trend == wire::kTrendUp) {
        p.TcasUpArrows[i]->visible = true;
        p.TcasDownArrows[i]->visible = false;
    } else if (r.Trend == wire::kTrendDown) {
        p.TcasUpArrows[i]->visible = false;
        p.TcasDownArrows[i]->visible = true;
    } else if (r.Trend == wire::kTrendSteady) {
        p.TcasUpArrows[i]->visible = false;
        p.TcasDownArrows[i]->visible = false;
    }
    // Stored last because the text placement above compares with the previous altitude; storing it
    // earlier would change which side the text takes.
    state_.TrafficAlt[i] = r.Altitude;
    alt.text = std::move(r.AltText);
}

} // namespace ndclient
