#pragma once
// The two throttle windows: the detent window, made at start and never shown,
// and the throttle axis setup window (fixed 430 x 425), shown from the server
// window and the PFD menu; their controls come with the throttle calibration.

#include "server/model/fmgs.h"

#include <QWidget>

namespace core {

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
    explicit ThrottleSetupWindow(model::Fmgs& fmgs);
};

} // namespace core
