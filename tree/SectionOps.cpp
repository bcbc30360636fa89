// Adding, renaming and deleting sections.
#include "tree/CategoryTreeDlg.h"

void CCategoryTreeDlg::AddSection() {}
void CCategoryTreeDlg::ModifySection() {}
void CCategoryTreeDlg::DeleteSection() {}
