/*
 * Runs the glossary dialog from its template, adding no start-up work itself.
 */
#include "shell/GlossaryDlg.h"

#include "res/resource.h"

CGlossaryDlg::CGlossaryDlg(QWidget* parent) : CDialog(IDD_GLOSSARY, parent) {}

CGlossaryDlg::~CGlossaryDlg() = default;

bool CGlossaryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    return true;
}
