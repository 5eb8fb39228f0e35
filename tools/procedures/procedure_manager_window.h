#pragma once
// The editor's main window, "SID/STAR Manager": six tabs (Airports, SIDs,
// STARs, APPR, Calculation Tools, Preview), opening on Preview. The Airports
// tab lists the airports that have procedure files in the navdata folder,
// shows the selected one's position and runways, and adds and deletes an
// airport's files. Messages show above the window without blocking it and
// are logged.

#include "tools/procedures/add_airport_dialog.h"
#include "tools/procedures/calculation_tools_tab.h"
#include "tools/procedures/model/procedure_manager.h"
#include "tools/procedures/naming_dialogs.h"
#include "tools/procedures/point_dialog.h"
#include "tools/procedures/preview_tab.h"
#include "tools/procedures/procedure_page.h"

#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace procedures {

class ProcedureManagerWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Tab { Airports, Sids, Stars, Appr, CalculationTools, Preview };

    // `folder` is the navdata folder; the airport list is built at once.
    explicit ProcedureManagerWindow(std::filesystem::path folder);
    ~ProcedureManagerWindow() override;

    ProcedureManager& manager() { return manager_; }
    const ProcedureManager& manager() const { return manager_; }

    QTabWidget& tabs() const { return *tabs_; }
    QWidget& tab(Tab which) const;
    QListWidget& airportList() const { return *airportList_; }
    QPushButton& addAirportButton() const { return *addAirportButton_; }
    QPushButton& deleteAirportButton() const { return *deleteAirportButton_; }
    QLabel& fullNameLabel() const { return *fullNameLabel_; }
    QLabel& positionLabel() const { return *positionLabel_; }
    QLabel& runwayCountLabel() const { return *runwayCountLabel_; }
    // One per runway of the selected airport, in file order.
    const std::vector<QLabel*>& runwayLabels() const { return runwayLabels_; }
    AddAirportDialog& addAirportDialog() const { return *addAirportDialog_; }
    // The dialogs that name a new procedure, transition or VIA.
    NewSidDialog& newSidDialog() const { return *newSidDialog_; }
    NameDialog& newSidTransitionDialog() const { return *newSidTransitionDialog_; }
    // "Add Star", shown as "Add STAR", "Add STAR Transition" or "Add APPR VIA".
    NameDialog& newStarDialog() const { return *newStarDialog_; }
    NewApproachDialog& newApproachDialog() const { return *newApproachDialog_; }
    CalculationToolsTab& calculationTools() const { return *calculationTools_; }
    // "Edit Point", for SID and STAR points, and the approach point dialog.
    PointDialog& pointDialog() const { return *pointDialog_; }
    PointDialog& approachPointDialog() const { return *approachPointDialog_; }
    ProcedurePage& sidsTab() const { return *sidsTab_; }
    ProcedurePage& starsTab() const { return *starsTab_; }
    ProcedurePage& apprTab() const { return *apprTab_; }
    PreviewTab& previewTab() const { return *previewTab_; }

    // Shows the message above `parent` without blocking, and logs it. The
    // box fits the screen: a longer text scrolls in it.
    static void showMessage(QWidget* parent, const std::string& message);
    // Asks the question above `parent` with Yes and No, No the default,
    // without blocking, in a box like a message's; `onYes` runs when Yes is
    // clicked. The answer is logged.
    static void ask(QWidget* parent, const std::string& question, std::function<void()> onYes);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Questions asked above this window.
    Ask askHere();
    void buildAirportsTab(QWidget& page);
    void reloadAirportList();
    void showAirport(int row);
    void addAirport();
    void addAirportAccepted();
    void deleteAirport();
    void mirrorAirportList();
    void clearAirportDetails();
    // Every procedure tab reads the selected airport's files again.
    void showProcedureTabs();

    ProcedureManager manager_;
    QTabWidget* tabs_;
    std::vector<QWidget*> pages_;
    QListWidget* airportList_ = nullptr;
    QPushButton* addAirportButton_ = nullptr;
    QPushButton* deleteAirportButton_ = nullptr;
    QLabel* fullNameLabel_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QLabel* runwayCountLabel_ = nullptr;
    std::vector<QLabel*> runwayLabels_;
    AddAirportDialog* addAirportDialog_ = nullptr;
    NewSidDialog* newSidDialog_ = nullptr;
    NameDialog* newSidTransitionDialog_ = nullptr;
    NameDialog* newStarDialog_ = nullptr;
    NewApproachDialog* newApproachDialog_ = nullptr;
    CalculationToolsTab* calculationTools_ = nullptr;
    PointDialog* pointDialog_ = nullptr;
    PointDialog* approachPointDialog_ = nullptr;
    ProcedurePage* sidsTab_ = nullptr;
    ProcedurePage* starsTab_ = nullptr;
    ProcedurePage* apprTab_ = nullptr;
    PreviewTab* previewTab_ = nullptr;
    // A mouse press that changed the current row already showed that
    // airport; its click must not show it again.
    bool rowChangedSincePress_ = false;
};

} // namespace procedures
