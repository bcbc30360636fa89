/*
 * Builds the About dialog from its template and adds no behaviour.
 */
#include "shell/AboutDlg.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(IDD_ABOUTBOX, parent) {}

CAboutDlg::~CAboutDlg() = default;
