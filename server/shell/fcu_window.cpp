/*
 * Builds the FCU window's widgets once in the constructor and from then on only mirrors state into
 * them. A click goes to run, which hands the panel call to text::guarded and then calls refresh;
 * refresh takes texts and dots from the cycle state, and lamps, checks and slider positions from
 * the panel. A timer and refreshIfChanged lead to the same refresh. The constructor ends with a
 * refresh that dereferences the stored widget pointers, so each of them must be set before that
 * point.
 */
#include "server/shell/fcu_window.h"

#include "platform/text/guard.h"
#include "platform/text/latin1.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace shell {

namespace {

constexpr int RefreshMs = 100;

// The minimum width keeps a column from narrowing when its text is short or empty.
QLabel* display(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font(QStringLiteral("Quartz"));
    font.setPointSize(20);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(90);
    return label;
}

QLabel* dot(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("\u25CF"), parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

FcuWindow::FcuWindow(model::Fmgs& fmgs, cycle::FcuPanel& panel)
    : DisplayWindow(CloseAction::Hide), fmgs_(fmgs), panel_(panel)
{
    setWindowTitle(QStringLiteral("FCU"));
    litIcon_ = style()->standardIcon(QStyle::SP_DialogOkButton);
    unlitIcon_ = style()->standardIcon(QStyle::SP_DialogCancelButton);
    auto* grid = new QGridLayout(this);
    using P = cycle::FcuPanel;
    // A handler that captures p by reference refers to the panel itself, not to this local name,
    // so it stays valid after the constructor returns, for as long as the panel lives.
    auto& p = panel_;

    // EFIS: filters, FD/LS, baro.
    auto* efis = new QGroupBox(QStringLiteral("EFIS"), this);
    auto* e = new QGridLayout(efis);
    const char* filters[] = {"CSTR", "WPT", "NDB", "VOR", "ARPT"};
    // Filter numbers are zero-based, CSTR 0 to ARPT 4, unlike the ND modes below, which count from
    // 1.
    for (int i = 0; i < 5; ++i)
        e->addWidget(button(QString::fromLatin1(filters[i]), [&p, i] { p.clickFilter(i); }), 0, i);
    // The index into lamps_ must match the lit and captions arrays in refresh, whatever the order
    // of creation: AP1 is made first in its group yet has index 5.
    lamps_[0] = button(QStringLiteral("FD"), [&p] { p.clickFd(); });
    lamps_[1] = button(QStringLiteral("ILS"), [&p] { p.clickLs(); });
    e->addWidget(lamps_[0], 1, 0);
    e->addWidget(lamps_[1], 1, 1);
    e->addWidget(button(QStringLiteral("STD"), [&p] { p.clickStd(); }), 1, 2);
    e->addWidget(button(QStringLiteral("QNH"), [&p] { p.clickQnh(); }), 1, 3);
    baro_ = display(efis);
    e->addWidget(baro_, 1, 4);
    grid->addWidget(efis, 0, 0, 1, 2);

    // ND mode and range; a check of the checked button does nothing.
    auto* nd = new QGroupBox(QStringLiteral("ND"), this);
    auto* n = new QGridLayout(nd);
    const char* modes[] = {"ILS", "VOR", "NAV", "ARC", "PLAN"};
    for (int i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(modes[i]), nd);
        // Modes and ranges share one parent, so with auto-exclusion a chosen range would clear the
        // mode. Without it a click on the checked button switches it off, and the refresh at the
        // end of run checks it again.
        r->setAutoExclusive(false);
        // Uses clicked rather than toggled because setChecked in refresh emits toggled too, which
        // would send the panel's own state back to it as a command.
        connect(r, &QRadioButton::clicked, this,
                [this, i] { run([this, i] { panel_.checkNdMode(i + 1); }); });
        ndModes_[static_cast<std::size_t>(i)] = r;
        n->addWidget(r, 0, i);
    }
    // ndRanges_ has six places, so NdRanges must not hold more. The handler passes the range
    // value, while refresh compares the index.
    for (std::size_t i = 0; i < P::NdRanges.size(); ++i) {
        auto* r = new QRadioButton(QString::number(P::NdRanges[i]), nd);
        r->setAutoExclusive(false);
        connect(r, &QRadioButton::clicked, this,
                [this, i] { run([this, i] { panel_.checkNdRange(P::NdRanges[i]); }); });
        ndRanges_[i] = r;
        n->addWidget(r, 1, static_cast<int>(i));
    }
    for (int s = 0; s < 2; ++s) {
        auto* slider = new QSlider(Qt::Horizontal, nd);
        slider->setRange(0, 2);
        slider->setPageStep(1);
        slider->setToolTip(QStringLiteral("ADF - OFF - VOR %1").arg(s + 1));
        // Unlike clicked, valueChanged also fires when code sets the value, so refresh has to
        // block the slider's signals.
        connect(slider, &QSlider::valueChanged, this,
                [this, s](int v) { run([this, s, v] { panel_.setSelectorPosition(s + 1, v); }); });
        selectors_[static_cast<std::size_t>(s)] = slider;
        n->addWidget(slider, 2, s * 3, 1, 3);
    }
    addDragSource(nd);
    grid->addWidget(nd, 1, 0, 1, 2);

    // Autoflight.
    auto* af = new QGroupBox(QStringLiteral("AUTOFLIGHT"), this);
    auto* a = new QGridLayout(af);
    lamps_[5] = button(QStringLiteral("AP1"), [&p] { p.clickAp1(); });
    a->addWidget(lamps_[5], 0, 0);
    a->addWidget(button(QStringLiteral("AP2"), [&p] { p.clickAp2(); }), 0, 1);
    lamps_[2] = button(QStringLiteral("A/THR"), [&p] { p.clickAthr(); });
    a->addWidget(lamps_[2], 0, 2);
    lamps_[3] = button(QStringLiteral("LOC"), [&p] { p.clickLoc(); });
    lamps_[4] = button(QStringLiteral("APPR"), [&p] { p.clickAppr(); });
    a->addWidget(lamps_[3], 1, 0);
    a->addWidget(lamps_[4], 1, 1);
    a->addWidget(button(QStringLiteral("EXPED"), {}), 1, 2);
    grid->addWidget(af, 0, 2, 2, 1);

    // The four knobs.
    auto* knobs = new QGroupBox(QStringLiteral("FCU"), this);
    auto* k = new QGridLayout(knobs);
    speed_ = display(knobs);
    heading_ = display(knobs);
    altitude_ = display(knobs);
    vs_ = display(knobs);
    speedDot_ = dot(knobs);
    headingDot_ = dot(knobs);
    altitudeDot_ = dot(knobs);
    k->addWidget(button(QStringLiteral("SPD/MACH"), [&p] { p.toggleSpeedMach(); }), 0, 0);
    k->addWidget(speed_, 1, 0);
    k->addWidget(speedDot_, 2, 0);
    k->addWidget(button(QStringLiteral("-"), [&p] { p.stepSpeed(-1); }), 3, 0);
    k->addWidget(button(QStringLiteral("+"), [&p] { p.stepSpeed(+1); }), 4, 0);
    k->addWidget(button(QStringLiteral("PUSH"), [&p] { p.pushSpeedKnob(); }), 5, 0);
    k->addWidget(button(QStringLiteral("PULL"), [&p] { p.pullSpeedKnob(); }), 6, 0);

    hdgVsCaption_ = new QLabel(QStringLiteral("HDG  V/S"), knobs);
    trkFpaCaption_ = new QLabel(QStringLiteral("TRK  FPA"), knobs);
    k->addWidget(hdgVsCaption_, 0, 1);
    k->addWidget(trkFpaCaption_, 0, 2);
    k->addWidget(heading_, 1, 1);
    k->addWidget(headingDot_, 2, 1);
    k->addWidget(button(QStringLiteral("-"), [&p] { p.stepHeading(-1); }), 3, 1);
    k->addWidget(button(QStringLiteral("+"), [&p] { p.stepHeading(+1); }), 4, 1);
    k->addWidget(button(QStringLiteral("PUSH"), [&p] { p.pushHeadingKnob(); }), 5, 1);
    k->addWidget(button(QStringLiteral("PULL"), [&p] { p.pullHeadingKnob(); }), 6, 1);
    k->addWidget(button(QStringLiteral("HDG-V/S\nTRK-FPA"), [&p] { p.toggleHdgTrk(); }), 1, 2);

    k->addWidget(altitude_, 1, 3);
    k->addWidget(altitudeDot_, 2, 3);
    k->addWidget(button(QStringLiteral("-"), [&p] { p.stepAltitude(-1); }), 3, 3);
    k->addWidget(button(QStringLiteral("+"), [&p] { p.stepAltitude(+1); }), 4, 3);
    k->addWidget(button(QStringLiteral("PUSH"), [&p] { p.pushAltitudeKnob(); }), 5, 3);
    k->addWidget(button(QStringLiteral("PULL"), [&p] { p.pullAltitudeKnob(); }), 6, 3);
    const bool thousand[] = {false, true};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(i == 0 ? QStringLiteral("100") : QStringLiteral("1000"), knobs);
        r->setAutoExclusive(false);
        const bool t = thousand[i];
        connect(r, &QRadioButton::clicked, this,
                [this, t] { run([this, t] { panel_.checkAltStep(t); }); });
        altSteps_[static_cast<std::size_t>(i)] = r;
        k->addWidget(r, 0, 3 + i);
    }

