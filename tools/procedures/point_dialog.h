#pragma once
// The two point dialogs: "Edit Point" for SID and STAR points, and the
// approach point dialog. Each is made once and keeps every control between
// uses. A caller puts a point's entries in with openWith() (opened without a
// nested event loop) and, on QDialog::accepted, reads them back with
// entries(); on QDialog::rejected it leaves its point alone. OK (the default
// button, Enter) closes on entries that still hold the point as it was put
// in, and otherwise only when they pass their checks, the reason showing
// above the dialog, without blocking, while it stays open; Cancel and Escape
// always close.

#include "tools/procedures/model/point_editor.h"
#include "tools/procedures/model/procedure_manager.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace procedures {

class PointDialog : public QDialog
{
    Q_OBJECT
public:
    // SidStar: "Edit Point", with working reference searches and "Paste
    // coords". Approach: those controls do nothing, "RWY" may be offered.
    enum class Kind { SidStar, Approach };

    // `showMessage` shows a message above a widget.
    PointDialog(QWidget* parent, Kind kind, ProcedureManager& manager,
                std::function<void(QWidget*, const std::string&)> showMessage);

    Kind kind() const { return kind_; }

    // The entries as the dialog holds them (after an OK, what the user
    // accepted).
    const PointEntries& entries() const { return editor_.entries(); }
    // Why OK may not close although the entries pass their own checks (the
    // point's line would not fit its file), or nullopt.
    using LineCheck = std::function<std::optional<std::string>(const PointEntries&)>;
    // Whether the entries still hold the point as it was put in.
    using Unchanged = std::function<bool(const PointEntries&)>;
    // Sets the caption and every entry, as a loading transfer would (a new
    // name runs the name search, the type shows its panel), and opens; OK
    // asks `unchanged` first, then `lineCheck` after the entries' own checks,
    // until the next opening.
    void openWith(const std::string& caption, const PointEntries& entries, LineCheck lineCheck = {},
                  Unchanged unchanged = {});

    // The type list holds the first `count` types: 5 with "RWY HDG", 4
    // without; the approach dialog adds "RWY" with 6.
    void setTypeCount(int count);
    int typeCount() const { return editor_.typeCount(); }

    const PointEditor& editor() const { return editor_; }

    // The controls, for the window's tests.
    struct Controls
    {
        QLineEdit* name;
        QComboBox* nameResults;
        QComboBox* type;
        QCheckBox* overfly;
        QGroupBox* speedGroup;
        QButtonGroup* speedKind;
        QLineEdit* speed;
        QGroupBox* altitudeGroup;
        QButtonGroup* altitudeKind;
        QLineEdit* altitude;
        // Per type 0 to 4: its panel.
        std::array<QGroupBox*, 5> panels;
        // Per type 0 to 3: the coordinate boxes and their "Paste coords".
        std::array<QLineEdit*, 4> lat;
        std::array<QLineEdit*, 4> lon;
        std::array<QPushButton*, 4> paste;
        // Per type 1 to 3 (index 0 unused): the reference search and its
        // results.
        std::array<QLineEdit*, 4> searchKey;
        std::array<QComboBox*, 4> searchResults;
        QLineEdit* radialDistanceRadial;
        QLineEdit* radialDistanceDistance;
        QLineEdit* radialInterceptHeading;
        QLineEdit* radialInterceptRadial;
        QLineEdit* dmeInterceptCourse;
        QLineEdit* dmeInterceptDistance;
        QLineEdit* runwayHeadingAltitude;
        QCheckBox* hold;
        QLineEdit* holdInbound;
        QButtonGroup* holdTurn;
        QButtonGroup* holdLegKind;
        QLineEdit* holdLeg;
        QPushButton* ok;
        QPushButton* cancel;
    };
    const Controls& controls() const { return c_; }

private:
    void build();
    void connectControls();
    // Runs an event's model change, then shows the model; a bad navaid file
    // line ends the event with its message.
    void handle(const char* where, const std::function<void()>& change);
    void mirror();
    void mirrorSearch(QComboBox& combo, const SearchResults& results);
    void okClicked();

    Kind kind_;
    ProcedureManager& manager_;
    std::function<void(QWidget*, const std::string&)> showMessage_;
    PointEditor editor_;
    LineCheck lineCheck_;
    Unchanged unchanged_;
    Controls c_{};
};

} // namespace procedures
