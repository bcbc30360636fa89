#include "shell/PaneSplitter.h"

CPaneSplitter::CPaneSplitter() : QWidget(nullptr) {}
CPaneSplitter::~CPaneSplitter() = default;
bool CPaneSplitter::Create(const QRect& rect, QWidget* parent, int id) {
    setParent(parent);
    setGeometry(rect);
    setObjectName(QString::number(id));
    show();
    return true;
}
void CPaneSplitter::SetDragRange(int below, int above, int root) {
    m_lowLimit = root - below;
    m_highLimit = root + above;
}
void CPaneSplitter::MoveBarTo(int, int) {}
void CPaneSplitter::AdjustWidth(QWidget*, int, int) {}
void CPaneSplitter::DrawDragLine(int, int) {}
void CPaneSplitter::paintEvent(QPaintEvent*) {}
void CPaneSplitter::mousePressEvent(QMouseEvent*) {}
void CPaneSplitter::mouseMoveEvent(QMouseEvent*) {}
void CPaneSplitter::mouseReleaseEvent(QMouseEvent*) {}
