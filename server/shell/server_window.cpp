/*
 * Builds the main window, which owns the link server and offers the buttons that open the other
 * windows. Button handlers are attached from outside through setOnClicked. The anti-aliasing
 * selector holds the level: the slider writes to it, and its change callback writes the level back
 * to the slider and label. The first close runs the close handler and then quits the application.
 */
#include "server/shell/server_window.h"

#include "common/wire/keywords.h"
#include "platform/text/guard.h"
#include "platform/text/latin1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

namespace shell {

namespace {

std::vector<QByteArray> clientRecordKeywords()
{
    std::vector<QByteArray> keywords;
    // The size is passed along because a string_view need not end in a null character.
    for (std::string_view k : wire::kClientRecordKeywords)
        keywords.emplace_back(k.data(), static_cast<qsizetype>(k.size()));
    return keywords;
}

} // namespace

ServerWindow::ServerWindow(AntiAliasingSelector& antiAliasing, const QString& information)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      antiAliasing_(antiAliasing), linkServer_(clientRecordKeywords())
{
    setWindowTitle(QStringLiteral("FMGS server"));
    setFixedSize(376, 382);

    auto* title = new QLabel(QStringLiteral("A320 FMGS server"), this);
    title->setGeometry(16, 16, 344, 24);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    title->setFont(big);
    auto* info = new QLabel(information, this);
    info->setGeometry(16, 48, 344, 120);
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    struct ButtonRow
    {
        Button which;
        const char* text;
        bool shown;
    };
    static constexpr ButtonRow rows[] = {
        {Button::ShowPfd, "Show PFD", false},
        {Button::ShowNd, "Show ND", false},
        {Button::ShowFcu, "Show FCU", false},
        {Button::ShowEwd, "Show E/WD", false},
        {Button::ShowMcdu, "Show MCDU", false},
        {Button::ShowThrottleSetup, "Show Throttle Setup", true},
    };
    // Only a shown button moves the next one down by 36, so hidden buttons leave no gap: Show
    // Throttle Setup stands at 180, although five rows come before it.
    int y = 180;
    for (const ButtonRow& s : rows) {
        auto* b = new QPushButton(QString::fromLatin1(s.text), this);
        b->setGeometry(100, y, 176, 28);
        b->setVisible(s.shown);
        if (s.shown) y += 36;
        buttons_[static_cast<std::size_t>(s.which)] = b;
    }

    antiAliasingSlider_ = new QSlider(Qt::Horizontal, this);
    // Positions count from 0, so the last one is one less than the number of levels.
    antiAliasingSlider_->setRange(0, AntiAliasingLevels - 1);
    antiAliasingSlider_->setTickInterval(1);
    antiAliasingSlider_->setTickPosition(QSlider::TicksBelow);
    antiAliasingSlider_->setGeometry(100, 260, 176, 28);
    antiAliasingSlider_->hide();
    antiAliasingLabel_ = new QLabel(this);
    antiAliasingLabel_->setGeometry(100, 292, 176, 20);
    antiAliasingLabel_->hide();
    connect(antiAliasingSlider_, &QSlider::valueChanged, this, [this](int value) {
        text::guarded("anti-aliasing selector", [&] { antiAliasing_.setPosition(value); });
    });
    // The callback reports later changes only, so mirrorAntiAliasing() is also called once by hand
    // for the starting level.
    antiAliasing_.setOnChanged([this] { mirrorAntiAliasing(); });
    mirrorAntiAliasing();
}

ServerWindow::~ServerWindow()
{
    // The selector is only referenced here and may live on; its callback holds `this` and must not
    // run after the window is gone.
    antiAliasing_.setOnChanged({});
}

QPushButton& ServerWindow::button(Button which) const
{
    return *buttons_[static_cast<std::size_t>(which)];
}

void ServerWindow::setOnClicked(Button which, std::function<void()> handler)
{
    QPushButton& b = button(which);
    // Drops the earlier connection to this window, so a new handler replaces the old one instead
    // of running beside it.
    b.disconnect(this);
    // Captured by value in the handler, which keeps the text behind constData() alive for as long
    // as the connection.
    const QByteArray where = "button " + b.text().toLatin1();
    connect(&b, &QPushButton::clicked, this,
            [handler = std::move(handler), where] { text::guarded(where.constData(), handler); });
}

void ServerWindow::mirrorAntiAliasing()
{
    // Without the blocker, setValue would emit valueChanged and send the position back to the
    // selector that is just being mirrored.
    const QSignalBlocker block(antiAliasingSlider_);
    antiAliasingSlider_->setValue(antiAliasing_.position());
    antiAliasingLabel_->setText(text::fromLatin1(antiAliasing_.label()));
}

void ServerWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (closed_) return;
    // Set before the handler runs, so a close event that arrives during the handler or during
    // quit() does not run it again.
    closed_ = true;
    if (onClose_) text::guarded("server window close", onClose_);
    QCoreApplication::quit();
}

} // namespace shell
