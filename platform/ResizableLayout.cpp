/*
 * Turns pixel positions into margins from percentage anchor points, and back into positions for a
 * new client size. Measure and Place are inverses, so the host size has to be set to the size the
 * controls currently stand for before anything is anchored or anchored again. The dialog measures
 * against its current size, while the form measures against its designed size and keeps track of
 * the size it last arranged. Resizes move the controls only once initialisation has switched the
 * layout on.
 */
#include "platform/ResizableLayout.h"

#include <QResizeEvent>
#include <QSizeGrip>
#include <QStyle>

ResizableLayout::Anchored ResizableLayout::Measure(QWidget* widget, Anchor topLeft,
                                                   Anchor bottomRight) const {
    // Both corners then follow one point, so the size stays fixed; the resolved anchor is stored,
    // and ReAnchor can pass it back as it is.
    if (bottomRight == NOANCHOR) bottomRight = topLeft;
    const QRect r = widget->geometry();
    const int width = m_hostSize.width();
    const int height = m_hostSize.height();
    Anchored a{widget, topLeft, bottomRight, 0, 0, 0, 0};
    a.left = r.left() - topLeft.x * width / 100;
    a.top = r.top() - topLeft.y * height / 100;
    // QRect::right() is the last pixel inside, so 1 is added to get the edge Place subtracts from.
    // In a host 400 wide, a control at 300 with width 80 and a 100% right anchor gets margin 380 -
    // 400 = -20; at width 500 its right edge lands on 480.
    a.right = (r.right() + 1) - bottomRight.x * width / 100;
    a.bottom = (r.bottom() + 1) - bottomRight.y * height / 100;
    return a;
}

void ResizableLayout::AddAnchor(QWidget* widget, Anchor topLeft, Anchor bottomRight) {
    if (!widget) return;
    m_anchors.push_back(Measure(widget, topLeft, bottomRight));
}

void ResizableLayout::ReAnchor(QWidget* widget) {
    for (Anchored& a : m_anchors)
        if (a.widget == widget) a = Measure(widget, a.topLeft, a.bottomRight);
}

QRect ResizableLayout::Place(const Anchored& a, const QSize& client) {
    const int left = a.topLeft.x * client.width() / 100 + a.left;
    const int top = a.topLeft.y * client.height() / 100 + a.top;
    const int right = a.bottomRight.x * client.width() / 100 + a.right;
    const int bottom = a.bottomRight.y * client.height() / 100 + a.bottom;
    return QRect(left, top, right - left, bottom - top);
}

void ResizableLayout::ArrangeLayout(const QSize& client) const {
    // The stored pointers are used unchecked, so an anchored widget must stay alive while its
    // entry is in the list.
    for (const Anchored& a : m_anchors) {
        const QRect target = Place(a, client);
        if (a.widget->geometry() != target) a.widget->setGeometry(target);
    }
}

CResizableDialog::CResizableDialog(int templateId, QWidget* parent) : CDialog(templateId, parent) {}

bool CResizableDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_minTrackSize = size();
    // Only a window is sized by the user; a page is placed by its form, which may make it
    // smaller than its template.
    if (isWindow()) setMinimumSize(m_minTrackSize);
    // A grip resizes the top-level window it sits in: on a page hosted in the form it would
    // drag the main window, so only a host that is a window of its own has one.
    if (isWindow()) {
        const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m_grip = new QSizeGrip(this);
        m_grip->resize(extent, extent);
        PlaceGrip();
    }
    m_layoutOn = true;
    return true;
}

void CResizableDialog::PlaceGrip() {
    if (!m_grip) return;
    m_grip->move(width() - m_grip->width(), height() - m_grip->height());
    m_grip->setVisible(!isMaximized());
    // Keeps the grip above sibling controls that reach into the corner.
    m_grip->raise();
}

void CResizableDialog::AddAnchor(int id, Anchor topLeft, Anchor bottomRight) {
    AddAnchor(GetDlgItem(id), topLeft, bottomRight);
}

void CResizableDialog::AddAnchor(QWidget* widget, Anchor topLeft, Anchor bottomRight) {
    m_layout.SetHostSize(size());
    m_layout.AddAnchor(widget, topLeft, bottomRight);
}

void CResizableDialog::ArrangeLayout() { m_layout.ArrangeLayout(size()); }

void CResizableDialog::resizeEvent(QResizeEvent* event) {
    CDialog::resizeEvent(event);
    if (!m_layoutOn) return;
    ArrangeLayout();
    PlaceGrip();
}

CResizableFormView::CResizableFormView(int templateId, QWidget* parent)
    : QWidget(parent), m_templateId(templateId) {}

void CResizableFormView::BuildForm() {
    const DialogTemplate& tmpl = FindDialogTemplate(m_templateId);
    // Set before the size is computed below, because MapDialogSize works from this widget's font.
    setFont(DialogFont());
    BuildTemplateControls(this, tmpl, [this](const DialogItem& item, QWidget* host) {
        return CreateControl(item, host);
    });
    m_designSize = MapDialogSize(tmpl.cx, tmpl.cy, font());
    m_arrangedSize = m_designSize;
    resize(m_designSize);
}

QWidget* CResizableFormView::CreateControl(const DialogItem&, QWidget*) { return nullptr; }

QWidget* CResizableFormView::GetDlgItem(int id) const {
    // Controls are found by object name, the id in decimal; an unknown id gives null, which
    // AddAnchor ignores.
    return findChild<QWidget*>(QString::number(id));
}

void CResizableFormView::OnInitialUpdate() {
    m_layoutOn = true;
    ArrangeLayout();
}

void CResizableFormView::AddAnchor(int id, Anchor topLeft, Anchor bottomRight) {
    AddAnchor(GetDlgItem(id), topLeft, bottomRight);
}

void CResizableFormView::AddAnchor(QWidget* widget, Anchor topLeft, Anchor bottomRight) {
    if (!widget) return;
    // On a form that was not built from its template, the size at the first anchoring serves as
    // the designed size.
    if (!m_designSize.isValid()) m_designSize = m_arrangedSize = size();
    m_layout.SetHostSize(m_designSize);
    m_layout.AddAnchor(widget, topLeft, bottomRight);
    // Keep every anchored control placed for the same size.
    if (m_arrangedSize != m_designSize) {
        const QRect target = ResizableLayout::Place(m_layout.Anchors().back(), m_arrangedSize);
        if (widget->geometry() != target) widget->setGeometry(target);
    }
}

void CResizableFormView::ReAnchor(QWidget* widget) {
    // Unlike AddAnchor, this measures against the arranged size, since the control was moved
    // within the form as it stands now.
    m_layout.SetHostSize(m_arrangedSize.isValid() ? m_arrangedSize : size());
    m_layout.ReAnchor(widget);
}

void CResizableFormView::ArrangeLayout() {
    // Returning before the size is recorded keeps m_arrangedSize true: the controls have not moved
    // yet.
    if (!m_layoutOn) return;
    m_arrangedSize = size();
    m_layout.ArrangeLayout(m_arrangedSize);
}

void CResizableFormView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangeLayout();
}
