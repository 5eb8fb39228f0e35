/*
 * Shows and edits one procedure point, with PointEditor holding the state and the widgets only
 * reflecting it. Each edit signal goes through handle(), which applies the change to the editor
 * and then calls mirror() to copy the whole state back into the controls. The mirroring helpers
 * block signals, so this copy does not start another round. The constructor must create the
 * controls before it connects and mirrors them. OK is decided in okClicked() from the editor's
 * entries, not from the widgets.
 */
#include "tools/procedures/point_dialog.h"

#include "platform/text/errors.h"
#include "platform/text/guard.h"
#include "platform/text/latin1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace procedures {

namespace {

// All five type panels share this rectangle, as at most one is visible. It ends at 280 + 482 = 762
// across and 72 + 172 = 244 down, just above the holding box at 252.
constexpr int PanelLeft = 280, PanelTop = 72, PanelWidth = 482, PanelHeight = 172;

QLabel* label(QWidget& parent, const char* text, int left, int top)
{
    auto* l = new QLabel(QString::fromLatin1(text), &parent);
    l->move(left, top);
    l->adjustSize();
    return l;
}

// The parent owns the edit. The returned pointer is kept in the control table for wiring and
// mirroring.
QLineEdit* edit(QWidget& parent, int left, int top, int width)
{
    auto* e = new QLineEdit(&parent);
    e->setGeometry(left, top, width, 24);
    return e;
}

QPushButton* button(QWidget& parent, const char* caption, int left, int top)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), &parent);
    b->setGeometry(left, top, 97, 28);
    return b;
}

QComboBox* combo(QWidget& parent, int left, int top, int width)
{
    auto* c = new QComboBox(&parent);
    c->setGeometry(left, top, width, 24);
    return c;
}

// A group box of radio buttons, one per item, ids in item order.
QButtonGroup* radioGroup(QGroupBox& box, std::initializer_list<const char*> items, int top = 20)
{
    auto* group = new QButtonGroup(&box);
    int id = 0;
    for (const char* item : items) {
        auto* radio = new QRadioButton(QString::fromLatin1(item), &box);
        // Rows are 22 pixels apart. With the default top of 20, ids 0 to 3 land at 20, 42, 64 and
        // 86. The id is raised only when the button is added, so position and id agree.
        radio->move(10, top + 22 * id);
        radio->adjustSize();
        group->addButton(radio, id++);
    }
    // The list must hold at least one item, or button(0) is null. Starting with one checked means
    // an exclusive group always has a choice.
    group->button(0)->setChecked(true);
    return group;
}

QGroupBox* groupBox(QWidget& parent, const char* title, int left, int top, int width, int height)
{
    auto* g = new QGroupBox(QString::fromLatin1(title), &parent);
    g->setGeometry(left, top, width, height);
    return g;
}

void red(QLabel& l)
{
    // The palette is copied, changed in one colour and set again, so the label's other colours
    // stay as they were.
    QPalette p = l.palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l.setPalette(p);
}

std::string latin1(const QString& text)
{
    // What cannot be written stays a character OK refuses, not a '?'.
    return text::toLatin1(text, text::NotLatin1);
}

// A box keeps what the user typed while the entry holds it: a character
// outside Latin-1 stays in view for OK to refuse.
void mirrorTo(QLineEdit* edit, const std::string& text)
{
    // The comparison is made on the encoded text. A typed character outside Latin-1 encodes to the
    // same marker the entry holds, so the two count as equal and the edit is left alone. Skipping
    // equal text also keeps the cursor in place, since setText() moves it to the end.
    if (latin1(edit->text()) == text) return;
    // Without the block, setText() would send textChanged and enter handle() again from inside
    // mirror().
    const QSignalBlocker block(edit);
    edit->setText(text::fromLatin1(text));
}

void mirrorTo(QButtonGroup* group, int id)
{
    QAbstractButton* b = group->button(id);
    // An id without a button leaves the present choice standing. Otherwise the exclusive group
    // unchecks the old button when the new one is checked.
    if (!b || b->isChecked()) return;
    const QSignalBlocker block(group);
    b->setChecked(true);
}

