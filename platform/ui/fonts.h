#pragma once
// The faces the programs carry inside them: "Quartz", the seven-segment face
// of the panel displays, and Liberation Sans, which stands for "Arial".
// Needs a QGuiApplication.

#include <QByteArray>
#include <filesystem>

namespace ui {

QByteArray embeddedQuartzFont();

// Writes the "Quartz" face byte for byte to folder/"Quartz.ttf" (created or
// overwritten; a failure is logged and changes nothing else) and registers
// the embedded face for this process only. Returns the font id, -1 when the
// face could not be registered.
int installQuartzFont(const std::filesystem::path& folder);
// Unregisters a face registered above; the file stays.
void removeFont(int id);

// Registers Liberation Sans and makes the family "Arial" resolve to it.
void resolveArial();

} // namespace ui
