/*
 * Builds the naming dialogs on one shared base, which lays out the name edit and the OK and Cancel
 * buttons. A click on OK asks the virtual entriesRefusal(), so each dialog adds its own checks by
 * overriding it. A refusal goes to the message callback and leaves the dialog open, while no
 * refusal accepts it. The open functions refresh the kept widgets before calling open(), which
 * returns at once. In the approach dialog, the chosen runway row also decides which approach kinds
 * are listed.
 */
#include "tools/procedures/naming_dialogs.h"

#include "platform/text/guard.h"
#include "platform/text/latin1.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace procedures {

namespace {

// What cannot be written stays a character the checks refuse, not a '?'.
std::string latin1(const QLineEdit& edit)
{
    return text::toLatin1(edit.text(), text::NotLatin1);
}

void label(QWidget& parent, const char* text, int left, int top)
{
    // The parent widget owns the label and deletes it, so no pointer is kept.
    auto* l = new QLabel(QString::fromLatin1(text), &parent);
    l->move(left, top);
    // No layout sizes these labels. Without this call a label keeps the default widget size,
    // whatever the length of its text.
    l->adjustSize();
}

// The runway identifiers, none chosen.
void fillRunways(QComboBox& combo, const Tapt& airport)
{
    // Clearing and refilling can move the current index. Unblocked, that would run runwayChosen()
    // of the approach dialog while the list is only partly filled.
    const QSignalBlocker block(&combo);
    combo.clear();
    for (const Tpistes& r : airport.Runways)
        combo.addItem(text::fromLatin1(r.Ident));
    // Index -1 means no runway is chosen. The checks receive this value if the user never picks
    // one.
    combo.setCurrentIndex(-1);
}

} // namespace