void mirrorTo(QCheckBox* box, bool ticked)
{
    // QCheckBox::toggled is also sent for changes made by code, so it must be held back here.
    const QSignalBlocker block(box);
    box->setChecked(ticked);
}

// The user's decimal separator, for the distances of the search items.
char userSeparator()
{
    const QString point = QLocale().decimalPoint();
    // Only a single ASCII character is accepted, because the result must fit one char. A locale
    // with ',' gives ',', while one using U+066B falls back to '.'.
    return point.size() == 1 && point.at(0).unicode() < 0x80 ? point.at(0).toLatin1() : '.';
}

} // namespace

// The kind fixes which type ids the editor starts with and whether its SID/STAR behaviour is on.
// The search callback captures this and uses manager_, so the manager must outlive the dialog.
PointDialog::PointDialog(QWidget* parent, Kind kind, ProcedureManager& manager,
                         std::function<void(QWidget*, const std::string&)> showMessage)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), kind_(kind),
      manager_(manager), showMessage_(std::move(showMessage)),
      editor_(kind == Kind::SidStar, kind == Kind::SidStar ? PointTypeRunway : PointTypeCount,
              [this](std::string_view text, NavaidList& hits) {
                  // The reference position is asked for on each search, so a later change of it is
                  // followed without rebuilding the dialog.
                  const geo::TLatLon ref = manager_.searchReference();
                  manager_.navaids().SearchNavaidDatabase(text, ref.lat, ref.lon, hits);
              })
{
    if (kind == Kind::SidStar) {
        setWindowTitle(QStringLiteral("Edit Point"));
        setFixedSize(778, 415);
    } else {
        setWindowTitle(QStringLiteral("Form8"));
        setFixedSize(794, 408);
    }
    // The order matters: connecting dereferences the controls made by build(), and the first
    // mirror() fills the type list and shows the editor's starting state.
    build();
    connectControls();
    mirror();
}

