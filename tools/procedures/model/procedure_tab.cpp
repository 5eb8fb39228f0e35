/*
 * Runs one procedure tab on top of the route lists the manager holds, with no copy of the routes
 * here beyond the displayed texts. An edit changes those lists in memory, then save() writes the
 * file and reads it back through showRead(), which rebuilds the items, the table and the
 * selection. A refused save takes the same reread, which is how the change is undone. Routes and
 * points obtained before save() therefore must not be used after it; what survives is the indices
 * procedure_ and row_, which showRead() checks against the new sizes.
 */
#include "tools/procedures/model/procedure_tab.h"

#include "platform/text/errors.h"
#include "tools/procedures/model/naming_checks.h"

#include <algorithm>
#include <cctype>

namespace procedures {

namespace {

// A snapshot by position, taken before a read so that the flags can be laid over the lists it
// leaves.
template <class Route> std::vector<bool> flagsOf(const std::vector<Route>& routes)
{
    std::vector<bool> flags;
    for (const Route& r : routes)
        flags.push_back(r.Preview);
    return flags;
}

// The bounds check for the whole tab: an index of -1 (nothing selected) or one past a list that
// has shrunk gives nullopt, so callers test the result instead of the index.
template <class Route> std::optional<RouteRef> routeIn(std::vector<Route>& routes, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= routes.size()) return std::nullopt;
    return routeOf(routes[static_cast<std::size_t>(index)]);
}

} // namespace

// The manager is kept by reference and has to outlive the tab; its selected airport and route
// lists are read anew at each operation.
ProcedureTab::ProcedureTab(ProcedureManager& manager, ProcedureKind kind,
                           std::function<void(const std::string&)> showMessage, Ask ask)
    : manager_(manager), kind_(kind), showMessage_(std::move(showMessage)), ask_(std::move(ask))
{
}

std::string ProcedureTab::selectProcedureFirst() const
{
    return kind_ == ProcedureKind::Appr ? std::string("Select an approach first.")
                                        : "Select a " + std::string(kindWord(kind_)) + " first.";
}

// Compares the airport, the index and the item text, since the same index may name another
// procedure after a reload. The count is checked before itemText(), which does no bounds check of
// its own.
std::optional<RouteRef> ProcedureTab::stillSelected(const std::string& icao, int index,
                                                    const std::string& item)
{
    const Tapt* apt = manager_.selectedAirport();
    if (!apt || apt->Icao != icao || index != procedure_ || index >= procedureCount() ||
        itemText(index) != item)
        return std::nullopt;
    return route(index);
}

int ProcedureTab::procedureCount() const
{
    const AirportProcedures& p = manager_.Procedures;
    switch (kind_) {
    case ProcedureKind::Sid:
        return static_cast<int>(p.SidRoutes.size());
    case ProcedureKind::Star:
        return static_cast<int>(p.StarRoutes.size());
    case ProcedureKind::Appr:
        return static_cast<int>(p.ApprRoutes.size());
    }
    return 0;
}

std::optional<RouteRef> ProcedureTab::route(int index)
{
    AirportProcedures& p = manager_.Procedures;
    switch (kind_) {
    case ProcedureKind::Sid:
        return routeIn(p.SidRoutes, index);
    case ProcedureKind::Star:
        return routeIn(p.StarRoutes, index);
    case ProcedureKind::Appr:
        return routeIn(p.ApprRoutes, index);
    }
    return std::nullopt;
}

std::vector<bool> ProcedureTab::previewFlags() const
{
    const AirportProcedures& p = manager_.Procedures;
    switch (kind_) {
    case ProcedureKind::Sid:
        return flagsOf(p.SidRoutes);
    case ProcedureKind::Star:
        return flagsOf(p.StarRoutes);
    case ProcedureKind::Appr:
        return flagsOf(p.ApprRoutes);
    }
    return {};
}

// With `allPending` set, the caller passes an empty `before`, as no old flag is to be carried
// over; otherwise `before` holds one flag per list position.
void ProcedureTab::applyPreview(const std::vector<bool>& before, bool allPending)
{
    AirportProcedures& p = manager_.Procedures;
    switch (kind_) {
    case ProcedureKind::Sid:
        return carryPreview(before, allPending, p.SidRoutes);
    case ProcedureKind::Star:
        return carryPreview(before, allPending, p.StarRoutes);
    case ProcedureKind::Appr:
        return carryPreview(before, allPending, p.ApprRoutes);
    }
}

