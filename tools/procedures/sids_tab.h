#pragma once
// The SIDs tab: the airport's departures, the selected one's points and
// transitions, and the buttons that edit them. It mirrors a ProcedureTab and
// forwards every action to it; a double-click on a point row edits the point
// in the "Edit Point" dialog.

#include "tools/procedures/model/procedure_tab.h"

#include <QObject>
#include <optional>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace procedures {

class NameDialog;
class NewSidDialog;
class PointDialog;

class SidsTab : public QObject
{
    Q_OBJECT
public:
    SidsTab(QWidget& page, ProcedureManager& manager, PointDialog& pointDialog,
            NewSidDialog& newSidDialog, NameDialog& newTransitionDialog,
            std::function<void(const std::string&)> showMessage);

    ProcedureTab& model() { return tab_; }

    // The tab shown, or the airport changed: read again and mirror.
    void show();

    QListWidget& procedureList() const { return *procedureList_; }
    QTreeWidget& pointTable() const { return *pointTable_; }
    QPushButton& addSidButton() const { return *addSid_; }
    QPushButton& deleteSidButton() const { return *deleteSid_; }
    QPushButton& addPointButton() const { return *addPoint_; }
    QPushButton& deletePointButton() const { return *deletePoint_; }
    QPushButton& addTransitionButton() const { return *addTransition_; }
    QPushButton& deleteTransitionButton() const { return *deleteTransition_; }
    QPushButton& upButton() const { return *up_; }
    QPushButton& downButton() const { return *down_; }
    QCheckBox& previewBox() const { return *preview_; }
    QCheckBox& previewAllBox() const { return *previewAll_; }

    // The double-click on the selected row.
    void editSelectedPoint();

private:
    void build(QWidget& page);
    void connectControls();
    // Runs a model action, then mirrors the model.
    void act(const char* where, const std::function<void()>& action);
    void mirror();

    ProcedureManager& manager_;
    ProcedureTab tab_;
    PointDialog& pointDialog_;
    NewSidDialog& newSidDialog_;
    NameDialog& newTransitionDialog_;
    // The point the open dialog edits; none while it is closed or another
    // tab uses it.
    std::optional<ProcedureTab::EditTarget> editing_;
    bool addingSid_ = false;
    bool addingTransition_ = false;

    QListWidget* procedureList_ = nullptr;
    QTreeWidget* pointTable_ = nullptr;
    QPushButton* addSid_ = nullptr;
    QPushButton* deleteSid_ = nullptr;
    QPushButton* addPoint_ = nullptr;
    QPushButton* deletePoint_ = nullptr;
    QPushButton* addTransition_ = nullptr;
    QPushButton* deleteTransition_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QCheckBox* preview_ = nullptr;
    QCheckBox* previewAll_ = nullptr;
};

} // namespace procedures
