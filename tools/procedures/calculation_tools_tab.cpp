/*
 * Builds the controls of the calculation tab and connects them to the tool functions of the model.
 * A click reads the boxes as text, passes them to a tool with the user's decimal separator and
 * writes the returned text to a box. The handlers go through run, which turns a failed conversion
 * into a message. Copy, paste and the tools share the manager's Slots, while hits_ links the rows
 * of the navaid list to the data behind them.
 */
#include "tools/procedures/calculation_tools_tab.h"

#include "platform/text/errors.h"
#include "platform/text/guard.h"
#include "platform/text/latin1.h"
#include "tools/procedures/model/calculation_tools.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace procedures {

namespace {

QLabel* label(QWidget& parent, const char* text, int left, int top)
{
    auto* l = new QLabel(QString::fromLatin1(text), &parent);
    l->move(left, top);
    l->adjustSize();
    return l;
}

QLineEdit* edit(QWidget& parent, const char* text, int left, int top, int width = 97)
{
    auto* e = new QLineEdit(QString::fromLatin1(text), &parent);
    e->setGeometry(left, top, width, 24);
    return e;
}

QPushButton* button(QWidget& parent, const char* caption, int left, int top, int width = 161)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), &parent);
    b->setGeometry(left, top, width, 26);
    return b;
}

// A QLabel normally leaves its background unpainted, so giving one also turns on automatic
// filling; the palette colour alone would not show.
void colour(QLabel& l, Qt::GlobalColor text, std::optional<Qt::GlobalColor> background = {})
{
    QPalette p = l.palette();
    p.setColor(QPalette::WindowText, text);
    if (background) {
        p.setColor(QPalette::Window, *background);
        l.setAutoFillBackground(true);
    }
    l.setPalette(p);
}

std::string latin1(const QLineEdit* edit)
{
    return text::toLatin1(edit->text());
}

void setText(QLineEdit* edit, const std::string& text)
{
    edit->setText(text::fromLatin1(text));
}

// The user's decimal separator.
char separator()
{
    // The tools take a single char, so a separator that is longer or outside ASCII falls back to a
    // point. A comma passes through, while the Arabic separator U+066B becomes '.'.
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 0x80 ? point.at(0).toLatin1() : '.';
}

} // namespace

// The page is the parent and so deletes this object with itself. The manager is held by reference
// and must outlive the tab.
CalculationToolsTab::CalculationToolsTab(
    QWidget& page, ProcedureManager& manager,
    std::function<void(QWidget*, const std::string&)> showMessage)
    : QObject(&page), page_(page), manager_(manager), showMessage_(std::move(showMessage))
{
    build(page);
    // The handlers below capture calc by reference. That refers to the manager's Slots and not to
    // this local name, so it stays valid after the constructor returns.
    CalculationSlots& calc = manager_.Slots;

    // The connection keeps a copy of f but only the pointer in where, so where must be a string
    // literal or live as long as the tab.
    const auto onClick = [this](QPushButton* b, const char* where, std::function<void()> f) {
        connect(b, &QPushButton::clicked, this, [this, where, f] { run(where, f); });
    };
    onClick(distanceButton_, "Distance A to B", [this, &calc] {
        // Boxes and separator are read anew at each click, so later edits count and nothing is
        // kept from an earlier run.
        const BoxTexts t(*this);
        showResult(distanceTool(t[A], t[B], separator(), calc));
    });
    onClick(bearingButton_, "Bearing A to B", [this, &calc] {
        const BoxTexts t(*this);
        showResult(bearingTool(t[A], t[B], separator(), calc));
    });
    onClick(pointFromButton_, "From A, dist. , brg", [this, &calc] {
        const BoxTexts t(*this);
        showResult(pointFromTool(t[A], t.bearing, t.distance, separator(), calc));
    });
    onClick(intersectionButton_, "Intersection A-B and C-D", [this, &calc] {
        const BoxTexts t(*this);
        showResult(intersectionTool(t[A], t[B], t[C], t[D], separator(), calc));
    });
    onClick(dmeButton_, "From A brg, dist from B", [this, &calc] {
        const BoxTexts t(*this);
        showResult(dmeInterceptTool(t[A], t[B], t.bearing, t.distance, separator(), calc));
    });
    onClick(variationButton_, "Compute:", [this] {
        const BoxTexts t(*this);
        setText(variationEdit_, variationTool(t[A], separator()));
    });
    onClick(copyPickedButton_, "Copy coords", [this, &calc] {
        // Reads the boxes and not the picked hit, so coordinates changed by hand after a pick are
        // copied as they stand.
        const std::string lat = latin1(pickedLatEdit_), lon = latin1(pickedLonEdit_);
        copyCoords({lat, lon}, calc);
    });
    // The result is taken from the slots; the text in the result box is not read.
    onClick(copyResultButton_, "Copy coords", [&calc] { copyResult(calc); });
    // p is captured by value, since the loop variable is gone by the time a button is clicked.
    for (Point p : {A, B, C, D})
        onClick(points_[p].paste, "Paste coords", [this, p] { paste(p); });

    // Connected after build has filled the box, so its starting text does not set off a search.
    connect(lookupEdit_, &QLineEdit::textChanged, this,
            [this] { run("navaid lookup", [this] { lookup(); }); });
    connect(hitList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        run("navaid pick", [this, item] { pick(hitList_->row(item)); });
    });
}

CalculationToolsTab::BoxTexts::BoxTexts(const CalculationToolsTab& tab)
    : bearing(latin1(tab.bearingEdit_)), distance(latin1(tab.distanceEdit_))
{
    for (Point p : {A, B, C, D}) {
        lat[p] = latin1(tab.points_[p].lat);
        lon[p] = latin1(tab.points_[p].lon);
    }
}