    k->addWidget(vs_, 1, 4);
    k->addWidget(button(QStringLiteral("-"), [&p] { p.stepVs(-1); }), 3, 4);
    k->addWidget(button(QStringLiteral("+"), [&p] { p.stepVs(+1); }), 4, 4);
    k->addWidget(button(QStringLiteral("Level Off"), [&p] { p.pushVsKnob(); }), 5, 4);
    k->addWidget(button(QStringLiteral("PULL"), [&p] { p.pullVsKnob(); }), 6, 4);
    addDragSource(knobs);
    grid->addWidget(knobs, 2, 0, 1, 3);

    refreshTimer_.setInterval(RefreshMs);
    // The timer keeps running while the window is hidden, but such ticks do nothing. A window
    // shown again is brought up to date by the next tick, at the latest.
    connect(&refreshTimer_, &QTimer::timeout, this, [this] {
        if (isVisible()) refresh();
    });
    refreshTimer_.start();
    refresh();
}

// The button starts as a child of the window; adding it to a group's layout makes the group box
// its parent. NoFocus keeps a click from taking the keyboard focus. An empty action leaves the
// button without a handler.
QAbstractButton* FcuWindow::button(const QString& caption, std::function<void()> action)
{
    auto* b = new QPushButton(caption, this);
    b->setFocusPolicy(Qt::NoFocus);
    if (action)
        connect(b, &QPushButton::clicked, this,
                [this, action = std::move(action)] { run(action); });
    return b;
}

