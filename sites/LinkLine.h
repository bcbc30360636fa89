#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>

#include "sites/LinkRefusal.h"

class CAdoDatabase;

// The blue line under the site list that shows the current site's address; a click opens
// the site and counts the click. It is a link for the keyboard too (Tab reaches it, Enter
// or Space opens it) and for assistive technology (role link, named by its address, with
// the one action "打开").
class CLinkLine : public QLabel {
    Q_OBJECT

public:
    explicit CLinkLine(QWidget* parent = nullptr);
    ~CLinkLine() override;

    // true: the line takes mouse clicks (and opens its address); false: it ignores them.
    void SetLink(bool notify);
    void SetLinkTextColor(const QColor& color);
    // The character height in pixels.
    void SetFontSize(int pixels);
    void SetLinkCursor(const QCursor& cursor);
    bool IsLink() const { return m_bNotify; }
    // Opens and counts the address shown, as a click does.
    void Activate();
    // The colour behind the text: the button face, or a light strip of the line's own where
    // the face is too dark for the text colour to be read on it.
    QColor BackgroundColor() const;

    CAdoDatabase* m_pStore = nullptr;
    QColor m_crText;
    QFont m_font;

signals:
    // The line opened (and counted) this address.
    void opened(const QString& address);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // The second click of a double click opens nothing more.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyLook();

    bool m_bNotify = false;
};

// Opens a site: counts the click when exactly one site has the address, then starts the
// browser. Only web addresses are handed on; anything else is refused with a message.
void OpenLinkedSite(QWidget* owner, CAdoDatabase* store, const QString& address);

// The contrast ratio of two colours (1 to 21), by their relative luminance.
double ContrastRatio(const QColor& a, const QColor& b);
