#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

// The program's artwork by resource number.
QIcon LoadResIcon(int id);
// One picture of a bitmap strip (the tree images: 143, pictures 0 and 1).
QIcon LoadResImage(int bitmapId, int index);
// A cursor resource with its hot spot.
QCursor LoadResCursor(int id);