// The index must be below procedureCount(). A SID's text includes its runway, as in "NIZ1N 04L",
// so two SIDs of one name and different runways stay distinct in the list and in stillSelected().
std::string ProcedureTab::itemText(int index) const
{
    const AirportProcedures& p = manager_.Procedures;
    const auto k = static_cast<std::size_t>(index);
    switch (kind_) {
    case ProcedureKind::Sid:
        return p.SidRoutes[k].Name + " " + p.SidRoutes[k].Runway;
    case ProcedureKind::Star:
        return p.StarRoutes[k].Name;
    case ProcedureKind::Appr:
        return p.ApprRoutes[k].Name;
    }
    return {};
}

void ProcedureTab::show()
{
    showRead(std::nullopt);
}

// The order matters: selections and flags are remembered first, then the file is read, the flags
// are put back, the procedure is selected again and last the row. Each step relies on what the one
// before it left.
void ProcedureTab::showRead(const std::optional<ReadFailure>& alreadyShown)
{
    const int rememberedProcedure = procedure_;
    int rememberedRow = row_;
    // A reference to the manager's flag, so clearing it at the end marks this kind as shown there.
    bool& allPending = manager_.previewAllPending(kind_);
    const std::vector<bool> before = allPending ? std::vector<bool>{} : previewFlags();

    items_.clear();
    // Cleared so that the test after the reselection can tell whether a procedure was really
    // selected again.
    procedure_ = -1;
    const Tapt* apt = manager_.selectedAirport();
    // Another airport's rows are other points: no row of the last one carries over.
    if (!apt || apt->Icao != shownAirport_) rememberedRow = -1;
    shownAirport_ = apt ? apt->Icao : std::string();
    if (apt) {
        // A file read again as it was (the airport selected, then its tab
        // shown) has been said already.
        if (const auto& failure = manager_.Procedures.read(kind_, *apt);
            failure && failure != alreadyShown && !manager_.Procedures.failureRepeated(kind_)) {
            showMessage_(readFailureText(apt->Icao + std::string(fileSuffix(kind_)), *failure));
        }
        for (int k = 0; k < procedureCount(); ++k)
            items_.push_back(itemText(k));
    }
    // Has to come before the reselection, because refreshRows() takes the tick from these flags.
    applyPreview(before, allPending);

    if (rememberedProcedure >= 0 && rememberedProcedure < static_cast<int>(items_.size()))
        selectProcedure(rememberedProcedure);
    if (procedure_ < 0) {
        // No procedure left to show: its table goes with it.
        rows_.clear();
        previewTicked_ = false;
    }
    // selectProcedure() has set row_ to -1, so the row is restored after it, and against the new
    // table: row 6 remembered with 6 rows left becomes -1.
    row_ =
        rememberedRow >= 0 && rememberedRow < static_cast<int>(rows_.size()) ? rememberedRow : -1;
    allPending = false;
}

void ProcedureTab::setPreview(bool shown)
{
    // The flags go through the same route as in showRead(): copy all, change one, put all back.
    // This avoids a switch over the three list types here.
    std::vector<bool> flags = previewFlags();
    if (procedure_ < 0 || procedure_ >= static_cast<int>(flags.size())) return;
    flags[static_cast<std::size_t>(procedure_)] = shown;
    applyPreview(flags, false);
    previewTicked_ = shown;
}

void ProcedureTab::setPreviewAll(bool shown)
{
    applyPreview(std::vector<bool>(previewFlags().size(), shown), false);
    if (procedure_ >= 0) previewTicked_ = shown;
}

void ProcedureTab::selectProcedure(int index)
{
    // Both bounds are needed: items_ is what the last showing listed, while route() looks at the
    // manager's lists as they are now, and the two can differ between showings.
    if (index < 0 || index >= static_cast<int>(items_.size()) || !route(index)) return;
    procedure_ = index;
    // A new table: the row chosen in the last one would name another point.
    row_ = -1;
    refreshRows();
}

void ProcedureTab::refreshRows()
{
    // Without a route the old table is left alone; showRead() is the one that empties it.
    const auto r = selectedRoute();
    if (!r) return;
    previewTicked_ = previewFlags()[static_cast<std::size_t>(procedure_)];
    rows_ = pointRows(*r);
}

bool ProcedureTab::save()
{
    const Tapt* apt = manager_.selectedAirport();
    if (!apt) return false;
    // Taken before save() and the reread, either of which may replace the recorded failure, so
    // that showRead() can compare the new one with it.
    const std::optional<ReadFailure> failure = manager_.Procedures.readFailure(kind_);
    const SaveResult result = manager_.Procedures.save(kind_, *apt);
    if (!result.saved) {
        showMessage_(result.message);
        // The change stays out of memory too: what the tab holds and shows is
        // the file, as it is now. A read failure the refusal already named is
        // not shown twice.
        showRead(failure);
        return false;
    }
    show();
    return true;
}

