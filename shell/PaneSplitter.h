#pragma once

#include <QWidget>

// Notification of a finished drag: the distance moved in pixels (positive: right or down).
struct PaneSplitterNotify {
    int idFrom;
    int code;  // PSN_MOVED
    int delta;
};
inline constexpr int PSN_MOVED = 1025;

// A thin bar that the user drags to move the border between two panes. While the button is
// held a pair of lines follows the pointer; on release the bar moves there and its parent is
// told how far it moved.
class CPaneSplitter : public QWidget {
    Q_OBJECT

public:
    enum Side { KeepLeft = 1, KeepRight = 2 };

    CPaneSplitter();
    ~CPaneSplitter() override;

    bool Create(const QRect& rect, QWidget* parent, int id);
    void SetDragRange(int below, int above, int root);
    void MoveBarTo(int x, int y);
    static void AdjustWidth(QWidget* window, int dx, int side);
    virtual void DrawDragLine(int x, int y);

    int Orientation() const { return m_orientation; }
    int LowLimit() const { return m_lowLimit; }
    int HighLimit() const { return m_highLimit; }
    bool IsDragging() const { return m_bDragging; }

signals:
    void moved(const PaneSplitterNotify& notify);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_bDragging = false;
    int m_orientation = 1;
    int m_lineX = 0;
    int m_lineY = 0;
    int m_lowLimit = -1;
    int m_highLimit = -1;
    int m_dragStart = 0;
    QWidget* m_lines[2] = {nullptr, nullptr};
};
