#pragma once

class QFileDialog;

// The program speaks Simplified Chinese whatever the desktop's language: Qt's own dialogs
// show their dates, sizes and file types the Chinese way once this is the default locale.
void UseChineseLocale();

// Qt's file dialog (or the folder chooser's) as the program shows it: types, sizes and
// dates in the default locale's form, and wide enough that its columns are not cut.
void DressFileDialog(QFileDialog& dialog);
