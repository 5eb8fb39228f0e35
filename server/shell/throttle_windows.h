#pragma once
// The two throttle windows: the detent window, made at start and never shown,
// and the throttle axis setup window (fixed 430 x 425, no title bar), shown
// from the server window and the PFD menu. The setup window captures the live
// lever axis for each of the eight calibration limits; Ok makes the captured
// set the live calibration and saves it to throttle.cfg.

#include "server/model/fmgs.h"
#include "server/model/throttle_calibration.h"

#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace shell {

class ThrottleDetentWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ThrottleDetentWindow(model::Fmgs& fmgs);
};

class ThrottleSetupWindow : public QWidget
{
    Q_OBJECT
public:
    // `reportError` shows a failed save to the operator.
    ThrottleSetupWindow(model::Fmgs& fmgs, std::filesystem::path home,
                        std::function<void(const std::string&)> reportError = {});

    // The live axis label, set by every input/output pass.
    void showAxisValue(std::int32_t axis);
    // Stores the live axis value as one limit and shows it beside its button.
    void capture(core::ThrottleLimit limit);
    // Ok: the staging record becomes the live calibration and is saved.
    void accept();
    // Cancel: closes; captures stay staged for a later Ok.
    void cancel();

    const core::ThrottleCalibration& staging() const { return staging_; }
    QPushButton* captureButton(core::ThrottleLimit limit) const;
    QLabel* valueLabel(core::ThrottleLimit limit) const;
    QLabel* axisLabel() const { return axisLabel_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Escape is Cancel: the window has no title bar to close it by.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showValue(std::size_t index);

    model::Fmgs& fmgs_;
    std::filesystem::path home_;
    std::function<void(const std::string&)> reportError_;
    core::ThrottleCalibration staging_{};
    // Something was captured since the last Ok: the staging record then holds
    // captures and is not refilled from the live calibration.
    bool capturedSinceOk_ = false;
    std::array<QPushButton*, 8> captureButtons_{};
    std::array<QLabel*, 8> valueLabels_{};
    QLabel* axisLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace shell
