#pragma once
// Start of a program whose windows are not built yet: one window with its
// name, closed like any other.

namespace ui {

int runPlaceholder(int argc, char** argv, const char* title);

} // namespace ui