PointText CalculationToolsTab::BoxTexts::operator[](Point p) const
{
    // Indexed by Point, as are lat and lon, so the names must keep the order of the enum.
    static constexpr const char* latFields[] = {"A point Latitude", "B point Latitude",
                                                "C point Latitude", "D point Latitude"};
    static constexpr const char* lonFields[] = {"A point Longitude", "B point Longitude",
                                                "C point Longitude", "D point Longitude"};
    return {lat[p], lon[p], latFields[p], lonFields[p]};
}

void CalculationToolsTab::build(QWidget& page)
{
    const char* pointNames[] = {"A point:", "B point:", "C point:", "D point:"};
    for (Point p : {A, B, C, D}) {
        // Rows are 48 apart, with the Point's value as row number: A is at 16, B at 64, C at 112
        // and D at 160.
        const int top = 16 + 48 * p;
        label(page, pointNames[p], 16, top + 4);
        points_[p].lat = edit(page, "Latitude", 80, top);
        points_[p].lon = edit(page, "Longitude", 184, top);
        points_[p].paste = button(page, "Paste coords", 288, top, 97);
    }
    label(page, "Bearing:", 16, 220);
    bearingEdit_ = edit(page, "0", 80, 216, 57);
    label(page, "Distance:", 152, 220);
    distanceEdit_ = edit(page, "0", 216, 216, 57);

    distanceButton_ = button(page, "Distance A to B", 396, 16, 150);
    bearingButton_ = button(page, "Bearing A to B", 396, 48, 150);
    pointFromButton_ = button(page, "From A, dist. , brg", 396, 80, 150);
    dmeButton_ = button(page, "From A brg, dist from B", 396, 112, 150);
    intersectionButton_ = button(page, "Intersection A-B and C-D", 396, 144, 150);
    QLabel* note = label(page, "Note the formulae used are not 100% accurate.", 552, 142);
    note->setWordWrap(true);
    // Replaces the one-line size that label() gave the note, so the wrapped text has room for more
    // than one line.
    note->setGeometry(552, 142, 200, 34);

    resultEdit_ = edit(page, "result", 396, 184, 233);
    resultEdit_->setReadOnly(true);
    copyResultButton_ = button(page, "Copy coords", 636, 184, 97);

    colour(*label(page,
                  "The tools above use the geographic north. If you need magnetic references,", 16,
                  256),
           Qt::red);
    colour(*label(page, "use this tool:", 16, 272), Qt::red);
    variationButton_ = button(page, "Compute:", 16, 296, 97);
    label(page, "Magnetic variation at point A:", 120, 300);
    variationEdit_ = edit(page, "", 300, 296, 97);
    label(page, "(Based on WMM2005 field model)", 404, 300);

    lookupEdit_ = edit(page, "NavAid Database", 16, 336, 161);
    hitList_ = new QListWidget(&page);
    hitList_->setGeometry(16, 364, 161, 113);
    label(page, "Latitude:", 192, 340);
    pickedLatEdit_ = edit(page, "", 264, 336);
    label(page, "Longitude:", 192, 372);
    pickedLonEdit_ = edit(page, "", 264, 368);
    copyPickedButton_ = button(page, "Copy coords", 264, 400, 97);

    memo_ = new QPlainTextEdit(QStringLiteral("Notes... (not saved)"), &page);
    memo_->setGeometry(396, 336, 397, 141);

    QLabel* warning = label(
        page, "WARNING: this tool is not airworthy and is not for use in real aviation.", 16, 488);
    colour(*warning, Qt::white, Qt::red);
}

void CalculationToolsTab::run(const char* where, const std::function<void()>& handler)
{
    text::guarded(where, [&] {
        // The conversion error is caught inside the guarded call, so the user sees its own
        // message; any other exception passes on to text::guarded.
        try {
            handler();
        } catch (const text::ConversionError& e) {
            if (showMessage_) showMessage_(&page_, e.what());
        }
    });
}

void CalculationToolsTab::showResult(const std::string& text)
{
    setText(resultEdit_, text);
}

void CalculationToolsTab::lookup()
{
    // The list is emptied before the search, so if that throws, no rows of an earlier lookup stay
    // on show.
    hitList_->clear();
    std::string ident = latin1(lookupEdit_);
    // Only a to z are raised; digits and accented Latin-1 letters stay as typed, whatever the C
    // locale.
    for (char& c : ident)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const geo::TLatLon ref = manager_.searchReference();
    manager_.navaids().SearchNavaidDatabase(ident, ref.lat, ref.lon, hits_);
    const char sep = separator();
    // Rows are added in the order of hits_, because pick uses the row number as an index into it.
    for (const TNAVAID& hit : hits_)
        hitList_->addItem(text::fromLatin1(lookupRow(hit, sep)));
}

// The row is tested against both the list and hits_ before it is used. The test for a negative row
// comes first, since -1 cast to size_t would be a huge number.
void CalculationToolsTab::pick(int row)
{
    // The rows are this tab's own hits; a row past them (after a failed
    // lookup) picks nothing.
    if (row < 0 || row >= hitList_->count() || static_cast<std::size_t>(row) >= hits_.size())
        return;
    const auto [lat, lon] = pickedCoords(hits_[static_cast<std::size_t>(row)], separator());
    setText(pickedLatEdit_, lat);
    setText(pickedLonEdit_, lon);
}

void CalculationToolsTab::paste(Point p)
{
    // Both coordinates are fetched before either box is written, so if pasteCoords throws, the
    // point keeps its old pair and not half of a new one.
    const auto [lat, lon] = pasteCoords(manager_.Slots, separator());
    setText(points_[p].lat, lat);
    setText(points_[p].lon, lon);
}

} // namespace procedures
