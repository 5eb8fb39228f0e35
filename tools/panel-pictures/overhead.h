#pragma once
// The overhead panels' artwork: both panel backgrounds, the frames of every
// picture list, the fixed pictures and the engine start panel's three
// pictures ("Starter1.bmp" to "Starter3.bmp"), drawn around the controls of
// the overhead windows' table.

#include <QDir>

bool drawOverheadPictures(const QDir& folder);
