#include "sites/LinkLine.h"

#include "shell/LinvexView.h"

CLinkLine::CLinkLine(QWidget* parent) : QLabel(parent) {}
void CLinkLine::SetLink(bool notify) { m_bNotify = notify; }
void CLinkLine::SetLinkTextColor(const QColor& color) { m_crText = color; }
void CLinkLine::SetFontSize(int) {}
void CLinkLine::SetLinkCursor(const QCursor& cursor) { setCursor(cursor); }
void CLinkLine::mousePressEvent(QMouseEvent* event) { QLabel::mousePressEvent(event); }
void OpenLinkedSite(QWidget*, CAdoDatabase*, const QString&) {}
void CLinvexView::OnSiteDblClk() {}
