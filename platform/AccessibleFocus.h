#pragma once

class QAbstractItemView;

// A view whose focus assistive technology hears as the focus of its current item only: when
// the view takes the focus with a current item, the focus event Qt sends for the view itself
// is left out, so that a reader does not end on the view after the item. Without a current
// item the view's own event goes out as before. The platform's delivery still tells a reader
// of the view's focused child (its accessible interface's focusChild), the current item.
void TellFocusByCurrentItem(QAbstractItemView* view);

// Puts the filter that does this in front of the update handler installed now (none: Qt's
// delivery to the platform's accessibility). Done by TellFocusByCurrentItem; again after
// another handler was installed, to keep the filter in front of it.
void InstallAccessibleFocusFilter();
