/*
 * Installs the Quartz font into a temporary directory and checks that Qt knows the family, both
 * when the file can be written and when it cannot. Each test builds its own QGuiApplication first,
 * as the font database needs one.
 */
#include "platform/ui/fonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Fonts, QuartzIsWrittenBesideTheProgramAndRegistered)
{
    // QGuiApplication keeps references to argc and argv, so they are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "fonts_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    QTemporaryDir dir;
    const int id = ui::installQuartzFont(dir.path().toStdString());
    ASSERT_GE(id, 0);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains("Quartz"));
    QFile written(dir.filePath("Quartz.ttf"));
    QFile shipped(A320_SOURCE_DIR "/assets/fonts/Quartz.ttf");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), shipped.readAll());
    ui::removeFont(id);
    // Removing the font only unregisters it; the written file stays.
    EXPECT_TRUE(QFile::exists(dir.filePath("Quartz.ttf")));

    ui::resolveArial();
    EXPECT_EQ(QFontInfo(QFont("Arial")).family(), "Liberation Sans");
}

TEST(Fonts, QuartzIsRegisteredWhenItsFileCannotBeWritten)
{
    int argc = 1;
    char name[] = "fonts_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    // A directory standing at the file's name: not writable even as root.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Quartz.ttf"));
    // Static because a message handler is a plain function pointer, so the lambda cannot capture.
    static QString logged;
    logged.clear();
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& m) { logged += m; });
    const int id = ui::installQuartzFont(dir.path().toStdString());
    // Put back before the assertions, which may leave the test early.
    qInstallMessageHandler(previous);

    ASSERT_GE(id, 0);
    EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains("Quartz"));
    EXPECT_TRUE(logged.contains("Quartz.ttf")) << logged.toStdString();
    ui::removeFont(id);
}