bool ProcedureTab::canAddProcedure() const
{
    return manager_.selectedAirport() != nullptr;
}

bool ProcedureTab::startAddProcedure()
{
    if (canAddProcedure()) return true;
    showMessage_(SelectAirportFirstMessage);
    return false;
}

void ProcedureTab::addProcedure(bool accepted, const std::string& name, const std::string& runway)
{
    // A Cancel changed nothing: a save would write the file anew (a new file
    // under the name, a hard link split) or repeat why it cannot be written.
    if (!accepted || !canAddProcedure()) return;
    // The new procedure goes to the end, so procedure_ keeps naming the same one as before; just
    // the row is dropped.
    row_ = -1;
    AirportProcedures& p = manager_.Procedures;
    switch (kind_) {
    case ProcedureKind::Sid:
        // The fields are filled by position here and in the two cases below, so a change in the
        // order of a struct's fields must be followed in its line.
        p.SidRoutes.push_back(TSIDroute{name, runway, {newPoint("NEW")}, {}, false});
        break;
    case ProcedureKind::Star:
        p.StarRoutes.push_back(TSTARroute{name, {newPoint("NEW")}, false, {}});
        break;
    case ProcedureKind::Appr:
        // The approach type chosen in the dialog is not kept.
        p.ApprRoutes.push_back(TAPPR{name, runway, {}, {}, {}, {newPoint("NEW")}, false, {}});
        break;
    }
    save();
}

void ProcedureTab::deleteProcedure()
{
    const Tapt* apt = manager_.selectedAirport();
    if (!apt) return showMessage_(SelectAirportFirstMessage);
    if (!selectedRoute()) return showMessage_(selectProcedureFirst());
    // Copies, not references: the answer may come after the list was read again. The callback also
    // holds `this`, so the tab has to exist until the question is answered.
    const std::string icao = apt->Icao;
    const int index = procedure_;
    const std::string item = itemText(index);
    const bool approach = kind_ == ProcedureKind::Appr;
    const std::string what = approach ? "approach" : std::string(kindWord(kind_));
    askUser(ask_,
            "Delete the " + what + " " + item + " with its points and " +
                (approach ? "VIAs" : "transitions") + "?",
            [this, icao, index, item] {
                if (!stillSelected(icao, index, item))
                    return showMessage_(item + " was not deleted: the list changed meanwhile.");
                // The next procedure moves into its place: its rows are other points.
                row_ = -1;
                // procedure_ is left as it is. Deleting index 2 of 5 moves the old 3 to 2, which
                // the reread selects; deleting index 4 of 5 leaves no index 4, so nothing is
                // selected and the table empties. The Preview flags shift along, as they are
                // collected after the erase.
                AirportProcedures& p = manager_.Procedures;
                const auto at = static_cast<std::ptrdiff_t>(index);
                switch (kind_) {
                case ProcedureKind::Sid:
                    p.SidRoutes.erase(p.SidRoutes.begin() + at);
                    break;
                case ProcedureKind::Star:
                    p.StarRoutes.erase(p.StarRoutes.begin() + at);
                    break;
                case ProcedureKind::Appr:
                    p.ApprRoutes.erase(p.ApprRoutes.begin() + at);
                    break;
                }
                save();
            });
}

void ProcedureTab::addPoint()
{
    auto r = selectedRoute();
    if (!r) return showMessage_(selectProcedureFirst());
    // The qualified name reaches the free function, which this member would otherwise hide. When
    // it returns false nothing is written.
    if (procedures::addPoint(*r, row_)) save();
}

void ProcedureTab::deletePoint()
{
    // One message covers both cases, no procedure selected and a row that is not a point.
    auto r = selectedRoute();
    // A header or "NO TRANS" row is no point either.
    if (!r || !procedures::deletePoint(*r, row_)) return showMessage_(SelectPointFirstMessage);
    save();
}

bool ProcedureTab::canAddTransition() const
{
    return procedure_ >= 0 && procedure_ < procedureCount();
}

bool ProcedureTab::startAddTransition()
{
    if (canAddTransition()) return true;
    showMessage_(selectProcedureFirst());
    return false;
}

