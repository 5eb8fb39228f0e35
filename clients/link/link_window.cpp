/*
 * Shows the state of a ClientLink in a small window and runs the program's closing steps. Slider
 * moves go to the link's selector, and changes of its text come back through mirrorAntiAliasing().
 * While the window is open it holds the list of windows it disabled, and closing it enables them
 * again. Two helpers at the end place a main window at its first show and close it on stop
 * signals.
 */
#include "clients/link/link_window.h"

#include "platform/text/guard.h"
#include "platform/text/latin1.h"
#include "platform/ui/screen_place.h"
#include "platform/ui/stop_signals.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace clientlink {

LinkWindow::LinkWindow(ClientLink& link)
    : link_(link), layout_(new QVBoxLayout(this)), connectionLabel_(new QLabel(this)),
      closeButton_(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(text::fromLatin1(link.params().caption));
    // Keeps this window out of Qt's count for quitting when the last window closes, so closing it
    // does not end the program and an open one does not hold it up.
    setAttribute(Qt::WA_QuitOnClose, false);

    if (AntiAliasingSetting* aa = link.antiAliasing()) {
        antiAliasingSlider_ = new QSlider(Qt::Horizontal, this);
        antiAliasingSlider_->setRange(0, kAntiAliasingLevels - 1);
        antiAliasingSlider_->setPageStep(1);
        antiAliasingSlider_->setTickPosition(QSlider::TicksBelow);
        antiAliasingSlider_->setTickInterval(1);
        antiAliasingLabel_ = new QLabel(this);
        layout_->addWidget(antiAliasingSlider_);
        layout_->addWidget(antiAliasingLabel_);
        // The selector runs change(), whose text callback comes back to mirrorAntiAliasing(), so
        // the label follows a slider move at once.
        connect(antiAliasingSlider_, &QSlider::valueChanged, this, [aa](int value) {
            text::guarded("anti-aliasing", [&] { aa->selector().setPosition(value); });
        });
        aa->setOnText([this] { mirrorAntiAliasing(); });
        // The setting made its first text before this callback was set, so the label has to be
        // filled by hand once.
        mirrorAntiAliasing();
    }

    QPalette red = connectionLabel_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    connectionLabel_->setPalette(red);
    layout_->addWidget(connectionLabel_);
    ServerConnection& connection = link.connection();
    const auto showText = [this, &connection] {
        connectionLabel_->setText(text::fromLatin1(connection.connectionText()));
    };
    connection.setOnConnectionText(showText);
    // Shows the present text without waiting for the next change.
    showText();

    layout_->addWidget(closeButton_, 0, Qt::AlignRight);
    connect(closeButton_, &QPushButton::clicked, this, &QWidget::close);
}

void LinkWindow::addControl(QWidget* control)
{
    // Inserting at the Close button's own index pushes the button down, so controls stay in the
    // order they were added.
    layout_->insertWidget(layout_->indexOf(closeButton_), control);
}

void LinkWindow::mirrorAntiAliasing()
{
    AntiAliasingSetting* aa = link_.antiAliasing();
    antiAliasingLabel_->setText(text::fromLatin1(aa->text()));
    // Without the blocker setValue() would emit valueChanged and send the position back to the
    // selector it came from.
    const QSignalBlocker quiet(antiAliasingSlider_);
    antiAliasingSlider_->setValue(aa->position());
}

void LinkWindow::showOptions(std::vector<QWidget*> windows, const QWidget* asking)
{
    if (!asking && !windows.empty()) asking = windows.front();
    if (asking) ui::centreOn(*this, *asking);
    // The pointers are kept until closeEvent(), so these windows must live until then. The event
    // filter lets this window notice when one of them is activated.
    for (QWidget* w : windows) {
        w->setEnabled(false);
        w->installEventFilter(this);
        disabled_.push_back(w);
    }
    show();
    raise();
    activateWindow();
}

void LinkWindow::closeEvent(QCloseEvent* event)
{
    // Undoes showOptions() for each window; clearing the list then leaves a second close with
    // nothing to undo.
    for (QWidget* w : disabled_) {
        w->removeEventFilter(this);
        w->setEnabled(true);
    }
    disabled_.clear();
    QWidget::closeEvent(event);
}

bool LinkWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Without a window manager a click on a disabled window still gives it
    // the keyboard, where Escape does nothing: the keyboard comes back here.
    if (event->type() == QEvent::WindowActivate && isVisible())
        QTimer::singleShot(0, this, [this] {
            // The zero timer runs after the activation has been handled, and this window may have
            // been closed in between.
            if (!isVisible()) return;
            raise();
            activateWindow();
        });
    // The event is passed on, so the watched window still gets its activation.
    return QWidget::eventFilter(watched, event);
}

void LinkWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

void LinkWindow::fillLayoutRecord(ui::WindowLayout& record) const
{
    record.flag34 = 1;
    record.Shown = isVisible() ? 1 : 0;
    record.Top = pos().y();
    record.Left = pos().x();
    // Panels have no such setting and leave this field as it stands.
    if (const AntiAliasingSetting* aa = link_.antiAliasing()) record.AntiAliasing = aa->position();
}

void LinkWindow::restorePlace(const ui::WindowLayout& record)
{
    ui::moveOnScreen(*this, {record.Left, record.Top});
}

void LinkWindow::restoreWithAntiAliasing(const ui::WindowLayout& record0, int antiAliasingPosition)
{
    AntiAliasingSetting* aa = link_.antiAliasing();
    if (!aa) return restorePlace(record0);
    // The interval is shortened before the selector moves. For a display with a change delay of 0,
    // a stored level 3 then goes out after 10 ms; moving the selector first would start the timer
    // on its 1 s interval. With a stored 0 the selector is not moved, but its present level is
    // still applied.
    aa->applySoon();
    if (record0.AntiAliasing != 0) aa->selector().setPosition(antiAliasingPosition);
    restorePlace(record0);
}

void LinkWindow::closeSequence(const std::function<void()>& closeSimulator,
                               const std::function<void(LayoutTable&)>& fillRecords)
{
    link_.connection().close();
    // Blocks the calling thread, so no events are handled during the pause; the ND waits 1000 ms
    // here and the other programs skip it.
    if (link_.params().closeWaitMs > 0)
        QThread::msleep(static_cast<unsigned long>(link_.params().closeWaitMs));
    if (closeSimulator) closeSimulator();
    LayoutTable& table = link_.layout();
    fillLayoutRecord(table[0]);
    // Runs after record 0 is filled, so a program may still change that record before the write.
    if (fillRecords) fillRecords(table);
    table.write();
}

namespace {

// Moves its window once, at the first show, then goes.
class FirstShowPlacer : public QObject
{
public:
    // As a child of the window, the placer is deleted with it even if the window is never shown.
    // The record is kept by reference and read at the show, so it must outlive that moment.
    FirstShowPlacer(QWidget& window, const ui::WindowLayout& record)
        : QObject(&window), window_(window), record_(record)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show) {
            ui::moveOnScreen(window_, {record_.Left, record_.Top});
            window_.removeEventFilter(this);
            // Deletion is put off because this object is still inside its own event filter.
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    const ui::WindowLayout& record_;
};

} // namespace

void placeOnFirstShow(QWidget& window, const ui::WindowLayout& record)
{
    new FirstShowPlacer(window, record);
}

void closeOnStopSignals(QWidget& window)
{
    auto* stop = new ui::StopSignals([&window] { window.close(); });
    // The window owns the handler from here on, so it goes when the window does.
    stop->setParent(&window);
}

} // namespace clientlink