// Everything is placed at fixed coordinates and owned through Qt parents. The dialog must already
// have its fixed size, because the OK and Cancel positions are computed from width() and height().
void PointDialog::build()
{
    QWidget& d = *this;
    label(d, "Point Name:", 16, 20);
    c_.name = edit(d, 100, 16, 161);
    c_.nameResults = combo(d, 100, 44, 161);
    c_.nameResults->hide();
    c_.type = combo(d, 100, 76, 161);
    c_.type->setPlaceholderText(QStringLiteral("Type"));
    c_.overfly = new QCheckBox(QStringLiteral("Overfly"), &d);
    c_.overfly->move(16, 108);

    c_.speedGroup = groupBox(d, "SPD CSTR", 16, 136, 120, 112);
    c_.speedKind = radioGroup(*c_.speedGroup, {"None", "MAX", "MIN", "AT"});
    c_.speed = edit(d, 16, 252, 120);
    c_.altitudeGroup = groupBox(d, "ALT CSTR", 144, 136, 120, 112);
    c_.altitudeKind = radioGroup(*c_.altitudeGroup, {"None", "MAX", "MIN", "AT"});
    c_.altitude = edit(d, 144, 252, 120);

    red(*label(d, "Latitude and longitude in decimal format! North and", 16, 292));
    red(*label(d, "East positive, South and West negative.", 16, 308));
    // The literal is split after \xB0 because a hex escape takes in all hex digits that follow, so
    // "55" would become part of it. Read as Latin-1, B0 is the degree sign. The example is 43 +
    // 55/60 = 43.91666, cut off after five decimals.
    label(d,
          "Ex: N43\xB0"
          "55' = 43.91666",
          16, 332);

    const char* panelTitles[] = {"Latitude/Longitude", "Radial/Distance", "Radial intercept",
                                 "DME intercept", "Runway Heading"};
    for (int t = 0; t < 5; ++t) {
        // The array index is the point type, so the titles must stay in the order of the type ids.
        c_.panels[t] = groupBox(d, panelTitles[t], PanelLeft, PanelTop, PanelWidth, PanelHeight);
        c_.panels[t]->hide();
    }

    QGroupBox& position = *c_.panels[PointTypeLatLon];
    label(position, "Latitude:", 16, 32);
    c_.lat[0] = edit(position, 200, 28, 121);
    label(position, "Longitude:", 16, 64);
    c_.lon[0] = edit(position, 200, 60, 121);
    c_.paste[0] = button(position, "Paste coords", 334, 44);

    // The reference boxes, their search and "Paste coords" of types 1 to 3.
    const auto reference = [this](int t, const char* searchLabel) {
        // Only types 1 to 3 come through here, so searchKey[0] and searchResults[0] stay null.
        // Loops over these arrays have to skip index 0.
        QGroupBox& panel = *c_.panels[t];
        label(panel, "Reference point Latitude:", 16, 68);
        c_.lat[t] = edit(panel, 200, 64, 121);
        label(panel, "Reference point Longitude:", 16, 100);
        c_.lon[t] = edit(panel, 200, 96, 121);
        c_.paste[t] = button(panel, "Paste coords", 334, 80);
        label(panel, searchLabel, 16, 136);
        c_.searchKey[t] = edit(panel, 200, 132, 81);
        c_.searchResults[t] = combo(panel, 288, 132, 143);
    };

    QGroupBox& radialDistance = *c_.panels[PointTypeRadialDistance];
    label(radialDistance, "Radial:", 16, 32);
    c_.radialDistanceRadial = edit(radialDistance, 200, 28, 57);
    label(radialDistance, "Distance:", 274, 32);
    c_.radialDistanceDistance = edit(radialDistance, 350, 28, 57);
    reference(PointTypeRadialDistance, "Or search Navaid Database:");

    QGroupBox& radialIntercept = *c_.panels[PointTypeRadialIntercept];
    label(radialIntercept, "Heading before interception:", 16, 32);
    c_.radialInterceptHeading = edit(radialIntercept, 200, 28, 57);
    label(radialIntercept, "Radial to intercept:", 274, 32);
    c_.radialInterceptRadial = edit(radialIntercept, 410, 28, 57);
    reference(PointTypeRadialIntercept, "Or search Navaid database:");

    QGroupBox& dmeIntercept = *c_.panels[PointTypeDmeIntercept];
    label(dmeIntercept, "Route before interception:", 16, 32);
    c_.dmeInterceptCourse = edit(dmeIntercept, 200, 28, 57);
    label(dmeIntercept, "Distance:", 274, 32);
    c_.dmeInterceptDistance = edit(dmeIntercept, 350, 28, 57);
    reference(PointTypeDmeIntercept, "Or search Navaid Database:");
    // A child hidden explicitly stays hidden when its panel is shown, so this one call is enough
    // for the life of the dialog.
    if (kind_ == Kind::Approach) c_.searchResults[PointTypeRadialIntercept]->hide();

    QGroupBox& runwayHeading = *c_.panels[PointTypeRunwayHeading];
    label(runwayHeading, "Altitude:", 16, 32);
    c_.runwayHeadingAltitude = edit(runwayHeading, 200, 28, 81);

    // The holding box is a child of the dialog and not of a type panel, so it stays in view
    // whichever type is selected.
    QGroupBox& hold = *groupBox(d, "Holding pattern", PanelLeft, 252, PanelWidth, 112);
    c_.hold = new QCheckBox(QStringLiteral("Hold at this point"), &hold);
    c_.hold->move(16, 24);
    label(hold, "Inbound track:", 16, 60);
    c_.holdInbound = edit(hold, 110, 56, 57);
    QGroupBox& turn = *groupBox(hold, "Turn direction:", 180, 16, 130, 84);
    // The item order is part of the contract: id 1 is read as right turns here, and as a timed leg
    // in the group below, both when storing and when mirroring.
    c_.holdTurn = radioGroup(turn, {"Left turns", "Right turns"}, 24);
    QGroupBox& leg = *groupBox(hold, "Outbound track", 320, 16, 150, 84);
    c_.holdLegKind = radioGroup(leg, {"Distance:", "Time:"}, 24);
    c_.holdLeg = edit(leg, 92, 34, 50);

    c_.ok = new QPushButton(QStringLiteral("OK"), &d);
    // In the 778 by 415 dialog, OK lands at (560, 375) and Cancel at (665, 375).
    c_.ok->setGeometry(width() - 218, height() - 40, 97, 30);
    c_.ok->setDefault(true);
    c_.cancel = new QPushButton(QStringLiteral("Cancel"), &d);
    c_.cancel->setGeometry(width() - 113, height() - 40, 97, 30);
}