void ProcedureTab::addTransition(bool accepted, const std::string& name)
{
    auto r = selectedRoute();
    // A Cancel changed nothing, and saves nothing.
    if (!accepted || !r) return;
    // The new block takes the place of "NO TRANS" or follows the others.
    row_ = -1;
    procedures::addTransition(*r, name);
    save();
}

void ProcedureTab::deleteTransition()
{
    auto r = selectedRoute();
    const Tapt* apt = manager_.selectedAirport();
    // A transition can be named by its header row or by one of its points; either gives the
    // transition's index.
    const RowPlace at = r ? rowPlace(*r, row_) : RowPlace{};
    // A main-route point or "NO TRANS" belongs to no transition.
    if (!apt || (at.kind != RowKind::Header && at.kind != RowKind::TransPoint))
        return showMessage_(SelectTransitionFirstMessage);
    const std::string icao = apt->Icao;
    const int index = procedure_;
    const std::string item = itemText(index);
    const int transition = at.transition;
    const std::string name = r->Trans[static_cast<std::size_t>(transition)].Name;
    askUser(ask_,
            "Delete the " + std::string(kind_ == ProcedureKind::Appr ? "VIA " : "transition ") +
                name + " of " + item + " with its points?",
            [this, icao, index, item, transition, name] {
                // The procedure may be the same while its transitions have changed, so index and
                // name are checked again before anything is removed.
                auto still = stillSelected(icao, index, item);
                if (!still || transition >= static_cast<int>(still->Trans.size()) ||
                    still->Trans[static_cast<std::size_t>(transition)].Name != name)
                    return showMessage_(name + " was not deleted: the list changed meanwhile.");
                // The header row is worked out at answer time from the transition index, because
                // the row selected when the question was asked may have moved or been deselected.
                if (procedures::deleteTransition(*still, headerRow(*still, transition))) save();
            });
}

void ProcedureTab::moveUp()
{
    if (row_ < 0) return showMessage_(SelectPointFirstMessage);
    auto r = selectedRoute();
    if (!r || row_ == 0 || !procedures::moveUp(*r, row_)) return;
    // After a successful save the selection steps up with the move, for example from row 3 to 2.
    // The second test is needed because the reread inside save() may have reset row_ to -1. After
    // a refusal the row is not stepped, as the old order is back.
    if (save() && row_ > 0) --row_;
}

void ProcedureTab::moveDown()
{
    if (row_ < 0) return showMessage_(SelectPointFirstMessage);
    auto r = selectedRoute();
    if (!r || !procedures::moveDown(*r, row_)) return;
    // The table has been rebuilt by save(), so the step down is checked against its new length and
    // cannot pass the last row.
    if (save() && row_ >= 0 && row_ + 1 < static_cast<int>(rows_.size())) ++row_;
}

std::optional<ProcedureTab::EditTarget> ProcedureTab::editTarget() const
{
    // selectedRoute() is not const because it hands out a route that can be changed; here it is
    // just read.
    auto r = const_cast<ProcedureTab*>(this)->selectedRoute();
    if (!r) return std::nullopt;
    const RowPlace at = rowPlace(*r, row_);
    if (at.kind == RowKind::MainPoint) return EditTarget{procedure_, -1, at.point};
    if (at.kind == RowKind::TransPoint) return EditTarget{procedure_, at.transition, at.point};
    return std::nullopt;
}

// The pointer leads into the manager's lists, and storeEdit() writes through it. It is good until
// the next read or change of those lists. A transition of -1 means the main route, other values
// are checked against the route's transitions.
const TSIDPoints* ProcedureTab::pointAt(const EditTarget& t)
{
    auto r = route(t.procedure);
    if (!r || t.point < 0) return nullptr;
    if (t.transition < 0)
        return t.point < static_cast<int>(r->Points.size())
                   ? &r->Points[static_cast<std::size_t>(t.point)]
                   : nullptr;
    if (t.transition >= static_cast<int>(r->Trans.size())) return nullptr;
    const auto& pts = r->Trans[static_cast<std::size_t>(t.transition)].Points;
    return t.point < static_cast<int>(pts.size()) ? &pts[static_cast<std::size_t>(t.point)]
                                                  : nullptr;
}

bool ProcedureTab::loadEdit(const EditTarget& target, PointEntries& entries)
{
    const TSIDPoints* p = pointAt(target);
    if (!p) return false;
    // The same rules, chosen by kind and by main route or transition, are used to load, compare
    // and store. If they differed, entries nobody touched could look edited.
    loadPoint(*p, entries, transferRules(kind_, target.transition < 0));
    return true;
}

