#pragma once
// The "Calculation Tools" tab: four points A to D, a bearing and a distance,
// the tools that work on them, the navaid and fix lookup whose pick fills two
// coordinate boxes, the copy and paste of coordinates, the magnetic variation
// at A and a scratch memo. Results are written with the user's decimal
// separator; a box that holds no number ends the tool with a message.

#include "tools/procedures/model/navaid_search.h"
#include "tools/procedures/model/procedure_manager.h"

#include <QObject>
#include <array>
#include <functional>
#include <string>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace procedures {

class CalculationToolsTab : public QObject
{
    Q_OBJECT
public:
    // Builds the controls on `page`; `showMessage` shows a message above a
    // widget.
    CalculationToolsTab(QWidget& page, ProcedureManager& manager,
                        std::function<void(QWidget*, const std::string&)> showMessage);

    enum Point { A, B, C, D };
    struct PointBoxes
    {
        QLineEdit* lat;
        QLineEdit* lon;
        QPushButton* paste;
    };
    const PointBoxes& point(Point p) const { return points_[p]; }
    QLineEdit& bearingEdit() const { return *bearingEdit_; }
    QLineEdit& distanceEdit() const { return *distanceEdit_; }
    QLineEdit& resultEdit() const { return *resultEdit_; }
    QLineEdit& lookupEdit() const { return *lookupEdit_; }
    QListWidget& hitList() const { return *hitList_; }
    QLineEdit& pickedLatEdit() const { return *pickedLatEdit_; }
    QLineEdit& pickedLonEdit() const { return *pickedLonEdit_; }
    QLineEdit& variationEdit() const { return *variationEdit_; }
    QPlainTextEdit& memo() const { return *memo_; }
    QPushButton& distanceButton() const { return *distanceButton_; }
    QPushButton& bearingButton() const { return *bearingButton_; }
    QPushButton& pointFromButton() const { return *pointFromButton_; }
    QPushButton& dmeButton() const { return *dmeButton_; }
    QPushButton& intersectionButton() const { return *intersectionButton_; }
    QPushButton& variationButton() const { return *variationButton_; }
    QPushButton& copyPickedButton() const { return *copyPickedButton_; }
    QPushButton& copyResultButton() const { return *copyResultButton_; }
    // The hits of the last lookup, the rows of hitList when it succeeded.
    const NavaidList& hits() const { return hits_; }

private:
    // The texts of the boxes, read before a tool converts them.
    struct BoxTexts
    {
        explicit BoxTexts(const CalculationToolsTab& tab);
        PointText operator[](Point p) const;
        std::array<std::string, 4> lat, lon;
        std::string bearing, distance;
    };

    void build(QWidget& page);
    // Runs one handler; a box without a number ends it with its message.
    void run(const char* where, const std::function<void()>& handler);
    void showResult(const std::string& text);
    void lookup();
    void pick(int row);
    void paste(Point p);

    QWidget& page_;
    ProcedureManager& manager_;
    std::function<void(QWidget*, const std::string&)> showMessage_;
    NavaidList hits_;

    std::array<PointBoxes, 4> points_{};
    QLineEdit* bearingEdit_ = nullptr;
    QLineEdit* distanceEdit_ = nullptr;
    QLineEdit* resultEdit_ = nullptr;
    QLineEdit* lookupEdit_ = nullptr;
    QListWidget* hitList_ = nullptr;
    QLineEdit* pickedLatEdit_ = nullptr;
    QLineEdit* pickedLonEdit_ = nullptr;
    QLineEdit* variationEdit_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* distanceButton_ = nullptr;
    QPushButton* bearingButton_ = nullptr;
    QPushButton* pointFromButton_ = nullptr;
    QPushButton* dmeButton_ = nullptr;
    QPushButton* intersectionButton_ = nullptr;
    QPushButton* variationButton_ = nullptr;
    QPushButton* copyPickedButton_ = nullptr;
    QPushButton* copyResultButton_ = nullptr;
};

} // namespace procedures
