#pragma once
// The link window of a client program: the connection text (red), the
// anti-aliasing selector and its text in the displays, and room for a
// program's own controls, and a Close button. Hidden at start; "Show options"
// of a display window shows it and disables that display until it is closed
// again. Escape closes it too: a cockpit without a window manager has no
// title bar to close it by. It takes the keyboard when shown, and takes it
// back when one of the windows it disabled is activated.

#include "clients/link/client_link.h"

#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace clientlink {

class LinkWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LinkWindow(ClientLink& link);

    // Shows this window, centred on `asking` (the window it was asked from,
    // else the first of `windows`), and disables `windows` until it closes.
    void showOptions(std::vector<QWidget*> windows, const QWidget* asking = nullptr);
    // Adds a program's own control below the link's, above Close.
    void addControl(QWidget* control);

    // Record 0 of the layout: this window's place and whether it is shown,
    // the flag byte set, and the selector position in the displays. Width,
    // height and rotation are left as they stand.
    void fillLayoutRecord(ui::WindowLayout& record) const;
    // Moves this window to the record's place (it stays hidden).
    void restorePlace(const ui::WindowLayout& record);
    // The displays' restore: when record 0 holds a level other than 0 the
    // selector takes `antiAliasingPosition` (a program may take it from
    // another record), the window takes record 0's place, and the level is
    // applied 10 ms later.
    void restoreWithAntiAliasing(const ui::WindowLayout& record0, int antiAliasingPosition);

    // The end of the program: the link closed, the program's pause when it
    // has one, `closeSimulator`, record 0 filled, `fillRecords` for the
    // program's own records, the layout file written.
    void closeSequence(const std::function<void()>& closeSimulator,
                       const std::function<void(LayoutTable&)>& fillRecords);

    QLabel* connectionLabel() const { return connectionLabel_; }
    QLabel* antiAliasingLabel() const { return antiAliasingLabel_; }
    QSlider* antiAliasingSlider() const { return antiAliasingSlider_; }
    QPushButton* closeButton() const { return closeButton_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mirrorAntiAliasing();

    ClientLink& link_;
    QVBoxLayout* layout_;
    QLabel* connectionLabel_;
    QLabel* antiAliasingLabel_ = nullptr;
    QSlider* antiAliasingSlider_ = nullptr;
    QPushButton* closeButton_;
    std::vector<QWidget*> disabled_;
};

// A display window's first show puts it at its layout record's place (the
// corner of the screen when no layout file was read).
void placeOnFirstShow(QWidget& window, const ui::WindowLayout& record);

// SIGINT, SIGTERM and SIGHUP close the program's main window as its Close item would,
// so the layout file is written as at a close from the menu. For the run of
// `window`; one per program.
void closeOnStopSignals(QWidget& window);

} // namespace clientlink
