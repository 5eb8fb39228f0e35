/*
 * Lets the operator record the throttle axis position at each calibration limit. Captures collect
 * in a staging record and leave the live calibration alone until accept() copies the whole record
 * over and writes it to disk. Buttons, labels and staging values share one index, the numeric
 * value of the limit, so the tables here must keep the order of that enum.
 */
#include "server/shell/throttle_windows.h"

#include "server/core/server_files.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Bottom of the axis to top, in the order of the calibration record.
constexpr std::array<const char*, 8> kCaptions = {
    "Reverse MAX",    "Reverse Idle lower limit", "Reverse Idle upper limit", "Idle upper limit",
    "CL lower limit", "MCT lower limit",          "TOGA lower limit",         "TOGA Max",
};
// Object names for the value labels, matched by index to kCaptions.
constexpr std::array<const char*, 8> kLabelNames = {
    "REVmaxlbl", "REVidleLOlbl", "REVidleHIlbl", "idleHIlbl",
    "CLOlbl",    "MCTlolbl",     "TOGAlolbl",    "TOGAmaxlbl",
};

std::size_t indexOf(core::ThrottleLimit limit)
{
    return static_cast<std::size_t>(limit);
}

} // namespace

ThrottleDetentWindow::ThrottleDetentWindow(model::Fmgs&) : QWidget(nullptr, Qt::Window)
{
    // Closing this window must not count towards the application's quit on last window closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Throttle detents"));
}

ThrottleSetupWindow::ThrottleSetupWindow(model::Fmgs& fmgs, std::filesystem::path home,
                                         std::function<void(const std::string&)> reportError)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), fmgs_(fmgs), home_(std::move(home)),
      reportError_(std::move(reportError))
{
    // Ok and Cancel close this window while the server goes on, so its closing must not count
    // towards quitting.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Throttle axis setup"));
    setFixedSize(430, 425);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral(
        "Move the throttle axis to the desired position, then click on the corresponding notch:"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* axisRow = new QHBoxLayout;
    axisRow->addWidget(new QLabel(QStringLiteral("Current axis position:")));
    axisLabel_ = new QLabel(QStringLiteral("0"));
    axisLabel_->setObjectName(QStringLiteral("axisinputlbl"));
    axisRow->addWidget(axisLabel_);
    axisRow->addStretch();
    layout->addLayout(axisRow);

    auto* grid = new QGridLayout;
    // Shown top of the axis first, as the lever stands.
    for (std::size_t i = 0; i < kCaptions.size(); ++i) {
        // Turns the order round: index 7, TOGA Max, gets row 0 and index 0, Reverse MAX, gets row
        // 7.
        const int row = static_cast<int>(kCaptions.size() - 1 - i);
        auto* button = new QPushButton(QString::fromLatin1(kCaptions[i]));
        auto* label = new QLabel(QStringLiteral("0"));
        label->setObjectName(QString::fromLatin1(kLabelNames[i]));
        grid->addWidget(button, row, 0);
        grid->addWidget(label, row, 1);
        captureButtons_[i] = button;
        valueLabels_[i] = label;
        // The cast relies on the limits being numbered from 0 in the order of the captions.
        const auto limit = static_cast<core::ThrottleLimit>(i);
        connect(button, &QPushButton::clicked, this, [this, limit] { capture(limit); });
    }
    layout->addLayout(grid);
    layout->addWidget(
        new QLabel(QStringLiteral("Notches are adjacent,\ni.e. TOGA lower = MCT upper")));

    auto* buttons = new QHBoxLayout;
    okButton_ = new QPushButton(QStringLiteral("Ok"));
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);
    connect(okButton_, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
}

QPushButton* ThrottleSetupWindow::captureButton(core::ThrottleLimit limit) const
{
    return captureButtons_[indexOf(limit)];
}

QLabel* ThrottleSetupWindow::valueLabel(core::ThrottleLimit limit) const
{
    return valueLabels_[indexOf(limit)];
}

void ThrottleSetupWindow::showAxisValue(std::int32_t axis)
{
    axisLabel_->setText(QString::number(axis));
}

// Reads the staging record, so a new value has to be stored there before this is called.
void ThrottleSetupWindow::showValue(std::size_t index)
{
    valueLabels_[index]->setText(QString::number(staging_[index]));
}

void ThrottleSetupWindow::showEvent(QShowEvent* event)
{
    // The labels show what Ok would save: the live calibration, unless
    // captures wait since the last Ok.
    if (!capturedSinceOk_) staging_ = fmgs_.core.CurrentThrottleCalibration;
    // All eight are rewritten, since the live calibration may have changed while the window was
    // hidden.
    for (std::size_t i = 0; i < staging_.size(); ++i)
        showValue(i);
    QWidget::showEvent(event);
    // Without a window manager nothing else gives it the keyboard, and
    // Escape would do nothing until it is clicked.
    raise();
    activateWindow();
}

void ThrottleSetupWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        cancel();
    else
        QWidget::keyPressEvent(event);
}

void ThrottleSetupWindow::capture(core::ThrottleLimit limit)
{
    // Takes the raw axis value from the shared state at the moment of the click, not the number
    // shown in the axis label.
    staging_[indexOf(limit)] = fmgs_.core.ThrottleAxisRaw;
    capturedSinceOk_ = true;
    showValue(indexOf(limit));
}

void ThrottleSetupWindow::accept()
{
    core::State& s = fmgs_.core;
    s.CurrentThrottleCalibration = staging_;
    // Cleared even if the save below fails. Staging and live calibration are equal at this point,
    // so refilling at the next show loses no capture.
    capturedSinceOk_ = false;
    std::string error;
    if (!core::writeThrottleCalibration(home_, s.CurrentThrottleCalibration, &error)) {
        // The live calibration is already the new one; the window stays open.
        if (reportError_) reportError_(error);
        // ThrottleCfgMissing stays as it was, because no file was saved. The operator can press Ok
        // again to retry.
        return;
    }
    close();
    // Cleared only after a successful save; showStartupWarnings reads this flag.
    s.ThrottleCfgMissing = false;
}

void ThrottleSetupWindow::cancel()
{
    // Neither the staging record nor its flag is touched, so reopening the window shows the same
    // captures.
    close();
}

} // namespace shell
