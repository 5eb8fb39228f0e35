/*
 * Loads fonts from the program's embedded resources and registers them with Qt. The id returned by
 * installQuartzFont() is what removeFont() takes later, with -1 meaning that nothing was
 * registered.
 */
#include "platform/ui/fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace ui {

QByteArray embeddedQuartzFont()
{
    QFile f(QStringLiteral(":/fonts/Quartz.ttf"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int installQuartzFont(const std::filesystem::path& folder)
{
    const QByteArray face = embeddedQuartzFont();
    if (face.isEmpty()) return -1;
    const QString path = QString::fromStdString((folder / "Quartz.ttf").string());
    QFile out(path);
    // The file is a courtesy to the user; the face never depends on it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(face) != face.size())
        qWarning("cannot write %s: %s", qUtf8Printable(path), qUtf8Printable(out.errorString()));
    out.close();
    // Registered from memory, so a failed write above only logs a warning.
    return QFontDatabase::addApplicationFontFromData(face);
}

void removeFont(int id)
{
    if (id >= 0) QFontDatabase::removeApplicationFont(id);
}

void resolveArial()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Bold.ttf"));
    // The substitution works by family name, so the two faces registered above supply Liberation
    // Sans where Arial is asked for but not installed.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

} // namespace ui
