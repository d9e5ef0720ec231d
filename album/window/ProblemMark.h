#pragma once

#include <QPixmap>

// The thumbnail of a picture that cannot be put in an album: a red disc with a white
// "!" in its top right corner, the picture left visible beside it.
QPixmap WithProblemMark(const QPixmap& thumbnail, QSize size);
