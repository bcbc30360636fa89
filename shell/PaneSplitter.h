#pragma once

#include <QPointer>
#include <QWidget>

// Notification of a finished drag: the distance moved in pixels (positive: right or down).
struct PaneSplitterNotify {
    int idFrom;
    int code;  // PSN_MOVED
    int delta;
};
inline constexpr int PSN_MOVED = 1025;

// A thin bar that the user drags to move the border between two panes. While the button is
// held a pair of lines follows the pointer within the drag range; on release the bar moves
// there and its parent is told how far it moved (the moved signal).
class CPaneSplitter : public QWidget {
    Q_OBJECT

public:
    enum Side { KeepLeft = 1, KeepRight = 2 };
    enum Orientation { Vertical = 1, Horizontal = 2 };

    CPaneSplitter();
    ~CPaneSplitter() override;

    // Narrower than high: a vertical bar 5 pixels wide; otherwise a horizontal bar 5 pixels
    // high. The drag range starts empty: SetDragRange(0, 0, -1).
    bool Create(const QRect& rect, QWidget* parent, int id);
    // The centre line may go from root - below to root + above (parent coordinates); a
    // negative root is the bar's present centre line.
    void SetDragRange(int below, int above, int root);
    // Moves the bar so that its centre line lies at x (vertical bar) or y (horizontal bar).
    void MoveBarTo(int x, int y);
    // Changes a window's width in its parent: KeepLeft moves the right edge by dx, KeepRight
    // moves the left edge by -dx; any other side changes nothing.
    static void AdjustWidth(QWidget* window, int dx, int side);
    // Shows or, drawn a second time at the same place, removes the pair of drag lines at a
    // screen point.
    virtual void DrawDragLine(int x, int y);

    int Orientation() const { return m_orientation; }
    int LowLimit() const { return m_lowLimit; }
    int HighLimit() const { return m_highLimit; }
    bool IsDragging() const { return m_bDragging; }
    int ControlId() const { return m_id; }
    // The two drag lines (children of the parent, hidden when no drag is shown).
    QWidget* DragLine(int index) const { return m_lines[index & 1]; }
    bool DragLinesShown() const { return m_linesShown; }

    // The bar's centre line in its parent's coordinates.
    int CentreLine() const;

signals:
    void moved(const PaneSplitterNotify& notify);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The bar's centre line in screen coordinates.
    int ScreenCentreLine() const;
    void PlaceLines(int x, int y);

    bool m_bDragging = false;
    int m_orientation = Vertical;
    int m_lineX = 0;
    int m_lineY = 0;
    int m_lowLimit = -1;
    int m_highLimit = -1;
    int m_dragStart = 0;
    int m_id = 0;
    QPointer<QWidget> m_lines[2];
    bool m_linesShown = false;
    QPoint m_linesAt;
};
