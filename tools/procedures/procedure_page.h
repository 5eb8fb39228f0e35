#pragma once
// One procedure tab (SIDs, STARs or APPR): the airport's procedures of that
// kind, the selected one's points and transitions (VIAs), and the buttons
// that edit them. It mirrors a ProcedureTab and forwards every action to it;
// a double-click on a point row edits the point in the kind's point dialog.
// The three tabs differ only in their texts and in the dialogs they open.

#include "tools/procedures/model/procedure_tab.h"

#include <QObject>
#include <optional>

class QCheckBox;
class QDialog;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QWidget;

namespace procedures {

class NameDialog;
class NewApproachDialog;
class NewSidDialog;
class PointDialog;

// The window's dialogs, made once and shared by the tabs: each tab acts on a
// dialog's result only while it opened it.
struct ProcedureDialogs
{
    PointDialog& point;         // "Edit Point": SID and STAR points
    PointDialog& approachPoint; // approach points
    NewSidDialog& newSid;
    NameDialog& newSidTransition;
    NameDialog& addStar; // "Add STAR", "Add STAR Transition", "Add APPR VIA"
    NewApproachDialog& newApproach;
};

class ProcedurePage : public QObject
{
    Q_OBJECT
public:
    // `ask` asks before a procedure or a transition is deleted; the page
    // shows the tab again after a Yes.
    ProcedurePage(QWidget& page, ProcedureKind kind, ProcedureManager& manager,
                  const ProcedureDialogs& dialogs,
                  std::function<void(const std::string&)> showMessage, const Ask& ask);

    ProcedureTab& model() { return tab_; }

    // The tab shown, or the airport changed: read again and mirror.
    void show();

    QListWidget& procedureList() const { return *procedureList_; }
    QTreeWidget& pointTable() const { return *pointTable_; }
    // "Add SID", "Add STAR", "Add APPR" and their "Delete".
    QPushButton& addProcedureButton() const { return *addProcedure_; }
    QPushButton& deleteProcedureButton() const { return *deleteProcedure_; }
    QPushButton& addPointButton() const { return *addPoint_; }
    QPushButton& deletePointButton() const { return *deletePoint_; }
    // "Add SID transition", "Add STAR transition", "Add APPR VIA" and their
    // "Delete".
    QPushButton& addTransitionButton() const { return *addTransition_; }
    QPushButton& deleteTransitionButton() const { return *deleteTransition_; }
    QPushButton& upButton() const { return *up_; }
    QPushButton& downButton() const { return *down_; }
    QCheckBox& previewBox() const { return *preview_; }
    QCheckBox& previewAllBox() const { return *previewAll_; }

    // The point dialog of this kind.
    PointDialog& pointDialog() const;

    // The double-click on the selected row.
    void editSelectedPoint();

private:
    void build(QWidget& page);
    void connectControls();
    QDialog& addProcedureDialog() const;
    NameDialog& transitionDialog() const;
    void openAddProcedure();
    void addProcedureClosed(bool accepted);
    // Runs a model action, then mirrors the model.
    void act(const char* where, const std::function<void()>& action);
    void mirror();

    ProcedureManager& manager_;
    ProcedureTab tab_;
    ProcedureDialogs dialogs_;
    // The point the open dialog edits; none while it is closed or another
    // tab uses it.
    std::optional<ProcedureTab::EditTarget> editing_;
    bool addingProcedure_ = false;
    bool addingTransition_ = false;

    QListWidget* procedureList_ = nullptr;
    QTreeWidget* pointTable_ = nullptr;
    QPushButton* addProcedure_ = nullptr;
    QPushButton* deleteProcedure_ = nullptr;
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
