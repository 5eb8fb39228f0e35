#pragma once
// For the tests of layouts made for a desktop screen: Qt's offscreen screen
// is 800x600, where a restored window is moved to show whole. Called before
// the application is made, it gives the offscreen platform, when it is the
// one chosen, a 3840x2160 screen instead.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <cstdio>

namespace testsupport {

inline void useDesktopSizedScreen()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
    // One file for every test program, whole whenever one reads it: each
    // writes its own and renames it over the shared one.
    const QString file = QDir::temp().filePath(QStringLiteral("a320-desktop-screen.json"));
    const QString own =
        file + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid());
    QFile config(own);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    config.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 3840,
                     "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    if (std::rename(own.toLocal8Bit().constData(), file.toLocal8Bit().constData()) != 0) return;
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.toLocal8Bit());
}

} // namespace testsupport
