// Adding, renaming and deleting channels.
#include "tree/CategoryTreeDlg.h"

void CCategoryTreeDlg::AddChannel() {}
void CCategoryTreeDlg::ModifyChannel() {}
void CCategoryTreeDlg::DeleteChannel() {}
