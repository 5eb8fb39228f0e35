#pragma once
// "Add Airport": a code edit, the airports.dat codes the typed text begins,
// OK (the default button) and Cancel. Made once and kept, contents included,
// between uses; opened without a nested event loop, its result arrives
// through QDialog::accepted / rejected.

#include "tools/procedures/model/add_airport_codes.h"

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace procedures {

class AddAirportDialog : public QDialog
{
    Q_OBJECT
public:
    // `showMessage` shows a message above this dialog.
    AddAirportDialog(QWidget* parent,
                     std::function<void(QWidget*, const std::string&)> showMessage);

    // Reads the folder's airports.dat for the searches, then opens the dialog.
    void openFor(const std::filesystem::path& folder);

    const AddAirportCodes& codes() const { return codes_; }
    QLineEdit& codeEdit() const { return *codeEdit_; }
    QListWidget& codeList() const { return *codeList_; }
    QPushButton& okButton() const { return *okButton_; }
    QPushButton& cancelButton() const { return *cancelButton_; }

private:
    void codeTyped(const QString& text);
    void codePicked(int row);
    void okClicked();
    void mirror();
    void report(const std::optional<std::string>& message);

    AddAirportCodes codes_;
    std::function<void(QWidget*, const std::string&)> showMessage_;
    QLineEdit* codeEdit_;
    QListWidget* codeList_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace procedures
