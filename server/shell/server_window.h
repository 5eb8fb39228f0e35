#pragma once
// The server's main window: fixed size, with the button that shows the
// throttle axis setup, hidden buttons that show each display window, the
// hidden anti-aliasing selector with its label, and the socket the client
// programs connect to (made inactive; activated with the configured port).
// Closing it ends the program.

#include "platform/net/link_server.h"
#include "server/shell/anti_aliasing.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QSlider;

namespace shell {

class ServerWindow : public QWidget
{
    Q_OBJECT
public:
    enum class Button { ShowPfd, ShowNd, ShowFcu, ShowEwd, ShowMcdu, ShowThrottleSetup };

    // `antiAliasing` is mirrored by the hidden selector and its label.
    ServerWindow(AntiAliasingSelector& antiAliasing, const QString& information);
    ~ServerWindow() override;

    QPushButton& button(Button which) const;
    // Runs the button's handler inside the handler guard.
    void setOnClicked(Button which, std::function<void()> handler);

    net::LinkServer& linkServer() { return linkServer_; }

    // Runs once, when the window first closes, before the program ends.
    void setOnClose(std::function<void()> f) { onClose_ = std::move(f); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void mirrorAntiAliasing();

    AntiAliasingSelector& antiAliasing_;
    std::array<QPushButton*, 6> buttons_{};
    QSlider* antiAliasingSlider_;
    QLabel* antiAliasingLabel_;
    net::LinkServer linkServer_;
    std::function<void()> onClose_;
    bool closed_ = false;
};

} // namespace shell
