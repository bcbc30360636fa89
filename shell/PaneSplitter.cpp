/*
 * Draws a thin bar between two panes and lets the user drag it along one axis, chosen from the
 * shape of the rectangle given at creation. A press records the starting centre line, moves shift
 * a pair of marker lines within the drag limits, and the release places the bar and emits the
 * distance. The release itself resizes no pane. Limits are in parent coordinates but the marker
 * position is in screen coordinates, so the handlers convert between them.
 */
#include "shell/PaneSplitter.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kFill(200, 220, 220);
const QColor kOutline(200, 200, 200);
const QColor kLine(200, 200, 200);

// Right and bottom edges as the old platform counted them: one past the last pixel.
int Mid(int first, int extent) { return (first + (first + extent)) / 2; }

}  // namespace

CPaneSplitter::CPaneSplitter() : QWidget(nullptr) {}

// The lines are children of the parent, not of the bar, so they would outlive it. If the parent
// deleted them first, the QPointer is null and the delete does nothing.
CPaneSplitter::~CPaneSplitter() {
    for (QPointer<QWidget>& line : m_lines) delete line.data();
}

bool CPaneSplitter::Create(const QRect& rect, QWidget* parent, int id) {
    m_id = id;
    setObjectName(QString::number(id));
    setParent(parent);
    QRect bar = rect;
    if (rect.width() < rect.height()) {
        m_orientation = Vertical;
        bar.setWidth(5);
        setCursor(Qt::SizeHorCursor);
    } else {
        m_orientation = Horizontal;
        bar.setHeight(5);
        setCursor(Qt::SizeVerCursor);
    }
    setGeometry(bar);
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Qt has no inverting screen drawing: the lines are two thin widgets over the
    // parent's other children, shown only while a drag is on.
    for (QPointer<QWidget>& line : m_lines) {
        delete line.data();
        line = new QWidget(parent);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->setAutoFillBackground(true);
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, kLine);
        line->setPalette(palette);
        line->hide();
    }
    m_linesShown = false;
    show();
    // Comes after setGeometry because a root of -1 reads the bar's present centre line; both
    // limits then equal it.
    SetDragRange(0, 0, -1);
    return true;
}

// A bar at left 100 and 5 wide gives (100 + 105) / 2 = 102, its middle pixel.
int CPaneSplitter::CentreLine() const {
    const QRect g = geometry();
    return m_orientation == Vertical ? Mid(g.left(), g.width()) : Mid(g.top(), g.height());
}

int CPaneSplitter::ScreenCentreLine() const {
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    return m_orientation == Vertical ? Mid(topLeft.x(), width()) : Mid(topLeft.y(), height());
}

// With root 102, below 50 and above 100 the limits are 52 and 202. They are fixed positions and do
// not follow the bar when it moves later.
void CPaneSplitter::SetDragRange(int below, int above, int root) {
    if (root < 0) root = CentreLine();
    m_lowLimit = root - below;
    m_highLimit = root + above;
}

// Shifts by the difference of centre lines: a bar at left 100 has its centre at 102, so x = 150
// moves it by 48 to left 148.
void CPaneSplitter::MoveBarTo(int x, int y) {
    if (!parentWidget()) return;
    QRect g = geometry();
    if (m_orientation == Vertical)
        g.translate(x - CentreLine(), 0);
    else
        g.translate(0, y - CentreLine());
    setGeometry(g);
    update();
}

// A positive dx widens the window whichever edge is kept: for a bar moved right by 10, the left
// pane takes 10 and the right pane -10.
void CPaneSplitter::AdjustWidth(QWidget* window, int dx, int side) {
    if (!window || !window->parentWidget()) return;
    QRect g = window->geometry();
    if (side == KeepLeft)
        g.setRight(g.right() + dx);
    else if (side == KeepRight)
        g.setLeft(g.left() - dx);
    window->setGeometry(g);
    window->update();
}

void CPaneSplitter::PlaceLines(int x, int y) {
    QWidget* parent = parentWidget();
    if (!parent || !m_lines[0]) return;
    // The lines run along the bar, one pixel either side of the point.
    const QRect bar = geometry();
    const QPoint at = parent->mapFromGlobal(QPoint(x, y));
    for (int i = 0; i < 2; ++i) {
        const int offset = i == 0 ? -1 : 1;
        if (m_orientation == Vertical)
            m_lines[i]->setGeometry(at.x() + offset, bar.top(), 1, bar.height());
        else
            m_lines[i]->setGeometry(bar.left(), at.y() + offset, bar.width(), 1);
        m_lines[i]->raise();
        m_lines[i]->show();
    }
}

void CPaneSplitter::DrawDragLine(int x, int y) {
    if (!m_lines[0]) return;
    // As with inverting drawing: the second drawing at the same place removes the lines.
    if (m_linesShown && m_linesAt == QPoint(x, y)) {
        for (QWidget* line : m_lines) line->hide();
        m_linesShown = false;
        return;
    }
    PlaceLines(x, y);
    m_linesShown = true;
    m_linesAt = QPoint(x, y);
}

void CPaneSplitter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    // 3-D edge: light top and left, shadow bottom and right.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    // Inside: a filled rectangle with a 1-pixel outline.
    const QRect inner = r.adjusted(1, 1, -1, -1);
    if (inner.isEmpty()) return;
    // The designed light fill would be a bright stripe between dark panes.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    painter.fillRect(inner, dark ? palette().color(QPalette::Mid) : kFill);
    painter.setPen(dark ? palette().color(QPalette::Dark) : kOutline);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and height,
    // hence the reduction.
    painter.drawRect(inner.adjusted(0, 0, -1, -1));
}

void CPaneSplitter::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // The press grabs the pointer for the bar until the release.
    m_bDragging = true;
    // Only the coordinate the bar moves along is set; PlaceLines and MoveBarTo ignore the other.
    if (m_orientation == Vertical)
        m_lineX = ScreenCentreLine();
    else
        m_lineY = ScreenCentreLine();
    m_dragStart = ScreenCentreLine();
    DrawDragLine(m_lineX, m_lineY);
    // QWidget's handler ignored the event, so it is accepted afterwards to keep it from going on
    // to the parent.
    event->accept();
}

void CPaneSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (m_bDragging && parentWidget()) {
        // Hides the lines at the old point. If the limits leave the point unchanged, the second
        // call still shows them again, since they are hidden by then.
        DrawDragLine(m_lineX, m_lineY);
        QPoint point = mapToParent(event->position().toPoint());
        int& along = m_orientation == Vertical ? point.rx() : point.ry();
        if (along < m_lowLimit) along = m_lowLimit;
        if (along > m_highLimit) along = m_highLimit;
        const QPoint screen = parentWidget()->mapToGlobal(point);
        m_lineX = screen.x();
        m_lineY = screen.y();
        DrawDragLine(m_lineX, m_lineY);
    }
    QWidget::mouseMoveEvent(event);
}

void CPaneSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (m_bDragging && event->button() == Qt::LeftButton) {
        DrawDragLine(m_lineX, m_lineY);
        m_bDragging = false;
        if (QWidget* target = parentWidget()) {
            const QPoint point = target->mapFromGlobal(QPoint(m_lineX, m_lineY));
            MoveBarTo(point.x(), point.y());
            // Both values are screen coordinates: from 502 to 550 gives 48. A click without a move
            // reports 0.
            const int delta = (m_orientation == Vertical ? m_lineX : m_lineY) - m_dragStart;
            emit moved(PaneSplitterNotify{m_id, PSN_MOVED, delta});
        }
    }
    QWidget::mouseReleaseEvent(event);
}
