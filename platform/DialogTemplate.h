#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <functional>

#include "res/DialogTemplate.h"

class QWidget;

// The dialog templates of res/ made into widgets: the dialog font, dialog units mapped to
// pixels, the controls built.

// The dialog font: "宋体" 9 point, mapped to an installed Song, Ming or other CJK face.
QFont DialogFont();
// The UI font family list: installed Chinese faces only, SimSun first when installed, then
// the Song/Ming faces, then any other; the first one draws Chinese and Latin text alike.
QStringList UiFontFamilies();

// Dialog units to pixels for a font.
QSize DialogBaseUnits(const QFont& font);
QRect MapDialogRect(const QRect& units, const QFont& font);
QSize MapDialogSize(int cx, int cy, const QFont& font);

// A label's text as the name of the field it tells: without colons, blanks and mnemonics.
QString FieldName(const QString& labelText);

// Builds the template's controls as children of host (object name = id for ids other
// than -1). Custom items are made by the factory; it may return nullptr to skip one.
using ControlFactory = std::function<QWidget*(const DialogItem& item, QWidget* host)>;
// An edit is named after its label (the label's buddy), see FieldName.
void BuildTemplateControls(QWidget* host, const DialogTemplate& tmpl,
                           const ControlFactory& factory = {});
