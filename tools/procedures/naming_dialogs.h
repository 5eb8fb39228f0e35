#pragma once
// The small dialogs that name a new SID, STAR, approach, transition or VIA.
// Each is made once and keeps its contents between uses; the showing
// operation presets what it must and opens it without a nested event loop,
// and its result arrives through QDialog::accepted / rejected. OK (the
// default button) closes only when the entries pass their checks; otherwise
// the reason shows above the dialog, without blocking, and it stays open.
// Cancel always closes.

#include "tools/procedures/model/airport.h"
#include "tools/procedures/model/naming_checks.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace procedures {

// OK and Cancel at the foot of a fixed-size dialog without title-bar buttons.
class NamingDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows a message above a widget.
    using ShowMessage = std::function<void(QWidget*, const std::string&)>;

    QLineEdit& nameEdit() const { return *nameEdit_; }
    QPushButton& okButton() const { return *okButton_; }
    QPushButton& cancelButton() const { return *cancelButton_; }

protected:
    NamingDialog(QWidget* parent, const char* caption, const char* name, int width, int height,
                 ShowMessage showMessage);
    // The checks of OK.
    virtual Refusal entriesRefusal() const;

private:
    ShowMessage showMessage_;
    QLineEdit* nameEdit_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

// "Add SID": a name and one of the airport's runways.
class NewSidDialog : public NamingDialog
{
    Q_OBJECT
public:
    NewSidDialog(QWidget* parent, ShowMessage showMessage);
    // Presets "SID name" and the airport's runways, none chosen, and opens.
    void openFor(const Tapt& airport);
    QComboBox& runwayCombo() const { return *runwayCombo_; }

protected:
    Refusal entriesRefusal() const override;

private:
    QComboBox* runwayCombo_;
};

// A name only: "New SID Transition", and "Add Star" whose callers set the
// caption ("Add STAR", "Add STAR Transition", "Add APPR VIA") and, but for the
// STAR transition, the name ("STAR name", "VIA name").
class NameDialog : public NamingDialog
{
    Q_OBJECT
public:
    NameDialog(QWidget* parent, const char* caption, const char* name, ShowMessage showMessage);
    // Sets the caption and opens; `name`, when given, replaces the text left
    // by the previous use.
    void openWith(const char* caption, const char* name = nullptr);
};

// "Add APPR": a name, a runway, the approach kinds of that runway, and a
// frequency and course that must be numbers when given.
class NewApproachDialog : public NamingDialog
{
    Q_OBJECT
public:
    NewApproachDialog(QWidget* parent, ShowMessage showMessage);
    // Presets "APPR name" and the airport's runways, none chosen, with the
    // kind list and both number edits disabled, and opens.
    void openFor(const Tapt& airport);
    QComboBox& runwayCombo() const { return *runwayCombo_; }
    QComboBox& kindCombo() const { return *kindCombo_; }
    QLineEdit& frequencyEdit() const { return *frequencyEdit_; }
    QLineEdit& courseEdit() const { return *courseEdit_; }

protected:
    Refusal entriesRefusal() const override;

private:
    void runwayChosen(int row);

    std::vector<Tpistes> runways_;
    QComboBox* runwayCombo_;
    QComboBox* kindCombo_;
    QLineEdit* frequencyEdit_;
    QLineEdit* courseEdit_;
};

} // namespace procedures
