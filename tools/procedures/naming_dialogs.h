#pragma once
// The small dialogs that name a new SID, STAR, approach, transition or VIA.
// Each is made once and keeps its contents between uses; the showing
// operation presets what it must and opens it without a nested event loop,
// and its result arrives through QDialog::accepted / rejected. OK (the
// default button) closes only when the entries pass their checks, silently
// otherwise; Cancel always closes.

#include "tools/procedures/model/airport.h"

#include <QDialog>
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
    QLineEdit& nameEdit() const { return *nameEdit_; }
    QPushButton& okButton() const { return *okButton_; }
    QPushButton& cancelButton() const { return *cancelButton_; }

protected:
    NamingDialog(QWidget* parent, const char* caption, const char* name, int width, int height);
    // The checks of OK.
    virtual bool entriesAccepted() const;

private:
    QLineEdit* nameEdit_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

// "Add SID": a name and one of the airport's runways.
class NewSidDialog : public NamingDialog
{
    Q_OBJECT
public:
    explicit NewSidDialog(QWidget* parent);
    // Presets "SID name" and the airport's runways, none chosen, and opens.
    void openFor(const Tapt& airport);
    QComboBox& runwayCombo() const { return *runwayCombo_; }

protected:
    bool entriesAccepted() const override;

private:
    QComboBox* runwayCombo_;
};

// A name only: "New SID Transition", and "Add Star" whose callers set the
// caption ("Add STAR", "Add STAR Transition", "Add APPR VIA").
class NameDialog : public NamingDialog
{
    Q_OBJECT
public:
    NameDialog(QWidget* parent, const char* caption, const char* name);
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
    explicit NewApproachDialog(QWidget* parent);
    // Presets "APPR name" and the airport's runways, none chosen, with the
    // kind list and both number edits disabled, and opens.
    void openFor(const Tapt& airport);
    QComboBox& runwayCombo() const { return *runwayCombo_; }
    QComboBox& kindCombo() const { return *kindCombo_; }
    QLineEdit& frequencyEdit() const { return *frequencyEdit_; }
    QLineEdit& courseEdit() const { return *courseEdit_; }

protected:
    bool entriesAccepted() const override;

private:
    void runwayChosen(int row);

    std::vector<Tpistes> runways_;
    QComboBox* runwayCombo_;
    QComboBox* kindCombo_;
    QLineEdit* frequencyEdit_;
    QLineEdit* courseEdit_;
};

} // namespace procedures
