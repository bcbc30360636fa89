#pragma once

#include <QFont>
#include <QStringList>

// A site's name as the list shows it under its icon: at most two lines of the given width,
// broken at word boundaries (between Chinese characters, at spaces and hyphens of Latin
// text, never inside a word); a line that still does not fit, and the rest of a name that
// needs more than two lines, end in an ellipsis.
QStringList NameLines(const QString& name, const QFont& font, int width);
