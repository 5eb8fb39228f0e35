/*
 * Ties the dialog's widgets to codes_, which holds the typed code, the matching codes and the
 * selection. Typing or picking changes codes_ first, then mirror copies its state back into the
 * widgets and report shows any message. OK closes the dialog only when codes_ accepts the code.
 */
#include "tools/procedures/add_airport_dialog.h"

#include "platform/text/guard.h"
#include "platform/text/latin1.h"
#include "tools/procedures/model/airport_list.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace procedures {

// The window flags ask for a title bar without a close button. Signals are connected after the
// widgets have their first contents, so filling them calls no handler.
AddAirportDialog::AddAirportDialog(QWidget* parent,
                                   std::function<void(QWidget*, const std::string&)> showMessage)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      showMessage_(std::move(showMessage))
{
    setWindowTitle(QStringLiteral("Add Airport"));
    setFixedSize(233, 229);

    codeEdit_ = new QLineEdit(text::fromLatin1(codes_.code()), this);
    codeEdit_->setGeometry(16, 16, 201, 24);
    codeList_ = new QListWidget(this);
    codeList_->setGeometry(16, 48, 201, 129);
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setGeometry(16, 189, 97, 28);
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setGeometry(120, 189, 97, 28);

    connect(codeEdit_, &QLineEdit::textChanged, this,
            [this](const QString& t) { text::guarded("Add Airport code", [&] { codeTyped(t); }); });
    connect(codeList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        text::guarded("Add Airport list", [&] { codePicked(codeList_->row(item)); });
    });
    connect(okButton_, &QPushButton::clicked, this,
            [this] { text::guarded("Add Airport OK", [&] { okClicked(); }); });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void AddAirportDialog::openFor(const std::filesystem::path& folder)
{
    codes_.setAirportLines(readAirportLines(folder));
    open();
}

void AddAirportDialog::codeTyped(const QString& text)
{
    const auto message = codes_.setCode(text::toLatin1(text));
    mirror();
    report(message);
}

void AddAirportDialog::codePicked(int row)
{
    const auto message = codes_.pick(row);
    mirror();
    report(message);
}

void AddAirportDialog::okClicked()
{
    // A message from codes_.accept() means refusal, and the dialog stays open. The accept() at the
    // end is QDialog's own and closes it.
    if (const auto refused = codes_.accept()) {
        report(refused);
        return;
    }
    mirror(); // the code taken, as airports.dat spells it
    accept();
}

void AddAirportDialog::mirror()
{
    // Without the blocker, setText would emit textChanged and enter codeTyped again from within
    // mirror.
    const QSignalBlocker editBlock(codeEdit_);
    const QString code = text::fromLatin1(codes_.code());
    // Setting the text moves the cursor to the end, so an unchanged text is left alone; otherwise
    // typing in the middle of the code would throw the cursor forward.
    if (codeEdit_->text() != code) codeEdit_->setText(code);
    const QSignalBlocker listBlock(codeList_);
    codeList_->clear();
    for (const std::string& c : codes_.matches())
        codeList_->addItem(text::fromLatin1(c));
    codeList_->setCurrentRow(codes_.selected());
}

void AddAirportDialog::report(const std::optional<std::string>& message)
{
    if (message && showMessage_) showMessage_(this, *message);
}

} // namespace procedures