// The buttons are placed from the foot of the dialog, so a subclass only passes its height. With
// height 129 they start at 129 - 40 = 89, and with 241 at 201.
NamingDialog::NamingDialog(QWidget* parent, const char* caption, const char* name, int width,
                           int height, ShowMessage showMessage)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      showMessage_(std::move(showMessage))
{
    setWindowTitle(QString::fromLatin1(caption));
    setFixedSize(width, height);
    nameEdit_ = new QLineEdit(QString::fromLatin1(name), this);
    nameEdit_->setGeometry(16, 16, 185, 24);
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setGeometry(16, height - 40, 89, 28);
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setGeometry(112, height - 40, 89, 28);
    connect(okButton_, &QPushButton::clicked, this, [this] {
        text::guarded("naming dialog OK", [this] {
            // The virtual call happens at click time, when the object is complete, so it reaches
            // the override of the derived dialog.
            if (const Refusal why = entriesRefusal()) {
                // Calling an empty std::function throws, so without a callback the refusal just
                // keeps the dialog open.
                if (showMessage_) showMessage_(this, *why);
                return;
            }
            accept();
        });
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

// The base checks the name alone. NameDialog relies on this version, while the other two dialogs
// override it because they have more entries.
Refusal NamingDialog::entriesRefusal() const
{
    return nameRefusal(latin1(*nameEdit_));
}

NewSidDialog::NewSidDialog(QWidget* parent, ShowMessage showMessage)
    : NamingDialog(parent, "Add SID", "SID name", 217, 129, std::move(showMessage))
{
    runwayCombo_ = new QComboBox(this);
    runwayCombo_->setGeometry(16, 48, 185, 24);
    runwayCombo_->setPlaceholderText(QStringLiteral("RWY"));
}

// The name is reset on each opening, so text left by an earlier use does not return. Only the
// identifiers are taken from the airport.
void NewSidDialog::openFor(const Tapt& airport)
{
    nameEdit().setText(QStringLiteral("SID name"));
    fillRunways(*runwayCombo_, airport);
    open();
}

Refusal NewSidDialog::entriesRefusal() const
{
    // The index tells whether a runway was picked at all (-1 if not), and the text gives its
    // identifier.
    return newSidRefusal(latin1(nameEdit()), runwayCombo_->currentIndex(),
                         text::toLatin1(runwayCombo_->currentText()));
}

NameDialog::NameDialog(QWidget* parent, const char* caption, const char* name,
                       ShowMessage showMessage)
    : NamingDialog(parent, caption, name, 217, 97, std::move(showMessage))
{
}

void NameDialog::openWith(const char* caption, const char* name)
{
    setWindowTitle(QString::fromLatin1(caption));
    // A null name leaves the edit as the last use left it. An empty string is not null and clears
    // it.
    if (name) nameEdit().setText(QString::fromLatin1(name));
    open();
}

NewApproachDialog::NewApproachDialog(QWidget* parent, ShowMessage showMessage)
    : NamingDialog(parent, "Add APPR", "", 361, 241, std::move(showMessage))
{
    label(*this, "Approach name:", 216, 20);
    runwayCombo_ = new QComboBox(this);
    runwayCombo_->setGeometry(16, 48, 185, 24);
    label(*this, "Runway:", 216, 52);
    kindCombo_ = new QComboBox(this);
    kindCombo_->setGeometry(16, 80, 185, 24);
    kindCombo_->setPlaceholderText(QStringLiteral("Approach type"));
    frequencyEdit_ = new QLineEdit(this);
    frequencyEdit_->setGeometry(16, 112, 185, 24);
    frequencyEdit_->setEnabled(false);
    label(*this, "Frequency:", 216, 116);
    label(*this, "(if applicable)", 290, 116);
    courseEdit_ = new QLineEdit(this);
    courseEdit_->setGeometry(16, 144, 185, 24);
    label(*this, "Course:", 216, 148);
    label(*this, "(if applicable)", 290, 148);
    connect(runwayCombo_, &QComboBox::currentIndexChanged, this,
            [this](int row) { text::guarded("Add APPR runway", [&] { runwayChosen(row); }); });
}

void NewApproachDialog::openFor(const Tapt& airport)
{
    setWindowTitle(QStringLiteral("Add APPR"));
    nameEdit().setText(QStringLiteral("APPR name"));
    // The copy lets runwayChosen() look up a row after this call has returned. Row n of the combo
    // must stay runway n of this vector, so both are filled from the same list in the same order.
    runways_ = airport.Runways;
    // The refill sends no index signal, so runwayChosen() does not run here and the dependent
    // controls are disabled by hand below.
    fillRunways(*runwayCombo_, airport);
    kindCombo_->setEnabled(false);
    frequencyEdit_->setEnabled(false);
    courseEdit_->setEnabled(false);
    open();
}

void NewApproachDialog::runwayChosen(int row)
{
    // Row -1 arrives when the choice is removed. Testing it first keeps the cast to an unsigned
    // type from turning it into a huge index.
    if (row < 0 || static_cast<std::size_t>(row) >= runways_.size()) {
        kindCombo_->setEnabled(false);
        frequencyEdit_->setEnabled(false);
        return;
    }
    const QSignalBlocker block(kindCombo_);
    kindCombo_->clear();
    kindCombo_->setEnabled(true);
    // The kinds depend on whether this runway has an ILS, so the list is rebuilt for every chosen
    // row and the earlier kind choice is dropped.
    for (const std::string& kind : approachKinds(runways_[static_cast<std::size_t>(row)].HasIls))
        kindCombo_->addItem(text::fromLatin1(kind));
    kindCombo_->setCurrentIndex(-1);
}

Refusal NewApproachDialog::entriesRefusal() const
{
    return newApproachRefusal(latin1(nameEdit()), runwayCombo_->currentIndex(),
                              kindCombo_->currentIndex(), latin1(*frequencyEdit_),
                              latin1(*courseEdit_), text::toLatin1(runwayCombo_->currentText()));
}

} // namespace procedures
