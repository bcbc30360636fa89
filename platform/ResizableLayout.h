#pragma once

#include <QPoint>
#include <QSize>
#include <vector>

#include "platform/Dialog.h"

class QSizeGrip;
class QWidget;

// An anchor point of a host's client area, in percent of its width and height.
struct Anchor {
    int x;
    int y;
    bool operator==(const Anchor&) const = default;
};
inline constexpr Anchor TOP_LEFT{0, 0};
inline constexpr Anchor TOP_CENTER{50, 0};
inline constexpr Anchor TOP_RIGHT{100, 0};
inline constexpr Anchor MIDDLE_LEFT{0, 50};
inline constexpr Anchor MIDDLE_CENTER{50, 50};
inline constexpr Anchor MIDDLE_RIGHT{100, 50};
inline constexpr Anchor BOTTOM_LEFT{0, 100};
inline constexpr Anchor BOTTOM_CENTER{50, 100};
inline constexpr Anchor BOTTOM_RIGHT{100, 100};
inline constexpr Anchor NOANCHOR{-1, -1};  // second anchor: keep the size, follow the first

// Keeps anchored controls at their distances to their anchor points when the host's client
// area changes size. Margins are taken when a control is anchored (or anchored again).
class ResizableLayout {
public:
    struct Anchored {
        QWidget* widget;
        Anchor topLeft;
        Anchor bottomRight;
        int left, top, right, bottom;  // margins to the anchor points
    };

    void AddAnchor(QWidget* widget, Anchor topLeft, Anchor bottomRight = NOANCHOR);
    // Takes the control's margins again from where it stands now (in the host size set):
    // a control moved by other means then stays where it was put.
    void ReAnchor(QWidget* widget);
    void RemoveAllAnchors() { m_anchors.clear(); }
    // Places every anchored control for the client size, in the order anchored.
    void ArrangeLayout(const QSize& client) const;
    // Where a control goes for a client size (also for tests of the arithmetic).
    static QRect Place(const Anchored& anchored, const QSize& client);

    const std::vector<Anchored>& Anchors() const { return m_anchors; }
    // The host's client size that margins are measured against.
    void SetHostSize(const QSize& size) { m_hostSize = size; }
    QSize HostSize() const { return m_hostSize; }

private:
    Anchored Measure(QWidget* widget, Anchor topLeft, Anchor bottomRight) const;

    std::vector<Anchored> m_anchors;
    QSize m_hostSize;
};

// A dialog host of anchored controls (the pages of the form): its initial size is the
// smallest it tracks. As a window of its own it has a size grip in the bottom-right corner;
// hosted in the form it has none (the form has nothing to resize by a grip).
class CResizableDialog : public CDialog {
    Q_OBJECT

public:
    explicit CResizableDialog(int templateId, QWidget* parent = nullptr);

    void AddAnchor(int id, Anchor topLeft, Anchor bottomRight = NOANCHOR);
    void AddAnchor(QWidget* widget, Anchor topLeft, Anchor bottomRight = NOANCHOR);
    void ArrangeLayout();
    ResizableLayout& Layout() { return m_layout; }
    QSizeGrip* SizeGrip() const { return m_grip; }
    // The smallest size the user can drag the window to: its size when initialised.
    QSize MinTrackSize() const { return m_minTrackSize; }

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceGrip();

    ResizableLayout m_layout;
    QSizeGrip* m_grip = nullptr;
    QSize m_minTrackSize;
    bool m_layoutOn = false;
};

// The form view host: a widget built from a template whose anchored controls follow every
// resize once its initial update has run.
class CResizableFormView : public QWidget {
    Q_OBJECT

public:
    explicit CResizableFormView(int templateId, QWidget* parent = nullptr);

    virtual void OnInitialUpdate();
    // Anchors a control where the template put it: margins are measured against the form's
    // designed size, the size its controls were placed for.
    void AddAnchor(int id, Anchor topLeft, Anchor bottomRight = NOANCHOR);
    void AddAnchor(QWidget* widget, Anchor topLeft, Anchor bottomRight = NOANCHOR);
    // Takes an anchored control's margins again from where it stands in the form now.
    void ReAnchor(QWidget* widget);
    void ArrangeLayout();
    ResizableLayout& Layout() { return m_layout; }
    QWidget* GetDlgItem(int id) const;
    int TemplateId() const { return m_templateId; }
    // The form's size in the template, in pixels (valid once the form is built).
    QSize DesignSize() const { return m_designSize; }

protected:
    // Builds the template's controls; custom ones come from CreateControl.
    void BuildForm();
    virtual QWidget* CreateControl(const DialogItem& item, QWidget* host);
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_templateId;
    ResizableLayout m_layout;
    QSize m_designSize;
    QSize m_arrangedSize;  // the client size the anchored controls now stand for
    bool m_layoutOn = false;
};