void PointDialog::connectControls()
{
    // Texts whose change runs nothing but their own entry.
    const auto plain = [this](QLineEdit* e, std::string PointEntries::*field) {
        // The member pointer lets one handler serve every plain text. It is captured by value,
        // because the lambda outlives this function, and the entry is looked up again on each
        // change.
        connect(e, &QLineEdit::textChanged, this, [this, field](const QString& t) {
            handle("point entry", [&] { editor_.entries().*field = latin1(t); });
        });
    };
    plain(c_.speed, &PointEntries::speed);
    plain(c_.altitude, &PointEntries::altitude);
    plain(c_.radialDistanceRadial, &PointEntries::radialDistanceRadial);
    plain(c_.radialDistanceDistance, &PointEntries::radialDistanceDistance);
    plain(c_.radialInterceptHeading, &PointEntries::radialInterceptHeading);
    plain(c_.radialInterceptRadial, &PointEntries::radialInterceptRadial);
    plain(c_.dmeInterceptCourse, &PointEntries::dmeInterceptCourse);
    plain(c_.dmeInterceptDistance, &PointEntries::dmeInterceptDistance);
    plain(c_.runwayHeadingAltitude, &PointEntries::runwayHeadingAltitude);
    plain(c_.holdInbound, &PointEntries::holdInbound);
    plain(c_.holdLeg, &PointEntries::holdLeg);
    for (int t = 0; t < 4; ++t) {
        connect(c_.lat[t], &QLineEdit::textChanged, this, [this, t](const QString& s) {
            // The result of coordinatesOf() is used without a null test, so the loop must keep to
            // the types that have coordinates, 0 to 3.
            handle("point entry", [&] { editor_.entries().coordinatesOf(t)->lat = latin1(s); });
        });
        connect(c_.lon[t], &QLineEdit::textChanged, this, [this, t](const QString& s) {
            handle("point entry", [&] { editor_.entries().coordinatesOf(t)->lon = latin1(s); });
        });
        connect(c_.paste[t], &QPushButton::clicked, this, [this, t] {
            // The copy slot is read at the click, so the paste uses whatever was copied last.
            handle("Paste coords", [&] { editor_.paste(t, manager_.Slots.CopySlot); });
        });
        if (t == 0) continue;
        // The cast needs the PointSearch values of the reference searches to equal the type ids 1
        // to 3.
        const auto search = static_cast<PointSearch>(t);
        connect(c_.searchKey[t], &QLineEdit::textChanged, this, [this, search](const QString& s) {
            handle("reference search", [&] { editor_.setSearchKey(search, latin1(s)); });
        });
        connect(c_.searchResults[t], &QComboBox::currentIndexChanged, this,
                [this, search](int row) {
                    handle("reference pick", [&] { editor_.pick(search, row); });
                });
    }

    // Unlike the plain texts, the name goes through a setter of the editor, and so do the type and
    // the search keys. Writing those entries directly would bypass what the setter does.
    connect(c_.name, &QLineEdit::textChanged, this, [this](const QString& t) {
        handle("point name", [&] { editor_.setName(latin1(t)); });
    });
    connect(c_.nameResults, &QComboBox::currentIndexChanged, this, [this](int row) {
        handle("navaid pick", [&] { editor_.pick(PointSearch::Name, row); });
    });
    connect(c_.type, &QComboBox::currentIndexChanged, this,
            [this](int index) { handle("point type", [&] { editor_.setType(index); }); });
    connect(c_.overfly, &QCheckBox::toggled, this,
            [this](bool on) { handle("overfly", [&] { editor_.entries().overfly = on; }); });
    connect(c_.hold, &QCheckBox::toggled, this,
            [this](bool on) { handle("hold", [&] { editor_.entries().hold = on; }); });
    // idClicked comes from clicks and not from setChecked(), so mirroring a group does not come
    // back here as a user choice.
    connect(c_.speedKind, &QButtonGroup::idClicked, this,
            [this](int id) { handle("SPD CSTR", [&] { editor_.entries().speedKind = id; }); });
    connect(c_.altitudeKind, &QButtonGroup::idClicked, this,
            [this](int id) { handle("ALT CSTR", [&] { editor_.entries().altitudeKind = id; }); });
    connect(c_.holdTurn, &QButtonGroup::idClicked, this, [this](int id) {
        handle("turn direction", [&] { editor_.entries().holdRightTurns = id == 1; });
    });
    connect(c_.holdLegKind, &QButtonGroup::idClicked, this, [this](int id) {
        handle("outbound track", [&] { editor_.entries().holdLegIsTime = id == 1; });
    });

    // OK changes no entry, so it skips handle() and its mirroring and goes straight to the
    // decision.
    connect(c_.ok, &QPushButton::clicked, this,
            [this] { text::guarded("point OK", [this] { okClicked(); }); });
    connect(c_.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PointDialog::openWith(const std::string& caption, const PointEntries& entries,
                           LineCheck lineCheck, Unchanged unchanged)
{
    // Both callbacks are replaced on every opening. A caller that passes none stores empty
    // functions, so checks of the previous point cannot act on this one.
    lineCheck_ = std::move(lineCheck);
    unchanged_ = std::move(unchanged);
    setWindowTitle(text::fromLatin1(caption));
    // Loading goes through handle() so the controls show the new entries before the dialog opens.
    // A conversion error in the load is reported, and the dialog still opens.
    handle("point dialog", [&] { editor_.setEntries(entries); });
    open();
}

void PointDialog::setTypeCount(int count)
{
    handle("point types", [&] { editor_.setTypeCount(count); });
}

// Every model change passes through here in a fixed order: separator, change, mirror, message. Any
// exception other than ConversionError skips the mirroring and reaches text::guarded.
void PointDialog::handle(const char* where, const std::function<void()>& change)
{
    text::guarded(where, [&] {
        // The separator is read on every event, so a changed default locale counts from the next
        // edit on.
        editor_.setSeparator(userSeparator());
        std::optional<std::string> failure;
        try {
            change();
        } catch (const text::ConversionError& e) {
            // The text is copied because the exception object is gone after the catch block. The
            // error is held back so that mirror() still runs and the message appears over controls
            // that match the editor.
            failure = e.what();
        }
        mirror();
        if (failure && showMessage_) showMessage_(this, *failure);
    });
}

// Copies in one direction only, from editor to widgets, and covers every entry because one change
// can alter others, such as a pick that fills several boxes. A new control needs a line here as
// well as a connection.
void PointDialog::mirror()
{
    const PointEntries& e = editor_.entries();
    mirrorTo(c_.name, e.name);
    mirrorSearch(*c_.nameResults, editor_.search(PointSearch::Name));
    c_.nameResults->setVisible(editor_.search(PointSearch::Name).visible);

    {
        const QSignalBlocker block(c_.type);
        // The list is always the first typeCount() types in order, so an equal count means equal
        // contents. Going from 5 to 4 rebuilds it, and an ordinary edit does not.
        if (c_.type->count() != editor_.typeCount()) {
            c_.type->clear();
            for (int t = 0; t < editor_.typeCount(); ++t)
                c_.type->addItem(QString::fromLatin1(pointTypeName(t)));
        }
        // This follows the refill, since clear() drops the selection. An index of -1 shows the
        // "Type" placeholder.
        c_.type->setCurrentIndex(e.type);
    }
    // A panel() value outside 0 to 4 matches nothing and hides all five.
    for (int t = 0; t < 5; ++t)
        c_.panels[t]->setVisible(editor_.panel() == t);
    c_.altitudeGroup->setEnabled(editor_.altitudeEnabled());

    mirrorTo(c_.overfly, e.overfly);
    mirrorTo(c_.speedKind, e.speedKind);
    mirrorTo(c_.speed, e.speed);
    mirrorTo(c_.altitudeKind, e.altitudeKind);
    mirrorTo(c_.altitude, e.altitude);
    for (int t = 0; t < 4; ++t) {
        mirrorTo(c_.lat[t], e.coordinatesOf(t)->lat);
        mirrorTo(c_.lon[t], e.coordinatesOf(t)->lon);
        // Type 0 has coordinates but no reference search, and its search pointers are null.
        if (t == 0) continue;
        const SearchResults& s = editor_.search(static_cast<PointSearch>(t));
        mirrorTo(c_.searchKey[t], s.key);
        mirrorSearch(*c_.searchResults[t], s);
    }
    mirrorTo(c_.radialDistanceRadial, e.radialDistanceRadial);
    mirrorTo(c_.radialDistanceDistance, e.radialDistanceDistance);
    mirrorTo(c_.radialInterceptHeading, e.radialInterceptHeading);
    mirrorTo(c_.radialInterceptRadial, e.radialInterceptRadial);
    mirrorTo(c_.dmeInterceptCourse, e.dmeInterceptCourse);
    mirrorTo(c_.dmeInterceptDistance, e.dmeInterceptDistance);
    mirrorTo(c_.runwayHeadingAltitude, e.runwayHeadingAltitude);
    mirrorTo(c_.hold, e.hold);
    mirrorTo(c_.holdInbound, e.holdInbound);
    mirrorTo(c_.holdTurn, e.holdRightTurns ? 1 : 0);
    mirrorTo(c_.holdLegKind, e.holdLegIsTime ? 1 : 0);
    mirrorTo(c_.holdLeg, e.holdLeg);
}

// The items are compared first, so the list is not torn down on every keystroke elsewhere in the
// dialog. Selection and placeholder are set each time, as they can change while the items stay the
// same.
void PointDialog::mirrorSearch(QComboBox& combo, const SearchResults& results)
{
    const QSignalBlocker block(&combo);
    bool same = combo.count() == static_cast<int>(results.items.size());
    // The loop stops at the first difference. With unequal counts it does not start, so items[i]
    // is never read past the end.
    for (int i = 0; same && i < combo.count(); ++i)
        same = combo.itemText(i) == text::fromLatin1(results.items[static_cast<std::size_t>(i)]);
    if (!same) {
        combo.clear();
        for (const std::string& item : results.items)
            combo.addItem(text::fromLatin1(item));
    }
    combo.setPlaceholderText(text::fromLatin1(results.comboText));
    // Set after any refill, which would lose it. The placeholder from above is visible only while
    // this index is -1.
    combo.setCurrentIndex(results.chosen);
}

void PointDialog::okClicked()
{
    // The point as it stands changes nothing, whatever the checks would say
    // of it as a new one (a name too long to be written).
    if (unchanged_ && unchanged_(editor_.entries())) return accept();
    auto why = editor_.refusal();
    // The line check runs only on entries that passed the editor's own checks, so it can count on
    // those. The first reason found is the one shown.
    if (!why && lineCheck_) why = lineCheck_(editor_.entries());
    if (why) {
        if (showMessage_) showMessage_(this, *why);
        return;
    }
    accept();
}

} // namespace procedures
