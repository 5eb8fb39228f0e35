#pragma once
// The server's FCU window: a display window without a pop-up menu, showing
// the FCU panel's windows, dots and lamps and handing every control to the
// panel. It holds no state of its own: it mirrors the panel after each of its
// own actions and ten times a second while shown; a key from elsewhere (a
// client, panel hardware) only marks it, and it is mirrored once a pass
// however many keys came.

#include "platform/ui/display_window.h"
#include "server/cycle/fcu_panel.h"
#include "server/model/fmgs.h"

#include <QAbstractButton>
#include <QIcon>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <array>
#include <functional>

namespace shell {

class FcuWindow : public ui::DisplayWindow
{
    Q_OBJECT
public:
    FcuWindow(model::Fmgs& fmgs, cycle::FcuPanel& panel);

    // Brings every widget in line with the panel.
    void refresh();
    // The panel changed behind the window's back.
    void markChanged() { changed_ = true; }
    // Refreshes once when marked since the last refresh.
    void refreshIfChanged();

private:
    QAbstractButton* button(const QString& caption, std::function<void()> action);
    void run(const std::function<void()>& action);

    model::Fmgs& fmgs_;
    cycle::FcuPanel& panel_;
    QTimer refreshTimer_;
    bool changed_ = false;
    // The lamps' two glyphs, looked up once: each lookup goes to the theme's files.
    QIcon litIcon_;
    QIcon unlitIcon_;
    // What each lamp shows, so an unchanged lamp is left alone.
    std::array<int, 6> lampShown_{-1, -1, -1, -1, -1, -1};
    QLabel* baro_ = nullptr;
    QLabel* speed_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* altitude_ = nullptr;
    QLabel* vs_ = nullptr;
    QLabel* speedDot_ = nullptr;
    QLabel* headingDot_ = nullptr;
    QLabel* altitudeDot_ = nullptr;
    QLabel* hdgVsCaption_ = nullptr;
    QLabel* trkFpaCaption_ = nullptr;
    // FD, ILS, A/THR, LOC, APPR, AP1.
    std::array<QAbstractButton*, 6> lamps_{};
    std::array<QAbstractButton*, 5> ndModes_{};
    std::array<QAbstractButton*, 6> ndRanges_{};
    std::array<QAbstractButton*, 2> altSteps_{};
    std::array<QSlider*, 2> selectors_{};
};

} // namespace shell