// Indexes ApprRoutes by target.procedure without a check, so callers first make sure with
// pointAt() that the target exists.
const Tpistes* ProcedureTab::runwayOf(const EditTarget& target) const
{
    const Tapt* apt = manager_.selectedAirport();
    if (kind_ != ProcedureKind::Appr || !apt) return nullptr;
    return approachRunway(
        *apt, manager_.Procedures.ApprRoutes[static_cast<std::size_t>(target.procedure)].Runway);
}

std::optional<std::string> ProcedureTab::editRefusal(const EditTarget& target,
                                                     const PointEntries& entries)
{
    const TSIDPoints* p = pointAt(target);
    if (!p || editUnchanged(target, entries)) return std::nullopt;
    // The entries are stored into a copy, so the lines can be built and judged as they would be
    // written while the real point stays untouched.
    TSIDPoints edited = *p;
    try {
        storePoint(entries, edited, transferRules(kind_, target.transition < 0), runwayOf(target));
    } catch (const text::ConversionError&) {
        return std::nullopt; // the entries' own check names that box
    }
    const std::string line =
        pointLineText(edited, kind_ == ProcedureKind::Appr && target.transition < 0);
    // The point's own line is judged first and the hold line second; the first loss found is the
    // one reported.
    for (const bool hold : {false, true}) {
        if (auto why = unshownLoss(edited, hold ? holdLineText(edited) : line, hold)) {
            const Tapt* apt = manager_.selectedAirport();
            const std::string file =
                apt ? apt->Icao + std::string(fileSuffix(kind_)) : std::string("the file");
            // The reason starts the sentence, hence the capital. The cast to unsigned char is
            // required, as std::toupper is undefined for negative char values other than EOF.
            why->front() =
                static_cast<char>(std::toupper(static_cast<unsigned char>(why->front())));
            return *why +
                   ", which this change would lose: the dialog does not show it. Change "
                   "that line in " +
                   file + " itself.";
        }
    }
    // An unedited point keeps the bytes it was read with.
    if (!p->Source.line.empty() && line == p->Source.readAs) return std::nullopt;
    // The length is judged after the test for an unedited line, so a line read too long does not
    // block a change that leaves its text alone, such as one to the hold.
    if (!lineLengthRefusal(line)) return std::nullopt;
    const std::vector<EntryBox> boxes = lineBoxes(entries);
    // With equal lengths the first box wins: sizes 5, 9 and 9 name the second box. The end
    // iterator comes back just for an empty list, which gets the wording without a box name.
    const auto longest =
        std::max_element(boxes.begin(), boxes.end(), [](const EntryBox& a, const EntryBox& b) {
            return a.text.size() < b.text.size();
        });
    const std::string rule = "longer than a procedure file line may be (" +
                             std::to_string(LineWindow) + " characters after its first \"|\")";
    if (longest == boxes.end()) return "The point's line would be " + rule + ".";
    return std::string(longest->field) + ": '" + shown(longest->text) +
           "' makes the point's line " + rule + "; shorten it or another box.";
}

bool ProcedureTab::editUnchanged(const EditTarget& target, const PointEntries& entries)
{
    // A target without a point counts as not unchanged, so callers check for the point separately.
    const TSIDPoints* p = pointAt(target);
    return p && entriesShowPoint(entries, *p, transferRules(kind_, target.transition < 0));
}

void ProcedureTab::storeEdit(const EditTarget& target, const PointEntries& entries)
{
    // The cast is valid because the point lives in the manager's non-const lists; pointAt()
    // returns it const for its other callers.
    auto* p = const_cast<TSIDPoints*>(pointAt(target));
    // A runway point would take its runway's position, and a name shown cut
    // would be written cut: only a change of the point may do that.
    if (!p || editUnchanged(target, entries)) return;
    TSIDPoints edited = *p;
    // A text that does not convert leaves the point whole.
    storePoint(entries, edited, transferRules(kind_, target.transition < 0), runwayOf(target));
    // The file holds the point as its lines: an OK that leaves them as they
    // are changed nothing, and a save would still write the file anew (a new
    // inode, a hard link split) or say again why it cannot be written.
    const bool runwayKind = kind_ == ProcedureKind::Appr && target.transition < 0;
    // Points are compared by the text they would produce, not field by field, so a difference that
    // never reaches the file does not cause a save. Both lines have to match.
    if (pointLineText(edited, runwayKind) == pointLineText(*p, runwayKind) &&
        holdLineText(edited) == holdLineText(*p))
        return;
    *p = std::move(edited);
    // The reread replaces the lists, so `p` must not be used after this call.
    save();
}

} // namespace procedures