// The refresh follows the action even if the panel changed nothing, so a radio button or slider
// the user moved returns to what the panel holds.
void FcuWindow::run(const std::function<void()>& action)
{
    text::guarded("FCU window", action);
    refresh();
}

void FcuWindow::refreshIfChanged()
{
    if (changed_) refresh();
}

void FcuWindow::refresh()
{
    // Cleared here and not in refreshIfChanged, so a refresh from a click or the timer also uses
    // up a pending mark and the next pass does not repeat the work.
    changed_ = false;
    const cycle::State& c = fmgs_.cycle;
    baro_->setText(text::fromLatin1(c.FcuBaroText));
    speed_->setText(text::fromLatin1(c.FcuSpeedText));
    heading_->setText(text::fromLatin1(c.FcuHeadingText));
    altitude_->setText(text::fromLatin1(c.FcuAltitudeText));
    vs_->setText(text::fromLatin1(c.FcuVsText));
    speedDot_->setVisible(c.SpdManagedDot);
    headingDot_->setVisible(c.HdgManagedDot);
    altitudeDot_->setVisible(c.AltManagedDot);
    hdgVsCaption_->setVisible(c.HdgVsMode);
    trkFpaCaption_->setVisible(!c.HdgVsMode);
    // The OK glyph while lit, the Cancel glyph otherwise; the caption stays.
    const cycle::FcuLamps& l = panel_.lamps();
    // Both arrays follow the order of lamps_, with ap1 last; a new lamp needs the same index in
    // all three and in lampShown_.
    const bool lit[] = {l.fd, l.ils, l.athr, l.loc, l.appr, l.ap1};
    const char* captions[] = {"FD", "ILS", "A/THR", "LOC", "APPR", "AP1"};
    for (std::size_t i = 0; i < lamps_.size(); ++i) {
        // lampShown_ starts at -1, which equals neither 0 nor 1, so the first refresh sets every
        // lamp. An unlit FD then stores 0, and later passes skip it until lit gives 1.
        if (lampShown_[i] == int(lit[i])) continue;
        lampShown_[i] = int(lit[i]);
        lamps_[i]->setIcon(lit[i] ? litIcon_ : unlitIcon_);
        lamps_[i]->setText(QString::fromLatin1(captions[i]));
    }
    // The panel counts modes from 1: NAV at index 2 is checked when checkedNdMode is 3. A value
    // outside 1 to 5 leaves all five unchecked.
    for (std::size_t i = 0; i < ndModes_.size(); ++i)
        ndModes_[i]->setChecked(panel_.checkedNdMode() == static_cast<int>(i) + 1);
    for (std::size_t i = 0; i < ndRanges_.size(); ++i)
        ndRanges_[i]->setChecked(panel_.checkedNdRangeIndex() == static_cast<int>(i));
    altSteps_[0]->setChecked(!panel_.altStepThousand());
    altSteps_[1]->setChecked(panel_.altStepThousand());
    for (int s = 0; s < 2; ++s) {
        QSlider* slider = selectors_[static_cast<std::size_t>(s)];
        // Without the blocker a changed value would emit valueChanged, and its handler would call
        // the panel and enter refresh again from inside this one.
        const QSignalBlocker block(slider);
        slider->setValue(panel_.selectorPosition(s + 1));
    }
}

} // namespace shell
